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

Outcome checkGbkEncoder(const char *codecName)
{
    QStringEncoder encoder(codecName);
    // "中文" is D6 D0 CE C4 in GBK.
    if (encoder.isValid() && QByteArray(encoder.encode(QStringLiteral("中文"))) == QByteArray("\xD6\xD0\xCE\xC4"))
        return Outcome::success();
    return Outcome::refused(QStringLiteral("本程序需要GBK编码支持，当前安装的Qt缺少GBK编码器（ICU），"
                                           "无法正确校验中文口令，程序不能启动。请安装完整的Qt运行库后再试。"));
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
