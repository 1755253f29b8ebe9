#include "recognisetofile.h"

#include "core/ui/messages.h"
#include "recognition/reviewedlines.h"
#include "trecogniseform.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

QString recogniseToLinesFile(QWidget *parent, const QString &linesPath)
{
    TRecogniseForm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QDir().mkpath(QFileInfo(linesPath).absolutePath());
    const Outcome written = writeLinesFile(linesPath, dialog.lines());
    if (!written) {
        showInfo(parent, written.message);
        return {};
    }
    return linesPath;
}

} // namespace quorvel
