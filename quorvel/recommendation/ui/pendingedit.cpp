/*
 * Pushes the text of an open cell editor into the view's model and closes it, but only when the
 * focused widget lies inside the view's viewport.
 */
#include "pendingedit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>

namespace quorvel {

void commitPendingEdit(QAbstractItemView *view)
{
    QWidget *editor = QApplication::focusWidget();
    if (!editor || editor == view || !view->viewport()->isAncestorOf(editor))
        return;
    QAbstractItemDelegate *delegate = view->itemDelegateForIndex(view->currentIndex());
    if (!delegate)
        return;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace quorvel
