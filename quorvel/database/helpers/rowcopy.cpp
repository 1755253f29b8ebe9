/*
 * Copies rows between databases. CopyFieldValues filters and converts one source record against
 * the destination's columns, and ImportRows inserts each row of a source query, recording old and
 * new keys in two parallel lists that KeyMap searches by index.
 */
#include "rowcopy.h"

#include "database/database.h"

#include <QSqlField>

namespace quorvel {

RowValues CopyFieldValues(const QSqlRecord &source, const QStringList &destinationColumns, const QStringList &excluded)
{
    RowValues row;
    for (int i = 0; i < source.count(); ++i) {
        const QString name = source.fieldName(i);
        // Exclusion ignores case, so an excluded "ID" also drops a field named "id".
        if (excluded.contains(name, Qt::CaseInsensitive))
            continue;
        const QVariant value = source.value(i);
        // Null fields are left out, so that column is not written at all.
        if (value.isNull())
            continue;
        QString destinationName;
        // The destination's spelling of the name is kept, matched without case; a field that
        // matches no destination column is dropped.
        for (const QString &column : destinationColumns) {
            if (column.compare(name, Qt::CaseInsensitive) == 0) {
                destinationName = column;
                break;
            }
        }
        if (destinationName.isEmpty())
            continue;
        QVariant copied = value;
        // binFile is converted to bytes whatever the source type is.
        if (name.compare(QStringLiteral("binFile"), Qt::CaseInsensitive) == 0) {
            copied = value.toByteArray();
        } else if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            // Only the exact texts "True" and "False" become Booleans; "true" stays text.
            if (text == u"True")
                copied = true;
            else if (text == u"False")
                copied = false;
        }
        row.columns << destinationName;
        row.values << copied;
    }
    return row;
}

QString KeyMap::newKeyOf(const QString &oldKey) const
{
    // A linear search where the first match wins, so with duplicate old keys the first copy's new
    // key is returned.
    const qsizetype index = oldKeys.indexOf(oldKey);
    return index < 0 ? QString() : newKeys.at(index);
}

KeyMap ImportRows(const Database &source, const QString &sourceSql, Database &destination,
                  const QString &destinationTable, const QString &keyField)
{
    KeyMap map;
    const QStringList destinationColumns = destination.columnNames(destinationTable);
    QSqlQuery rows = source.query(sourceSql);
    while (rows.next()) {
        const QSqlRecord record = rows.record();
        const RowValues values = CopyFieldValues(record, destinationColumns, {keyField});
        // A row with nothing to copy is cancelled, not stored empty; its old key maps to nothing.
        if (values.isEmpty())
            continue;
        const qint64 newKey = destination.insert(destinationTable, values.columns, values.values, keyField);
        // The old key is read from the record even though it was excluded from the copied values;
        // the new key is the one the insert returned.
        map.oldKeys << record.value(keyField).toString();
        map.newKeys << QString::number(newKey);
    }
    return map;
}

} // namespace quorvel
