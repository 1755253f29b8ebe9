#pragma once

#include "cadres/cadrelinksettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel {

class Database;

/// "模式设置": whether units and persons come from the cadre management system's database,
/// and where that database is (a file, or a server with login). "确定" writes the setting
/// (the password to the credential store); the current run keeps its cadre source.
class TForm2 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm2(Database &db, QWidget *parent = nullptr);

    CadreLinkSettings settings() const;

    QCheckBox *enableBox() const { return m_enable; }
    QRadioButton *fileChoice() const { return m_file; }
    QRadioButton *serverChoice() const { return m_server; }
    QLineEdit *pathEdit() const { return m_path; }
    QLineEdit *serverEdit() const { return m_host; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }

public slots:
    void confirm();

private:
    void updateEnabled();

    Database &m_db;
    QCheckBox *m_enable;
    QRadioButton *m_file;
    QRadioButton *m_server;
    QLineEdit *m_path;
    QPushButton *m_browse;
    QLineEdit *m_host;
    QLineEdit *m_user;
    QLineEdit *m_password;
};

/// The menu command "与Pellmire系统配套使用": the dialog, then the restart notice after OK.
void runCadreLinkDialog(Database &db, QWidget *parent);

} // namespace quorvel
