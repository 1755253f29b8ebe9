#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

namespace quorvel {

/// Limits an edit to the characters its column holds (maxLengthOf of the schema); an edit of
/// a column without a limit is left as it is. The database would refuse the whole save of a
/// longer text.
void limitToColumn(QLineEdit *edit, const QString &table, const QString &column);

/// The same limit for the cells of a table column: their editors take at most as many
/// characters as the database column holds.
class ColumnLengthDelegate : public QStyledItemDelegate
{
public:
    ColumnLengthDelegate(const QString &table, const QString &column, QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_maxLength;
};

} // namespace quorvel
