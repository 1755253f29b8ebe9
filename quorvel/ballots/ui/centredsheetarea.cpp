/*
 * Keeps the drawn sheet inside a holder widget that is at least as large as the viewport. The
 * sheet is placed in it horizontally centred with an 8-pixel margin, and it scrolls when it is
 * larger than the view. showRefusal swaps the holder for a red message label, and from then on
 * recentre does nothing.
 */
#include "centredsheetarea.h"

#include "forms/ui/sheetwidget.h"

#include <QLabel>

namespace quorvel {

namespace {
constexpr int kMargin = 8;
} // namespace

CentredSheetArea::CentredSheetArea(QWidget *parent)
    : QScrollArea(parent)
    , m_holder(new QWidget)
    , m_sheet(new SheetWidget(m_holder))
{
    setWidget(m_holder);
    // The holder's size is set by recentre, not by the scroll area.
    setWidgetResizable(false);
}

void CentredSheetArea::recentre()
{
    if (m_refusal)
        return;
    const QSize sheet = m_sheet->size() + QSize(2 * kMargin, 2 * kMargin);
    const QSize view = viewport()->size();
    m_holder->resize(std::max(sheet.width(), view.width()), std::max(sheet.height(), view.height()));
    // Example: viewport 1000 wide, sheet 600 wide. The padded width is 616, so left = 192 and the
    // sheet lands at x = 200. A wider sheet gives left = 0.
    const int left = std::max(0, (view.width() - sheet.width()) / 2);
    m_sheet->move(left + kMargin, kMargin);
}

void CentredSheetArea::showRefusal(const QString &reason)
{
    m_refusal = new QLabel(reason);
    m_refusal->setWordWrap(true);
    m_refusal->setAlignment(Qt::AlignCenter);
    m_refusal->setStyleSheet(QStringLiteral("color: #c00000; font-size: 14pt;"));
    // The ballot is kept (hidden) for whoever still holds it.
    takeWidget()->setParent(this);
    m_holder->hide();
    setWidgetResizable(true);
    setWidget(m_refusal);
}

QString CentredSheetArea::refusal() const
{
    return m_refusal ? m_refusal->text() : QString();
}

void CentredSheetArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    recentre();
}

} // namespace quorvel
