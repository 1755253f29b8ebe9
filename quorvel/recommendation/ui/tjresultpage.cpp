/*
 * Shows one event's recommendation result table in a read-only table widget and exports it to
 * Excel. rebuild asks buildResultTable for the table in the current style, refreshes the
 * stale-results label, keeps the table in m_table and lays it out through show. setStyle changes
 * the style and rebuilds. exportTable writes m_table, the last table built, so an event never
 * built successfully has no data rows to export. Database errors are reported through the message
 * signal.
 */
#include "tjresultpage.h"
#include "changelog/ui/staleresultslabel.h"

#include "core/office/gridexport.h"
#include "core/office/gridexporter.h"
#include "core/ui/savedialogs.h"
#include "database/dberror.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TjResultPage::TjResultPage(Database &db, int eventId, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_eventId(eventId)
    , m_view(new QTableWidget(this))
{
    // The default prompt uses the exporter's save filter and suggests 推荐结果.xlsx.
    askPath = [this] { return askSavePath(this, GridExporter::saveFilter(), u"xlsx"_s, u"推荐结果.xlsx"_s); };

    auto *heading = new QLabel(u"推荐结果"_s, this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignCenter);

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_export = toolBar->addAction(u"输出至Excel"_s, this, &TjResultPage::exportTable);
    auto *styles = new QMenu(this);
    auto *group = new QActionGroup(this);
    m_style1 = styles->addAction(u"1"_s);
    m_style2 = styles->addAction(u"2"_s);
    // Both style actions belong to one exclusive QActionGroup, so checking one unchecks the other.
    // Style 1 starts checked to match m_style.
    for (QAction *a : {m_style1, m_style2}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    m_style1->setChecked(true);
    connect(m_style1, &QAction::triggered, this, [this] { setStyle(1); });
    connect(m_style2, &QAction::triggered, this, [this] { setStyle(2); });
    auto *styleButton = new QToolButton(toolBar);
    styleButton->setText(u"表格样式"_s);
    styleButton->setMenu(styles);
    styleButton->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(styleButton);

    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both headers are hidden because the header captions are drawn as ordinary first rows of the
    // view.
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();

    m_stale = new StaleResultsLabel(StaleResultsLabel::Results::Recommendation, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(toolBar);
    layout->addWidget(m_stale);
    layout->addWidget(m_view, 1);
}

void TjResultPage::setStyle(int style)
{
    // Any value other than 2 becomes style 1; for example, setStyle(0) gives 1. The matching
    // action is checked so the menu stays in step when the style is set from code.
    m_style = style == 2 ? 2 : 1;
    styleAction(m_style)->setChecked(true);
    rebuild();
}

void TjResultPage::rebuild()
{
    try {
        // If either call throws, the view is not redrawn and keeps showing the previous table.
        m_table = buildResultTable(m_db, m_eventId, m_style);
        m_stale->refresh(m_db, m_eventId);
    } catch (const DbError &e) {
        emit message(e.message());
        return;
    }
    show(m_table);
}

void TjResultPage::show(const ResultTable &table)
{
    const GridDescription &grid = table.grid;
    const QList<QStringList> header = headerRows(grid);
    const int headerCount = int(header.size());
    // Spans are cleared so that merges from a previous table of another shape do not join cells of
    // the new one.
    m_view->clearSpans();
    m_view->clear();
    m_view->setColumnCount(int(grid.columns.size()));
    m_view->setRowCount(headerCount + int(grid.rows.size()));
    const QBrush headerBrush(QColor(0xE4, 0xEA, 0xF2));
    QFont bold = m_view->font();
    bold.setBold(true);
    // headerRows gives one caption list per header row, indexed by column.
    for (int r = 0; r < headerCount; ++r) {
        for (int c = 0; c < header[r].size(); ++c) {
            auto *item = new QTableWidgetItem(header[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(headerBrush);
            item->setFont(bold);
            m_view->setItem(r, c, item);
        }
    }
    // A column without a band above shows its caption over all header rows; a band is one cell
    // over its columns.
    const int columns = int(grid.columns.size());
    QList<bool> spansDown(columns, false);
    // With a single header row nothing spans down. A column spans down when every header row
    // repeats its row-0 caption. Example: header rows ["序号", "票数"] and ["序号", "赞成"] make column 0
    // one cell over both rows.
    for (int c = 0; c < columns && headerCount > 1; ++c) {
        bool same = true;
        for (int r = 1; r < headerCount; ++r)
            same = same && header[r][c] == header[0][c];
        spansDown[c] = same;
        if (same)
            m_view->setSpan(0, c, headerCount, 1);
    }
    // Every header row except the last merges runs of equal adjacent captions, skipping columns
    // that already span down, so the bottom row keeps one cell per column. Example: row 0 ["A",
    // "A", "B"] gives one cell over columns 0–1.
    for (int r = 0; r < headerCount - 1; ++r) {
        for (int c = 0; c < columns;) {
            int width = 1;
            while (!spansDown[c] && c + width < columns && !spansDown[c + width]
                   && header[r][c + width] == header[r][c])
                ++width;
            if (width > 1)
                m_view->setSpan(r, c, 1, width);
            c += width;
        }
    }
    const QBrush highlight(QColor(0xFF, 0xF4, 0xD6));
    for (int r = 0; r < int(grid.rows.size()); ++r) {
        for (int c = 0; c < grid.rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(grid.rows[r][c]);
            // Columns 0 and 3 onward are centred; columns 1 and 2 keep the default alignment.
            if (c == 0 || c >= 3)
                item->setTextAlignment(Qt::AlignCenter);
            // highlightedRows counts data rows only, without the header rows.
            if (table.highlightedRows.contains(r))
                item->setBackground(highlight);
            m_view->setItem(headerCount + r, c, item);
        }
    }
    // Merge positions are relative to the data rows, so headerCount shifts them down.
    for (const GridDescription::Merge &merge : grid.merges)
        m_view->setSpan(headerCount + merge.row, merge.column, merge.rowCount, merge.columnCount);
    for (int c = 0; c < int(grid.columns.size()); ++c)
        m_view->setColumnWidth(c, int(grid.columns[c].width * 7));
}

void TjResultPage::exportTable()
{
    // Only data rows count, so a table with header rows alone is treated as empty.
    if (m_table.grid.rows.isEmpty()) {
        emit message(u"表格中无数据，无法导出!"_s);
        return;
    }
    const QString typed = askPath();
    if (typed.isEmpty())
        return;
    // The write outcome's message is emitted whether the write succeeded or failed.
    emit message(GridExport::write(m_table.grid, typed).message);
}

} // namespace quorvel
