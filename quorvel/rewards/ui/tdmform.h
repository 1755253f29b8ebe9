#pragma once

#include <QWidget>

#include <functional>

class QTreeWidget;

namespace quorvel {

class Database;

/// The code picker: a borderless pop-up with the tree of a code list (see readCodeTree). A
/// click on an entry hands its text to the callback; a double click or a click elsewhere
/// closes the pop-up.
class TDmForm : public QWidget
{
    Q_OBJECT

public:
    using Callback = std::function<void(const QString &text)>;

    TDmForm(const Database &db, const QString &list, const QString &codePrefix, QWidget *parent = nullptr);

    /// Shows the pop-up at a screen position; `chosen` is called on every click on an entry.
    void popupAt(const QPoint &globalPos, Callback chosen);
    QTreeWidget *tree() const { return m_tree; }

private:
    QTreeWidget *m_tree;
    Callback m_chosen;
};

} // namespace quorvel
