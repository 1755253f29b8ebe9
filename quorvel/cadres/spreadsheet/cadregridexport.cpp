/*
 * Refuses an empty grid before anything else, then writes the cadre list as .xlsx through
 * GridExporter and reports success together with any suffix note.
 */
#include "cadregridexport.h"

#include "core/office/gridexporter.h"

namespace quorvel::CadreGridExport {

Outcome checkHasRows(const GridDescription &grid)
{
    if (grid.rows.isEmpty())
        return Outcome::refused(QStringLiteral("表格中无数据，无法导出!"));
    return Outcome::success();
}

Outcome write(const GridDescription &grid, const QString &path, QString *writtenPath)
{
    if (const Outcome hasRows = checkHasRows(grid); !hasRows)
        return hasRows;
    const QString target = GridExporter::withXlsxSuffix(path);
    GridExporter exporter;
    if (!exporter.write(grid, target))
        return Outcome::refused(exporter.errorString());
    // writtenPath is set only after a successful write, and to the name with the .xlsx suffix
    // rather than the path passed in.
    if (writtenPath)
        *writtenPath = target;
    const QString note = GridExporter::suffixNote(path);
    return Outcome::success(QStringLiteral("导出完成!") + (note.isEmpty() ? QString() : QStringLiteral("\n") + note));
}

} // namespace quorvel::CadreGridExport
