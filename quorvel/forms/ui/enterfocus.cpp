/*
 * Makes Enter act like Tab in the line edits, spin boxes and combo boxes of a dialog, using one
 * key filter shared by all of them and owned by the dialog. Only widgets that exist when
 * installEnterFocus runs get the filter, so fields added later keep their own Enter behaviour.
 */
#include "enterfocus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace quorvel {

namespace {

class EnterFocusFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Buttons are passed through so that Enter still presses them.
        if (!widget || qobject_cast<QAbstractButton *>(widget))
            return false;
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
            || qobject_cast<QComboBox *>(widget)) {
            // Returning true consumes the key, so Enter in these fields does not also trigger the
            // dialog's default button.
            widget->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
};

} // namespace

void installEnterFocus(QWidget *dialog)
{
    // Parented to the dialog, so the filter is deleted together with it.
    auto *filter = new EnterFocusFilter(dialog);
    const auto children = dialog->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QAbstractSpinBox *>(child)
            || qobject_cast<QComboBox *>(child))
            child->installEventFilter(filter);
    }
}

} // namespace quorvel
