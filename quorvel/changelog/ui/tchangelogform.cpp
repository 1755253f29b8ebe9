/*
 * A modal, read-only viewer of change-log entries. The scope filter given at construction is
 * combined with the date range and kind chosen in the widgets, and the entries are read into a
 * GridDescription. That same grid fills the table and is what the export writes, so the export
 * always matches what the table lists. The constructor calls refresh() once, so m_grid is filled
 * before any export.
 */
#include "tchangelogform.h"

#include "changelog/changekind.h"
#include "changelog/changeloggrid.h"
#include "core/office/gridexport.h"
#include "core/office/gridexporter.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "database/ui/databaseerrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TChangeLogForm::TChangeLogForm(Database &db, const ChangeLogFilter &scope, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_scope(scope)
    , m_byDate(new QCheckBox(u"日期从"_s, this))
    , m_from(new QDateEdit(QDate::currentDate().addMonths(-1), this))
    , m_to(new QDateEdit(QDate::currentDate(), this))
    , m_kind(new QComboBox(this))
    , m_table(new QTableWidget(this))
{
    setWindowTitle(u"操作记录"_s);
    // Both hooks are set here to the dialog versions; replacing them after construction changes
    // what exportGrid asks for and shows.
    chooseSaveFile = [this] { return askSavePath(this, GridExporter::saveFilter(), u"xlsx"_s, u"操作记录.xlsx"_s); };
    inform = [this](const QString &text) { showInfo(this, text); };

    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
        edit->setCalendarPopup(true);
    }
    // Index 0 means all kinds and carries no data; every other item shows a kind's label and
    // stores the kind code as data.
    m_kind->addItem(u"全部操作"_s);
    for (const QString &kind : changekind::all())
        m_kind->addItem(changekind::label(kind), kind);
    auto *query = new QPushButton(u"查询"_s, this);
    auto *exportButton = new QPushButton(u"导出Excel"_s, this);
    auto *close = new QPushButton(u"关闭"_s, this);

    auto *filters = new QHBoxLayout;
    filters->addWidget(m_byDate);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(u"至"_s, this));
    filters->addWidget(m_to);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(u"操作："_s, this));
    filters->addWidget(m_kind);
    filters->addWidget(query);
    filters->addStretch();
    filters->addWidget(exportButton);
    filters->addWidget(close);

    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);

    connect(query, &QPushButton::clicked, this, &TChangeLogForm::refresh);
    // activated fires on a user choice only, so a programmatic index change does not re-read.
    connect(m_kind, &QComboBox::activated, this, &TChangeLogForm::refresh);
    connect(m_byDate, &QCheckBox::toggled, this, &TChangeLogForm::refresh);
    connect(exportButton, &QPushButton::clicked, this, &TChangeLogForm::exportGrid);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1100, 600);
    // Fills the table at once, so the dialog opens with entries and m_grid is ready for export.
    refresh();
}

void TChangeLogForm::refresh()
{
    // Starts from the scope each time, so earlier date or kind choices do not build up.
    ChangeLogFilter filter = m_scope;
    // With the box unchecked, since and until stay invalid and no date clause is added.
    if (m_byDate->isChecked()) {
        filter.since = m_from->date();
        filter.until = m_to->date();
    }
    if (m_kind->currentIndex() > 0)
        filter.kinds = {m_kind->currentData().toString()};
    // If the read does not complete, m_grid keeps the previous grid, which the rebuild below shows
    // again.
    runGuarded(this, [this, &filter] { m_grid = changeLogGrid(readChangeLog(m_db, filter)); });
    // clear() also removes the header labels, so the captions are set again below.
    m_table->clear();
    m_table->setColumnCount(int(m_grid.columns.size()));
    QStringList captions;
    for (const GridDescription::Column &column : std::as_const(m_grid.columns))
        captions << column.caption;
    m_table->setHorizontalHeaderLabels(captions);
    m_table->setRowCount(int(m_grid.rows.size()));
    for (int r = 0; r < int(m_grid.rows.size()); ++r) {
        for (int c = 0; c < int(m_grid.rows[r].size()); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(m_grid.rows[r][c]));
    }
    m_table->resizeColumnsToContents();
}

void TChangeLogForm::exportGrid()
{
    // Checks the grid rather than the table; both come from the same read.
    if (m_grid.rows.isEmpty()) {
        inform(u"表格中无数据，无法导出!"_s);
        return;
    }
    const QString chosen = chooseSaveFile();
    // An empty path is treated as a cancelled choice, and nothing is written.
    if (chosen.isEmpty())
        return;
    // The write outcome's message is shown whether the write succeeded or not.
    inform(GridExport::write(m_grid, chosen).message);
}

} // namespace quorvel
