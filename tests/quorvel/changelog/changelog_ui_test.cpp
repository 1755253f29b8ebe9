/*
 * Drives the change-log widgets on a SQLite event that has two ballots and one statistics run. It
 * covers the log window's table, kind filter and export, the check window's summary and details
 * after a stored result is edited by hand, and the stale-results notice. Export gets its file path
 * and its message through replaceable callbacks, so no dialog opens.
 */
#include "changelog/changekind.h"
#include "changelog/changelog.h"
#include "changelog/ui/staleresultslabel.h"
#include "changelog/ui/tchangelogform.h"
#include "changelog/ui/tverifyform.h"
#include "core/progress.h"
#include "statistics/statisticsrun.h"
#include "statisticsfixture.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

class ChangeLogUiTest : public ::testing::Test
{
protected:
    EventDatabase base{DbEngine::Sqlite};
    Database &db = base.db();
    NullProgress progress;
    int event = 0;

    // The form, an event with one evaluatee and two ballots, and a statistics run leave the event
    // with a creation entry and a count entry.
    void SetUp() override
    {
        addPlannedForm(db, u"干部表"_s, FormPlan{});
        event = addPlannedEvent(db, u"干部表"_s, {u"张三"_s}, 10);
        addBallots(db, event, 0, {{1, u"A"_s}, {1, u"B"_s}});
        ASSERT_TRUE(runStatistics(db, event, progress).outcome.ok);
    }
};

TEST_F(ChangeLogUiTest, TheLogWindowListsFiltersAndExportsTheEventsEntries)
{
    ChangeLogFilter scope;
    scope.cpid = event;
    TChangeLogForm form(db, scope);
    // Two rows, the creation and the run; column 5 of the second holds the run's kind text.
    ASSERT_EQ(form.table()->rowCount(), 2); // created, counted
    EXPECT_EQ(form.table()->item(1, 5)->text(), u"得票/得分统计"_s);

    // The kind is selected by the item data the combo holds, and refresh() is needed before the
    // filter takes effect.
    form.kindBox()->setCurrentIndex(form.kindBox()->findData(QString::fromUtf16(changekind::StatisticsRun)));
    form.refresh();
    EXPECT_EQ(form.table()->rowCount(), 1);

    const QString path = base.scratch().folder() + u"/操作记录.xlsx"_s;
    QString told;
    // Replaces the file dialog and the message box, so the export writes to the scratch folder and
    // its message can be checked.
    form.chooseSaveFile = [&path] { return path; };
    form.inform = [&told](const QString &text) { told = text; };
    form.exportGrid();
    EXPECT_EQ(told, u"导出完成!"_s);
    EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_F(ChangeLogUiTest, TheCheckWindowShowsTheOutcomeAndTheHead)
{
    // The form checks on construction, so the summary is already filled before check() is ever
    // called.
    TVerifyForm form(db, event);
    EXPECT_TRUE(form.summaryLabel()->text().startsWith(u"核对无误：2张选票，6行结果"_s))
        << form.summaryLabel()->text().toStdString();
    // Editing a stored result by hand is not seen until check() runs again.
    db.execute(u"update tb_CPS set f1=1 where CPID=? and tbr=0"_s, {event});
    form.check();
    EXPECT_TRUE(form.summaryLabel()->text().startsWith(u"发现1处结果不一致"_s))
        << form.summaryLabel()->text().toStdString();
    EXPECT_TRUE(form.details()->toPlainText().contains(u"f1: stored 1.00, recounted 9.00"_s))
        << form.details()->toPlainText().toStdString();
}

TEST_F(ChangeLogUiTest, TheStaleNoticeShowsOnlyWhileResultsAreStale)
{
    StaleResultsLabel label;
    // Right after a run nothing has changed, so the label stays hidden.
    label.refresh(db, event);
    EXPECT_TRUE(label.isHidden());
    Transaction tx(db);
    // A ballot entry recorded after the run, committed, is enough to make the label show its
    // notice.
    ChangeLog::record(db, {QString::fromUtf16(changekind::BallotAdded), event, {}, u"第3张"_s, {}, u"类别1 C"_s, {}});
    tx.commit();
    label.refresh(db, event);
    EXPECT_FALSE(label.isHidden());
    EXPECT_EQ(label.text(), u"统计后选票或测评对象已有改动，请重新统计。"_s);
}
