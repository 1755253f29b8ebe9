#include "ballotfixture.h"
#include "ballots/ballotstore.h"
#include "core/progress.h"
#include "database/database.h"

#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

class BallotStoreTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    BallotDatabase base{GetParam()};
    Database &db = base.db();
    BallotStore &store = base.store();
    NullProgress progress;

    static std::vector<NewBallot> news(const QStringList &marks, std::optional<int> category = 2)
    {
        std::vector<NewBallot> list;
        for (const QString &m : marks)
            list.push_back({m, category});
        return list;
    }
};

TEST_P(BallotStoreTest, NumbersFollowAppendReplaceInsertDeleteAndRenumber)
{
    base.storeBallots({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"AB"_s});
    // Appending three to a sheet whose highest ballot is 5 stores 6, 7 and 8.
    EXPECT_EQ(store.append(news({u"AA"_s, u"BB"_s, u"CC"_s}), false, progress), 6);
    EXPECT_EQ(store.maxOrd(), 8);

    // Deleting ballot 3 of 8 closes the gap.
    store.deleteAt(3);
    EXPECT_EQ(base.ballots().mid(0, 4), (QStringList{u"1:A:1"_s, u"2:B:1"_s, u"3:D:1"_s, u"4:AB:1"_s}));
    EXPECT_EQ(store.maxOrd(), 7);

    // Inserting at 2 leaves 2 free.
    store.insertAt(2);
    EXPECT_FALSE(store.load(2).has_value());
    EXPECT_EQ(store.load(3)->abcd, u"B"_s);
    EXPECT_EQ(store.maxOrd(), 8);

    // Clean-up numbers the stored ballots 1 … 7 in their order.
    EXPECT_EQ(store.renumber(), 7);
    EXPECT_EQ(base.ballots(),
              (QStringList{u"1:A:1"_s, u"2:B:1"_s, u"3:D:1"_s, u"4:AB:1"_s, u"5:AA:2"_s, u"6:BB:2"_s, u"7:CC:2"_s}));

    // Replace deletes the sheet's ballots and starts at 1.
    EXPECT_EQ(store.append(news({u"C"_s, u"D"_s, u"A"_s}, std::nullopt), true, progress), 1);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:C:"_s, u"2:D:"_s, u"3:A:"_s}));
}

TEST_P(BallotStoreTest, AppendStoresAnyTextAsItIsInLongBatches)
{
    const QStringList odd{u"A\"B"_s, u"\\C,D"_s, u"{NULL}"_s, u"NULL"_s, u""_s, u"'; drop table tb_cp; --"_s};
    std::vector<NewBallot> list = news(odd, std::nullopt);
    for (int i = 0; i < 12000; ++i)
        list.push_back({u"AB"_s, 1 + i % 4});
    EXPECT_EQ(store.append(list, false, progress), 1);
    const QStringList stored = base.ballots();
    ASSERT_EQ(stored.size(), 12006);
    for (int i = 0; i < odd.size(); ++i)
        EXPECT_EQ(stored.at(i), u"%1:%2:"_s.arg(i + 1).arg(odd.at(i)));
    EXPECT_EQ(stored.last(), u"12006:AB:4"_s);
}

TEST_P(BallotStoreTest, SaveRulesAndCounters)
{
    // An automatic save of an unmarked ballot stores nothing; skipped numbers count as blank.
    EXPECT_FALSE(store.save(1, 0, QString(), 1, BallotStore::SaveMode::Automatic).written);
    EXPECT_TRUE(BallotStore::needsBlankQuestion(QString(), BallotStore::SaveMode::Explicit));
    EXPECT_FALSE(BallotStore::needsBlankQuestion(u"A"_s, BallotStore::SaveMode::Explicit));
    EXPECT_TRUE(store.save(2, 0, u"AB*"_s, 2, BallotStore::SaveMode::Automatic).written);
    // "保存" of an unmarked, confirmed ballot stores an empty string.
    EXPECT_TRUE(store.save(4, 0, QString(), 3, BallotStore::SaveMode::Explicit).written);
    EXPECT_TRUE(store.save(5, 0, u"C"_s, 0, BallotStore::SaveMode::Automatic).written);
    // Saving what is stored writes nothing; a change edits the row.
    const qint64 id2 = store.load(2)->id;
    EXPECT_FALSE(store.save(2, id2, u"AB*"_s, 2, BallotStore::SaveMode::Automatic).written);
    // The sheet gives "*" for every position: a stored string reading the same is kept.
    EXPECT_FALSE(store.save(2, id2, u"AB****"_s, 2, BallotStore::SaveMode::Automatic).written);
    EXPECT_TRUE(store.save(2, id2, u"DD"_s, 2, BallotStore::SaveMode::Automatic).written);
    EXPECT_EQ(store.load(2)->id, id2);

    const BallotCounts counts = store.count();
    EXPECT_EQ(counts.total, 5);
    EXPECT_EQ(counts.nonBlank, 3);
    EXPECT_EQ(counts.blank, 2);
    EXPECT_FALSE(counts.perCategory[0].has_value());
    EXPECT_EQ(counts.perCategory[1], 1);
    EXPECT_EQ(counts.perCategory[2], 1);
    EXPECT_EQ(counts.withoutCategory, 1);

    // The confirmed blank ballot survives the clean-up.
    EXPECT_EQ(store.renumber(), 3);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:DD:2"_s, u"2::3"_s, u"3:C:0"_s}));
}

TEST_P(BallotStoreTest, PagingThroughNeverRewritesAGradeTheSheetDoesNotShow)
{
    // Indicator 1 offers two grades: "D" there shows as no mark on the sheet.
    base.db().execute(u"update tb_cpbi set itemnum=2 where bid=? and ord=1"_s, {base.formId()});
    base.storeBallots({u"D*C"_s});
    const qint64 id = store.load(1)->id;
    EXPECT_EQ(store.shownOnSheet(u"D*C"_s), u"**C"_s);
    EXPECT_FALSE(store.save(1, id, u"**C***"_s, 1, BallotStore::SaveMode::Automatic).written);
    EXPECT_EQ(base.ballots(), QStringList{u"1:D*C:1"_s});
    // A change the operator made is stored.
    EXPECT_TRUE(store.save(1, id, u"A*C***"_s, 1, BallotStore::SaveMode::Automatic).written);
    EXPECT_EQ(base.ballots(), QStringList{u"1:A*C***:1"_s});
}

TEST_P(BallotStoreTest, EmptySheetHasEmptyCounters)
{
    const BallotCounts counts = store.count();
    EXPECT_FALSE(counts.total.has_value());
    EXPECT_FALSE(counts.withoutCategory.has_value());
}

TEST_P(BallotStoreTest, PendingBallotWhoseNumberWasTakenIsStoredAfterTheLast)
{
    // Loaded as free, then another computer appends there: ours must not overwrite it.
    base.storeBallots({u"A"_s});
    std::unique_ptr<Database> other = base.scratch().openAnother();
    BallotStore(*other, base.eventId(), base.sheets().value(0)).append(news({u"B"_s}), false, progress);
    const BallotStore::SaveResult saved = store.save(2, 0, u"C"_s, 1, BallotStore::SaveMode::Automatic);
    EXPECT_EQ(saved.ord, 3);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"2:B:2"_s, u"3:C:1"_s}));

    // Ballot 3 is open here while another computer deletes ballot 1: the edit follows the
    // ballot to its new number 2 instead of overwriting "B".
    const qint64 id3 = store.load(3)->id;
    BallotStore(*other, base.eventId(), base.sheets().value(0)).deleteAt(1);
    EXPECT_EQ(store.save(3, id3, u"D"_s, 1, BallotStore::SaveMode::Automatic).ord, 2);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:B:2"_s, u"2:D:1"_s}));
}

TEST_P(BallotStoreTest, CopyToRangeEditsAndAppendsAndDeleteAllClears)
{
    base.storeBallots({u"A"_s, u"B"_s});
    store.copyToRange(2, 4, u"CD"_s, 3);
    EXPECT_EQ(base.ballots(), (QStringList{u"1:A:1"_s, u"2:CD:3"_s, u"3:CD:3"_s, u"4:CD:3"_s}));
    store.copyToRange(5, 4, u"AA"_s, 1);
    EXPECT_EQ(store.maxOrd(), 4);

    BallotStore::updateReceived(db, base.eventId());
    EXPECT_EQ(db.scalar(u"select RevP from tb_cpby where cpbyid=?"_s, {base.sheets().value(0)}).toInt(), 4);

    store.deleteAll(false);
    EXPECT_TRUE(base.ballots().isEmpty());
}

// Several computers append to one sheet at once: every ballot gets its own number, and the
// numbers are 1 … n without gaps or repeats.
TEST_P(BallotStoreTest, ConcurrentAppendsGetDistinctConsecutiveNumbers)
{
    constexpr int kWriters = 4;
    constexpr int kRounds = 5;
    constexpr int kPerAppend = 30;
    const ConnectionSettings settings = base.scratch().settings();
    const int eventId = base.eventId();
    const int sheet = base.sheets().value(0);
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            QString error;
            std::unique_ptr<Database> own = Database::open(settings, &error);
            if (!own) {
                ++failures;
                return;
            }
            BallotStore writer(*own, eventId, sheet);
            NullProgress none;
            for (int r = 0; r < kRounds; ++r) {
                try {
                    std::vector<NewBallot> list;
                    for (int i = 0; i < kPerAppend; ++i)
                        list.push_back({u"W%1R%2"_s.arg(w).arg(r), 1});
                    writer.append(list, false, none);
                } catch (...) {
                    ++failures;
                }
            }
        }));
        threads.back()->start();
    }
    for (auto &t : threads)
        t->wait();
    ASSERT_EQ(failures.load(), 0);

    QSqlQuery q = db.query(u"select ord,abcd from tb_CPInput where CPBYID=? order by ord"_s, {sheet});
    std::set<int> numbers;
    int rows = 0;
    QString previousAppend;
    int runLength = 0;
    while (q.next()) {
        ++rows;
        numbers.insert(q.value(0).toInt());
        // Each append's ballots stay together.
        if (q.value(1).toString() == previousAppend) {
            ++runLength;
        } else {
            if (!previousAppend.isEmpty()) {
                EXPECT_EQ(runLength, kPerAppend);
            }
            previousAppend = q.value(1).toString();
            runLength = 1;
        }
    }
    EXPECT_EQ(rows, kWriters * kRounds * kPerAppend);
    EXPECT_EQ(int(numbers.size()), rows);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), rows);
}

INSTANTIATE_TEST_SUITE_P(Engines, BallotStoreTest, ::testing::ValuesIn(availableEngines()), engineName);
