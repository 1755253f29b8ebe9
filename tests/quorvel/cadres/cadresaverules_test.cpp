/*
 * Tests the rules applied before a person is saved, plus the photo scaling.
 * CadreSaveRules::apply() edits a CadreFields map in place and returns an Outcome. It parses the
 * month texts into date columns, derives the initials and highest-education fields, and defaults
 * the state. save() runs the same rules and then inserts or updates tb_cadre. ageLabelText()
 * formats an age from a birth-month text. All tests use the fixed date kToday, so results do not
 * depend on the clock.
 */
#include "cadres/cadresaverules.h"

#include "shellfixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace quorvel;
using namespace quorvel::test;

namespace {
// A fixed date keeps ages and month checks reproducible.
const QDate kToday(2010, 6, 15);
}

TEST(CadreSaveRulesTest, MonthTextsAndTheirMessages)
{
    struct Case
    {
        const char16_t *column;
        const char *text;
        const char16_t *message;
        QDate date;
    };
    // Each case has either an error message or the parsed date. Years before 1900 and month 13 are
    // refused, two-digit years read as 70→1970 and 05→2005, and "-" works as a separator like ".".
    const Case cases[] = {
        {u"csnyStr", "1899.12", u"错误的出生年月!", {}},
        {u"csnyStr", "1970.06", nullptr, {1970, 6, 1}},
        {u"csnyStr", "70.6", nullptr, {1970, 6, 1}},
        {u"csnyStr", "05.1", nullptr, {2005, 1, 1}},
        {u"csnyStr", "1970.13", u"错误的出生年月!", {}},
        {u"rdsjStr", "1899.1", u"错误的入党时间!", {}},
        {u"gzsjStr", "1800.1", u"错误的工作时间!", {}},
        {u"zwjbTimeStr", "abc", u"错误的任职级时间!", {}},
        {u"zwjbTimeStr2", "1850.2", u"错误的任同级职务时间!", {}},
        {u"gzsjStr", "1990-7", nullptr, {1990, 7, 1}},
    };
    // Each text column feeds the date column of the same name without the Str suffix.
    const QMap<QString, QString> dateColumn{{QStringLiteral("csnyStr"), QStringLiteral("csny")},
                                            {QStringLiteral("rdsjStr"), QStringLiteral("rdsj")},
                                            {QStringLiteral("gzsjStr"), QStringLiteral("gzsj")},
                                            {QStringLiteral("zwjbTimeStr"), QStringLiteral("zwjbTime")},
                                            {QStringLiteral("zwjbTimeStr2"), QStringLiteral("zwjbTime2")}};
    for (const Case &c : cases) {
        const QString column = QString::fromUtf16(c.column);
        CadreFields fields{{QStringLiteral("xm"), s(u"张三")}, {column, QString::fromLatin1(c.text)}};
        const Outcome outcome = CadreSaveRules::apply(fields, kToday);
        // apply() succeeds exactly when the case expects no message.
        EXPECT_EQ(outcome.ok, c.message == nullptr) << c.text;
        if (c.message)
            EXPECT_EQ(outcome.message, QString::fromUtf16(c.message)) << c.text;
        else
            EXPECT_EQ(fields.value(dateColumn.value(column)).toDate(), c.date) << c.text;
    }
}

TEST(CadreSaveRulesTest, DerivedValues)
{
    // An empty name is refused before any other rule.
    CadreFields noName{{QStringLiteral("xm"), QString()}};
    EXPECT_EQ(CadreSaveRules::apply(noName, kToday).message, s(u"姓名不能为空!"));

    // With only full-time education given, gxl copies qrzxl and gxlxx takes qrzxxzy with trailing
    // spaces trimmed. A null classid becomes 0, an empty birth text leaves csny null, and py holds
    // the initials ZS.
    CadreFields fullTime{{QStringLiteral("xm"), s(u"张三")},    {QStringLiteral("csnyStr"), QString()},
                         {QStringLiteral("qrzxl"), s(u"大学")}, {QStringLiteral("qrzxxzy"), s(u"某大学  ")},
                         {QStringLiteral("zzxl"), QString()},   {QStringLiteral("classid"), QVariant()}};
    ASSERT_TRUE(CadreSaveRules::apply(fullTime, kToday).ok);
    EXPECT_EQ(fullTime.value(QStringLiteral("py")).toString(), QStringLiteral("ZS"));
    EXPECT_EQ(fullTime.value(QStringLiteral("gxl")).toString(), s(u"大学"));
    EXPECT_EQ(fullTime.value(QStringLiteral("gxlxx")).toString(), s(u"某大学"));
    EXPECT_EQ(fullTime.value(QStringLiteral("classid")).toInt(), 0);
    EXPECT_TRUE(fullTime.value(QStringLiteral("csny")).isNull());

    // With in-service education present, gxl and gxlxx come from zzxl and zzxxzy instead. An
    // explicit classid 2 is kept.
    CadreFields inService{{QStringLiteral("xm"), s(u"李四")},
                          {QStringLiteral("qrzxl"), s(u"大专")},
                          {QStringLiteral("zzxl"), s(u"研究生")},
                          {QStringLiteral("zzxxzy"), s(u"党校 ")},
                          {QStringLiteral("classid"), 2}};
    ASSERT_TRUE(CadreSaveRules::apply(inService, kToday).ok);
    EXPECT_EQ(inService.value(QStringLiteral("gxl")).toString(), s(u"研究生"));
    EXPECT_EQ(inService.value(QStringLiteral("gxlxx")).toString(), s(u"党校"));
    EXPECT_EQ(inService.value(QStringLiteral("classid")).toInt(), 2);
}

TEST(CadreSaveRulesTest, AgeLabel)
{
    // Without a birth month only " 岁" is shown. Counting is by month: on 2010-06-15, 1970.06 gives
    // 40, while 1970.07 has not yet reached its month and gives 39.
    EXPECT_EQ(ageLabelText(QString(), kToday), s(u" 岁"));
    EXPECT_EQ(ageLabelText(QStringLiteral("1970.06"), kToday), s(u"40岁"));
    EXPECT_EQ(ageLabelText(QStringLiteral("1970.07"), kToday), s(u"39岁"));
}

class CadreSaveTest : public ShellTest
{};

TEST_P(CadreSaveTest, InsertsAndUpdatesOnlyRealColumns)
{
    // The last key is not a tb_cadre column, so save() leaves it out rather than putting it in the
    // statement; the photo bytes are stored as given.
    CadreFields fields{{QStringLiteral("xm"), s(u"王五")},
                       {QStringLiteral("csnyStr"), QStringLiteral("1970.06")},
                       {QStringLiteral("photo"), QByteArray("\xff\xd8jpeg", 6)},
                       {QStringLiteral("notAColumn; drop"), 1}};
    // Id 0 means insert; the new CadreID comes back in cadreId.
    const auto saved = CadreSaveRules::save(db(), 0, fields, kToday);
    ASSERT_TRUE(saved.outcome.ok);
    ASSERT_GT(saved.cadreId, 0);
    QSqlQuery q =
        db().query(QStringLiteral("select xm,py,csny,classid,photo from tb_cadre where CadreID=?"), {saved.cadreId});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), s(u"王五"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("WW"));
    EXPECT_EQ(q.value(2).toDate(), QDate(1970, 6, 1));
    EXPECT_EQ(q.value(3).toInt(), 0);
    EXPECT_EQ(q.value(4).toByteArray(), QByteArray("\xff\xd8jpeg", 6));

    fields.insert(QStringLiteral("xm"), s(u"王六"));
    fields.insert(QStringLiteral("csnyStr"), QStringLiteral("1899.12"));
    // An update whose birth month breaks the rules returns the rule's message.
    EXPECT_EQ(CadreSaveRules::save(db(), saved.cadreId, fields, kToday).outcome.message, s(u"错误的出生年月!"));
    fields.insert(QStringLiteral("csnyStr"), QString());
    ASSERT_TRUE(CadreSaveRules::save(db(), saved.cadreId, fields, kToday).outcome.ok);
    EXPECT_EQ(db().scalar(QStringLiteral("select xm from tb_cadre where CadreID=?"), {saved.cadreId}).toString(),
              s(u"王六"));
    // An empty birth text clears csny to null. The row count shows these updates never inserted a
    // second row.
    EXPECT_TRUE(db().scalar(QStringLiteral("select csny from tb_cadre where CadreID=?"), {saved.cadreId}).isNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from tb_cadre")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, CadreSaveTest, ::testing::ValuesIn(availableEngines()), engineName);

#include "cadres/photoscale.h"

TEST(PhotoScaleTest, FitsInto240By300)
{
    // Sizes shrink, keeping the aspect ratio, by the smaller of 240/w and 300/h. 600×600 uses 0.4
    // → 240×240, 480×300 uses 0.5 → 240×150, and 100×1000 uses 0.3 → 30×300.
    EXPECT_EQ(photoStoredSize({600, 600}), QSize(240, 240));
    EXPECT_EQ(photoStoredSize({480, 300}), QSize(240, 150));
    EXPECT_EQ(photoStoredSize({240, 300}), QSize(240, 300));
    EXPECT_EQ(photoStoredSize({100, 1000}), QSize(30, 300));
    QImage picture(600, 600, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // photoToJpeg() scales before encoding, so the decoded JPEG is 240×240. A null image gives
    // empty bytes.
    const QImage stored = QImage::fromData(photoToJpeg(picture), "JPEG");
    EXPECT_EQ(stored.size(), QSize(240, 240));
    EXPECT_TRUE(photoToJpeg(QImage()).isEmpty());
}
