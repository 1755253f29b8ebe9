/*
 * Shows the modal About box: the parent's window icon at 32 pixels beside the program name and
 * version, with one "确定" button that closes it.
 */
#include "aboutdialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stenvo {

void showAboutDialog(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("关于 Stenvo"));
    auto *icon = new QLabel(&dialog);
    // The icon comes from the parent, so the parent must not be null.
    icon->setPixmap(parent->windowIcon().pixmap(32, 32));
    auto *text =
        new QLabel(QStringLiteral("Stenvo 答题卡模板编辑程序 %1").arg(QCoreApplication::applicationVersion()), &dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Blocks until closed; the labels, buttons and layouts belong to the dialog and go with it on
    // return.
    dialog.exec();
}

} // namespace stenvo
