/*
 * Wraps GridExporter for the "导出Excel" command. It refuses an empty grid, adds the .xlsx suffix,
 * writes the file, and turns the result into an Outcome that carries the message for the user.
 */
#include "gridexport.h"

#include "gridexporter.h"

namespace quorvel::GridExport {

using namespace Qt::StringLiterals;

Outcome checkHasRows(const GridDescription &grid)
{
    if (grid.rows.isEmpty())
        return Outcome::refused(u"表格中无数据，无法导出!"_s);
    return Outcome::success();
}

Outcome write(const GridDescription &grid, const QString &typedPath, QString *writtenPath)
{
    // The empty check comes first, so a grid without rows never computes a target name or touches
    // a file.
    if (const Outcome hasRows = checkHasRows(grid); !hasRows)
        return hasRows;
    const QString target = GridExporter::withXlsxSuffix(typedPath);
    GridExporter exporter;
    if (!exporter.write(grid, target))
        return Outcome::refused(exporter.errorString());
    // writtenPath is set only after a successful write.
    if (writtenPath)
        *writtenPath = target;
    // The done message is built from the typed path, so a typed ".xls" adds the note naming the
    // .xlsx file actually written.
    return Outcome::success(doneMessage(typedPath));
}

QString doneMessage(const QString &typedPath)
{
    const QString note = GridExporter::suffixNote(typedPath);
    return note.isEmpty() ? u"导出完成!"_s : u"导出完成!\n"_s + note;
}

} // namespace quorvel::GridExport
