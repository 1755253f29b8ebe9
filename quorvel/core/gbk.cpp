#include "gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quorvel {

QByteArray toGbk(const QString &text)
{
    // ICU replaces unmappable characters with its substitution byte; map them to "?" one by one
    // so the length per character stays predictable.
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView piece = QStringView(text).mid(i, len);
        QStringEncoder one("GBK", QStringConverter::Flag::ConvertInvalidToNull);
        QByteArray bytes = one.encode(piece);
        if (one.hasError() || bytes.isEmpty() || (bytes.size() == 1 && bytes.at(0) == '\0' && piece.at(0) != QChar(0)))
            bytes = QByteArrayLiteral("?");
        out += bytes;
        i += len - 1;
    }
    return out;
}

QString fromGbk(const QByteArray &bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString cutToGbkBytes(const QString &text, int maxBytes)
{
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int width = toGbk(text.mid(i, 1)).size();
        if (used + width > maxBytes)
            return text.left(i);
        used += width;
    }
    return text;
}

} // namespace quorvel
