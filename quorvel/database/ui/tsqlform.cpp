/*
 * Shows an editable text prefilled with the maintenance intro; "执行" hands the whole text to
 * runMaintenanceCommand through runShowingMessages, and the window closes only when that reports
 * success.
 */
#include "tsqlform.h"

#include "changemessages.h"

#include "database/upgrade/maintenancecommand.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

using namespace Qt::StringLiterals;

TSQLForm::TSQLForm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_memo(new QPlainTextEdit(maintenanceCommandIntro(), this))
{
    setWindowTitle(u"升级维护命令"_s);
    auto *execute = new QPushButton(u"执行"_s, this);
    auto *quit = new QPushButton(u"退出"_s, this);
    connect(execute, &QPushButton::clicked, this, &TSQLForm::executeClick);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);
    resize(520, 360);
}

void TSQLForm::executeClick()
{
    // accept() runs only when runShowingMessages returns true; otherwise the dialog stays open
    // with the typed text kept for another try.
    if (runShowingMessages(this, [this] { return runMaintenanceCommand(m_db, m_memo->toPlainText()); }))
        accept();
}

} // namespace quorvel
