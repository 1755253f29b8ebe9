/*
 * Builds default form records, reads a tb_cpb row into a CpbRecord and inserts one. Numbered
 * column names are composed at run time: tbrlb1..4 and qz1..4 for rater categories and weights,
 * and the letters a to d with the suffixes zh, v and vzh for the answer and overall grade captions
 * and values. readCpb and insertCpb must use the same naming.
 */
#include "cpbrecord.h"

#include "core/numbers.h"
#include "database/database.h"

#include <QSqlRecord>

namespace quorvel {

namespace {

// Captions for slots a to d; newCpbDefaults copies them into both the answer and the overall
// captions.
const std::array<QString, 4> kGradeCaptions{QStringLiteral("优"), QStringLiteral("良"), QStringLiteral("中"),
                                            QStringLiteral("差")};

// For example, numbered("qz", 2) gives "qz2"; the suffix defaults to empty.
QString numbered(const QString &prefix, int i, const QString &suffix = {})
{
    return prefix + QString::number(i) + suffix;
}

} // namespace

// khmethod stays 0, so a type must still be chosen before saveCpbSet accepts the form; the weights
// stay at the struct's 1.0 each.
CpbRecord newCpbDefaults()
{
    CpbRecord r;
    r.mNum = 6;
    r.answerValues = {90, 75, 60, 45};
    r.overallValues = {90, 75, 60, 45};
    r.answerCaptions = kGradeCaptions;
    r.overallCaptions = kGradeCaptions;
    r.tbrlb = {QStringLiteral("领导干部"), QStringLiteral("中层及其他"), QString(), QString()};
    r.optNum1 = 4;
    r.optNum2 = 4;
    r.bzgb = 0;
    return r;
}

// Grade values and captions stay zero and empty; insertCpb does not write those columns for code
// 31 anyway.
CpbRecord newExtendedCpbDefaults()
{
    CpbRecord r;
    r.khmethod = 31;
    r.mNum = 6;
    r.tbrlb = {QStringLiteral("领导干部"), QStringLiteral("中层及其他"), QString(), QString()};
    return r;
}

std::optional<CpbRecord> readCpb(const Database &db, int id)
{
    QSqlQuery q = db.query(QStringLiteral("select * from tb_cpb where id=?"), {id});
    // Only the first matching row is read.
    if (!q.next())
        return std::nullopt;
    const QSqlRecord row = q.record();
    auto text = [&](const QString &f) { return VarText(row.value(f)); };
    auto integer = [&](const QString &f) { return VarInt(row.value(f)); };
    CpbRecord r;
    r.id = integer(QStringLiteral("id"));
    r.name = text(QStringLiteral("name"));
    r.title = text(QStringLiteral("title"));
    r.khmethod = integer(QStringLiteral("khmethod"));
    r.dw = text(QStringLiteral("dw"));
    r.btype = integer(QStringLiteral("btype"));
    r.bzgb = integer(QStringLiteral("bzgb"));
    r.iNum = integer(QStringLiteral("iNum"));
    r.mNum = integer(QStringLiteral("mNum"));
    r.isold = row.value(QStringLiteral("isold")).toBool();
    r.lastTime = row.value(QStringLiteral("LastTime")).toDateTime();
    const QString letters = QStringLiteral("abcd");
    for (int i = 0; i < 4; ++i) {
        r.tbrlb[i] = text(numbered(QStringLiteral("tbrlb"), i + 1));
        const QVariant weight = row.value(numbered(QStringLiteral("qz"), i + 1));
        // A null weight becomes 0.0, not the struct's default of 1.0.
        r.qz[i] = weight.isNull() ? 0.0 : weight.toDouble();
        // For i = 1 the columns read are b, bzh, bv and bvzh.
        r.answerCaptions[i] = text(letters.at(i));
        r.overallCaptions[i] = text(letters.at(i) + QStringLiteral("zh"));
        r.answerValues[i] = integer(letters.at(i) + QStringLiteral("v"));
        r.overallValues[i] = integer(letters.at(i) + QStringLiteral("vzh"));
    }
    r.optNum1 = integer(QStringLiteral("optNum1"));
    r.optNum2 = integer(QStringLiteral("optNum2"));
    r.qqItem1 = integer(QStringLiteral("qqItem1"));
    r.qqItem2 = integer(QStringLiteral("qqItem2"));
    return r;
}

void insertCpb(const Database &db, CpbRecord &r)
{
    QStringList columns{QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("khmethod"),
                        QStringLiteral("dw"),   QStringLiteral("mNum"),  QStringLiteral("isold"),
                        QStringLiteral("iNum")};
    QVariantList values{r.name, r.title, r.khmethod, r.dw, r.mNum, r.isold, r.iNum};
    // The extended format leaves the layout, the list order and the grade columns unset.
    if (r.khmethod != 31) {
        columns << QStringLiteral("btype") << QStringLiteral("bzgb") << QStringLiteral("optNum1")
                << QStringLiteral("optNum2") << QStringLiteral("qqItem1") << QStringLiteral("qqItem2");
        values << r.btype << r.bzgb << r.optNum1 << r.optNum2 << r.qqItem1 << r.qqItem2;
        const QString letters = QStringLiteral("abcd");
        for (int i = 0; i < 4; ++i) {
            columns << QString(letters.at(i)) << letters.at(i) + QStringLiteral("zh")
                    << letters.at(i) + QStringLiteral("v") << letters.at(i) + QStringLiteral("vzh");
            values << r.answerCaptions[i] << r.overallCaptions[i] << r.answerValues[i] << r.overallValues[i];
        }
    }
    for (int i = 0; i < 4; ++i) {
        columns << numbered(QStringLiteral("tbrlb"), i + 1) << numbered(QStringLiteral("qz"), i + 1);
        values << r.tbrlb[i] << r.qz[i];
    }
    // The generated key is stored back so that callers such as saveCpbSet can write child rows
    // against it.
    r.id = int(db.insert(QStringLiteral("tb_cpb"), columns, values, QStringLiteral("id")));
}

} // namespace quorvel
