/*
 * Exports a result grid through GridExporter, refusing an empty grid and passing on the exporter's
 * error text when writing fails.
 */
#include "resultexport.h"

#include "core/office/gridexporter.h"

namespace quorvel {

using namespace Qt::StringLiterals;

Outcome exportResultGrid(const GridDescription &grid, const QString &path, QString *writtenPath)
{
    if (grid.rows.isEmpty())
        return Outcome::refused(u"表格中无数据，无法导出!"_s);
    const QString target = GridExporter::withXlsxSuffix(path);
    GridExporter exporter;
    if (!exporter.write(grid, target))
        return Outcome::refused(exporter.errorString());
    if (writtenPath)
        *writtenPath = target;
    // The note comes from the path as typed, so a changed suffix is explained on its own line
    // after the success text.
    const QString note = GridExporter::suffixNote(path);
    return Outcome::success(u"导出完成!"_s + (note.isEmpty() ? QString() : u"\n"_s + note));
}

} // namespace quorvel
