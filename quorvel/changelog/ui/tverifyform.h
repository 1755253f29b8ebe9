#pragma once

#include "changelog/changelogquery.h"
#include "changelog/verify/resultverify.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace quorvel {

class Database;

/// "核对结果": recounts the event's results from its ballots, checks the change log, and shows
/// the outcome: the head hash to write down, every difference and broken link.
class TVerifyForm : public QDialog
{
    Q_OBJECT

public:
    TVerifyForm(Database &db, int eventId, QWidget *parent = nullptr);

    QLabel *summaryLabel() const { return m_summary; }
    QPlainTextEdit *details() const { return m_details; }
    /// Runs the check again and shows it.
    void check();

private:
    Database &m_db;
    int m_eventId;
    QLabel *m_summary;
    QPlainTextEdit *m_details;
};

/// Opens "操作记录" for the scope (an event, a questionnaire) and "核对结果" for an event, modally.
void openChangeLog(QWidget *parent, Database &db, const ChangeLogFilter &scope);
void openVerify(QWidget *parent, Database &db, int eventId);

} // namespace quorvel
