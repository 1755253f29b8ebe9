/*
 * Turns read sheets into the fields a user reviews, and the edited fields back into lines.
 * reviewFields() groups each read sheet's doubtful marks by the line field they belong to.
 * lineField() and withLineField() read and replace "$"-separated fields. reviewedLines() applies
 * the user's valid changes to the line of each read sheet, and writeLinesFile() saves the result
 * through an atomic save file.
 */
#include "reviewedlines.h"

#include "core/atomicsavefile.h"

#include <QDir>

namespace quorvel {

using namespace Qt::StringLiterals;

QList<ReviewField> reviewFields(const QList<SheetReview> &sheets)
{
    QList<ReviewField> fields;
    for (int s = 0; s < sheets.size(); ++s) {
        const SheetReview &sheet = sheets.at(s);
        // Unread sheets are skipped, but s still counts them, so ReviewField::sheet indexes the
        // full list of sheets.
        if (!sheet.ok)
            continue;
        QList<ReviewField> ofSheet;
        for (const DoubtfulMark &mark : sheet.doubtful) {
            // A linear search by output gathers the marks of one field together; within a field
            // the marks keep the tool's order.
            auto found = std::find_if(ofSheet.begin(), ofSheet.end(),
                                      [&mark](const ReviewField &f) { return f.output == mark.output; });
            if (found == ofSheet.end()) {
                // The field's read text is taken from the sheet's line as the tool wrote it.
                ofSheet << ReviewField{s, mark.output, mark.outputName, lineField(sheet.line, mark.output), {}};
                found = ofSheet.end() - 1;
            }
            found->marks << mark;
        }
        std::sort(ofSheet.begin(), ofSheet.end(),
                  [](const ReviewField &a, const ReviewField &b) { return a.output < b.output; });
        fields << ofSheet;
    }
    return fields;
}

QString lineField(const QString &line, int output)
{
    const QStringList fields = line.split(u'$');
    // For example, "A$B$C" with output 2 gives "B"; outputs 0 and 4 give an empty string.
    return output >= 1 && output <= fields.size() ? fields.at(output - 1) : QString();
}

QString withLineField(const QString &line, int output, const QString &text)
{
    if (output < 1)
        return line;
    // An empty line starts with no fields; splitting it would give one empty field.
    QStringList fields = line.isEmpty() ? QStringList() : line.split(u'$');
    // For example, line "A" with output 3 and text "C" becomes "A$#$C".
    while (fields.size() < output)
        fields << u"#"_s;
    fields[output - 1] = text;
    return fields.join(u'$');
}

bool isValidFieldText(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'$') && !text.contains(u'\n') && !text.contains(u'\r');
}

QStringList reviewedLines(const QList<SheetReview> &sheets, const FieldChanges &changes)
{
    QStringList lines;
    for (int s = 0; s < sheets.size(); ++s) {
        if (!sheets.at(s).ok)
            continue;
        QString line = sheets.at(s).line;
        for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
            // Changes whose text would break the line are not applied, even when they are stored.
            if (it.key().first == s && isValidFieldText(it.value()))
                line = withLineField(line, it.key().second, it.value());
        }
        lines << line;
    }
    return lines;
}

Outcome writeLinesFile(const QString &path, const QStringList &lines)
{
    AtomicSaveFile file(path);
    QByteArray bytes;
    // Every line, the last one included, ends with a line feed.
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    if (!file.open() || file.device().write(bytes) != bytes.size() || !file.commit()) {
        // The save file's own error is preferred; the device's error is the fallback.
        const QString reason = file.errorString().isEmpty() ? file.device().errorString() : file.errorString();
        return Outcome::refused(u"无法写入 %1：%2"_s.arg(QDir::toNativeSeparators(path), reason));
    }
    return Outcome::success();
}

} // namespace quorvel
