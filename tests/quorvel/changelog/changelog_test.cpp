/*
 * Exercises the change log on every available database engine. Each test builds a ballot database,
 * then does one kind of action: typing, changing or deleting ballots, importing a file, running
 * commands over several ballots, editing the evaluatee list or form scores, or saving
 * recommendation votes and posts. It then reads entries back by kind to check how many were
 * written and their before and after text. Other tests check that StaleResults turns stale when a
 * logged change follows a statistics run or tally, and clears after the next run.
 * checkChangeLogChain must report an intact chain, or name the entry where a row edited by hand
 * breaks it.
 */
#include "ballotfixture.h"
#include "ballots/ballotimport.h"
#include "changelog/chaincheck.h"
#include "changelog/changelog.h"
#include "changelog/changelogquery.h"
#include "changelog/staleresults.h"
#include "changelog/eventchangewatch.h"
#include "evaluation/eventsave.h"
#include "evaluation/sheetassignment.h"
#include "core/progress.h"
#include "database/changelog/changelogrecord.h"
#include "database/upgrade/schemaupgrade.h"
#include "legacyschema.h"
#include "recommendation/ballot.h"
#include "recommendation/tally.h"
#include "recommendation/tjevent.h"
#include "statistics/statisticsrun.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <thread>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Filters on one kind only, so entries of other kinds written by the fixture or by earlier steps
// do not affect the sizes asserted.
std::vector<ChangeLogRecord> entriesOf(Database &db, const QString &kind)
{
    ChangeLogFilter filter;
    filter.kinds = {kind};
    return readChangeLog(db, filter);
}

// The changekind constants are UTF-16 literals, and filters and comparisons need them as QString.
QString kind(const char16_t *code)
{
    return QString::fromUtf16(code);
}

} // namespace

// Parameterised by engine, so every test below runs once for each engine that availableEngines()
// returns.
class ChangeLogTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    // Members are initialised in declaration order, so db and store below bind to base only after
    // it is built; declaring them above base would bind references to an unbuilt object.
    BallotDatabase base{GetParam(), 2, 2, 3};
    Database &db = base.db();
    BallotStore &store = base.store();
    NullProgress progress;

    // Counts rows of every kind and event, so tests compare it with a count taken just before the
    // action.
    qint64 entryCount() { return db.scalar(u"select count(*) from tb_changelog"_s).toLongLong(); }

    // Ballots typed one by one after the sheet's last, as the input window saves them.
    void typeBallots(const QStringList &marks)
    {
        // Numbering continues from the highest stored ord, so typed ballots never reuse a number:
        // with ord 2 stored, marks {"AAA", "BBB"} get ords 3 and 4.
        int ord = store.maxOrd();
        for (const QString &m : marks)
            store.save(++ord, 0, m, 1, BallotStore::SaveMode::Explicit);
    }
};

TEST_P(ChangeLogTest, TypedChangedAndDeletedBallotsLeaveOneEntryEach)
{
    // Creating the fixture already logs entries, so only the difference from this count is
    // checked.
    const qint64 before = entryCount();
    EXPECT_TRUE(store.save(1, 0, u"ABC"_s, 1, BallotStore::SaveMode::Explicit).written);
    // The change has to address the stored row by its id, which is loaded back after the first
    // save.
    const qint64 id = store.load(1)->id;
    EXPECT_TRUE(store.save(1, id, u"ABD"_s, 2, BallotStore::SaveMode::Automatic).written);
    // Saves that change nothing write nothing: the same marks again, and an empty automatic save.
    EXPECT_FALSE(store.save(1, id, u"ABD"_s, 2, BallotStore::SaveMode::Automatic).written);
    // An automatic save of empty marks at a new number creates no ballot and logs nothing.
    EXPECT_FALSE(store.save(2, 0, QString(), 1, BallotStore::SaveMode::Automatic).written);
    store.deleteAt(1);
    // One entry each for add, change and delete; the two saves that change nothing add none.
    EXPECT_EQ(entryCount(), before + 3);

    const auto added = entriesOf(db, kind(changekind::BallotAdded));
    const auto changed = entriesOf(db, kind(changekind::BallotChanged));
    const auto deleted = entriesOf(db, kind(changekind::BallotDeleted));
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(changed.size(), 1u);
    ASSERT_EQ(deleted.size(), 1u);
    // An addition has no before value and a deletion no after value. The change entry links the
    // two, going from category 1 with ABC to category 2 with ABD, as the fourth save argument
    // moved from 1 to 2.
    EXPECT_TRUE(added[0].before.isNull());
    EXPECT_EQ(added[0].after, u"类别1 ABC"_s);
    EXPECT_EQ(changed[0].before, u"类别1 ABC"_s);
    EXPECT_EQ(changed[0].after, u"类别2 ABD"_s);
    EXPECT_EQ(deleted[0].before, u"类别2 ABD"_s);
    EXPECT_TRUE(deleted[0].after.isNull());
    // Each of the three entries carries the event id, the event's subject, the ballot number in
    // its description, the current log user and a computer name.
    for (const auto &entry : {added[0], changed[0], deleted[0]}) {
        EXPECT_EQ(entry.cpid, base.eventId());
        EXPECT_EQ(entry.subject, u"2010年度考核"_s);
        EXPECT_TRUE(entry.description.contains(u"第1张"_s)) << entry.description.toStdString();
        EXPECT_EQ(entry.user, changeLogUser());
        EXPECT_FALSE(entry.computer.isEmpty());
    }
}

TEST_P(ChangeLogTest, AnImportIsOneEntryWithItsCountAndFile)
{
    const QString path = base.scratch().folder() + u"/选票.txt"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Four lines, one of them blank; three ballots stored means the blank line is skipped.
    file.write("ABCABC\n\nBBBCCC\nDDDAAA\n");
    file.close();
    BallotImportOptions options;
    options.category = 1;
    const qint64 before = entryCount();
    const BallotImport::Result result = BallotImport::importFile(db, store, path, options, 6, progress);
    ASSERT_TRUE(result.outcome.ok) << result.outcome.message.toStdString();
    EXPECT_EQ(result.stored, 3);
    // The whole import is a single entry, not one per ballot, and its description holds the stored
    // count and the file name.
    EXPECT_EQ(entryCount(), before + 1);
    const auto imported = entriesOf(db, kind(changekind::BallotsImported));
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_TRUE(imported[0].description.contains(u"3张"_s)) << imported[0].description.toStdString();
    EXPECT_TRUE(imported[0].description.contains(u"选票.txt"_s)) << imported[0].description.toStdString();
}

TEST_P(ChangeLogTest, CommandsOnSeveralBallotsLogOnlyWhatTheyChange)
{
    typeBallots({u"AAA"_s, u"BBB"_s});
    qint64 before = entryCount();
    // After the copy the sheet holds four ballots, numbered 1 … 4, as the renumber return value
    // and the later deletion count of four confirm.
    store.copyToRange(2, 4, u"CCC"_s, 1);
    EXPECT_EQ(entryCount(), before + 1);
    ASSERT_EQ(entriesOf(db, kind(changekind::BallotsCopied)).size(), 1u);
    before = entryCount();
    store.copyToRange(2, 4, u"CCC"_s, 1); // the same again changes nothing
    EXPECT_EQ(entryCount(), before);
    EXPECT_EQ(store.renumber(), 4); // numbers already 1 … 4
    EXPECT_EQ(entryCount(), before);
    // Deleting every ballot logs one bulk entry whose description counts the four ballots removed.
    store.deleteAll(false);
    const auto deleted = entriesOf(db, kind(changekind::BallotsDeleted));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_TRUE(deleted[0].description.contains(u"4张"_s)) << deleted[0].description.toStdString();
}

TEST_P(ChangeLogTest, BallotsChangedAfterARunMakeTheResultsStaleUntilTheNextRun)
{
    const int event = base.eventId();
    EXPECT_FALSE(StaleResults::evaluation(db, event)); // a new event has nothing to count
    typeBallots({u"ABC"_s});
    EXPECT_TRUE(StaleResults::evaluation(db, event)); // typed but never counted
    ASSERT_TRUE(runStatistics(db, event, progress).outcome.ok);
    EXPECT_FALSE(StaleResults::evaluation(db, event));
    store.renumber(); // nothing moves: still up to date
    EXPECT_FALSE(StaleResults::evaluation(db, event));
    // Changing a counted ballot's marks after a run is a logged change, so the results are stale
    // again.
    store.save(1, store.load(1)->id, u"ABD"_s, 1, BallotStore::SaveMode::Explicit);
    EXPECT_TRUE(StaleResults::evaluation(db, event));
    ASSERT_TRUE(runStatistics(db, event, progress).outcome.ok);
    EXPECT_FALSE(StaleResults::evaluation(db, event));
    // A deletion after the second run also makes the results stale.
    store.deleteAt(1);
    EXPECT_TRUE(StaleResults::evaluation(db, event));
}

TEST_P(ChangeLogTest, ResultsFromBeforeTheLogCountAsCurrentUntilTheirNextChange)
{
    const int event = base.eventId();
    // Ballots stored as an older program stored them: no entries.
    db.execute(u"insert into tb_CPInput (CPID,CPBYID,ord,tbrlb,abcd) values (?,?,1,1,'AAA')"_s,
               {event, base.sheets().at(0)});
    // No entry has followed any run, so these unlogged ballots do not count as stale.
    EXPECT_FALSE(StaleResults::evaluation(db, event));
    // The first logged change is enough to make the results stale.
    store.save(2, 0, u"BBB"_s, 1, BallotStore::SaveMode::Explicit);
    EXPECT_TRUE(StaleResults::evaluation(db, event));
}

TEST_P(ChangeLogTest, AnEvaluateeListSaveNamesWhoWasAddedRemovedAndRenamed)
{
    const int event = base.eventId();
    ASSERT_TRUE(runStatistics(db, event, progress).outcome.ok);
    EventDraft draft;
    draft.event = *loadEvent(db, event);
    draft.formName = u"干部表"_s;
    draft.evaluatees = loadEvaluatees(db, event); // 甲1, 甲2
    ASSERT_EQ(draft.evaluatees.size(), 2u);
    // Rename the first evaluatee, drop the second and append a third, giving one addition, one
    // removal and one rename.
    draft.evaluatees[0].name = u"乙1"_s;
    draft.evaluatees.erase(draft.evaluatees.begin() + 1);
    appendEvaluatees(draft.evaluatees, typed({u"丙1"_s}), 2);
    draft.listChanged = true;
    ASSERT_TRUE(saveEvent(db, draft).outcome.ok);
    const auto changed = entriesOf(db, kind(changekind::EvaluateesChanged));
    ASSERT_EQ(changed.size(), 1u);
    // The description lists additions, then removals, then renames, each with its count and names.
    EXPECT_EQ(changed[0].description, u"增加1人：丙1；删除1人：甲2；改名1人：甲1→乙1"_s);
    // An edit to the list after the run makes the counted results stale.
    EXPECT_TRUE(StaleResults::evaluation(db, event));

    // Saving again without changes logs nothing.
    const qint64 before = entryCount();
    ASSERT_TRUE(saveEvent(db, draft).outcome.ok);
    EXPECT_EQ(entryCount(), before);
}

TEST_P(ChangeLogTest, ChangedScoresOfTheFormMakeItsEventsStale)
{
    const int event = base.eventId();
    ASSERT_TRUE(runStatistics(db, event, progress).outcome.ok);
    {
        // A watch that is recorded with nothing changed since it was built leaves the results
        // current and, as the final count shows, writes no entry.
        Transaction tx(db);
        const FormChangeWatch unchanged(db, base.formId());
        unchanged.record(db, base.formId());
        tx.commit();
    }
    EXPECT_FALSE(StaleResults::evaluation(db, event));
    Transaction tx(db);
    // The watch is built before the update and recorded after it, so the change falls between the
    // two.
    const FormChangeWatch changes(db, base.formId());
    db.execute(u"update tb_cpbi set ifz1=9 where bid=? and ord=2"_s, {base.formId()});
    changes.record(db, base.formId());
    tx.commit();
    EXPECT_TRUE(StaleResults::evaluation(db, event));
    // Exactly one settings entry, which shows that the unchanged watch above wrote none.
    EXPECT_EQ(entriesOf(db, kind(changekind::EventSettingsChanged)).size(), 1u);
}

TEST_P(ChangeLogTest, RecommendationVotesAndPostsAreLoggedAndMakeTheTallyStale)
{
    TjEvent event = TjEvent::fresh();
    event.cpmc = u"推荐"_s;
    saveTjEvent(db, event, {{u"副局长"_s, 2}});
    // Entries come back oldest first, as the order of the saved entries below shows, so back() is
    // the creation just logged.
    ASSERT_EQ(entriesOf(db, kind(changekind::EventCreated)).back().cpid, event.id);
    const std::vector<BallotLine> lines = ballotLines(loadPosts(db, event.id));
    // One name per seat of the two-seat post; the empty second slot is left out of the logged
    // text.
    saveBallot(db, event.id, 1, lines, {u"张三"_s, QString()}, 1);
    saveBallot(db, event.id, 1, lines, {u"张三"_s, QString()}, 1); // unchanged: no entry
    saveBallot(db, event.id, 1, lines, {u"张三"_s, u"李四"_s}, 1);
    const auto saved = entriesOf(db, kind(changekind::RecommendationBallotSaved));
    ASSERT_EQ(saved.size(), 2u);
    // The first save of ballot 1 has nothing before it.
    EXPECT_TRUE(saved[0].before.isEmpty());
    EXPECT_EQ(saved[0].after, u"类别1 1.张三"_s);
    EXPECT_EQ(saved[1].before, u"类别1 1.张三"_s);
    // The logged text numbers each filled slot after the category.
    EXPECT_EQ(saved[1].after, u"类别1 1.张三 2.李四"_s);
    EXPECT_TRUE(StaleResults::recommendation(db, event.id));

    runTally(db, event.id, progress);
    EXPECT_FALSE(StaleResults::recommendation(db, event.id));
    // Saving the same posts again leaves the tally current; adding a post makes it stale.
    ASSERT_TRUE(saveTjEvent(db, event, {{u"副局长"_s, 2}}).ok); // the same posts: still current
    EXPECT_FALSE(StaleResults::recommendation(db, event.id));
    ASSERT_TRUE(saveTjEvent(db, event, {{u"副局长"_s, 2}, {u"局长"_s, 1}}).ok);
    EXPECT_TRUE(StaleResults::recommendation(db, event.id));
    runTally(db, event.id, progress);
    // Deleting a ballot after the second tally makes it stale again and logs one bulk deletion.
    deleteBallot(db, event.id, 1);
    EXPECT_TRUE(StaleResults::recommendation(db, event.id));
    EXPECT_EQ(entriesOf(db, kind(changekind::RecommendationBallotsDeleted)).size(), 1u);
}

TEST_P(ChangeLogTest, TheChainIsIntactAndItsHeadIsTheLastEntry)
{
    typeBallots({u"ABC"_s, u"BCD"_s});
    const ChainCheck check = checkChangeLogChain(db);
    EXPECT_TRUE(check.intact());
    EXPECT_EQ(check.entries, entryCount());
    // The head is the hash of the row whose seq equals the entry count, so seqs run 1 … n with no
    // gap.
    EXPECT_EQ(check.head, db.scalar(u"select hash from tb_changelog where seq=?"_s, {check.entries}).toString());
    EXPECT_EQ(check.head.size(), 64);
}

// Rows changed, deleted or inserted by hand break the chain at the entry named.
TEST_P(ChangeLogTest, RowsChangedDeletedOrInsertedByHandBreakTheChain)
{
    typeBallots({u"ABC"_s, u"BCD"_s, u"CDA"_s, u"DAB"_s});
    const qint64 last = entryCount();
    // Four typed ballots plus the fixture's own entries guarantee that seq 3 exists with rows on
    // both sides of it.
    ASSERT_GE(last, 5);
    const struct
    {
        const char *name;
        QString sql;
        qint64 broken;
    } cases[] = {
        {"changed", u"update tb_changelog set afterValue='类别1 AAA' where seq=3"_s, 3},
        {"deleted", u"delete from tb_changelog where seq=3"_s, 4},
        {"inserted",
         u"insert into tb_changelog (seq,logTime,kind,prevHash,hash) select seq+1,logTime,kind,hash,hash "
         u"from tb_changelog where seq=%1"_s.arg(last),
         last + 1},
    };
    // Editing row 3 is reported at row 3. Deleting it is reported at row 4, the row after the gap.
    // A copied row appended after the last, carrying its predecessor's hash in both columns, is
    // reported at that new row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The transaction is never committed, so each case starts from the untouched chain, which
        // the final check confirms.
        Transaction undo(db); // rolled back after each case
        db.execute(c.sql);
        const ChainCheck check = checkChangeLogChain(db);
        EXPECT_FALSE(check.intact());
        ASSERT_EQ(check.brokenLinks.size(), 1u);
        EXPECT_EQ(check.brokenLinks[0], c.broken);
    }
    EXPECT_TRUE(checkChangeLogChain(db).intact());
}

TEST_P(ChangeLogTest, TwoConnectionsAppendingAtOnceKeepOneChain)
{
    const qint64 before = entryCount();
    const ConnectionSettings settings = base.scratch().settings();
    const int event = base.eventId();
    constexpr int kPerConnection = 25;
    std::atomic<int> failures{0};
    // Each thread opens its own connection from the scratch settings; the fixture's db is used
    // only after both joins.
    const auto appender = [&](int which) {
        QString error;
        std::unique_ptr<Database> connection = Database::open(settings, &error);
        if (!connection) {
            ++failures;
            return;
        }
        for (int i = 0; i < kPerConnection; ++i) {
            // Every append is its own committed transaction, and any exception counts as a failure
            // rather than ending the thread.
            try {
                Transaction tx(*connection);
                ChangeLog::record(
                    *connection,
                    {kind(changekind::BallotAdded), event, {}, u"连接%1 第%2次"_s.arg(which).arg(i), {}, {}, {}});
                tx.commit();
            } catch (const std::exception &) {
                ++failures;
            }
        }
    };
    std::thread first(appender, 1);
    std::thread second(appender, 2);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    const ChainCheck check = checkChangeLogChain(db);
    EXPECT_TRUE(check.intact());
    // Both threads' 25 entries each must all be present, 50 in total, with no lost append.
    EXPECT_EQ(check.entries, before + 2 * kPerConnection);
    // No two appends may have taken the same seq.
    EXPECT_EQ(db.scalar(u"select count(distinct seq) from tb_changelog"_s).toLongLong(), check.entries);
}

TEST_P(ChangeLogTest, TheUpgradeStartsTheChain)
{
    ScratchDatabase old(GetParam());
    // A legacy schema has no log table; the upgrade has to create it.
    createLegacySchema(old.db(), u"2.27"_s);
    ASSERT_FALSE(old.db().tableExists(u"tb_changelog"_s));
    runSchemaUpgrade(old.db());
    const std::vector<ChangeLogRecord> entries = readChangeLog(old.db());
    // The upgrade starts the chain with a single log-started entry at seq 1 with an empty
    // prevHash.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].seq, 1);
    EXPECT_EQ(entries[0].kind, u"log-started"_s);
    EXPECT_TRUE(entries[0].prevHash.isEmpty());
    EXPECT_TRUE(checkChangeLogChain(old.db()).intact());
}

TEST_P(ChangeLogTest, SinceIsALocalDayAndEventFilterKeepsOthersOut)
{
    typeBallots({u"ABC"_s});
    ChangeLogFilter filter;
    filter.cpid = base.eventId();
    const qint64 ofEvent = qint64(readChangeLog(db, filter).size());
    EXPECT_GE(ofEvent, 2); // created, typed
    Transaction tx(db);
    // A change not tied to any event, committed in its own transaction, must stay out of the event
    // filter.
    ChangeLog::databaseChanged(db, kind(changekind::InspectionsImported), u"别的改动"_s);
    tx.commit();
    EXPECT_EQ(qint64(readChangeLog(db, filter).size()), ofEvent);
    // A start date of tomorrow excludes everything, and today includes every entry just written.
    filter.since = QDate::currentDate().addDays(1);
    EXPECT_TRUE(readChangeLog(db, filter).empty());
    filter.since = QDate::currentDate();
    EXPECT_EQ(qint64(readChangeLog(db, filter).size()), ofEvent);
}

// Runs each parameterised test once per available engine, with test names taken from engineName.
INSTANTIATE_TEST_SUITE_P(Engines, ChangeLogTest, ::testing::ValuesIn(availableEngines()), engineName);
