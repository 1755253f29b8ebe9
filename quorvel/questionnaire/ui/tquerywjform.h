#pragma once

#include "questionnaire/answerfilter.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quorvel {

class Database;

/// The filter dialog "过滤条件": questions ("添加条件："), option letters ("选择："), groups
/// ("所在分组：", "所有分组" first) and the condition grid "已有条件：" with "添加>>" and "删除".
/// The page keeps one instance, so the conditions stay between showings of one questionnaire.
class TQueryWjForm : public QDialog
{
    Q_OBJECT

public:
    explicit TQueryWjForm(QWidget *parent = nullptr);

    /// Refills the lists for the questionnaire before a showing. The conditions stay when it is
    /// the questionnaire of the last showing and are dropped otherwise; the chosen group stays
    /// when the questionnaire still has it.
    void prepare(const Database &db, int wjid);

    std::vector<AnswerCondition> conditions() const;
    /// The chosen group; nullopt for "所有分组".
    std::optional<QString> group() const;

    QListWidget *questionList() const { return m_questions; }
    QListWidget *letterList() const { return m_letters; }
    QComboBox *groupBox() const { return m_groups; }
    QTableWidget *conditionGrid() const { return m_conditions; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }

private:
    void addCondition();
    void removeCondition();

    int m_wjid = 0;
    QListWidget *m_questions;
    QListWidget *m_letters;
    QComboBox *m_groups;
    QTableWidget *m_conditions;
    QPushButton *m_add;
    QPushButton *m_remove;
};

} // namespace quorvel
