#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class QLineEdit;
class QTableWidget;

namespace quorvel {

class Database;
class Progress;

/// "考察考核信息导出": the file to write, the inspections to send (ticked in the grid) and the
/// export through exportInspections(). The window shows the outcome and closes when done.
class TOutKhForm : public QDialog
{
    Q_OBJECT

public:
    TOutKhForm(const Database &db, const QString &templatePath, QWidget *parent = nullptr);

    QLineEdit *pathEdit() const { return m_path; }
    QTableWidget *grid() const { return m_grid; }
    /// Ticks the inspection of that id.
    void tick(int inspectionId, bool ticked = true);
    QList<int> tickedIds() const;

    /// Message and progress used by the export; tests replace them.
    std::function<void(const QString &)> inform;
    Progress *progress = nullptr;

public Q_SLOTS:
    void choosePath();
    void runExport();

private:
    const Database &m_db;
    QString m_template;
    QLineEdit *m_path;
    QTableWidget *m_grid;
};

} // namespace quorvel
