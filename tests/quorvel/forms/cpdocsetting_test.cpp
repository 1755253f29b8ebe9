/*
 * Tests loading and saving the template setting of one form. loadCpDocSetting returns defaults
 * (stored false) until a row exists in tb_cpbdoc. saveCpDocSetting writes the ticked parts with
 * their cell positions and, when a file was browsed, its name and bytes, which cpDocTemplateBytes
 * reads back. Each test edits a loaded setting, saves it and reloads it to see what reached the
 * database. The suite runs once per engine from availableEngines and ends with a plain test of
 * CellPos::parse.
 */
#include "database/database.h"
#include "forms/cpdocsetting.h"
#include "formfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

// Each test gets its own database for the engine under test, one stored form with a single
// indicator, and an empty temporary directory for template files.
class CpDocSettingTest : public ::testing::TestWithParam<DbEngine>
{
protected:
    FormDatabase base{GetParam()};
    Database &db = base.db();
    // Member initialisers run in declaration order, so base and db exist before storeForm writes
    // the form whose id every test uses.
    int formId = storeForm(db, 1, 1, {indicator(QStringLiteral("甲"))});
    QTemporaryDir dir;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The file is created in the temporary directory and its path returned; QFile closes when
        // the function returns, so the bytes are on disk before a save reads them. A failed open
        // is reported, but the path is still returned.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_P(CpDocSettingTest, NewSettingStoresChosenDocumentAndTicks)
{
    // Nothing is stored yet, so every position checked below is a default.
    const CpDocSetting fresh = loadCpDocSetting(db, formId);
    EXPECT_FALSE(fresh.stored);
    EXPECT_EQ(fresh.dwPos.text(), QStringLiteral("1-1-2"));
    EXPECT_EQ(fresh.tbrPos[0].text(), QStringLiteral("1-2-1"));
    EXPECT_EQ(fresh.tbrPos[3].text(), QStringLiteral("1-1-1"));
    EXPECT_EQ(fresh.dxPos.text(), QStringLiteral("2-1-2"));
    EXPECT_EQ(fresh.xmPos.text(), QStringLiteral("2-2-2"));

    // The explicit size 33 keeps the zero byte and what follows it: 4 + 16 bytes before it, 1
    // zero, 12 after. The byte comparison below shows the round trip keeps them too.
    const QByteArray bytes("PK\x03\x04 template bytes \0 with a zero", 33);
    const QString path = writeFile(QStringLiteral("测评表模板.docx"), bytes);
    CpDocSetting edited = fresh;
    edited.outSel = UnitPart | EvaluateesPart;
    edited.dxPos = {3, 1, 2};
    // The final true says the path was browsed, so the file is read and stored with its name.
    ASSERT_TRUE(saveCpDocSetting(db, formId, edited, path, true).ok);

    const CpDocSetting stored = loadCpDocSetting(db, formId);
    EXPECT_TRUE(stored.stored);
    EXPECT_EQ(stored.fName, QStringLiteral("测评表模板.docx"));
    EXPECT_EQ(stored.outSel, 5);
    // The test expects UnitPart | EvaluateesPart to be stored as 5.
    EXPECT_EQ(stored.dxPos.text(), QStringLiteral("3-1-2"));
    EXPECT_EQ(cpDocTemplateBytes(db, formId), bytes);
    // Parts not ticked were not written.
    EXPECT_TRUE(db.scalar(QStringLiteral("select xmPos from tb_cpbdoc where cpbid=?"), {formId}).isNull());
}

TEST_P(CpDocSettingTest, ConfirmWithoutBrowsingKeepsDocumentAndUntickedCells)
{
    // The literal is split so that the hex escape ends at \x04; written as one, the following 'f'
    // would be read into the escape. The same holds for "changed" below.
    const QString path = writeFile(QStringLiteral("a.docx"), QByteArray("PK\x03\x04"
                                                                        "first"));
    CpDocSetting setting = loadCpDocSetting(db, formId);
    setting.outSel = UnitPart | CategoriesPart | EvaluateesPart | IndicatorsPart;
    setting.dxPos = {4, 5, 6};
    ASSERT_TRUE(saveCpDocSetting(db, formId, setting, path, true).ok);
    // Overwriting the file on disk shows that the later save, which does not browse, never reads
    // it again.
    writeFile(QStringLiteral("a.docx"), QByteArray("PK\x03\x04"
                                                   "changed on disk"));

    // Re-opened: the path box shows the stored name; untick the evaluatees, move the unit cell.
    CpDocSetting reopened = loadCpDocSetting(db, formId);
    reopened.outSel &= ~EvaluateesPart;
    reopened.dxPos = {9, 9, 9};
    reopened.dwPos = {7, 1, 1};
    // Passing the stored name with false is what the dialog does when confirmed without browsing.
    // The stored bytes and name are kept, and the cell of an unticked part keeps its stored value.
    ASSERT_TRUE(saveCpDocSetting(db, formId, reopened, reopened.fName, false).ok);
    const CpDocSetting after = loadCpDocSetting(db, formId);
    // 11 is the four parts of the first save without EvaluateesPart. Its dxPos stays 4-5-6, while
    // the still ticked unit cell takes 7-1-1.
    EXPECT_EQ(after.outSel, 11);
    EXPECT_EQ(after.dxPos.text(), QStringLiteral("4-5-6"));
    EXPECT_EQ(after.dwPos.text(), QStringLiteral("7-1-1"));
    EXPECT_EQ(after.fName, QStringLiteral("a.docx"));
    EXPECT_EQ(cpDocTemplateBytes(db, formId), QByteArray("PK\x03\x04"
                                                         "first"));
    // Both saves touch one row, so the second save updates it instead of inserting.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpbdoc")).toInt(), 1);
}

TEST_P(CpDocSettingTest, EmptyPathRefusedMissingFileSavesTheRest)
{
    CpDocSetting setting = loadCpDocSetting(db, formId);
    setting.outSel = IndicatorsPart;
    // An empty path that was not browsed is refused with this message, and no row is written.
    EXPECT_EQ(saveCpDocSetting(db, formId, setting, QString(), false).message, QStringLiteral("模板文件不存在"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpbdoc")).toInt(), 0);

    // A browsed path to a file that does not exist still saves the parts and positions, only
    // without a document.
    ASSERT_TRUE(saveCpDocSetting(db, formId, setting, dir.filePath(QStringLiteral("gone.docx")), true).ok);
    const CpDocSetting stored = loadCpDocSetting(db, formId);
    EXPECT_TRUE(stored.stored);
    EXPECT_FALSE(stored.hasDocument);
    EXPECT_EQ(stored.outSel, 8);
    // xmPos was never edited, so it reads back as its default.
    EXPECT_EQ(stored.xmPos.text(), QStringLiteral("2-2-2"));
}

// Only a .docx can be filled: a .doc, another file, or a .doc stored by an older version are
// refused with the reason, and nothing is written.
TEST_P(CpDocSettingTest, OnlyDocxTemplatesAreAccepted)
{
    CpDocSetting setting = loadCpDocSetting(db, formId);
    setting.outSel = UnitPart;
    // Each case pairs a file name and content with text that the refusal message must contain; the
    // message must also name the file.
    const struct
    {
        const char16_t *name;
        QByteArray bytes;
        const char16_t *says;
    } cases[] = {
        {u"旧模板.doc", QByteArray("\xD0\xCF\x11\xE0old word"), u"另存为.docx"},
        {u"模板.DOC", QByteArray("\xD0\xCF\x11\xE0old word"), u"另存为.docx"},
        {u"模板.pdf", QByteArray("%PDF-1.4"), u"只能选择.docx"},
        {u"改名.docx", QByteArray("not a zip"), u"不是有效的Word文档"},
    };
    for (const auto &c : cases) {
        const QString path = writeFile(QString::fromUtf16(c.name), c.bytes);
        const Outcome outcome = saveCpDocSetting(db, formId, setting, path, true);
        EXPECT_FALSE(outcome.ok) << path.toStdString();
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf16(c.says))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf16(c.name))) << outcome.message.toStdString();
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tb_cpbdoc")).toInt(), 0);

    // A .doc that an older version stored: confirming the dialog says what to do.
    db.insert(QStringLiteral("tb_cpbdoc"), {QStringLiteral("cpbid"), QStringLiteral("fName"), QStringLiteral("outSel")},
              {formId, QStringLiteral("老模板.doc"), 1}, QStringLiteral("id"));
    // The row is inserted directly, without going through saveCpDocSetting, so that loading yields
    // a stored .doc name.
    const CpDocSetting old = loadCpDocSetting(db, formId);
    // Confirming without browsing still checks the stored name and refuses it.
    const Outcome keep = saveCpDocSetting(db, formId, old, old.fName, false);
    EXPECT_FALSE(keep.ok);
    EXPECT_TRUE(keep.message.contains(QStringLiteral("另存为.docx"))) << keep.message.toStdString();
}

TEST(CellPos, ParseKeepsDefaultsForMissingParts)
{
    // parse splits the text at '-' and uses each part that is a number. A missing or non-numeric
    // part keeps the default in the same place, and an empty text gives the defaults unchanged.
    const CellPos defaults{2, 1, 2};
    EXPECT_EQ(CellPos::parse(QStringLiteral("3-1-2"), defaults), (CellPos{3, 1, 2}));
    EXPECT_EQ(CellPos::parse(QStringLiteral("5"), defaults), (CellPos{5, 1, 2}));
    EXPECT_EQ(CellPos::parse(QStringLiteral("x-4"), defaults), (CellPos{2, 4, 2}));
    EXPECT_EQ(CellPos::parse(QString(), defaults), defaults);
}

// Each instantiation is named with engineName, so a failure shows which engine it came from.
INSTANTIATE_TEST_SUITE_P(Engines, CpDocSettingTest, ::testing::ValuesIn(availableEngines()), engineName);
