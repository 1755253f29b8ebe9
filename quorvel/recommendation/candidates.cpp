#include "candidates.h"

#include "database/database.h"

#include <QRegularExpression>

namespace quorvel {

using namespace Qt::StringLiterals;

std::vector<Candidate> loadCandidates(const Database &db, int eventId)
{
    std::vector<Candidate> list;
    QSqlQuery q = db.query(u"select dxName, dxXrz from tb_tjdx where cpid=? order by Ord, id"_s, {eventId});
    while (q.next())
        list.push_back({q.value(0).toString(), q.value(1).toString()});
    return list;
}

void saveCandidates(Database &db, int eventId, const std::vector<Candidate> &list)
{
    Transaction tx(db);
    db.execute(db.dialect().sqlDelete() + u"from tb_tjdx where cpid=?"_s, {eventId});
    for (int i = 0; i < int(list.size()); ++i) {
        const QString name = list[i].dxName.trimmed();
        if (name.isEmpty())
            continue;
        db.execute(u"insert into tb_tjdx (cpid, Ord, dxName, dxXrz) values (?, ?, ?, ?)"_s,
                   {eventId, i + 1, name, list[i].dxXrz.trimmed()});
    }
    tx.commit();
}

void appendCandidate(Database &db, int eventId, const QString &name)
{
    Transaction tx(db);
    const int next = db.scalar(u"select count(*) from tb_tjdx where cpid=?"_s, {eventId}).toInt() + 1;
    db.execute(u"insert into tb_tjdx (dxName, cpid, Ord) values (?, ?, ?)"_s, {name, eventId, next});
    tx.commit();
}

std::vector<Candidate> parsePastedCandidates(const QString &text)
{
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    static const QRegularExpression separators(u"[,，、]"_s);
    std::vector<Candidate> list;
    for (const QString &raw : text.split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab >= 0) {
            const QString name = line.left(tab).trimmed();
            if (!name.isEmpty())
                list.push_back({name, line.mid(tab + 1).trimmed()});
            continue;
        }
        for (const QString &part : line.split(separators)) {
            const QString name = part.trimmed();
            if (!name.isEmpty())
                list.push_back({name, QString()});
        }
    }
    return list;
}

} // namespace quorvel
