#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorvel {

/// The program's message boxes: information with the caption "提示", and questions.
void showInfo(QWidget *parent, const QString &text);
/// A database or other error that reached a window.
void showError(QWidget *parent, const QString &text);
/// OK/Cancel question, caption "提示" unless given; true for OK. `okIsDefault` false makes
/// Cancel the button Enter chooses (questions before deleting).
bool askOkCancel(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"),
                 bool okIsDefault = true);
/// Yes/No question with an empty caption; true for Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &caption = QString());

/// A question as the program asks it: the answer is true for OK or Yes.
struct Question
{
    enum class Buttons { OkCancel, YesNo };
    QString caption;
    QString text;
    Buttons buttons = Buttons::OkCancel;
    bool affirmativeIsDefault = true;
};
/// Every question of the program goes through one hook; the default shows a message box.
/// Tests and batch runs set one that answers without a user; an empty hook restores the default.
using QuestionHook = std::function<bool(QWidget *parent, const Question &question)>;
void setQuestionHook(QuestionHook hook);

} // namespace quorvel
