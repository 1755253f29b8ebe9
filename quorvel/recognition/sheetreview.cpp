/*
 * Parses the JSON review that the tool writes: a top-level "sheets" array, with each entry turned
 * into a SheetReview that carries its doubtful marks and notes. Keys that are missing or of the
 * wrong type take the default values of QJsonValue's conversions. Crop names become paths in the
 * crops folder given by the caller. itemsWithSeveralMarks() adds up the tool's multi-mark counts
 * over the sheets it could read.
 */
#include "sheetreview.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

DoubtfulMark doubtfulOf(const QJsonObject &o, const QString &cropsFolder)
{
    DoubtfulMark m;
    m.output = o.value(u"output"_s).toInt();
    m.outputName = o.value(u"outputName"_s).toString();
    m.item = o.value(u"item"_s).toInt();
    m.point = o.value(u"point"_s).toInt();
    m.side = o.value(u"side"_s).toString();
    m.value = o.value(u"value"_s).toString();
    m.marked = o.value(u"marked"_s).toBool();
    m.inkRatio = o.value(u"inkRatio"_s).toDouble();
    m.blankInkRatio = o.value(u"blankInkRatio"_s).toDouble();
    m.confidence = o.value(u"confidence"_s).toDouble();
    const QString crop = o.value(u"crop"_s).toString();
    // Only a plain file name is taken, so a review cannot point outside its folder.
    if (!crop.isEmpty() && !cropsFolder.isEmpty() && !crop.contains(u'/') && !crop.contains(u'\\') && crop != u".."
        && crop != u".")
        m.cropPath = QDir(cropsFolder).filePath(crop);
    return m;
}

} // namespace

int itemsWithSeveralMarks(const QList<SheetReview> &sheets)
{
    int items = 0;
    for (const SheetReview &sheet : sheets)
        items += sheet.ok ? sheet.itemsWithSeveralMarks : 0;
    return items;
}

bool readSheetReviews(const QString &reviewPath, const QString &cropsFolder, QList<SheetReview> *sheets, QString *error)
{
    QFile file(reviewPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"无法读取识别结果 %1：%2"_s.arg(QDir::toNativeSeparators(reviewPath), file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A top level that is not an object yields an empty object here, so it fails the "sheets"
    // check as well.
    if (parseError.error != QJsonParseError::NoError || !document.object().value(u"sheets"_s).isArray()) {
        *error = u"识别结果 %1 的格式不对。"_s.arg(QDir::toNativeSeparators(reviewPath));
        return false;
    }
    for (const QJsonValue &value : document.object().value(u"sheets"_s).toArray()) {
        // An entry that is not an object becomes an empty object, giving a sheet with ok false and
        // empty texts.
        const QJsonObject o = value.toObject();
        SheetReview sheet;
        sheet.file = o.value(u"file"_s).toString();
        sheet.fileB = o.value(u"fileB"_s).toString();
        sheet.ok = o.value(u"ok"_s).toBool();
        sheet.message = o.value(u"message"_s).toString();
        sheet.line = o.value(u"line"_s).toString();
        sheet.itemsWithSeveralMarks = o.value(u"itemsWithSeveralMarks"_s).toInt();
        for (const QJsonValue &d : o.value(u"doubtful"_s).toArray())
            sheet.doubtful << doubtfulOf(d.toObject(), cropsFolder);
        for (const QJsonValue &n : o.value(u"notes"_s).toArray())
            sheet.notes << n.toString();
        // Sheets are appended to the caller's list; RecognitionJob passes a fresh list for each
        // run.
        sheets->append(sheet);
    }
    return true;
}

} // namespace quorvel
