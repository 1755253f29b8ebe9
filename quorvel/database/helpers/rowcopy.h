#pragma once

#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

namespace quorvel {

class Database;

/// Column values to write into one destination row.
struct RowValues
{
    QStringList columns;
    QVariantList values;
    bool isEmpty() const { return columns.isEmpty(); }
};

/// Picks the values of a source row that a destination row takes: every source field, in field
/// order, that is not excluded (compared without case), not null, and present among the
/// destination's columns. "binFile" is copied as bytes; the texts "True" and "False" become
/// Booleans; everything else keeps its value.
RowValues CopyFieldValues(const QSqlRecord &source, const QStringList &destinationColumns, const QStringList &excluded);

/// Old and new keys of rows copied by ImportRows, index by index.
struct KeyMap
{
    QStringList oldKeys;
    QStringList newKeys;
    /// The new key of an old one; empty when the old key was not copied.
    QString newKeyOf(const QString &oldKey) const;
};

/// Copies every row of a source statement into a destination table, leaving the key field out
/// so the destination assigns new keys, and returns the key map in source-row order. A source
/// row that has no value to copy (every field null, excluded or unknown to the destination) is
/// skipped: no empty row is stored and its key is not in the map.
KeyMap ImportRows(const Database &source, const QString &sourceSql, Database &destination,
                  const QString &destinationTable, const QString &keyField);

} // namespace quorvel
