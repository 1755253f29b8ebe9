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

bool askOkCancel(QWidget *parent, const QString &text)
{
    return QMessageBox::question(parent, QStringLiteral("提示"), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok)
           == QMessageBox::Ok;
}

bool askYesNo(QWidget *parent, const QString &text, const QString &caption)
{
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

} // namespace quorvel
