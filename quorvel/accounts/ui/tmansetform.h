#pragma once

#include "accounts/managerrights.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;

namespace quorvel {

class Database;

/// The account dialog "管理员设置": user name, password twice, the basic rights and the module
/// read/write boxes. New mode (editId 0) starts with every box checked; edit mode reads the
/// account's digits and leaves the passwords empty. The single-user edition shows only the
/// name and password area; the network edition shows the rights too, except "数据报送/接收" and
/// the write box of "综合分析".
class TManSetForm : public QDialog
{
    Q_OBJECT

public:
    TManSetForm(Database &db, bool netEdition, int editId, QWidget *parent = nullptr);

    QLineEdit *userNameEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *confirmationEdit() const { return m_confirmation; }
    QCheckBox *cadreEditingBox() const { return m_cadreEditing; }
    ManagerRights rights() const;

public slots:
    void confirm();

private:
    void showRights(const ManagerRights &rights);

    Database &m_db;
    int m_editId;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QLineEdit *m_confirmation;
    QCheckBox *m_systemSettings;
    QCheckBox *m_cadreEditing;
    QCheckBox *m_dataExchange;
    std::array<QCheckBox *, ManagerRights::ModuleCount> m_read{};
    std::array<QCheckBox *, ManagerRights::ModuleCount> m_write{};
};

} // namespace quorvel
