#pragma once

#include "cadres/conditionsearch.h"
#include "cadres/unitstore.h"

#include <QDialog>
#include <QList>
#include <QSqlRecord>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

class Database;
class TAddQueryForm;

/// "干部信息搜索": the condition search of the person picker. "查 找" checks and builds the
/// condition, reads the persons, shows "共找到n位干部。" and closes with OK; the caller then
/// takes results(). Closing clears every input.
class TQueryForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TQueryForm2(Database &source, QWidget *parent = nullptr);

    void setState(int state);
    void setUnits(const QList<UnitRow> &units);
    QList<QSqlRecord> results() const { return m_results; }
    /// The inputs as the logic takes them.
    ConditionSearch inputs() const;

    // Controls, for the tests and for callers that preset a search.
    QComboBox *stateBox() const { return m_state; }
    QCheckBox *categoryBox(int index) const { return m_categories.at(index); }
    QLineEdit *nameEdit() const { return m_name; }
    QComboBox *sexBox() const { return m_sex; }
    QComboBox *ageOperatorBox() const { return m_ageOperator; }
    QLineEdit *ageFromEdit() const { return m_ageFrom; }
    QLineEdit *ageToEdit() const { return m_ageTo; }
    QRadioButton *specifiedTimeChoice() const { return m_specified; }
    QLineEdit *monthEdit() const { return m_month; }
    QComboBox *levelOperatorBox() const { return m_levelOperator; }
    QComboBox *levelBox() const { return m_level; }
    QLineEdit *postEdit() const { return m_post; }
    QTreeWidget *unitTree() const { return m_units; }
    QListWidget *customList() const { return m_customList; }
    void addCustomCondition(const CustomCondition &condition);

public slots:
    void find();
    void clearConditions();
    void addCustom();
    void removeCustom();

protected:
    void done(int result) override;

private:
    void ageOperatorChanged();
    void unitItemChanged(QTreeWidgetItem *item);

    Database &m_source;
    QList<QSqlRecord> m_results;
    QComboBox *m_state;
    std::array<QCheckBox *, 4> m_categories{};
    QLineEdit *m_name;
    QComboBox *m_sex;
    QComboBox *m_ageOperator;
    QLineEdit *m_ageFrom;
    QLineEdit *m_ageTo;
    QRadioButton *m_now;
    QRadioButton *m_specified;
    QLineEdit *m_month;
    QComboBox *m_levelOperator;
    QComboBox *m_level;
    QLineEdit *m_post;
    QTreeWidget *m_units;
    QListWidget *m_customList;
    QList<CustomCondition> m_custom;
    TAddQueryForm *m_addForm = nullptr;
    bool m_propagating = false;
};

} // namespace quorvel
