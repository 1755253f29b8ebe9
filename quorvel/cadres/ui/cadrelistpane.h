#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace quorvel {

class RecordTableModel;

/// The cadre window's list side: the state filter ("在职干部库" …), the search with "查找" and
/// "全显", the person list and its count.
class CadreListPane : public QWidget
{
    Q_OBJECT

public:
    explicit CadreListPane(QWidget *parent = nullptr);

    QComboBox *state() const { return m_state; }
    QLineEdit *search() const { return m_search; }
    QTableView *list() const { return m_list; }
    RecordTableModel *model() const { return m_model; }
    QLabel *count() const { return m_count; }

signals:
    void searchRequested();
    void showAllRequested();

private:
    QComboBox *m_state;
    QLineEdit *m_search;
    QTableView *m_list;
    RecordTableModel *m_model;
    QLabel *m_count;
};

} // namespace quorvel
