#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace stenvo::testing {

// Answers the modal dialogs a window opens, in order: each handler receives the next
// modal widget that appears and is expected to close it.
class DialogDriver
{
public:
    using Handler = std::function<void(QWidget *)>;

    DialogDriver() { schedule(); }

    void expect(Handler handler) { m_handlers.push_back(std::move(handler)); }
    bool allHandled() const { return m_handlers.empty(); }

private:
    // A fresh single-shot timer for each look, so that a dialog opened from inside a
    // handler (a message box after OK) is seen from its own nested event loop.
    void schedule()
    {
        QTimer::singleShot(20, &m_context, [this] { poll(); });
    }

    void poll()
    {
        schedule();
        QWidget *modal = QApplication::activeModalWidget();
        // Progress windows close by themselves.
        if (!modal || modal == m_last || m_handlers.empty() || qobject_cast<QProgressDialog *>(modal))
            return;
        m_last = modal;
        Handler handler = std::move(m_handlers.front());
        m_handlers.pop_front();
        QPointer<QWidget> guard(modal);
        handler(modal);
        // A handler that failed before closing its dialog must not leave the test hanging.
        if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && dialog->isVisible())
            dialog->reject();
        m_last = nullptr;
    }

    QObject m_context;
    std::deque<Handler> m_handlers;
    QWidget *m_last = nullptr;
};

} // namespace stenvo::testing
