/*
 * Test helpers for the evaluation tests. EventDatabase builds the program's schema in a scratch
 * database of the given engine, and tests create it first. They pass its db() to the other
 * helpers, which write tb_cpb form rows, build evaluatee lists and numbered names, and count an
 * event's rows in any table.
 */
#include "eventfixture.h"

#include "database/schema/schemacreator.h"

namespace quorvel::test {

EventDatabase::EventDatabase(DbEngine engine)
    : m_scratch(engine)
{
    createSchema(m_scratch.db());
}

int addForm(Database &db, const QString &name, int khmethod, int mNum, const QStringList &categories,
            const QList<double> &weights)
{
    QStringList columns{QStringLiteral("name"), QStringLiteral("khmethod"), QStringLiteral("mNum"),
                        QStringLiteral("isold"), QStringLiteral("btype")};
    // Every form written here is current (isold false) and has btype 4.
    QVariantList values{name, khmethod, mNum, false, 4};
    for (int i = 0; i < 4; ++i) {
        columns << QStringLiteral("tbrlb%1").arg(i + 1) << QStringLiteral("qz%1").arg(i + 1);
        // Missing categories are stored as empty strings and missing weights as 1.0, so the
        // default two categories leave tbrlb3/tbrlb4 empty with qz3/qz4 at 1.0.
        values << categories.value(i) << weights.value(i, 1.0);
    }
    return int(db.insert(QStringLiteral("tb_cpb"), columns, values, QStringLiteral("id")));
}

std::vector<Evaluatee> typed(const QStringList &names)
{
    std::vector<Evaluatee> list;
    for (const QString &name : names)
        list.push_back({0, name, 0, 0});
    return list;
}

QStringList numberedNames(int n, const QString &prefix)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << prefix + QString::number(i);
    return names;
}

int rowsOfEvent(Database &db, const QString &table, int eventId)
{
    // The table name is pasted into the SQL text and the event key is bound to the placeholder.
    return db.scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where CPID=?"), {eventId})
        .toInt();
}

} // namespace quorvel::test
