/*
 * Runs the reward and punishment register page: a tool bar, a read-only table of the records that
 * match the current condition, and a footer with their count. The navigation panel feeds it
 * conditions, either from a tree entry (which also sets the kind new records take) or from the
 * search panel. Every change made through the record dialog ends in refillYears() and refill().
 * These reread the database, so the tree, the table and m_records stay in step. Row indexes in the
 * table are indexes into m_records, and the commands rely on that.
 */
#include "rewardspage.h"

#include "core/office/gridexport.h"
#include "core/office/gridexporter.h"
#include "core/ui/messages.h"
#include "database/ui/databaseerrors.h"
#include "rewards/jccodes.h"
#include "rewards/jclistgrid.h"
#include "rewards/jcrecord.h"
#include "rewardsnavigation.h"
#include "tjcmform.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

RewardsPage::RewardsPage(Database &db, Database &cadreSource, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_cadreSource(cadreSource)
    , m_navigation(new RewardsNavigation)
    , m_toolBar(new QToolBar)
    , m_list(new QTableWidget)
    , m_footer(new QLabel)
    , m_kind(QString::fromUtf16(jccodes::kReward))
{
    confirm = [this](const QString &text) { return askOkCancel(this, text, u"提示"_s, false); };
    inform = [this](const QString &text) { showInfo(this, text); };
    runDialog = [](TJcMForm &dialog) { return dialog.exec() == QDialog::Accepted; };
    chooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, u"导出Excel"_s, QString(), GridExporter::saveFilter());
    };

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A separator goes in before "查看详细" and before "导出Excel", so the bar reads 添加 删除 | 查看详细 |
    // 导出Excel. Each action is stored under its caption, which is how action() finds it; an unknown
    // caption gives a null pointer.
    const std::pair<QString, void (RewardsPage::*)()> commands[] = {{u"添加"_s, &RewardsPage::addRecord},
                                                                    {u"删除"_s, &RewardsPage::deleteRecord},
                                                                    {u"查看详细"_s, &RewardsPage::showDetails},
                                                                    {u"导出Excel"_s, &RewardsPage::exportList}};
    for (const auto &[caption, slot] : commands) {
        if (caption == u"查看详细" || caption == u"导出Excel")
            m_toolBar->addSeparator();
        m_actions.insert(caption, m_toolBar->addAction(caption, this, slot));
    }

    // The column count follows the caption list, so jcListRow must return texts in that same
    // column order.
    m_list->setColumnCount(int(jcListCaptions().size()));
    m_list->setHorizontalHeaderLabels(jcListCaptions());
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The double-click signal carries a row and a column, but showDetails takes no arguments and
    // works on the current row instead.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, &RewardsPage::showDetails);

    auto *heading = new QLabel(u"奖惩信息管理"_s);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBar);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_footer);

    // The kind is stored before the records are shown, so a later "添加" creates a record of the
    // kind the chosen entry belongs to.
    connect(m_navigation, &RewardsNavigation::treeChosen, this,
            [this](const QString &kind, const JcCondition &condition) {
                m_kind = kind;
                showRecords(condition);
            });
    connect(m_navigation, &RewardsNavigation::searchRequested, this, &RewardsPage::search);
    connect(m_navigation, &RewardsNavigation::showAllRequested, this, &RewardsPage::showAll);
}

RewardsPage::~RewardsPage()
{
    // The panel is the navigation group's once the main window placed it; otherwise it is ours.
    if (m_navigation && !m_navigation->parent())
        delete m_navigation;
}

RewardsNavigation *RewardsPage::navigation() const
{
    return m_navigation;
}

QAction *RewardsPage::action(const QString &caption) const
{
    return m_actions.value(caption);
}

void RewardsPage::enterPage()
{
    // Years come first so the tree matches the data, then the condition is reset to every record
    // before the table is rebuilt.
    runGuarded(this, [this] {
        refillYears();
        m_condition = allJcRecords();
        refill();
    });
}

void RewardsPage::showRecords(const JcCondition &condition)
{
    runGuarded(this, [this, &condition] {
        m_condition = condition;
        refill();
    });
}

void RewardsPage::refill()
{
    m_records = readJcRecords(m_db, m_condition);
    // Setting the count to zero first drops every old item, so no cell from the previous result
    // can survive in rows that are reused.
    m_list->setRowCount(0);
    m_list->setRowCount(int(m_records.size()));
    for (int row = 0; row < m_records.size(); ++row) {
        // The second argument is row + 1, so the first record is numbered 1.
        const QStringList texts = jcListRow(m_records.at(row), row + 1);
        for (int column = 0; column < texts.size(); ++column)
            m_list->setItem(row, column, new QTableWidgetItem(texts.at(column)));
    }
    m_list->resizeColumnsToContents();
    // Selecting row 0 gives the commands a current row at once. An empty result leaves nothing
    // selected and the footer reads "共 0 条".
    if (!m_records.isEmpty())
        m_list->selectRow(0);
    m_footer->setText(u"共 %1 条"_s.arg(m_records.size()));
}

void RewardsPage::refillYears()
{
    // The pointer becomes null once the panel is destroyed, and the page then just skips the tree.
    if (m_navigation)
        m_navigation->setYears(readJcYears(m_db));
}

int RewardsPage::currentRow() const
{
    const int row = m_list->currentRow();
    // A table row outside m_records is reported as -1, the same as having no selection.
    return row >= 0 && row < m_records.size() ? row : -1;
}

void RewardsPage::addRecord()
{
    // A new record starts with the page's current kind and dxType 0, which the dialog shows as
    // "个人".
    JcRecord record;
    record.jclbx = m_kind;
    record.dxType = 0;
    TJcMForm dialog(m_db, m_cadreSource, record, this);
    runDialog(dialog);
    // The list is refilled whatever the dialog returned, because the dialog may already have
    // saved.
    runGuarded(this, [this] {
        refillYears();
        refill();
    });
}

void RewardsPage::showDetails()
{
    const int row = currentRow();
    if (row < 0) {
        inform(u"没有选中的奖惩项目!"_s);
        return;
    }
    runGuarded(this, [this, row] {
        // The record is read again by its id rather than taken from m_records, so the dialog shows
        // what the database holds now.
        const std::optional<JcRecord> record = readJcRecord(m_db, m_records.at(row).value(u"id"_s).toInt());
        if (!record) {
            refill(); // removed meanwhile (another computer of the network edition)
            return;
        }
        TJcMForm dialog(m_db, m_cadreSource, *record, this);
        if (runDialog(dialog)) {
            refillYears();
            refill();
            // The same row is selected again, clamped to the new last row. For example, row 4 of a
            // list that shrank to 4 rows selects row 3.
            m_list->selectRow(std::min(row, m_list->rowCount() - 1));
        }
    });
}

void RewardsPage::deleteRecord()
{
    const int row = currentRow();
    // With no selection the command does nothing and shows no message, unlike "查看详细".
    if (row < 0 || !confirm(u"确认当前奖惩信息?"_s))
        return;
    runGuarded(this, [this, row] {
        deleteJcRecord(m_db, m_records.at(row).value(u"id"_s).toInt());
        refillYears();
        refill();
    });
}

void RewardsPage::exportList()
{
    const QString chosen = chooseSaveFile();
    if (chosen.isEmpty())
        return;
    GridExporter exporter;
    const QString path = GridExporter::withXlsxSuffix(chosen);
    // The export writes m_records, which are exactly the rows the table shows, to the path with
    // the xlsx suffix. The done message names the path as it was chosen.
    if (!exporter.write(jcListGrid(m_records), path)) {
        inform(exporter.errorString());
        return;
    }
    inform(GridExport::doneMessage(chosen));
}

void RewardsPage::search()
{
    if (!m_navigation)
        return;
    const JcSearch fields = m_navigation->search();
    // A blank date box means no bound. Only text that was typed but does not parse stops the
    // search; for example "2010-13-01" is refused.
    const bool badFrom = !m_navigation->fromEdit()->text().trimmed().isEmpty() && !fields.from.isValid();
    const bool badTo = !m_navigation->toEdit()->text().trimmed().isEmpty() && !fields.to.isValid();
    if (badFrom || badTo) {
        inform(u"时间不是有效的日期，请按“年-月-日”填写，例如 2010-06-15。"_s);
        return;
    }
    showRecords(jcSearchCondition(fields));
}

void RewardsPage::showAll()
{
    showRecords(allJcRecords());
}

} // namespace quorvel
