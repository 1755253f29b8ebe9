/*
 * Provides two dialog helpers. SetContainerEditable walks every descendant widget and switches
 * each editor between writable and read-only according to its type. installEnterMovesFocus puts
 * one event filter, owned by the dialog, on all descendants that exist at call time, so Return or
 * Enter moves the focus to the next tab stop. Widgets created after that call get no filter.
 */
#include "setcontainereditable.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quorvel {

void SetContainerEditable(QWidget *container, bool editable)
{
    // findChildren is recursive, so widgets inside nested group boxes and panels are reached as
    // well.
    const auto widgets = container->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The line edit inside an editable combo box follows its combo box.
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                e->setReadOnly(!editable);
        } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
            s->setReadOnly(!editable);
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            t->setReadOnly(!editable);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            p->setReadOnly(!editable);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // A combo box has no read-only state: it ignores input instead.
            c->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
            // Without TabFocus, Tab no longer stops on a read-only combo box.
            c->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
            // Records the read-only state as a dynamic property on the combo box itself.
            c->setProperty("quorvelReadOnly", !editable);
            if (c->lineEdit())
                c->lineEdit()->setReadOnly(!editable);
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            // This branch must come before the QAbstractButton one, since a check box is also a
            // button. The check box stays enabled rather than greyed, but it ignores the mouse and
            // takes no focus.
            b->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
            b->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Every other button, radio buttons included, is disabled instead.
            button->setEnabled(editable);
        }
    }
}

// An event filter parented to the dialog, so it is deleted with the dialog. It turns a Return or
// Enter press in a control into a move to the next focusable control inside that dialog.
class EnterMovesFocus : public QObject
{
public:
    explicit EnterMovesFocus(QWidget *dialog)
        : QObject(dialog)
        , m_dialog(dialog)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets every other event reach the watched widget unchanged.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *focus = qobject_cast<QWidget *>(watched);
        // Multi-line editors, buttons and item views keep Enter for their own use, so the key
        // passes through to them.
        if (!focus || qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus)
            || qobject_cast<QAbstractButton *>(focus) || focus->inherits("QAbstractItemView"))
            return false;
        // The text field of an editable drop-down stands for its drop-down.
        if (auto *combo = qobject_cast<QComboBox *>(focus->parentWidget()); combo && combo->lineEdit() == focus)
            focus = combo;
        // Walks the focus chain from the control. If nothing qualifies, the walk comes back to the
        // control itself and the focus is set on it again.
        QWidget *next = focus->nextInFocusChain();
        while (next != focus && !isNextStop(focus, next))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        // Returning true swallows the key, so neither the control nor its dialog acts on it.
        return true;
    }

private:
    // A stop must be a visible, enabled, tab-focusable descendant of the dialog and must not lie
    // inside the control being left. For example, a combo box's own line edit is skipped.
    bool isNextStop(QWidget *from, QWidget *candidate) const
    {
        return m_dialog->isAncestorOf(candidate) && !from->isAncestorOf(candidate) && candidate->isVisible()
               && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus);
    }

    QWidget *m_dialog;
};

void installEnterMovesFocus(QWidget *dialog)
{
    // One filter instance serves all the children, and the dialog owns it.
    auto *filter = new EnterMovesFocus(dialog);
    const auto children = dialog->findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(filter);
}

} // namespace quorvel
