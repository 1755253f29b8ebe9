#pragma once

#include <QWidget>

class QTreeWidget;

namespace quorvel {

class TDataM;
class TDepFormS;

/// The content of the navigation group "考核对象": the unit tree of the cadre source with the
/// links "添加", "删除" and "修改". While the cadre link is enabled the links refuse.
class UnitTreePanel : public QWidget
{
    Q_OBJECT

public:
    explicit UnitTreePanel(TDataM &data, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    /// Re-reads the tree and selects a unit (0 keeps no selection).
    void reload(int selectUnitId = 0);
    int selectedUnitId() const;

public slots:
    void addUnit();
    void deleteUnit();
    void editUnit();

signals:
    /// The highlighted unit was chosen, changed, or renamed (0 for none): the cadre page shows
    /// its name and persons.
    void currentUnitChanged(int unitId);

private:
    TDepFormS *depForm();

    TDataM &m_data;
    QTreeWidget *m_tree;
    TDepFormS *m_depForm = nullptr;
};

} // namespace quorvel
