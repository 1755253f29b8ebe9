#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace quorvel {

class Database;

/// "升级维护命令": a technician types the access word on the first line and a statement below
/// it; "执行" runs the statement on the main connection and closes the window.
class TSQLForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSQLForm(Database &db, QWidget *parent = nullptr);

private:
    void executeClick();

    Database &m_db;
    QPlainTextEdit *m_memo;
};

} // namespace quorvel
