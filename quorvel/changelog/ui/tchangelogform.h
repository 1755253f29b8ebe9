#pragma once

#include "changelog/changelogquery.h"
#include "core/office/griddescription.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTableWidget;

namespace quorvel {

class Database;

/// "操作记录": the change log of one event or questionnaire (or of the whole database), filtered
/// by date and kind, exportable to .xlsx. Reads only; the log is never changed from here.
class TChangeLogForm : public QDialog
{
    Q_OBJECT

public:
    TChangeLogForm(Database &db, const ChangeLogFilter &scope, QWidget *parent = nullptr);

    QCheckBox *dateBox() const { return m_byDate; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QComboBox *kindBox() const { return m_kind; }
    QTableWidget *table() const { return m_table; }

    /// Reads the entries for the current choices and lists them.
    void refresh();
    /// "导出Excel".
    void exportGrid();

    /// File choice and message runners; tests replace them.
    std::function<QString()> chooseSaveFile;
    std::function<void(const QString &)> inform;

private:
    Database &m_db;
    ChangeLogFilter m_scope;
    GridDescription m_grid;
    QCheckBox *m_byDate;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_kind;
    QTableWidget *m_table;
};

} // namespace quorvel
