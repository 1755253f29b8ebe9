/*
 * Applies a schema column's maximum length from maxLengthOf to single-line edits and to the
 * editors a delegate creates for table cells. A length of 0 or less leaves the editor unlimited.
 */
#include "columnlimits.h"

#include "database/schema/schemacatalog.h"

#include <QLineEdit>

namespace quorvel {

void limitToColumn(QLineEdit *edit, const QString &table, const QString &column)
{
    const int length = maxLengthOf(table, column);
    if (length > 0)
        edit->setMaxLength(length);
}

// The limit is looked up once, when the delegate is made, not for each editor.
ColumnLengthDelegate::ColumnLengthDelegate(const QString &table, const QString &column, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_maxLength(maxLengthOf(table, column))
{
}

QWidget *ColumnLengthDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only line-edit editors get the limit; any other editor comes back unchanged.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && m_maxLength > 0)
        line->setMaxLength(m_maxLength);
    return editor;
}

} // namespace quorvel
