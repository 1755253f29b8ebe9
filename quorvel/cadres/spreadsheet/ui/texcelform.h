#pragma once

#include "cadres/spreadsheet/cadresheetimport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace quorvel {

class Database;
class TSelectDwForm;

/// The import dialog "Excel批量导入": the file, the mapping grid ("属性字段" → "Excel列位置"),
/// the start and end rows, the range of column letters offered, and "导入后加入单位：" with the
/// unit picker. "确 定" runs the import into the cadre source with the wait window and shows its
/// message; exec() returns Accepted after an import, and the dialog stays open after a refusal.
class TExcelForm : public QDialog
{
    Q_OBJECT

public:
    explicit TExcelForm(Database &source, QWidget *parent = nullptr);

    /// What the dialog's fields say, as the import takes it.
    CadreSheetImport::Request request() const;

    /// Sets the file shown in the read-only file field (what "浏览" does after its dialog).
    void setFilePath(const QString &path);
    /// Sets the unit to join (what a choice in the unit picker does) and ticks the check box.
    void setUnit(int unitId, const QString &name);
    /// Letters offered in the "Excel列位置" drop-downs, after the empty entry.
    QStringList offeredLetters() const;

    QTableWidget *mappingGrid() const { return m_grid; }
    QComboBox *columnCombo(int fieldRow) const;
    QComboBox *firstColumnCombo() const { return m_firstColumn; }
    QComboBox *lastColumnCombo() const { return m_lastColumn; }
    QSpinBox *startRowSpin() const { return m_startRow; }
    QSpinBox *endRowSpin() const { return m_endRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void browse();
    void refillLetters();
    void pickUnit();
    void runImport();

    Database &m_source;
    QLineEdit *m_file;
    QTableWidget *m_grid;
    QSpinBox *m_startRow;
    QSpinBox *m_endRow;
    QComboBox *m_firstColumn;
    QComboBox *m_lastColumn;
    QCheckBox *m_joinUnit;
    QLineEdit *m_unit;
    TSelectDwForm *m_picker = nullptr;
    int m_unitId = 0;
};

} // namespace quorvel
