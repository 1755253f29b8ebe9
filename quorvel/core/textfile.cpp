/*
 * Turns a file's bytes into text. read() checks the size and reads the whole file, and decode()
 * refuses bytes that hold NUL. decode() then strips a UTF-8 byte-order mark and tries strict
 * UTF-8; only a file without a mark falls back to GBK, once isValidGbk() has checked its byte
 * structure. lines() collects the lines forEachLine() finds.
 */
#include "textfile.h"

#include "gbk.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace quorvel::TextFile {

namespace {

// GBK's structure: ASCII bytes alone, otherwise a lead byte 81–FE and a trail byte 40–7E or
// 80–FE. Random bytes break it within a few characters.
bool isValidGbk(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char lead = data[i];
        if (lead < 0x80)
            continue;
        // A lead byte of 80 or FF has no valid pair, and neither has a lead byte that ends the
        // data. For C4 E3, the lead C4 is accepted and E3 is then checked as its trail.
        if (lead == 0x80 || lead == 0xFF || i + 1 >= size)
            return false;
        const unsigned char trail = data[++i];
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
    }
    return true;
}

QString sizeText(qint64 bytes)
{
    // For example, 268435456 bytes gives "256.0 MB".
    return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1));
}

} // namespace

bool hasSuffix(const QString &path, const QString &suffix)
{
    return path.endsWith(suffix, Qt::CaseInsensitive);
}

Outcome decode(const QByteArray &bytes, const QString &shownName, QString *text)
{
    const Outcome notText = Outcome::refused(QStringLiteral("文件不是文本文件（UTF-8或GBK编码），无法读取：%1").arg(shownName));
    // UTF-8 and GBK text never hold a zero byte, so one (as in UTF-16 files) rules out both.
    if (bytes.contains('\0'))
        return notText;
    static const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(body);
    if (utf8.hasError()) {
        // A byte-order mark promises UTF-8, so a file that has one but fails UTF-8 is refused
        // rather than read as GBK.
        if (bytes.startsWith(bom) || !isValidGbk(bytes))
            return notText;
        decoded = fromGbk(bytes);
    }
    *text = decoded;
    return Outcome::success();
}

Outcome read(const QString &path, QString *text, qint64 maxBytes)
{
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::refused(QStringLiteral("无法读取文件%1：%2").arg(shown, file.errorString()));
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > maxBytes)
        return Outcome::refused(QStringLiteral("文件过大（%1，最多可读%2）：%3")
                                    .arg(sizeText(file.size()), sizeText(maxBytes), shown));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Outcome::refused(QStringLiteral("无法读取文件%1：%2").arg(shown, file.errorString()));
    return decode(bytes, shown, text);
}

QStringList lines(const QString &text)
{
    QStringList result;
    forEachLine(text, [&result](QStringView line) {
        result.append(line.toString());
        return true;
    });
    return result;
}

} // namespace quorvel::TextFile
