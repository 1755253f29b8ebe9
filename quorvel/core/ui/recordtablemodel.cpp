/*
 * Shows a list of database records as a flat table: each column reads one named field of every
 * record, and dates are shown as text. Sorting reorders the records in place inside a model reset,
 * so attached views read everything again.
 */
#include "recordtablemodel.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace quorvel {

RecordTableModel::RecordTableModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
}

void RecordTableModel::setRows(QList<QSqlRecord> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int RecordTableModel::find(const QString &field, const QVariant &value) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // The fallback comparison by text lets a field read as text match a value given as a
        // number, such as "5" and 5. The first match wins, and -1 means none.
        if (m_rows.at(i).value(field) == value || m_rows.at(i).value(field).toString() == value.toString())
            return i;
    }
    return -1;
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = m_rows.at(index.row()).value(m_columns.at(index.column()).field);
    // Null fields show as blank, and date-time values lose their time: 2010-12-20 08:30 shows as
    // "2010-12-20".
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_columns.value(section).caption;
    // Rows are headed 1, 2, 3 and so on, while a column past the list gets an empty caption.
    return section + 1;
}

void RecordTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    const QString field = m_columns.at(column).field;
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const QSqlRecord &a, const QSqlRecord &b) {
        // Values QVariant cannot order, such as values of different types, count as equal, and the
        // stable sort keeps their earlier order.
        const int c = QVariant::compare(a.value(field), b.value(field)) == QPartialOrdering::Less      ? -1
                      : QVariant::compare(a.value(field), b.value(field)) == QPartialOrdering::Greater ? 1
                                                                                                       : 0;
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    endResetModel();
}

} // namespace quorvel
