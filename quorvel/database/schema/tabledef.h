#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace quorvel {

/// Engine-neutral column types of the program's tables.
enum class ColumnType {
    Integer,  // 32-bit integer
    Text,     // text of at most `width` characters
    LongText, // text without a length limit
    Boolean,
    Real,   // double precision
    Date,   // a date or a date and time
    Binary, // long binary (pictures, documents)
};

/// One column of a table definition.
struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Integer;
    int width = 0;        // for ColumnType::Text
    bool autoKey = false; // primary key whose value the database assigns
    bool notNull = false;
};

/// A secondary index of a table.
struct IndexDef
{
    QString name;
    QStringList columns;
};

/// A table as the code defines it: its name, its columns in stored order and its indexes.
struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QList<IndexDef> indexes;

    /// The column of that name (case-insensitive), or null.
    const ColumnDef *column(const QString &columnName) const;
    QStringList columnNames() const;
    /// The same table without the named columns (case-insensitive); used to build the table
    /// as an older version created it, before later versions added those columns.
    TableDef without(const QStringList &columnNames) const;
};

/// Shorthands that keep the table lists readable.
namespace col {
ColumnDef autoKey(const QString &name);
ColumnDef integer(const QString &name);
ColumnDef text(const QString &name, int width);
ColumnDef longText(const QString &name);
ColumnDef boolean(const QString &name);
ColumnDef real(const QString &name);
ColumnDef date(const QString &name);
ColumnDef binary(const QString &name);
ColumnDef notNull(ColumnDef column);

QList<ColumnDef> integers(std::initializer_list<const char16_t *> names);
QList<ColumnDef> longTexts(std::initializer_list<const char16_t *> names);
QList<ColumnDef> reals(std::initializer_list<const char16_t *> names);
/// name + first … name + last, e.g. ("tbrlb", 1, 4) gives tbrlb1 … tbrlb4.
QStringList numbered(const QString &name, int first, int last);
} // namespace col

} // namespace quorvel
