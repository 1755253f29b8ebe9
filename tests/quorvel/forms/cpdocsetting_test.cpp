#include "database/database.h"
#include "forms/cpdocsetting.h"
#include "formfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

class CpDocSettingTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    FormDatabase base{GetParam()};
    Database &db = base.db();
    int formId = storeForm(db, 1, 1, {indicator(QStringLiteral("甲"))});
    QTemporaryDir dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_P(CpDocSettingTest, NewSettingStoresChosenDocumentAndTicks)
{
    const CpDocSetting fresh = loadCpDocSetting(db, formId);
    EXPECT_FALSE(fresh.stored);
    EXPECT_EQ(fresh.dwPos.text(), QStringLiteral("1-1-2"));
    EXPECT_EQ(fresh.tbrPos[0].text(), QStringLiteral("1-2-1"));
    EXPECT_EQ(fresh.tbrPos[3].text(), QStringLiteral("1-1-1"));
    EXPECT_EQ(fresh.dxPos.text(), QStringLiteral("2-1-2"));
    EXPECT_EQ(fresh.xmPos.text(), QStringLiteral("2-2-2"));

    const QByteArray bytes("PK\x03\x04 template bytes \0 with a zero", 33);
    const QString path = writeFile(QStringLiteral("测评表模板.docx"), bytes);
    CpDocSetting edited = fresh;
    edited.outSel = UnitPart | EvaluateesPart;
    edited.dxPos = {3, 1, 2};
    ASSERT_TRUE(saveCpDocSetting(db, formId, edited, path, true).ok);

    const CpDocSetting stored = loadCpDocSetting(db, formId);
    EXPECT_TRUE(stored.stored);
    EXPECT_EQ(stored.fName, QStringLiteral("测评表模板.docx"));
    EXPECT_EQ(stored.outSel, 5);
    EXPECT_EQ(stored.dxPos.text(), QStringLiteral("3-1-2"));
    EXPECT_EQ(cpDocTemplateBytes(db, formId), bytes);
    // Parts not ticked were not written.
    EXPECT_TRUE(db.scalar(QStringLiteral("select xmPos from tb_cpbdoc where cpbid=?"), {formId}).isNull());
}

TEST_P(CpDocSettingTest, ConfirmWithoutBrowsingKeepsDocumentAndUntickedCells)
{
    const QString path = writeFile(QStringLiteral("a.docx"), QByteArray("first"));
    CpDocSetting setting = loadCpDocSetting(db, formId);
    setting.outSel = UnitPart | CategoriesPart | EvaluateesPart | IndicatorsPart;
    setting.dxPos = {4, 5, 6};
    ASSERT_TRUE(saveCpDocSetting(db, formId, setting, path, true).ok);
    writeFile(QStringLiteral("a.docx"), QByteArray("changed on disk"));

    // Re-opened: the path box shows the stored name; untick the evaluatees, move the unit cell.
    CpDocSetting reopened = loadCpDocSetting(db, formId);
    reopened.outSel &= ~EvaluateesPart;
    reopened.dxPos = {9, 9, 9};
    reopened.dwPos = {7, 1, 1};
    ASSERT_TRUE(saveCpDocSetting(db, formId, reopened, reopened.fName, false).ok);
    const CpDocSetting after = loadCpDocSetting(db, formId);
    EXPECT_EQ(after.outSel, 11);
    EXPECT_EQ(after.dxPos.text(), QStringLiteral("4-5-6"));
    EXPECT_EQ(after.dwPos.text(), QStringLiteral("7-1-1"));
    EXPECT_EQ(after.fName, QStringLiteral("a.docx"));
    EXPECT_EQ(cpDocTemplateBytes(db, formId), QByteArray("first"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpbdoc")).toInt(), 1);
}

TEST_P(CpDocSettingTest, EmptyPathRefusedMissingFileSavesTheRest)
{
    CpDocSetting setting = loadCpDocSetting(db, formId);
    setting.outSel = IndicatorsPart;
    EXPECT_EQ(saveCpDocSetting(db, formId, setting, QString(), false).message, QStringLiteral("模板文件不存在"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpbdoc")).toInt(), 0);

    ASSERT_TRUE(saveCpDocSetting(db, formId, setting, dir.filePath(QStringLiteral("gone.docx")), true).ok);
    const CpDocSetting stored = loadCpDocSetting(db, formId);
    EXPECT_TRUE(stored.stored);
    EXPECT_FALSE(stored.hasDocument);
    EXPECT_EQ(stored.outSel, 8);
    EXPECT_EQ(stored.xmPos.text(), QStringLiteral("2-2-2"));
}

TEST(CellPos, ParseKeepsDefaultsForMissingParts)
{
    const CellPos defaults{2, 1, 2};
    EXPECT_EQ(CellPos::parse(QStringLiteral("3-1-2"), defaults), (CellPos{3, 1, 2}));
    EXPECT_EQ(CellPos::parse(QStringLiteral("5"), defaults), (CellPos{5, 1, 2}));
    EXPECT_EQ(CellPos::parse(QStringLiteral("x-4"), defaults), (CellPos{2, 4, 2}));
    EXPECT_EQ(CellPos::parse(QString(), defaults), defaults);
}

INSTANTIATE_TEST_SUITE_P(Engines, CpDocSettingTest, ::testing::ValuesIn(availableEngines()), engineName);
