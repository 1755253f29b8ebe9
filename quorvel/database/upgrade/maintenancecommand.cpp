/*
 * Checks the access word on the text's first line and runs the remaining lines as one statement.
 */
#include "maintenancecommand.h"

#include "core/registry.h"
#include "database/database.h"

#include <QRegularExpression>

namespace quorvel {

using namespace Qt::StringLiterals;

QString maintenanceCommandIntro()
{
    return u"本工具仅用于技术人员对数据库进行升级维护\n请输入数据库维护命令："_s;
}

Outcome parseMaintenanceCommand(const QString &text, QString *statement)
{
    // Splitting on all three line-break forms keeps pasted Windows text from leaving "\r" on the
    // first line, which would fail the exact comparison.
    QStringList lines = text.split(QRegularExpression(u"\r\n|\n|\r"_s));
    const QString accessWord = maintenanceAccessWord();
    if (lines.isEmpty() || accessWord.isEmpty() || lines.first() != accessWord)
        return Outcome::refused(u"命令错误."_s);
    lines.removeFirst();
    *statement = lines.join(u'\n');
    return Outcome::success();
}

Outcome runMaintenanceCommand(Database &db, const QString &text)
{
    QString statement;
    const Outcome parsed = parseMaintenanceCommand(text, &statement);
    if (!parsed)
        return parsed;
    // A DbError from execute is not caught here.
    db.execute(statement);
    return Outcome::success();
}

} // namespace quorvel
