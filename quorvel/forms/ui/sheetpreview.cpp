/*
 * Shows a sheet inside a scrolling canvas. The sheet sits 8 pixels into a panel that is 16 pixels
 * larger, and place() re-centres the panel, sizes the canvas to at least the viewport, and lays
 * the refusal message over the area after every change of content or size.
 */
#include "sheetpreview.h"

#include "sheetwidget.h"

#include <QLabel>
#include <QResizeEvent>

namespace quorvel {

SheetPreview::SheetPreview(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
    , m_panel(new QWidget(m_canvas))
    , m_sheet(new SheetWidget(m_panel))
    , m_message(new QLabel(m_canvas))
{
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->hide();
    m_sheet->move(8, 8);
    setWidget(m_canvas);
    // The canvas is sized by place(), not by the scroll area, so it can grow past the viewport and
    // bring in scroll bars.
    setWidgetResizable(false);
    place();
}

bool SheetPreview::showForm(const Database &db, int formId)
{
    QString refusal;
    // refusal stays empty when the sheet builds, or fails without a reason, and an empty text
    // hides the message.
    const bool built = m_sheet->createForForm(db, formId, &refusal);
    m_message->setText(refusal);
    place();
    return built;
}

QString SheetPreview::message() const
{
    return m_message->text();
}

void SheetPreview::clear()
{
    m_sheet->release();
    m_message->clear();
    place();
}

int SheetPreview::panelLeft() const
{
    return m_panel->x();
}

void SheetPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    place();
}

void SheetPreview::place()
{
    const bool hasSheet = m_sheet->model() != nullptr;
    // Example: a 400×300 sheet gives a 416×316 panel; in an 800-wide viewport it moves to x 192,
    // while in a 300-wide one it stays at 0 and the canvas widens to 416.
    const QSize panel = hasSheet ? m_sheet->size() + QSize(16, 16) : QSize(0, 0);
    m_panel->setVisible(hasSheet);
    m_panel->resize(panel);
    const QSize area = viewport()->size();
    m_panel->move(std::max(0, (area.width() - panel.width()) / 2), 0);
    m_canvas->resize(std::max(area.width(), panel.width()), std::max(area.height(), panel.height()));
    m_message->setVisible(!m_message->text().isEmpty());
    m_message->setGeometry(16, 16, std::max(0, area.width() - 32), std::max(0, area.height() - 32));
}

} // namespace quorvel
