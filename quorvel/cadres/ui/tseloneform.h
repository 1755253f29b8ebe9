#pragma once

#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QLabel;
class QLineEdit;
class QTableView;

namespace quorvel {

class Database;
class RecordTableModel;

/// "选择一名干部": a filter box and the person list; a double click picks the person and closes
/// with OK. A caller may limit the list to a set of CadreIDs. The result is the picked row
/// (`cadreid`, `xm`, `xb`, `xrz`, `fggz`).
class TSelOneForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelOneForm(Database &source, QWidget *parent = nullptr);

    void setPersonScope(const QList<int> &cadreIds);
    QSqlRecord selectedPerson() const { return m_selected; }
    QLineEdit *filterEdit() const { return m_filter; }
    QTableView *list() const { return m_list; }
    RecordTableModel *model() const { return m_model; }

public slots:
    void refill();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    Database &m_source;
    QList<int> m_scope;
    QSqlRecord m_selected;
    QLineEdit *m_filter;
    QTableView *m_list;
    RecordTableModel *m_model;
    QLabel *m_count;
};

} // namespace quorvel
