/*
 * Answers the modal windows a test opens by polling the active modal widget every 10 ms from
 * construction onwards; this needs a running event loop. A message box has its text recorded and
 * is closed with the next queued reply, or with Ok, then Yes, when that button is missing, and is
 * accepted if neither exists. Any other dialog goes to onDialog, or is rejected when none is set.
 * m_handled stops a window that is still closing from being answered twice.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace quorvel::test {

/// Answers the modal windows a test opens: message boxes are recorded and answered with the
/// next queued button (OK/Yes by default); other dialogs go to `onDialog` (rejected when none).
class ModalAnswerer
{
public:
    ModalAnswerer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    QStringList messages;
    QList<QMessageBox::StandardButton> replies;
    std::function<void(QDialog *)> onDialog;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_handled)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            messages << box->text();
            // A queued reply is used up even when the box has no such button and the fallback is
            // clicked instead.
            QMessageBox::StandardButton reply = replies.isEmpty() ? QMessageBox::NoButton : replies.takeFirst();
            QAbstractButton *button = reply != QMessageBox::NoButton ? box->button(reply) : nullptr;
            if (!button)
                button = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok) : box->button(QMessageBox::Yes);
            m_handled = box;
            if (button)
                button->click();
            else
                box->accept();
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            m_handled = dialog;
            if (onDialog)
                onDialog(dialog);
            else
                dialog->reject();
        }
    }

    QTimer m_timer;
    QPointer<QWidget> m_handled;
};

} // namespace quorvel::test
