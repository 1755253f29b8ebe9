// sheet-dump: prints the cells of a spreadsheet's first worksheet exactly as the imports read them.
#include "clicommand.h"

#include "core/office/sheetjsonwriter.h"
#include "core/office/spreadsheetreader.h"

#include <QFile>

#include <cstdio>

namespace quorvel::cli {

namespace {

// These defaults match the help text. The same limits go to the reader when opening and to the
// JSON writer.
constexpr int defaultRows = 999;
constexpr int defaultColumns = 512;

int runSheetDump(const CliContext &context)
{
    QString path;
    int rows = defaultRows;
    int columns = defaultColumns;
    QStringList arguments = context.arguments;
    // Options may come before or after the file. Each --rows or --cols consumes the following word
    // as its value.
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--rows" || argument == u"--cols") {
            bool isNumber = false;
            // When the option is the last word, isNumber stays false and the option is rejected. A
            // repeated option keeps its last value.
            const int value = arguments.isEmpty() ? 0 : arguments.takeFirst().toInt(&isNumber);
            if (!isNumber || value < 1) {
                printError(QStringLiteral("%1 needs a whole number of at least 1").arg(argument));
                return 2;
            }
            (argument == u"--rows" ? rows : columns) = value;
        } else if (argument.startsWith(u"--") || !path.isEmpty()) {
            printError(QStringLiteral("sheet-dump: unexpected argument %1").arg(argument));
            return 2;
        } else {
            path = argument;
        }
    }
    if (path.isEmpty()) {
        printError(QStringLiteral("sheet-dump needs a file: sheet-dump FILE [--rows N] [--cols N]"));
        return 2;
    }
    SpreadsheetReader reader;
    if (!reader.open(path, {.maxRows = rows, .maxColumns = columns})) {
        printError(reader.errorString());
        return 1;
    }
    // Written as it goes: the output may be far larger than the file read.
    QFile out;
    // The QFile wraps the C stdout stream without buffering of its own. A write failure anywhere
    // in the JSON gives status 1, with whatever was already written left on the output.
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeSheetJson(reader, rows, columns, out)) {
        printError(QStringLiteral("sheet-dump: cannot write the output"));
        return 1;
    }
    // Pushes out anything still held in the C stdio buffer before the process returns.
    std::fflush(stdout);
    return 0;
}

const bool registered =
    registerCommand({QStringLiteral("sheet-dump"),
                     QStringLiteral("sheet-dump FILE [--rows N] [--cols N]   print the first worksheet's cells as the "
                                    "imports read them (JSON; defaults 999 rows, 512 columns)"),
                     runSheetDump});

} // namespace

} // namespace quorvel::cli
