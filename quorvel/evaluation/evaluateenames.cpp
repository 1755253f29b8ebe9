#include "evaluateenames.h"

#include "core/gbk.h"

#include <QFile>
#include <QStringDecoder>

namespace quorvel {

QStringList evaluateeNamesFromText(const QString &text)
{
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(u'\r', u'\n');
    if (body.endsWith(u'\n'))
        body.chop(1);
    if (body.isEmpty())
        return {};
    QStringList names = body.split(u'\n');
    for (QString &name : names)
        name = name.trimmed();
    return names;
}

QString decodeTextFile(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromGbk(bytes);
}

bool readEvaluateeNames(const QString &path, QStringList *names, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *names = evaluateeNamesFromText(decodeTextFile(file.readAll()));
    return true;
}

} // namespace quorvel
