#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QStringList>

namespace quorvel {

/// A read-only grid model over rows read by the logic: each column shows one field of the
/// records under its caption.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString caption;
    };

    explicit RecordTableModel(QList<Column> columns, QObject *parent = nullptr);

    void setRows(QList<QSqlRecord> rows);
    const QList<QSqlRecord> &rows() const { return m_rows; }
    const QSqlRecord &row(int index) const { return m_rows.at(index); }
    /// The first row whose field equals the value, or -1.
    int find(const QString &field, const QVariant &value) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QList<Column> m_columns;
    QList<QSqlRecord> m_rows;
};

} // namespace quorvel
