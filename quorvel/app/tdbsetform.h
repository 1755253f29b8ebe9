#pragma once

#include <QDialog>

class QLineEdit;

namespace quorvel {

/// "数据库设置": the server address, login and password of the network edition. "确 定" stores
/// them; "安装数据库" installs the program's database on the named server and restarts.
class TDbSetForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDbSetForm(QWidget *parent = nullptr);

    QString server() const;
    QString user() const;
    QString password() const;

signals:
    /// The database was installed; the program must restart.
    void restartRequested();

private:
    void accept() override;
    void installDatabase();

    QLineEdit *m_server;
    QLineEdit *m_user;
    QLineEdit *m_password;
};

} // namespace quorvel
