/*
 * Runs a modal save-file dialog and returns the chosen path, or an empty string when the user
 * cancels or picks nothing.
 */
#include "savedialogs.h"

#include <QFileDialog>

namespace quorvel {

QString askSavePath(QWidget *parent, const QString &filter, const QString &defaultSuffix, const QString &proposedName)
{
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    // An accepted dialog with no selection counts as a cancel, so constFirst below never runs on
    // an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace quorvel
