#include "gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace quorvel {

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        return text.toLatin1();
    // ICU writes "?" (one byte) for a character GBK cannot hold, surrogate pairs included.
    return encoder.encode(text);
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
