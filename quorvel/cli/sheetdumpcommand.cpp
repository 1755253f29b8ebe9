// sheet-dump: prints the cells of a spreadsheet's first worksheet exactly as the imports read them.
#include "clicommand.h"

#include "core/office/spreadsheetreader.h"

namespace quorvel::cli {

namespace {

constexpr int defaultRows = 999;
constexpr int defaultColumns = 512;

QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

int runSheetDump(const CliContext &context)
{
    QString path;
    int rows = defaultRows;
    int columns = defaultColumns;
    QStringList arguments = context.arguments;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--rows" || argument == u"--cols") {
            bool isNumber = false;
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
    QString out =
        QStringLiteral("{\"rows\": %1, \"cols\": %2, \"cells\": [").arg(reader.rowCount()).arg(reader.columnCount());
    bool first = true;
    for (int row = 1; row <= std::min(rows, reader.rowCount()); ++row) {
        for (int column = 1; column <= std::min(columns, reader.columnCount()); ++column) {
            const QString text = reader.cellText(row, column);
            if (text.isEmpty())
                continue;
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            out += QStringLiteral("[%1, %2, %3]").arg(row).arg(column).arg(jsonString(text));
        }
    }
    out += QStringLiteral("]}");
    printOut(out);
    return 0;
}

const bool registered =
    registerCommand({QStringLiteral("sheet-dump"),
                     QStringLiteral("sheet-dump FILE [--rows N] [--cols N]   print the first worksheet's cells as the "
                                    "imports read them (JSON; defaults 999 rows, 512 columns)"),
                     runSheetDump});

} // namespace

} // namespace quorvel::cli
