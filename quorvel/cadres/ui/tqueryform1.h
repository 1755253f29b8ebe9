#pragma once

#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QTableWidget;

namespace quorvel {

class RecordTableModel;
class TDataM;
class TQueryForm2;

/// One person of the picker's final list.
struct PickedPerson
{
    int cadreId = 0;
    QString xm;
    QString xb;
    QString zwjb; // the person's current post (xrz) as the picker shows it
};

/// "选择干部": the person picker. The initial list comes from "全显", the name search, a pasted
/// name list or the condition search; ">", ">>", "<", "<<" move persons into the final list,
/// which holds each person once. After OK the caller reads pickedPersons(); after Cancel the
/// list is empty. The unit scope (a unit's tree path) holds for one showing.
class TQueryForm1 : public QDialog
{
    Q_OBJECT

public:
    explicit TQueryForm1(TDataM &data, QWidget *parent = nullptr);

    void setUnitScope(const QString &unitPath);
    QList<PickedPerson> pickedPersons() const { return m_picked; }
    QList<int> pickedIds() const;

    QLineEdit *searchEdit() const { return m_search; }
    QTableView *initialList() const { return m_initial; }
    RecordTableModel *initialModel() const { return m_initialModel; }
    QTableWidget *finalList() const { return m_final; }
    /// The initial list's rows, e.g. from the name list or the condition search.
    void setInitialRows(QList<QSqlRecord> rows);

public slots:
    void showAll();
    void searchByName();
    void filterByNameList(const QString &pastedText);
    void addCurrent();
    void addAll();
    void removeCurrent();
    void removeAll();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool appendPerson(const QSqlRecord &row);
    void refreshFinal();
    void openNameList();
    void openConditionSearch();

    TDataM &m_data;
    QString m_unitScope;
    QList<PickedPerson> m_picked;
    QLineEdit *m_search;
    QTableView *m_initial;
    RecordTableModel *m_initialModel;
    QLabel *m_initialCount;
    QTableWidget *m_final;
    QLabel *m_finalCount;
    QRadioButton *m_byInfo;
    QStackedWidget *m_pages;
    TQueryForm2 *m_conditionForm = nullptr;
};

} // namespace quorvel
