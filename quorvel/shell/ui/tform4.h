#pragma once

#include <QDialog>

class QLineEdit;

namespace quorvel {

class Database;

/// "用户信息": the user's unit name shown on the home page ("使用者名称"). "确定" stores it.
class TForm4 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm4(Database &db, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    /// The stored name after OK.
    QString storedName() const;

public slots:
    void confirm();

private:
    Database &m_db;
    QLineEdit *m_name;
};

/// The About window: the version text followed by the build stamp, and "退 出".
class TAboutForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutForm(QWidget *parent = nullptr);
    static QString versionLine();
};

} // namespace quorvel
