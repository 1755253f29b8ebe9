/*
 * Shows the program's message boxes and routes every question through one replaceable hook.
 * askOkCancel() and askYesNo() pack a Question and call the hook, whose default,
 * askWithMessageBox(), maps it to Qt's standard buttons.
 */
#include "messages.h"

#include <QMessageBox>

namespace quorvel {

void showInfo(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QStringLiteral("提示"), text);
}

void showError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("提示"), text);
}

namespace {

bool askWithMessageBox(QWidget *parent, const Question &question)
{
    const bool okCancel = question.buttons == Question::Buttons::OkCancel;
    const QMessageBox::StandardButton yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const QMessageBox::StandardButton no = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    // Any answer other than the affirmative button gives false, closing the box included.
    return QMessageBox::question(parent, question.caption, question.text, yes | no,
                                 question.affirmativeIsDefault ? yes : no)
           == yes;
}

QuestionHook &questionHook()
{
    // The function-local static is created on first use, so setQuestionHook() works even before
    // any question was asked.
    static QuestionHook hook = askWithMessageBox;
    return hook;
}

} // namespace

void setQuestionHook(QuestionHook hook)
{
    questionHook() = hook ? std::move(hook) : QuestionHook(askWithMessageBox);
}

bool askOkCancel(QWidget *parent, const QString &text, const QString &caption, bool okIsDefault)
{
    return questionHook()(parent, {caption, text, Question::Buttons::OkCancel, okIsDefault});
}

bool askYesNo(QWidget *parent, const QString &text, const QString &caption)
{
    return questionHook()(parent, {caption, text, Question::Buttons::YesNo, true});
}

} // namespace quorvel
