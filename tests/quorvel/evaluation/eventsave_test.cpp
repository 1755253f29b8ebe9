/*
 * These tests run once for each engine and cover saving an evaluation event from an EventDraft.
 * They check how the evaluatee list is split into sheets (tb_cpby), how result rows (tb_CPS) are
 * made, which edits keep or drop entered ballots (tb_CPInput), and which saves are refused. Every
 * test starts with form10, a 干部表 form of sheet size 10 with categories 领导 and 群众. Drafts come from
 * draftFor and are stored with saved, and the tables are read back directly. A save clears
 * listChanged and fills in evaluatee keys, so tests set listChanged again before each list change
 * they want written.
 */
#include "database/database.h"
#include "database/dberror.h"
#include "eventfixture.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"
#include "evaluation/sheetfit.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// One tb_cpby row as the tests compare it: the sheet name, the names on the sheet, and mNum.
struct SheetRow
{
    QString name;
    QString xms;
    int mNum = 0;
    bool operator==(const SheetRow &) const = default;
};

// Lets gtest print a SheetRow in failure messages.
void PrintTo(const SheetRow &row, std::ostream *os)
{
    *os << row.name.toStdString() << " [" << row.xms.toStdString() << "] " << row.mNum;
}

} // namespace

class EventSaveTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    EventDatabase base{GetParam()};
    Database &db = base.db();
    // Created before each test body, so every event here can name 干部表 without adding it first.
    int form10 = addForm(db, QStringLiteral("干部表"), 1, 10);

    // A ready-to-save draft of a new event with a fixed name, kind, date and RevP of 40. The given
    // names are appended in sheets of sheetSize, and listChanged is set so the list gets written.
    EventDraft draftFor(const QStringList &names, int sheetSize = 10)
    {
        EventDraft draft;
        draft.event.cpmc = QStringLiteral("2010年度考核");
        draft.event.cplb = QStringLiteral("干部测评");
        draft.event.khDate = QDate(2010, 6, 15);
        draft.event.RevP = 40;
        draft.formName = QStringLiteral("干部表");
        appendEvaluatees(draft.evaluatees, typed(names), sheetSize);
        draft.listChanged = true;
        return draft;
    }

    // Saves the draft and expects success, printing the refusal message otherwise; returns the
    // event key.
    int saved(EventDraft &draft)
    {
        const EventSaveResult result = saveEvent(db, draft);
        EXPECT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
        return result.eventId;
    }

    std::vector<SheetRow> sheets(int eventId)
    {
        std::vector<SheetRow> rows;
        // Ordered by cpbyid, so sheets come back in the order they were written.
        QSqlQuery q =
            db.query(QStringLiteral("select name, xms, mNum from tb_cpby where cpid=? order by cpbyid"), {eventId});
        while (q.next())
            rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
        return rows;
    }

    // Simulates entered voting: one ballot row, and f0=88 on every result row of the event. Later
    // checks use the mark to tell kept results from rebuilt ones.
    void addBallot(int eventId)
    {
        db.execute(QStringLiteral("insert into tb_CPInput (CPID, CPBYID, ord, tbrlb, abcd) values (?, 1, 1, 1, 'AB')"),
                   {eventId});
        db.execute(QStringLiteral("update tb_CPS set f0=88 where CPID=?"), {eventId});
    }
};

TEST_P(EventSaveTest, TwelveEvaluateesOnSheetsOfTenGiveTwoSheetsAndSeventyTwoResultRows)
{
    EventDraft draft = draftFor(numberedNames(12));
    const int id = saved(draft);
    ASSERT_NE(id, 0);

    const std::vector<SheetRow> stored = sheets(id);
    // Twelve names in sheets of 10 give sheet 1 with ten names and sheet 2 with two.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, QStringLiteral("第1页"));
    EXPECT_EQ(stored[0].mNum, 10);
    // xms lists the sheet's names, each followed by a carriage return, the last one included.
    EXPECT_EQ(stored[0].xms, numberedNames(10).join(u'\r') + u'\r');
    EXPECT_EQ(stored[1], (SheetRow{QStringLiteral("第2页"), QStringLiteral("甲11\r甲12\r"), 2}));

    // Six result rows per evaluatee, tbr 0 to 5: 12 × 6 = 72.
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS"), id), 72);
    // Groups the result rows by ord and name. Each evaluatee must have six rows with tbr 0 to 5,
    // and ord must equal the evaluatee's own ord in tb_cpdx.
    QSqlQuery q =
        db.query(QStringLiteral("select c.ord, c.t1, count(*), min(c.tbr), max(c.tbr), min(d.ord) from tb_CPS c "
                                "join tb_cpdx d on d.id=c.DXID where c.CPID=? group by c.ord, c.t1 order by c.ord"),
                 {id});
    int ord = 0;
    while (q.next()) {
        ++ord;
        EXPECT_EQ(q.value(0).toInt(), ord);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("甲%1").arg(ord));
        EXPECT_EQ(q.value(2).toInt(), 6);
        EXPECT_EQ(q.value(3).toInt(), 0);
        EXPECT_EQ(q.value(4).toInt(), 5);
        EXPECT_EQ(q.value(5).toInt(), ord);
    }
    EXPECT_EQ(ord, 12);

    const CpEvent event = *loadEvent(db, id);
    EXPECT_EQ(event.cpbId, form10);
    EXPECT_EQ(event.khmethod, 1);
    // Two categories are counted because form10 leaves tbrlb3 and tbrlb4 empty.
    EXPECT_EQ(event.tbrlbs, 2);
    EXPECT_EQ(event.tbrlb[0], QStringLiteral("领导"));
    EXPECT_DOUBLE_EQ(event.qz[0], 0.6); // a proportion, kept as it is
    EXPECT_DOUBLE_EQ(event.qz[1], 0.4);
    // The draft's RevP of 40 is read back as UnValidP.
    EXPECT_EQ(event.UnValidP, 40);
    // A successful save clears the flag and gives every evaluatee a key.
    EXPECT_FALSE(draft.listChanged);
    for (const Evaluatee &e : draft.evaluatees)
        EXPECT_NE(e.id, 0);
}

TEST_P(EventSaveTest, NamesAddedToAFullLastSheetStartANewSheet)
{
    EventDraft draft = draftFor(numberedNames(10));
    const int id = saved(draft);
    // Sheet 1 is full, so all three new names go to sheet 2.
    appendEvaluatees(draft.evaluatees, typed(numberedNames(3, QStringLiteral("乙"))), 10);
    draft.listChanged = true;
    saved(draft);
    const std::vector<SheetRow> stored = sheets(id);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], (SheetRow{QStringLiteral("第2页"), QStringLiteral("乙1\r乙2\r乙3\r"), 3}));
    // The result ord runs on across saves: 10 + 3 = 13.
    EXPECT_EQ(db.scalar(QStringLiteral("select max(ord) from tb_CPS where CPID=?"), {id}).toInt(), 13);
}

TEST_P(EventSaveTest, RepeatedSheetNumberMakesASecondSheetAndLeadingZeroRowsGetNone)
{
    EventDraft draft = draftFor({});
    // Explicit sheet numbers 0, 1, 2, 1. The leading 0 gets no sheet, and the 1 after the 2 starts
    // a third sheet, again named 第1页.
    draft.evaluatees = {{0, QStringLiteral("零"), 0, 0},
                        {0, QStringLiteral("甲"), 0, 1},
                        {0, QStringLiteral("乙"), 0, 2},
                        {0, QStringLiteral("丙"), 0, 1}};
    const int id = saved(draft);
    const std::vector<SheetRow> stored = sheets(id);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0], (SheetRow{QStringLiteral("第1页"), QStringLiteral("甲\r"), 1}));
    EXPECT_EQ(stored[1], (SheetRow{QStringLiteral("第2页"), QStringLiteral("乙\r"), 1}));
    EXPECT_EQ(stored[2], (SheetRow{QStringLiteral("第1页"), QStringLiteral("丙\r"), 1}));
    // Three evaluatees on sheets × 6 = 18. The one without a sheet is stored (count 4) but gets no
    // result rows.
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS"), id), 18);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_CPS c join tb_cpdx d on d.id=c.DXID "
                                       "where c.CPID=? and d.dxname=?"),
                        {id, QStringLiteral("零")})
                  .toInt(),
              0);
    EXPECT_EQ(evaluateeCount(db, id), 4);
}

TEST_P(EventSaveTest, ChangingOnlyTheFormKeepsBallotsAndAChangedListDropsThem)
{
    // A second form of the same method, with three categories.
    const int other = addForm(db, QStringLiteral("新干部表"), 1, 10,
                              {QStringLiteral("甲类"), QStringLiteral("乙类"), QStringLiteral("丙类")});
    EventDraft draft = draftFor(numberedNames(3));
    const int id = saved(draft);
    addBallot(id);

    // Only the form changes, and listChanged is false after the last save, so the ballot and its
    // marked results must survive.
    draft.formName = QStringLiteral("新干部表");
    saved(draft);
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPInput"), id), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_CPS where CPID=? and f0=88"), {id}).toInt(), 18);
    const CpEvent event = *loadEvent(db, id);
    EXPECT_EQ(event.cpbId, other);
    // The category count follows the new form.
    EXPECT_EQ(event.tbrlbs, 3);

    // Moving a row is a change: every ballot and result goes, the rows come back empty.
    std::swap(draft.evaluatees[0], draft.evaluatees[1]);
    draft.listChanged = true;
    saved(draft);
    // All 3 × 6 = 18 result rows are written again, none with the f0 mark.
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPInput"), id), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_CPS where CPID=? and f0=88"), {id}).toInt(), 0);
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS"), id), 18);
    const std::vector<Evaluatee> stored = loadEvaluatees(db, id);
    // loadEvaluatees follows list order, so 甲2 now comes first.
    EXPECT_EQ(stored[0].name, QStringLiteral("甲2"));
    // Result rows follow the key order, not the list order.
    EXPECT_EQ(db.scalar(QStringLiteral("select t1 from tb_CPS where CPID=? and ord=1"), {id}).toString(),
              QStringLiteral("甲1"));
}

TEST_P(EventSaveTest, DeletedRowsLeaveAndKeptRowsKeepTheirKeys)
{
    EventDraft draft = draftFor(numberedNames(3));
    const int id = saved(draft);
    // Key of the last row, which must stay the same after the first row is erased.
    const int keptKey = draft.evaluatees[2].id;
    draft.evaluatees.erase(draft.evaluatees.begin());
    draft.listChanged = true;
    saved(draft);
    const std::vector<Evaluatee> stored = loadEvaluatees(db, id);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].id, keptKey);
    // Two remaining evaluatees × 6 = 12 result rows.
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS"), id), 12);
}

TEST_P(EventSaveTest, RefusalsWriteNothing)
{
    EventDraft draft = draftFor(numberedNames(2));
    const int id = saved(draft);
    addBallot(id);

    struct Case
    {
        const char *what;
        QString formName;
        QString kind;
        QString message;
    };
    addForm(db, QStringLiteral("班子表"), 11, 6);
    // A missing form, a form name not in tb_cpb, and a khmethod 11 form for a 干部测评 event; the
    // third case's message is not checked.
    const Case cases[] = {
        {"no form", QString(), QStringLiteral("干部测评"), QStringLiteral("请选择使用的测评表！")},
        {"vanished form", QStringLiteral("已删除的表"), QStringLiteral("干部测评"),
         QStringLiteral("请选择使用的测评表！")},
        {"form of another kind", QStringLiteral("班子表"), QStringLiteral("干部测评"), QString()},
    };
    for (const Case &c : cases) {
        // Each case starts from the saved draft and adds a new name, a new event name and the list
        // flag, so any partial write would show.
        EventDraft changed = draft;
        changed.formName = c.formName;
        changed.event.cplb = c.kind;
        changed.event.cpmc = QStringLiteral("改过的名称");
        appendEvaluatees(changed.evaluatees, typed({QStringLiteral("新人")}), 10);
        changed.listChanged = true;
        const EventSaveResult result = saveEvent(db, changed);
        EXPECT_FALSE(result.outcome.ok) << c.what;
        if (!c.message.isEmpty())
            EXPECT_EQ(result.outcome.message, c.message) << c.what;
        // A refused save leaves listChanged set, so the edit stays pending.
        EXPECT_TRUE(changed.listChanged) << c.what;
        EXPECT_EQ(evaluateeCount(db, id), 2) << c.what;
        EXPECT_EQ(loadEvent(db, id)->cpmc, QStringLiteral("2010年度考核")) << c.what;
        EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPInput"), id), 1) << c.what;
    }
}

TEST_P(EventSaveTest, AFailureHalfWayLeavesTheEventAsItWas)
{
    EventDraft draft = draftFor(numberedNames(2));
    const int id = saved(draft);
    addBallot(id);
    // Without tb_CPSX the save throws DbError, and the checks below show that none of its earlier
    // writes remain.
    db.execute(QStringLiteral("drop table tb_CPSX"));

    appendEvaluatees(draft.evaluatees, typed({QStringLiteral("新人")}), 10);
    draft.listChanged = true;
    draft.event.cpmc = QStringLiteral("改过的名称");
    EXPECT_THROW(saveEvent(db, draft), DbError);
    EXPECT_EQ(evaluateeCount(db, id), 2);
    EXPECT_EQ(loadEvent(db, id)->cpmc, QStringLiteral("2010年度考核"));
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPInput"), id), 1);
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPS"), id), 12);
}

TEST_P(EventSaveTest, UpdateToCurrentFormPointsToTheNewestCurrentVersion)
{
    EventDraft draft = draftFor(numberedNames(1));
    const int id = saved(draft);
    // Retires form10 and adds a current form with the same name.
    db.execute(QStringLiteral("update tb_cpb set isold=? where id=?"), {true, form10});
    const int current = addForm(db, QStringLiteral("干部表"), 1, 10);
    // The event moves to the newest non-retired version of the name; an unknown name gives false.
    EXPECT_TRUE(updateToCurrentForm(db, id, QStringLiteral("干部表")));
    EXPECT_EQ(loadEvent(db, id)->cpbId, current);
    EXPECT_FALSE(updateToCurrentForm(db, id, QStringLiteral("没有的表")));

    // A save by name keeps the event on the form it points to.
    EventDraft again;
    again.event = *loadEvent(db, id);
    again.formName = QStringLiteral("干部表");
    saved(again);
    EXPECT_EQ(loadEvent(db, id)->cpbId, current);
}

TEST_P(EventSaveTest, RenamesStayInPlaceWithTheirBallotsAndOtherChangesAskFirst)
{
    EventDraft draft = draftFor(numberedNames(3));
    const int id = saved(draft);
    addBallot(id);
    const int renamedKey = draft.evaluatees[1].id;

    draft.evaluatees[1].name = QStringLiteral("王五");
    draft.listChanged = true;
    // A rename keeps the row's key, so no ballots would be discarded.
    EXPECT_EQ(ballotsDiscardedBySave(db, draft), 0);
    saved(draft);
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPInput"), id), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_CPS where CPID=? and f0=88"), {id}).toInt(), 18);
    // The six result rows of the renamed key carry the new name.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_CPS where DXID=? and t1=?"),
                        {renamedKey, QStringLiteral("王五")})
                  .toInt(),
              6);
    EXPECT_EQ(loadEvaluatees(db, id)[1].name, QStringLiteral("王五"));
    // The sheet's name list is rewritten in place.
    EXPECT_EQ(sheets(id).at(0).xms, QStringLiteral("甲1\r王五\r甲3\r"));
    EXPECT_EQ(loadEvaluatees(db, id)[1].id, renamedKey);

    // Dropping a row discards the ballots: the window asks with their number first.
    draft.evaluatees.pop_back();
    draft.listChanged = true;
    // One ballot row was entered, so the count is 1.
    EXPECT_EQ(ballotsDiscardedBySave(db, draft), 1);
    EXPECT_EQ(discardQuestion(1), QStringLiteral("保存将删除已录入的1张选票和统计结果，是否继续？"));
    saved(draft);
    EXPECT_EQ(rowsOfEvent(db, QStringLiteral("tb_CPInput"), id), 0);
    draft.evaluatees.front().name = QStringLiteral("甲一");
    // After the save listChanged is false, so a rename alone is not a list change.
    EXPECT_EQ(ballotsDiscardedBySave(db, draft), 0) << "an unchanged list discards nothing";
}

TEST_P(EventSaveTest, BlankNamesKeepTheirPlaceInTheSheetsNameList)
{
    EventDraft draft = draftFor({QString(), QStringLiteral("甲"), QStringLiteral("乙")});
    const int id = saved(draft);
    // A blank first name still takes its place: the name list starts with an empty entry, and 甲
    // gets ord 2.
    EXPECT_EQ(sheets(id), (std::vector<SheetRow>{{QStringLiteral("第1页"), QStringLiteral("\r甲\r乙\r"), 3}}));
    EXPECT_EQ(db.scalar(QStringLiteral("select t1 from tb_CPS where CPID=? and ord=2 and tbr=0"), {id}).toString(),
              QStringLiteral("甲"));

    EventDraft trailing = draftFor({QStringLiteral("甲"), QString()});
    // A trailing blank leaves two carriage returns at the end.
    EXPECT_EQ(sheets(saved(trailing)).at(0).xms, QStringLiteral("甲\r\r"));
}

TEST_P(EventSaveTest, SheetsHoldNoMoreEvaluateesThanTheBallotHasPlaces)
{
    // A team survey lays out one team per ballot, whatever mNum says.
    const int survey = addForm(db, QStringLiteral("民意表"), 12, 6);
    // With khmethod 12 and btype 2 the size is 1, while form10 (btype 4) keeps its mNum of 10.
    db.execute(QStringLiteral("update tb_cpb set btype=2 where id=?"), {survey});
    EXPECT_EQ(sheetSizeOfFormId(db, survey), 1);
    EXPECT_EQ(sheetSizeOfForm(db, QStringLiteral("民意表")), 1);
    EXPECT_EQ(sheetSizeOfFormId(db, form10), 10);

    EventDraft teams = draftFor({}, 1);
    teams.event.cplb = QStringLiteral("领导班子民意调查");
    teams.formName = QStringLiteral("民意表");
    appendEvaluatees(teams.evaluatees, typed({QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")}),
                     sheetSizeOfForm(db, teams.formName));
    const int id = saved(teams);
    EXPECT_EQ(sheets(id).size(), 3u);
    // Three teams on three sheets fit ballots of one place each.
    EXPECT_TRUE(checkSheetsFitBallot(db, id).ok);

    // A hand-edited sheet number that puts two teams on one ballot is refused, naming the sheet.
    teams.evaluatees[2].pageNo = 2;
    teams.listChanged = true;
    const EventSaveResult refused = saveEvent(db, teams);
    EXPECT_FALSE(refused.outcome.ok);
    EXPECT_TRUE(refused.outcome.message.startsWith(QStringLiteral("第2页的测评对象多于选票位置")))
        << refused.outcome.message.toStdString();
    EXPECT_EQ(sheets(id).size(), 3u);
    // The refused save left the stored sheet number at 3.
    EXPECT_EQ(loadEvaluatees(db, id)[2].pageNo, 3);

    // So is a form whose ballot no longer holds the stored sheets; stored such events are named.
    EventDraft cadres = draftFor(numberedNames(3));
    const int cadreEvent = saved(cadres);
    // Cutting form10 to two places makes the stored three-name sheet too large.
    db.execute(QStringLiteral("update tb_cpb set mNum=2 where id=?"), {form10});
    const Outcome stored = checkSheetsFitBallot(db, cadreEvent);
    EXPECT_FALSE(stored.ok);
    EXPECT_TRUE(
        stored.message.startsWith(QStringLiteral("第1页的测评对象多于选票位置（3个测评对象，选票只有2个位置）")))
        << stored.message.toStdString();
    addForm(db, QStringLiteral("小表"), 1, 2);
    cadres.formName = QStringLiteral("小表");
    // Moving the event to 小表, which has two places, is refused, and the event keeps form10.
    EXPECT_FALSE(saveEvent(db, cadres).outcome.ok);
    EXPECT_EQ(loadEvent(db, cadreEvent)->cpbId, form10);
}

TEST_P(EventSaveTest, SheetSizeComesFromTheFormVersionTheSaveTakes)
{
    db.execute(QStringLiteral("update tb_cpb set isold=? where id=?"), {true, form10});
    const int current = addForm(db, QStringLiteral("干部表"), 1, 3);
    EXPECT_EQ(resolveFormId(db, QStringLiteral("干部表")), current);
    // Without a form id the current version's size of 3 is used; given form10's id, its own size
    // of 10 is used.
    EXPECT_EQ(sheetSizeOfForm(db, QStringLiteral("干部表")), 3);
    EXPECT_EQ(sheetSizeOfForm(db, QStringLiteral("干部表"), form10), 10); // the event's own version
}

TEST_P(EventSaveTest, RaterCategoriesAreCountedOnEverySave)
{
    EventDraft draft = draftFor(numberedNames(1));
    const int id = saved(draft);
    EXPECT_EQ(loadEvent(db, id)->tbrlbs, 2);
    // Adds a third category to the form after the first save.
    db.execute(QStringLiteral("update tb_cpb set tbrlb3=?, qz3=? where id=?"), {QStringLiteral("群众"), 0.25, form10});
    // A resave with listChanged false still recounts the categories: 3, with the new weight of
    // 0.25.
    saved(draft);
    const CpEvent event = *loadEvent(db, id);
    EXPECT_EQ(event.tbrlbs, 3);
    EXPECT_DOUBLE_EQ(event.qz[2], 0.25);
}

TEST_P(EventSaveTest, PendingEditsAreTheFieldsAndTheListThatDifferFromTheStoredEvent)
{
    EventDraft draft = draftFor(numberedNames(2));
    // A draft that was never stored has pending edits.
    EXPECT_TRUE(hasPendingEdits(db, draft)); // not stored yet
    saved(draft);
    EXPECT_FALSE(hasPendingEdits(db, draft));
    EventDraft renamed = draft;
    renamed.event.cpmc = QStringLiteral("新名称");
    EXPECT_TRUE(hasPendingEdits(db, renamed));
    EventDraft listed = draft;
    // Setting listChanged alone counts as a pending edit.
    listed.listChanged = true;
    EXPECT_TRUE(hasPendingEdits(db, listed));
}

INSTANTIATE_TEST_SUITE_P(Engines, EventSaveTest, ::testing::ValuesIn(availableEngines()), engineName);
