#include "sheetpreview.h"

#include "sheetwidget.h"

#include <QResizeEvent>

namespace quorvel {

SheetPreview::SheetPreview(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
    , m_panel(new QWidget(m_canvas))
    , m_sheet(new SheetWidget(m_panel))
{
    m_sheet->move(8, 8);
    setWidget(m_canvas);
    setWidgetResizable(false);
    place();
}

bool SheetPreview::showForm(const Database &db, int formId)
{
    const bool built = m_sheet->createForForm(db, formId);
    place();
    return built;
}

void SheetPreview::clear()
{
    m_sheet->release();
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
    const QSize panel = hasSheet ? m_sheet->size() + QSize(16, 16) : QSize(0, 0);
    m_panel->setVisible(hasSheet);
    m_panel->resize(panel);
    const QSize area = viewport()->size();
    m_panel->move(std::max(0, (area.width() - panel.width()) / 2), 0);
    m_canvas->resize(std::max(area.width(), panel.width()), std::max(area.height(), panel.height()));
}

} // namespace quorvel
