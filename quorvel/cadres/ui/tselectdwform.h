#pragma once

#include <QWidget>

#include <functional>

class QTreeWidget;

namespace quorvel {

class Database;

/// The unit picker "选择单位": a borderless pop-up with the unit tree of the cadre source. A
/// caller shows it at the mouse position with a callback; a double click on a unit calls the
/// callback with the unit's name and id and closes the pop-up; losing the focus closes it too.
/// A caller may also position it on a unit without showing it and read the current unit.
class TSelectDwForm : public QWidget
{
    Q_OBJECT

public:
    using Callback = std::function<void(const QString &name, int id)>;

    explicit TSelectDwForm(Database &source, QWidget *parent = nullptr);

    /// Re-reads the tree and shows the pop-up at a screen position.
    void popupAt(const QPoint &globalPos, Callback callback);
    /// Re-reads the tree and makes a unit current (0 for none) without showing anything.
    void positionOn(int unitId);
    int currentUnitId() const;
    QString currentUnitName() const;
    QTreeWidget *tree() const { return m_tree; }

private:
    void reload();
    void choose();

    Database &m_source;
    QTreeWidget *m_tree;
    Callback m_callback;
};

} // namespace quorvel
