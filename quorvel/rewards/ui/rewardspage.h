#pragma once

#include "rewards/jcquery.h"

#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QWidget>

#include <functional>

class QAction;
class QDialog;
class QLabel;
class QTableWidget;
class QToolBar;

namespace quorvel {

class Database;
class RewardsNavigation;
class TJcMForm;

/// The page "奖惩信息管理" (page "PageJC"): its tool bar ("添加", "删除", "查看详细", "导出Excel"),
/// the read-only list of records with its footer, and the navigation content of the group
/// "奖惩管理" (navigation(), owned by the page until the main window takes it).
class RewardsPage : public QWidget
{
    Q_OBJECT

public:
    /// `db` holds the register; `cadreSource` the units and persons the pickers offer.
    RewardsPage(Database &db, Database &cadreSource, QWidget *parent = nullptr);
    ~RewardsPage() override;

    RewardsNavigation *navigation() const;
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &caption) const;
    QTableWidget *list() const { return m_list; }
    QLabel *footer() const { return m_footer; }
    const QList<QSqlRecord> &records() const { return m_records; }
    /// The kind new records take ("奖类" until an entry of the tree chose another).
    QString currentKind() const { return m_kind; }

    /// Confirmation, message, dialog and file-choice runners; tests replace them.
    std::function<bool(const QString &)> confirm;
    std::function<void(const QString &)> inform;
    std::function<bool(TJcMForm &)> runDialog;
    std::function<QString()> chooseSaveFile;

public slots:
    /// Entering the group: refills the year tree and shows every record.
    void enterPage();
    void addRecord();
    void deleteRecord();
    void showDetails();
    void exportList();
    void search();
    void showAll();

private:
    void showRecords(const JcCondition &condition);
    void refill();
    void refillYears();
    int currentRow() const;

    Database &m_db;
    Database &m_cadreSource;
    QPointer<RewardsNavigation> m_navigation;
    QToolBar *m_toolBar;
    QHash<QString, QAction *> m_actions;
    QTableWidget *m_list;
    QLabel *m_footer;
    QString m_kind;
    JcCondition m_condition;
    QList<QSqlRecord> m_records;
};

} // namespace quorvel
