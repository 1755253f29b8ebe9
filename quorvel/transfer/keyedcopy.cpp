#include "keyedcopy.h"

#include "database/database.h"
#include "database/schema/schemacatalog.h"

#include <QSet>
#include <QSqlRecord>

namespace quorvel {

namespace {

// Boolean columns of a table of the program's schema: an SQLite file keeps Booleans as 0 and 1,
// which a server's Boolean column does not take as they are.
QSet<QString> booleanColumns(const QString &table)
{
    QSet<QString> names;
    if (const TableDef *def = findSchemaTable(table)) {
        for (const ColumnDef &column : def->columns) {
            if (column.type == ColumnType::Boolean)
                names.insert(column.name.toLower());
        }
    }
    return names;
}

} // namespace

KeyedCopy::KeyedCopy(const Database &source, Database &target)
    : m_source(source)
    , m_target(target)
{
}

void KeyedCopy::rewrite(const QString &table, const QString &column, const KeyRewrite *map)
{
    m_rewrites[table.toLower()].append({column, map});
}

bool KeyedCopy::sourceHas(const QString &table) const
{
    return m_source.tableExists(table);
}

KeyRewrite KeyedCopy::copy(const QString &sourceSql, const QVariantList &params, const QString &table,
                           const QString &keyField, const std::function<void(RowValues &)> &adjust)
{
    KeyRewrite keys;
    if (!sourceHas(table))
        return keys;
    const QStringList targetColumns = m_target.columnNames(table);
    const auto rewrites = m_rewrites.value(table.toLower());
    const QSet<QString> booleans = booleanColumns(table);
    QSqlQuery rows = m_source.query(sourceSql, params);
    while (rows.next()) {
        const QSqlRecord record = rows.record();
        RowValues values = CopyFieldValues(record, targetColumns, {keyField});
        for (const auto &[column, map] : rewrites) {
            for (qsizetype i = 0; i < values.columns.size(); ++i) {
                if (values.columns.at(i).compare(column, Qt::CaseInsensitive) != 0)
                    continue;
                const QString old = values.values.at(i).toString();
                const auto found = map->constFind(old);
                if (found == map->constEnd())
                    break;
                if (found->isEmpty()) {
                    values.columns.removeAt(i);
                    values.values.removeAt(i);
                } else {
                    values.values[i] = found->toLongLong();
                }
                break;
            }
        }
        for (qsizetype i = 0; i < values.columns.size() && !booleans.isEmpty(); ++i) {
            if (booleans.contains(values.columns.at(i).toLower()))
                values.values[i] = values.values.at(i).toBool();
        }
        if (adjust)
            adjust(values);
        if (values.isEmpty())
            continue;
        const qint64 key = m_target.insert(table, values.columns, values.values, keyField);
        keys.insert(record.value(keyField).toString(), QString::number(key));
    }
    return keys;
}

} // namespace quorvel
