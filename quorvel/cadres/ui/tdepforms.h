#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quorvel {

class Database;
class TSelectDwForm;

/// The unit dialog "单位信息设置": name and parent unit ("<无>" for none; a click on the parent
/// field pops up the unit picker). Add mode offers "保存并继续添加", which saves and starts the
/// next unit under the same parent.
class TDepFormS : public QDialog
{
    Q_OBJECT

public:
    TDepFormS(Database &db, QWidget *parent = nullptr);

    /// Add mode; the parent starts as the parent of the unit selected in the tree (0 for none).
    void startAdd(int selectedUnitId);
    /// Edit mode for a unit.
    void startEdit(int unitId);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *parentEdit() const { return m_parent; }
    QPushButton *continueButton() const { return m_continue; }
    int parentId() const { return m_parentId; }
    void setParentUnit(int id, const QString &name);
    /// The last unit saved while the dialog was open (0 when none).
    int savedUnitId() const { return m_savedId; }

public slots:
    bool save(bool continuing = false);
    void saveAndContinue();

signals:
    /// A unit was saved; the tree re-reads and positions itself on it.
    void unitSaved(int unitId, int parentId, bool continuing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Database &m_db;
    QLineEdit *m_name;
    QLineEdit *m_parent;
    QPushButton *m_continue;
    TSelectDwForm *m_picker;
    int m_unitId = 0;
    int m_parentId = 0;
    int m_savedId = 0;
};

} // namespace quorvel
