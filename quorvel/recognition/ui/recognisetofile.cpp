/*
 * Runs the recognition dialog modally and, when the user imports, writes its lines to linesPath
 * after making the file's folder. If writing fails, the reason is shown and an empty path is
 * returned.
 */
#include "recognisetofile.h"

#include "core/ui/messages.h"
#include "recognition/reviewedlines.h"
#include "trecogniseform.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

QString recogniseToLinesFile(QWidget *parent, const QString &linesPath, bool ballots)
{
    TRecogniseForm dialog(parent);
    dialog.setBallotReading(ballots);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed
    // write.
    QDir().mkpath(QFileInfo(linesPath).absolutePath());
    const Outcome written = writeLinesFile(linesPath, dialog.lines());
    if (!written) {
        showInfo(parent, written.message);
        return {};
    }
    return linesPath;
}

} // namespace quorvel
