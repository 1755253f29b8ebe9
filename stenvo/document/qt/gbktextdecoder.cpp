/*
 * Returns a GBK decoder built on QStringDecoder, or decodeGbk when Qt cannot make one; each call
 * of the returned function creates a fresh decoder.
 */
#include "gbktextdecoder.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace stenvo {

LegacyTextDecoder gbkTextDecoder()
{
    if (!QStringDecoder("GBK").isValid())
        return decodeGbk;
    return [](std::string_view bytes) {
        QStringDecoder decoder("GBK");
        const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return text.toStdU16String();
    };
}

} // namespace stenvo
