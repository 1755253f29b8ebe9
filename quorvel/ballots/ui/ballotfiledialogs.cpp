/*
 * Runs the input window's file commands: reading a ballot file, pasting card-reader lines through
 * a dialog, exporting a sheet as text and printing its template. Import and paste pass the
 * session's store to the ballot logic. Through session.stored, they return the ballot to show
 * next.
 */
#include "ballotfiledialogs.h"

#include "ballots/ballotfile.h"
#include "ballots/ballotinputsession.h"
#include "ballots/ballotprint.h"
#include "core/apppaths.h"
#include "core/ui/messages.h"
#include "core/ui/savedialogs.h"
#include "core/ui/tmesbarform.h"
#include "database/dberror.h"
#include "tform5.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorvel {

using namespace Qt::StringLiterals;

std::optional<int> importBallotFile(QWidget *parent, Database &db, BallotInputSession &session, const QString &path,
                                    const BallotImportOptions &options, int positionCount)
{
    BallotImport::Result result;
    try {
        result =
            BallotImport::importFile(db, session.store(), path, options, positionCount, TMesBarForm::progressOrNone());
    } catch (const DbError &e) {
        // A database error aborts the import with a message saying that none of the file's ballots
        // were stored.
        showError(parent, e.message() + u"\n文件中的测评票均未导入。"_s);
        return std::nullopt;
    }
    // The message is shown both when the import was refused and when it succeeded.
    showInfo(parent, result.outcome.message); // refused, or how many were stored and skipped
    if (!result.outcome)
        return std::nullopt;
    return session.stored(result.firstOrd, result.stored);
}

std::optional<int> pasteBallots(Database &db, BallotInputSession &session, TForm5 &dialog)
{
    // The dialog opens with the positions rule remembered in the database, and the paste uses
    // whatever rule it holds on acceptance.
    dialog.setPositionsRule(BallotInput::rememberedPasteRule(db));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const BallotInput::PasteResult pasted =
        BallotInput::storePastedLines(db, session.store(), dialog.lines(), dialog.positionsRule(),
                                      dialog.categoryChoice(), TMesBarForm::progressOrNone());
    return session.stored(pasted.first, pasted.stored);
}

void exportSheetBallots(QWidget *parent, const Database &db, const CpEvent &event, const BallotSheet &sheet)
{
    const QString path = askSavePath(parent, u"文本文件 (*.Txt)"_s, u"Txt"_s, proposedExportName(db, event.id, sheet));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!BallotFile::write(db, sheet.cpbyid, path, &error))
        return showInfo(parent, error);
    showInfo(parent, u"按机读卡格式导出完成!\n您可以在其他机器上读入数据，实现分工录入。"_s);
}

void printSheetTemplate(QWidget *parent, const Database &db, const CpEvent &event, const BallotSheet &sheet)
{
    const Outcome filled = fillPrintTemplate(db, event, sheet, AppPaths::tempFolder());
    if (!filled)
        return showInfo(parent, filled.message);
    // On success the outcome's message is the saved file's path, which is opened with the
    // desktop's default handler for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(filled.message));
}

} // namespace quorvel
