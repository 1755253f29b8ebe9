#pragma once

#include <QString>

class QWidget;

namespace quorvel {

/// The program's message boxes: information with the caption "提示", and questions.
void showInfo(QWidget *parent, const QString &text);
/// A database or other error that reached a window.
void showError(QWidget *parent, const QString &text);
/// OK/Cancel question with the caption "提示"; true for OK.
bool askOkCancel(QWidget *parent, const QString &text);
/// Yes/No question with an empty caption; true for Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &caption = QString());

} // namespace quorvel
