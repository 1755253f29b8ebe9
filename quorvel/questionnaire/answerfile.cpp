#include "answerfile.h"

#include "core/gbk.h"
#include "core/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace quorvel::AnswerFile {

bool isTextFile(const QString &path)
{
    return TextFile::hasSuffix(QFileInfo(path).fileName(), QStringLiteral(".txt"));
}

bool readLines(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件%1：%2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("无法读取文件%1：%2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = fromGbk(bytes);
    }
    lines->clear();
    if (text.isEmpty())
        return true;
    if (text.endsWith(u'\n'))
        text.chop(1);
    *lines = text.split(u'\n');
    for (QString &line : *lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return true;
}

QStringList fields(const QString &line)
{
    if (line.isEmpty())
        return {};
    QStringList pieces = line.split(u'$');
    if (line.endsWith(u'$'))
        pieces.removeLast();
    return pieces;
}

QString cellAnswer(const QString &cellText, int cansel, MultiChoice multi)
{
    if (cellText == u"#" || cellText == u"*")
        return {};
    QString answer = cellText.trimmed();
    if (answer.size() > cansel)
        answer = multi == MultiChoice::KeepFirst ? answer.left(std::max(cansel, 0)) : QString();
    return answer;
}

} // namespace quorvel::AnswerFile
