/*
 * Reads the start-up trace level from CONF.ini with a small line scan, so the Chinese section name
 * is found whether the file is UTF-8 or GBK. readDebugLevel() decodes the bytes as UTF-8 first. It
 * falls back to GBK when that decoding fails or finds no key.
 */
#include "confini.h"

#include "gbk.h"

#include <QFile>
#include <QStringDecoder>

namespace quorvel {

namespace {

// The level, or -1 when the text has no "debug" key in a "系统" section.
int debugLevelOf(const QString &text)
{
    bool inSystem = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        // A byte order mark decodes to U+FEFF at the start of the first line and would otherwise
        // hide a section header there.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSystem = line.mid(1, line.size() - 2).trimmed() == u"系统";
            continue;
        }
        if (!inSystem)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.left(eq).trimmed().compare(QStringLiteral("debug"), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const int level = line.mid(eq + 1).trimmed().toInt(&ok);
        // The first debug key in the section decides. "debug=abc" gives 0, not -1, so the GBK
        // retry is skipped.
        return ok ? level : 0;
    }
    return -1;
}

} // namespace

int readDebugLevel(const QString &iniPath)
{
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // At most 1 MiB is read.
    const QByteArray bytes = file.read(1 << 20);
    // Short GBK texts can also be valid UTF-8, so try both readings.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    int level = utf8.hasError() ? -1 : debugLevelOf(text);
    if (level < 0)
        level = debugLevelOf(fromGbk(bytes));
    return qMax(level, 0);
}

} // namespace quorvel
