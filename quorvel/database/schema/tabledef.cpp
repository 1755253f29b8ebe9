/*
 * Implements the lookups on a table definition, and the col shorthands that build ColumnDef values
 * for the table lists. Column names are compared case-insensitively throughout. without() derives
 * a reduced definition, and its index list keeps only the indexes whose columns all survive the
 * removal.
 */
#include "tabledef.h"

namespace quorvel {

const ColumnDef *TableDef::column(const QString &columnName) const
{
    // Linear scan in stored order, where the first case-insensitive match wins. The pointer refers
    // into `columns`, so it stays valid only while that list is not changed.
    for (const ColumnDef &c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnDef &c : columns)
        names << c.name;
    return names;
}

TableDef TableDef::without(const QStringList &columnNames) const
{
    // The name is kept, while columns and indexes start empty and are refilled below in their
    // original order.
    TableDef result{name, {}, {}};
    for (const ColumnDef &c : columns) {
        if (!columnNames.contains(c.name, Qt::CaseInsensitive))
            result.columns << c;
    }
    for (const IndexDef &index : indexes) {
        // An index survives only when every column it names is still present. Removing "B" drops
        // an index on (A, B) but keeps one on (A). An index with no columns is always kept, since
        // `complete` starts true.
        bool complete = true;
        for (const QString &indexed : index.columns)
            complete = complete && result.column(indexed);
        if (complete)
            result.indexes << index;
    }
    return result;
}

namespace col {

namespace {
// Width matters only for ColumnType::Text; the other builders leave it 0. autoKey and notNull
// start false.
ColumnDef make(const QString &name, ColumnType type, int width = 0)
{
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.width = width;
    return c;
}

QList<ColumnDef> many(std::initializer_list<const char16_t *> names, ColumnType type)
{
    QList<ColumnDef> result;
    // Every name gets the same type and width 0. An empty list of names gives an empty list.
    for (const char16_t *name : names)
        result << make(QString::fromUtf16(name), type);
    return result;
}
} // namespace

ColumnDef autoKey(const QString &name)
{
    ColumnDef c = make(name, ColumnType::Integer);
    // An auto key is always marked not null as well.
    c.autoKey = true;
    c.notNull = true;
    return c;
}

ColumnDef integer(const QString &name)
{
    return make(name, ColumnType::Integer);
}
ColumnDef text(const QString &name, int width)
{
    return make(name, ColumnType::Text, width);
}
ColumnDef longText(const QString &name)
{
    return make(name, ColumnType::LongText);
}
ColumnDef boolean(const QString &name)
{
    return make(name, ColumnType::Boolean);
}
ColumnDef real(const QString &name)
{
    return make(name, ColumnType::Real);
}
ColumnDef date(const QString &name)
{
    return make(name, ColumnType::Date);
}
ColumnDef binary(const QString &name)
{
    return make(name, ColumnType::Binary);
}

ColumnDef notNull(ColumnDef column)
{
    column.notNull = true;
    return column;
}

QList<ColumnDef> integers(std::initializer_list<const char16_t *> names)
{
    return many(names, ColumnType::Integer);
}
QList<ColumnDef> longTexts(std::initializer_list<const char16_t *> names)
{
    return many(names, ColumnType::LongText);
}
QList<ColumnDef> reals(std::initializer_list<const char16_t *> names)
{
    return many(names, ColumnType::Real);
}

// Both ends are inclusive: ("x", 1, 3) gives x1, x2, x3. When last is below first, the list is
// empty.
QStringList numbered(const QString &name, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << name + QString::number(i);
    return names;
}

} // namespace col

} // namespace quorvel
