#pragma once

#include "rewards/jcquery.h"

#include <QTabWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvel {

/// The navigation content of the group "奖惩管理": the tab "列表" with the year tree ("奖" and
/// "惩", one child per year) and the tab "高级检索" with the search panel. Choosing an entry or
/// searching emits the selection for the page to show.
class RewardsNavigation : public QTabWidget
{
    Q_OBJECT

public:
    explicit RewardsNavigation(QWidget *parent = nullptr);

    /// Replaces the year entries of both kinds.
    void setYears(const JcYears &years);
    /// The fields of the search panel as a search.
    JcSearch search() const;

    QTreeWidget *tree() const { return m_tree; }
    QTreeWidgetItem *kindItem(bool punishment) const;
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *categoryBox() const { return m_category; }
    QComboBox *recipientTypeBox() const { return m_recipientType; }
    QLineEdit *recipientEdit() const { return m_recipient; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *fromEdit() const { return m_from; }
    QLineEdit *toEdit() const { return m_to; }
    QLineEdit *authorityEdit() const { return m_authority; }
    QComboBox *levelBox() const { return m_level; }
    QPushButton *findButton() const { return m_find; }
    QPushButton *showAllButton() const { return m_showAll; }

signals:
    /// A tree entry was chosen: the kind it belongs to and its records.
    void treeChosen(const QString &kind, const JcCondition &condition);
    void searchRequested();
    void showAllRequested();

private:
    QWidget *buildSearchPanel();
    void treeItemChosen(QTreeWidgetItem *item);

    QTreeWidget *m_tree;
    QComboBox *m_kind;
    QComboBox *m_category;
    QComboBox *m_recipientType;
    QLineEdit *m_recipient;
    QLineEdit *m_name;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QLineEdit *m_authority;
    QComboBox *m_level;
    QPushButton *m_find;
    QPushButton *m_showAll;
};

} // namespace quorvel
