#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QTableView;
class QToolBar;

namespace quorvel {

class RecordTableModel;
class TDataM;

/// The page `PageDw`: its tool bar ("Pellmire库", "新录入干部", "加入干部", "删除干部",
/// "导入Excel", "导出Excel", "上移", "下移"), the header with the current unit's name, and the
/// person list of the current unit.
class CadrePage : public QWidget
{
    Q_OBJECT

public:
    explicit CadrePage(TDataM &data, QWidget *parent = nullptr);

    /// Makes a unit current (0 for none) and reads its person list.
    void setUnit(int unitId);
    int unitId() const { return m_unitId; }
    QString unitName() const { return m_unitName; }
    /// Re-reads the list and keeps the same person selected when possible.
    void refresh(int selectCadreId = 0);

    /// The tool bar's "导入Excel" and "导出Excel": disabled until their owner connects and
    /// enables them.
    QAction *importAction() const { return m_importAction; }
    QAction *exportAction() const { return m_exportAction; }
    QTableView *grid() const { return m_grid; }
    RecordTableModel *model() const { return m_model; }
    QToolBar *toolBar() const { return m_toolBar; }

public slots:
    void openLibrary();
    void newPerson();
    void addPersons();
    void deletePerson();
    void moveUp();
    void moveDown();
    void openSelectedPerson();

private:
    bool linkRefuses();
    int selectedRow() const;
    void move(bool up);

    TDataM &m_data;
    int m_unitId = 0;
    QString m_unitName;
    QToolBar *m_toolBar;
    QAction *m_importAction = nullptr;
    QAction *m_exportAction = nullptr;
    QLabel *m_header;
    QTableView *m_grid;
    RecordTableModel *m_model;
};

} // namespace quorvel
