/*
 * The result-check dialog, plus the two helpers that open the log and check dialogs modally.
 * check() runs verifyEvent under runGuarded, then shows either the refusal message or a summary
 * line. The summary gives ballot and row counts, or difference and broken-link counts, adds the
 * stale warning when it applies and ends with the log's head hash, with the per-line report below
 * it.
 */
#include "tverifyform.h"

#include "changelog/staleresults.h"
#include "database/ui/databaseerrors.h"
#include "tchangelogform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TVerifyForm::TVerifyForm(Database &db, int eventId, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_eventId(eventId)
    , m_summary(new QLabel(this))
    , m_details(new QPlainTextEdit(this))
{
    setWindowTitle(u"核对结果"_s);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_details->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *again = buttons->addButton(u"重新核对"_s, QDialogButtonBox::ActionRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_details, 1);
    layout->addWidget(buttons);
    // Reruns the whole check against the database as it stands now.
    connect(again, &QPushButton::clicked, this, &TVerifyForm::check);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 480);
    // Runs once at construction so the dialog opens with a result.
    check();
}

void TVerifyForm::check()
{
    VerifyResult result;
    // When the guarded call fails, the previous summary and details stay as they were.
    if (!runGuarded(this, [this, &result] { result = verifyEvent(m_db, m_eventId); }))
        return;
    // A refused outcome, such as an unknown event id, shows only its message and clears the
    // details.
    if (!result.outcome) {
        m_summary->setText(result.outcome.message);
        m_details->clear();
        return;
    }
    const VerifyReport &report = result.report;
    QString summary =
        report.passed()
            ? u"核对无误：%1张选票，%2行结果与重新计数一致，操作记录完整。"_s.arg(report.ballots).arg(report.rows)
            : u"发现%1处结果不一致，操作记录有%2处断链。"_s.arg(report.differences.size())
                  .arg(report.chain.brokenLinks.size());
    if (report.stale)
        summary += u"\n"_s + StaleResults::warning();
    // An empty head, meaning the log has no entries, is shown with a placeholder text instead.
    summary += u"\n操作记录校验值（请记下以便日后比对）：%1"_s.arg(report.chain.head.isEmpty() ? u"（无记录）"_s
                                                                                               : report.chain.head);
    m_summary->setText(summary);
    m_details->setPlainText(verifyReportLines(report).join(u'\n'));
}

void openChangeLog(QWidget *parent, Database &db, const ChangeLogFilter &scope)
{
    // Created on the stack and run with exec(), so the dialog lives only until it closes.
    TChangeLogForm form(db, scope, parent);
    form.exec();
}

void openVerify(QWidget *parent, Database &db, int eventId)
{
    TVerifyForm form(db, eventId, parent);
    form.exec();
}

} // namespace quorvel
