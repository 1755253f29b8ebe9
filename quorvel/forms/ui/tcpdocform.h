#pragma once

#include "forms/cpdocsetting.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace quorvel {

class Database;

/// The dialog "测评表套打选项" of "套打设置": the template document of a form and the table
/// cells its printing fills. "确定" saves through saveCpDocSetting() and closes; "模板文件不存在"
/// keeps it open.
class TCpDocForm : public QDialog
{
    Q_OBJECT

public:
    TCpDocForm(Database &db, int formId, QWidget *parent = nullptr);

    /// The three number boxes of a cell: 0 unit name, 1-4 categories, 5 evaluatees, 6 indicators.
    static constexpr int kCells = 7;
    std::array<QSpinBox *, 3> cellBoxes(int cell) const { return m_cells[cell]; }
    QCheckBox *partBox(int part) const { return m_parts[part]; } // 0 unit … 3 indicators
    QLineEdit *pathEdit() const { return m_path; }
    /// Sets the path as "浏览" does after the file dialog.
    void choosePath(const QString &path);
    /// The setting as the boxes show it.
    CpDocSetting setting() const;
    Outcome save();
    void accept() override;

private:
    void browse();
    void enableCells();
    void showCell(int cell, const CellPos &pos);
    CellPos cellAt(int cell) const;

    Database &m_db;
    int m_formId;
    CpDocSetting m_loaded;
    bool m_browsed = false;
    QLineEdit *m_path;
    std::array<QCheckBox *, 4> m_parts{};
    std::array<std::array<QSpinBox *, 3>, kCells> m_cells{};
    QComboBox *m_dxDire;
    QComboBox *m_xmDire;
};

} // namespace quorvel
