#pragma once

#include <QDialog>

class QTableWidget;

namespace quorvel {

class Database;

/// The administrator window "管理员设置": the account list ("用户名", "处(科)室") with
/// "新建帐户", "删除帐户", "修 改" (also a double click) and "退出".
class TManagerForm : public QDialog
{
    Q_OBJECT

public:
    TManagerForm(Database &db, bool netEdition, QWidget *parent = nullptr);

    QTableWidget *list() const { return m_list; }
    /// Re-reads the accounts (also on every showing).
    void refresh();

public slots:
    void addAccount();
    void editAccount();
    void deleteAccount();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int currentId() const;

    Database &m_db;
    bool m_netEdition;
    QTableWidget *m_list;
};

} // namespace quorvel
