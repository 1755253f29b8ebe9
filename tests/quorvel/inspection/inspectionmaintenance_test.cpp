/*
 * Tests three maintenance operations against each available engine: upgradeInspectionData,
 * emptyDocumentReport with writeReportFile, and CommentPhrases. upgradeInspectionData rewrites
 * result rows that hold person keys so that they hold the key of the inspection's detail row
 * instead. emptyDocumentReport lists documents without content under their inspection.
 * CommentPhrases builds a tree of phrases. The add helper returns the new row's id so rows can be
 * chained.
 */
#include "core/progress.h"
#include "database/database.h"
#include "database/schema/schemacreator.h"
#include "inspection/commentphrases.h"
#include "inspection/inspectionmaintenance.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class InspectionMaintenanceTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    ScratchDatabase scratch{GetParam()};
    Database &db = scratch.db();
    void SetUp() override { createSchema(db); }

    int add(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        return int(db.insert(table, columns, values, QStringLiteral("id")));
    }
};

// The rewrite is limited to events of an existing inspection. otherEvent points at inspection k +
// 100, which does not exist, so its result row keeps DXID 500 even though 500 matches the person
// key.
TEST_P(InspectionMaintenanceTest, UpgradeRekeysResultRowsOfTheInspectionsEventsOnly)
{
    const int k = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName")}, {QStringLiteral("考察")});
    const int event = add(QStringLiteral("tb_cp"), {QStringLiteral("khID")}, {k});
    const int otherEvent = add(QStringLiteral("tb_cp"), {QStringLiteral("khID")}, {k + 100});
    const int person = add(QStringLiteral("tb_khDetail"), {QStringLiteral("khID"), QStringLiteral("dxId")}, {k, 500});
    for (const int cp : {event, otherEvent})
        add(QStringLiteral("tb_CPS"), {QStringLiteral("CPID"), QStringLiteral("DXID")}, {cp, 500});

    NullProgress progress;
    // The return value counts rewritten result rows, one here.
    EXPECT_EQ(upgradeInspectionData(db, progress), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select DXID from tb_CPS where CPID=?"), {event}).toInt(), person);
    EXPECT_EQ(db.scalar(QStringLiteral("select DXID from tb_CPS where CPID=?"), {otherEvent}).toInt(), 500);
}

TEST_P(InspectionMaintenanceTest, UpgradeRewritesEachResultRowOnceAndLeavesEvaluateeKeyedEventsAlone)
{
    // Person rows 1..3 of the inspection; the old person keys are chosen so that a new key of one
    // row equals the old key of a later one (applied row by row, 2 → 2's row → that row's ...).
    const int k = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName")}, {QStringLiteral("考察")});
    // Rows start with person key 0 and are then chained: A's key is B's row id, B's is C's, and
    // C's is C + 50.
    const int rowA = add(QStringLiteral("tb_khDetail"), {QStringLiteral("khID"), QStringLiteral("dxId")}, {k, 0});
    const int rowB = add(QStringLiteral("tb_khDetail"), {QStringLiteral("khID"), QStringLiteral("dxId")}, {k, 0});
    const int rowC = add(QStringLiteral("tb_khDetail"), {QStringLiteral("khID"), QStringLiteral("dxId")}, {k, 0});
    // A's person key is B's row key, B's is C's: the chain the old update walked.
    db.execute(QStringLiteral("update tb_khDetail set dxId=? where id=?"), {rowB, rowA});
    db.execute(QStringLiteral("update tb_khDetail set dxId=? where id=?"), {rowC, rowB});
    db.execute(QStringLiteral("update tb_khDetail set dxId=? where id=?"), {rowC + 50, rowC});

    const int legacy = add(QStringLiteral("tb_cp"), {QStringLiteral("khID")}, {k});
    // t1 stores each row's old key as text, so every row can be found again after its DXID
    // changes.
    for (const int personKey : {rowB, rowC, rowC + 50})
        add(QStringLiteral("tb_CPS"), {QStringLiteral("CPID"), QStringLiteral("DXID"), QStringLiteral("t1")},
            {legacy, personKey, QString::number(personKey)});

    // An event of this program: its result rows name its evaluatee rows, whose keys happen to be
    // person keys of the inspection too.
    const int current = add(QStringLiteral("tb_cp"), {QStringLiteral("khID")}, {k});
    db.execute(QStringLiteral("insert into tb_cpdx (id, cpid, dxname) values (?, ?, '甲')"), {rowC + 50, current});
    // This result row's DXID also equals C's person key, but its event has an evaluatee row with
    // that key, so it must not be rewritten.
    add(QStringLiteral("tb_CPS"), {QStringLiteral("CPID"), QStringLiteral("DXID")}, {current, rowC + 50});

    NullProgress progress;
    // Three rows, each rewritten once. Old key B becomes row A, C becomes row B, and C + 50
    // becomes row C. A rewrite that fed its output into the next step would instead send all three
    // to row A.
    EXPECT_EQ(upgradeInspectionData(db, progress), 3);
    const auto dxidOf = [this](int event, const QString &name) {
        return db.scalar(QStringLiteral("select DXID from tb_CPS where CPID=? and t1=?"), {event, name}).toInt();
    };
    EXPECT_EQ(dxidOf(legacy, QString::number(rowB)), rowA);
    EXPECT_EQ(dxidOf(legacy, QString::number(rowC)), rowB);
    EXPECT_EQ(dxidOf(legacy, QString::number(rowC + 50)), rowC);
    EXPECT_EQ(db.scalar(QStringLiteral("select DXID from tb_CPS where CPID=?"), {current}).toInt(), rowC + 50);
}

TEST_P(InspectionMaintenanceTest, DocumentCheckListsOnlyEmptyDocumentsWithTheirInspection)
{
    const int k = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName"), QStringLiteral("khbz")},
                      {QStringLiteral("春季考察"), QStringLiteral("县委班子")});
    const int empty = add(QStringLiteral("tb_file"), {QStringLiteral("fileName"), QStringLiteral("Binfile")},
                          {QStringLiteral("空.doc"), QByteArray()});
    add(QStringLiteral("tb_file"), {QStringLiteral("fileName"), QStringLiteral("Binfile")},
        {QStringLiteral("满.doc"), QByteArray("data")});
    // A document with no link still counts as empty and is listed with a blank inspection header.
    add(QStringLiteral("tb_file"), {QStringLiteral("fileName")}, {QStringLiteral("无链接.doc")});
    add(QStringLiteral("tb_fileLink"),
        {QStringLiteral("fileID"), QStringLiteral("groupid"), QStringLiteral("groupType")}, {empty, k, 1});

    NullProgress progress;
    const QStringList lines = emptyDocumentReport(db, progress);
    const QString rule = QStringLiteral("------------------------------------------------------");
    // Each group is a header of name and khbz joined by three spaces, the file name, and a rule.
    // The unlinked file's header is just the three spaces, and the document with data is left out.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("春季考察   县委班子"), QStringLiteral("空.doc"), rule,
                                  QStringLiteral("   "), QStringLiteral("无链接.doc"), rule}));

    const QString path = QDir(scratch.folder()).filePath(QStringLiteral("Temp.log"));
    QString error;
    ASSERT_TRUE(writeReportFile(path, lines, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Six report lines split into seven pieces, so the written text holds a line break for each of
    // the six lines.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(u'\n').size(), 7);
}

TEST_P(InspectionMaintenanceTest, PhrasesAddDeleteOneAtATimeAndReparentWithoutCycles)
{
    const CommentPhrase top = CommentPhrases::add(db, QStringLiteral("德"), QStringLiteral("**同志政治坚定"));
    // Added with a description only, so its content is not checked.
    const CommentPhrase child = CommentPhrases::add(db, QStringLiteral("能"));
    const CommentPhrase grandChild = CommentPhrases::add(db, QStringLiteral("勤"));
    const CommentPhrase other = CommentPhrases::add(db, QStringLiteral("廉"));
    EXPECT_TRUE(CommentPhrases::reparent(db, child.id, top.id));
    EXPECT_TRUE(CommentPhrases::reparent(db, grandChild.id, child.id));
    // Putting top under its own grandchild would make a cycle, and so would making top its own
    // parent; both are refused.
    EXPECT_FALSE(CommentPhrases::reparent(db, top.id, grandChild.id));
    EXPECT_FALSE(CommentPhrases::reparent(db, top.id, top.id));

    CommentPhrase edited = other;
    edited.content = QStringLiteral("清正廉洁");
    CommentPhrases::update(db, edited);

    // Deleting a phrase deletes that phrase only: its children move up to its parent.
    CommentPhrases::remove(db, child.id);
    std::vector<CommentPhrase> left = CommentPhrases::all(db);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[1].id, grandChild.id);
    EXPECT_EQ(left[1].pid, top.id);
    CommentPhrases::remove(db, top.id);
    left = CommentPhrases::all(db);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].id, grandChild.id);
    // After top goes, grandChild moves to the top level, pid 0; the content edited through update
    // is still there.
    EXPECT_EQ(left[0].pid, 0);
    EXPECT_EQ(left[1].id, other.id);
    EXPECT_EQ(left[1].content, QStringLiteral("清正廉洁"));
}

// Runs the maintenance suite once per engine that availableEngines reports.
INSTANTIATE_TEST_SUITE_P(Engines, InspectionMaintenanceTest, ::testing::ValuesIn(availableEngines()), engineName);
