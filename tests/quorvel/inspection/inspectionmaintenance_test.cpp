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

TEST_P(InspectionMaintenanceTest, UpgradeRekeysResultRowsOfTheInspectionsEventsOnly)
{
    const int k = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName")}, {QStringLiteral("考察")});
    const int event = add(QStringLiteral("tb_cp"), {QStringLiteral("khID")}, {k});
    const int otherEvent = add(QStringLiteral("tb_cp"), {QStringLiteral("khID")}, {k + 100});
    const int person = add(QStringLiteral("tb_khDetail"), {QStringLiteral("khID"), QStringLiteral("dxId")}, {k, 500});
    for (const int cp : {event, otherEvent})
        add(QStringLiteral("tb_CPS"), {QStringLiteral("CPID"), QStringLiteral("DXID")}, {cp, 500});

    NullProgress progress;
    EXPECT_EQ(upgradeInspectionData(db, progress), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select DXID from tb_CPS where CPID=?"), {event}).toInt(), person);
    EXPECT_EQ(db.scalar(QStringLiteral("select DXID from tb_CPS where CPID=?"), {otherEvent}).toInt(), 500);
}

TEST_P(InspectionMaintenanceTest, DocumentCheckListsOnlyEmptyDocumentsWithTheirInspection)
{
    const int k = add(QStringLiteral("tb_khManage"), {QStringLiteral("khName"), QStringLiteral("khbz")},
                      {QStringLiteral("春季考察"), QStringLiteral("县委班子")});
    const int empty = add(QStringLiteral("tb_file"), {QStringLiteral("fileName"), QStringLiteral("Binfile")},
                          {QStringLiteral("空.doc"), QByteArray()});
    add(QStringLiteral("tb_file"), {QStringLiteral("fileName"), QStringLiteral("Binfile")},
        {QStringLiteral("满.doc"), QByteArray("data")});
    add(QStringLiteral("tb_file"), {QStringLiteral("fileName")}, {QStringLiteral("无链接.doc")});
    add(QStringLiteral("tb_fileLink"),
        {QStringLiteral("fileID"), QStringLiteral("groupid"), QStringLiteral("groupType")}, {empty, k, 1});

    NullProgress progress;
    const QStringList lines = emptyDocumentReport(db, progress);
    const QString rule = QStringLiteral("------------------------------------------------------");
    EXPECT_EQ(lines, (QStringList{QStringLiteral("春季考察   县委班子"), QStringLiteral("空.doc"), rule,
                                  QStringLiteral("   "), QStringLiteral("无链接.doc"), rule}));

    const QString path = QDir(scratch.folder()).filePath(QStringLiteral("Temp.log"));
    QString error;
    ASSERT_TRUE(writeReportFile(path, lines, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(u'\n').size(), 7);
}

TEST_P(InspectionMaintenanceTest, PhrasesAddDeleteWithChildrenAndReparentWithoutCycles)
{
    const CommentPhrase top = CommentPhrases::add(db, QStringLiteral("德"), QStringLiteral("**同志政治坚定"));
    const CommentPhrase child = CommentPhrases::add(db, QStringLiteral("能"));
    const CommentPhrase grandChild = CommentPhrases::add(db, QStringLiteral("勤"));
    const CommentPhrase other = CommentPhrases::add(db, QStringLiteral("廉"));
    EXPECT_TRUE(CommentPhrases::reparent(db, child.id, top.id));
    EXPECT_TRUE(CommentPhrases::reparent(db, grandChild.id, child.id));
    EXPECT_FALSE(CommentPhrases::reparent(db, top.id, grandChild.id));
    EXPECT_FALSE(CommentPhrases::reparent(db, top.id, top.id));

    CommentPhrase edited = other;
    edited.content = QStringLiteral("清正廉洁");
    CommentPhrases::update(db, edited);

    CommentPhrases::remove(db, top.id);
    const std::vector<CommentPhrase> left = CommentPhrases::all(db);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, other.id);
    EXPECT_EQ(left[0].content, QStringLiteral("清正廉洁"));
}

INSTANTIATE_TEST_SUITE_P(Engines, InspectionMaintenanceTest, ::testing::ValuesIn(availableEngines()), engineName);
