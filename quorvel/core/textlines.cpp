/*
 * Reads people's lists from files: read() opens the file, refuses it above kMaxBytes, decodes all
 * its bytes with decode() and splits the text with split().
 */
#include "textlines.h"

#include "gbk.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace quorvel::TextLines {

using namespace Qt::StringLiterals;

QStringList split(const QString &text)
{
    // "\r\n" comes first in the alternation, so a Windows line end counts as one break, not two.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(lineBreak);
    // Only one trailing empty piece is dropped: "a\n\n" gives "a" and then one blank line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromGbk(bytes) : text;
}

bool read(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"无法读取文件%1：%2"_s.arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxBytes) {
        *error = u"文件%1超过%2 MB。"_s.arg(path).arg(kMaxBytes / (1024 * 1024));
        return false;
    }
    *lines = split(decode(file.readAll()));
    return true;
}

} // namespace quorvel::TextLines
