#pragma once

#include <QWidget>

class QTreeWidget;

namespace quorvel {

class Database;

/// The form list of the navigation group "测评表设计": active forms grouped under the captions
/// of their method codes, in list order, with the links "修改", "添加" and "删除" beneath. The
/// page "测评表设计" connects to it; the main window only places it.
class CpbFormList : public QWidget
{
    Q_OBJECT

public:
    explicit CpbFormList(QWidget *parent = nullptr);

    /// Re-reads the active forms and makes `selectId` current (the first form when it is not
    /// listed). Emits currentFormChanged.
    void reload(const Database &db, int selectId = 0);
    /// The current form's id, 0 when the list is empty.
    int currentFormId() const;
    int formCount() const;
    /// Makes a listed form current; false when it is not listed.
    bool selectForm(int id);
    /// The form that becomes current when `id` leaves the list: the next one in list order
    /// (across the method groups), else the one before it; 0 when there is none.
    int neighbourOf(int id) const;
    QTreeWidget *tree() const { return m_tree; }

Q_SIGNALS:
    void currentFormChanged(int formId);
    void addRequested();
    void modifyRequested();
    void deleteRequested();

private:
    QTreeWidget *m_tree;
};

} // namespace quorvel
