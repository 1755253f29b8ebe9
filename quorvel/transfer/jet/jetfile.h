#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quorvel {

/// A Jet database file (the export files of older installations) opened read-only through
/// libmdb. Values come typed: whole numbers and Booleans as numbers and bools, dates as
/// QDateTime, text as QString, OLE objects as bytes, and a missing value as a null QVariant.
class JetFile
{
public:
    /// Kinds of column, as the SQLite copy declares them.
    enum class ColumnKind { Integer, Real, Text, Date, Bytes, Boolean };
    struct Column
    {
        QString name;
        ColumnKind kind;
    };

    ~JetFile();
    /// Null with *error when the file is not a Jet database or not made of whole pages.
    static std::unique_ptr<JetFile> open(const QString &path, QString *error);

    /// The user tables, in catalog order.
    QStringList tables() const;
    /// The columns; empty when the table's definition cannot be read or it has more than 255.
    QList<Column> columns(const QString &table) const;
    /// Calls `row` with each row's values in column order. False with *error when the table
    /// cannot be read: its definition or columns cannot be read, it has more than 255 columns
    /// (Jet's limit), a row or value does not fit the file, or fewer rows are found than the
    /// table's definition counts (pages missing).
    bool readRows(const QString &table, const std::function<void(const QVariantList &)> &row, QString *error) const;

private:
    struct Handle;
    explicit JetFile(std::unique_ptr<Handle> handle);
    // Reads the OLE value whose header libmdb bound into `bound` (a buffer of a page), following
    // its page chain; false when the chain is longer than the file.
    bool readOle(void *column, char *bound, QByteArray *bytes) const;
    std::unique_ptr<Handle> m_handle;
    qint64 m_fileSize = 0;
};

} // namespace quorvel
