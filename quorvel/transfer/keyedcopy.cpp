/*
 * Copies rows of a source database into a target database, letting the target give each row a new
 * key, and returns a map from each old key to its new key. Through rewrite, a caller first
 * registers maps from earlier copies for columns that refer to rows already copied. Copy then
 * matches fields to target columns by lower-cased name, rewrites those references, makes schema
 * Boolean columns bools, lets an adjust callback change the row, and inserts it. The rewrite maps
 * are held by pointer, so they must outlive every copy that uses them.
 */
#include "keyedcopy.h"

#include "database/database.h"
#include "database/schema/schemacatalog.h"

#include <QSet>
#include <QSqlRecord>

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Boolean columns of a table of the program's schema: an SQLite file keeps Booleans as 0 and 1,
// which a server's Boolean column does not take as they are.
QSet<QString> booleanColumns(const QString &table)
{
    QSet<QString> names;
    // A table missing from the schema gives an empty set, so none of its values are turned into
    // bools.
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
    // Keyed by the lower-cased table name, as copy looks it up. Several rewrites for one table
    // accumulate and are applied in the order they were registered.
    m_rewrites[table.toLower()].append({column, map});
}

bool KeyedCopy::sourceHas(const QString &table) const
{
    return m_source.tableExists(table);
}

namespace {

// Which source field goes to which target column, worked out once per statement: a wide table
// (result rows have over a hundred columns) would otherwise be matched name by name on every row.
struct FieldMapping
{
    int field;
    QString column;
    bool bytes;
};

QList<FieldMapping> mapFields(const QSqlRecord &record, const QStringList &targetColumns, const QString &keyField)
{
    QHash<QString, QString> byLowerName;
    for (const QString &column : targetColumns)
        byLowerName.insert(column.toLower(), column);
    QList<FieldMapping> mapping;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toLower();
        // The key field is left out so that the target assigns the key. Source fields with no
        // target column of the same name are dropped.
        if (name == keyField.toLower() || !byLowerName.contains(name))
            continue;
        mapping.append({i, byLowerName.value(name), name == u"binfile"});
    }
    return mapping;
}

// The values of one row as CopyFieldValues picks them: nulls left out, "binFile" as bytes, the
// texts "True" and "False" as Booleans.
RowValues valuesOf(const QSqlRecord &record, const QList<FieldMapping> &mapping)
{
    RowValues row;
    for (const FieldMapping &m : mapping) {
        QVariant value = record.value(m.field);
        // A null is omitted from the insert rather than written as null.
        if (value.isNull())
            continue;
        if (m.bytes) {
            value = value.toByteArray();
        } else if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            if (text == u"True")
                value = true;
            else if (text == u"False")
                value = false;
        }
        row.columns << m.column;
        row.values << value;
    }
    return row;
}

} // namespace

qsizetype columnIndex(const RowValues &row, const QString &column)
{
    // The first case-insensitive match wins; -1 when the row has no such column.
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        if (row.columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool cadreHeldUnderName(const Database &target, qint64 cadreId, const QString &name)
{
    // True only when one row holds both that id and that name.
    return target.scalar(u"select count(*) from tb_cadre where CadreID=? and xm=?"_s, {cadreId, name}).toInt() > 0;
}

KeyRewrite KeyedCopy::copy(const QString &sourceSql, const QVariantList &params, const QString &table,
                           const QString &keyField, const std::function<void(RowValues &)> &adjust)
{
    KeyRewrite keys;
    // When the source lacks the table, the map comes back empty and nothing is inserted.
    if (!sourceHas(table))
        return keys;
    const QStringList targetColumns = m_target.columnNames(table);
    const auto rewrites = m_rewrites.value(table.toLower());
    const QSet<QString> booleans = booleanColumns(table);
    QSqlQuery rows = m_source.query(sourceSql, params);
    QList<FieldMapping> mapping;
    bool mapped = false;
    while (rows.next()) {
        const QSqlRecord record = rows.record();
        // Built from the first record only, since every row of one query has the same fields.
        if (!mapped) {
            mapping = mapFields(record, targetColumns, keyField);
            mapped = true;
        }
        RowValues values = valuesOf(record, mapping);
        for (const auto &[column, map] : rewrites) {
            const qsizetype i = columnIndex(values, column);
            if (i < 0)
                continue;
            // Looked up by the value's text. For example, a value of 17 is looked up as "17": a
            // hit of "305" stores 305, while a hit of "" removes the column. A value absent from
            // the map is kept unchanged.
            const auto found = map->constFind(values.values.at(i).toString());
            if (found == map->constEnd())
                continue;
            if (found->isEmpty()) {
                values.columns.removeAt(i);
                values.values.removeAt(i);
            } else {
                values.values[i] = found->toLongLong();
            }
        }
        // Runs after the rewrites, so a numeric 0 or 1 in a Boolean column is sent as false or
        // true.
        for (qsizetype i = 0; i < values.columns.size() && !booleans.isEmpty(); ++i) {
            if (booleans.contains(values.columns.at(i).toLower()))
                values.values[i] = values.values.at(i).toBool();
        }
        if (adjust)
            adjust(values);
        // A row that adjust leaves with nothing to insert is skipped and gets no entry in the key
        // map.
        if (values.isEmpty())
            continue;
        const qint64 key = m_target.insert(table, values.columns, values.values, keyField);
        // Old and new keys are both stored as text, the form in which the rewrite lookup above
        // reads them.
        keys.insert(record.value(keyField).toString(), QString::number(key));
    }
    return keys;
}

} // namespace quorvel
