/*
 * Turns the grid command's options into an AnswerGrid and checks that the required options are
 * present and the sizes are at least 1. It then opens the input template, adds the grid with
 * addAnswerGrid and saves the result to the output path. Each option takes the next argument as
 * its value, and anything not starting with "--" counts as a file, so options and files may come
 * in any order. The exit status is 2 for usage problems, 1 when opening, adding or saving fails,
 * and 0 on success, which also prints a one-line summary on out.
 */
#include "gridcommand.h"

#include "answergrid.h"
#include "cstenvodoc.h"
#include "gbktextdecoder.h"

#include <filesystem>

namespace stenvo::cli {

const char *const kGridUsage = "  stenvo-cli grid --rows R --cols C --origin X,Y --step DX,DY [--box W,H]\n"
                               "                  [--values ABCD] [--side a|b] IN.tpl OUT.tpl\n";

namespace {

// Prints the problem followed by the grid usage lines; 2 is the usage-error status, the same one
// usageError returns for the other commands.
int usage(std::ostream &err, const char *problem)
{
    err << "grid: " << problem << "\nusage:\n" << kGridUsage;
    return 2;
}

bool parseInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// Needs exactly two comma-separated integers, and spaces around each are trimmed: " 12, 30" gives
// 12 and 30, while "12" or "12,30,4" fail. `first` may already be set when `second` fails to
// parse.
bool parsePair(const QString &text, int &first, int &second)
{
    const QStringList parts = text.split(u',');
    return parts.size() == 2 && parseInt(parts[0].trimmed(), first) && parseInt(parts[1].trimmed(), second);
}

std::filesystem::path toPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

int runGrid(const QStringList &args, std::ostream &out, std::ostream &err)
{
    AnswerGrid grid;
    bool haveRows = false, haveCols = false, haveOrigin = false, haveStep = false;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QStringLiteral("--"))) {
            files.append(arg);
            continue;
        }
        // Every option takes a value, so an option given as the last argument is reported here
        // instead of reading past the list.
        if (i + 1 >= args.size())
            return usage(err, "an option lacks its value");
        const QString value = args[++i];
        bool ok = true;
        // `ok` records whether a numeric value parsed; each have flag records that its required
        // option appeared with a valid value. --values and --side leave `ok` true.
        if (arg == u"--rows")
            ok = haveRows = parseInt(value, grid.rows);
        else if (arg == u"--cols")
            ok = haveCols = parseInt(value, grid.columns);
        else if (arg == u"--origin")
            ok = haveOrigin = parsePair(value, grid.originX, grid.originY);
        else if (arg == u"--step")
            ok = haveStep = parsePair(value, grid.stepX, grid.stepY);
        else if (arg == u"--box")
            ok = parsePair(value, grid.boxWidth, grid.boxHeight);
        else if (arg == u"--values")
            grid.values = value.toStdU16String();
        else if (arg == u"--side" && (value == u"a" || value == u"b"))
            grid.side = value == u"a" ? Side::A : Side::B;
        else
            return usage(err, "unknown option or value");
        if (!ok)
            return usage(err, "an option's value is not a number or a pair X,Y");
    }
    if (!haveRows || !haveCols || !haveOrigin || !haveStep)
        return usage(err, "--rows, --cols, --origin and --step are required");
    if (files.size() != 2)
        return usage(err, "give the input and the output template");
    if (grid.rows < 1 || grid.columns < 1 || grid.boxWidth < 1 || grid.boxHeight < 1)
        return usage(err, "rows, columns and the box size must be at least 1");
    // An empty --values is allowed; otherwise it needs at least one UTF-16 unit per column, e.g. 4
    // columns need "ABCD" or longer.
    if (!grid.values.empty() && static_cast<int>(grid.values.size()) < grid.columns)
        return usage(err, "--values has fewer characters than there are columns");

    CStenvoDoc doc;
    // The decoder is set before open so that it is in place while the template is read.
    doc.setLegacyTextDecoder(gbkTextDecoder());
    const CStenvoDoc::OpenResult opened = doc.open(toPath(files[0]));
    if (!opened.opened) {
        err << opened.error << '\n';
        return 1;
    }
    const AnswerGridOutcome outcome = addAnswerGrid(doc, grid);
    if (!outcome.ok) {
        err << "grid: " << outcome.message << '\n';
        return 1;
    }
    std::string error;
    if (!doc.save(toPath(files[1]), error)) {
        err << error << '\n';
        return 1;
    }
    // The summary depends on the side: side A adds `rows` new output items of `columns` points
    // each, while side B adds `columns` points to each of the last `rows` existing items.
    if (grid.side == Side::A)
        out << "added " << grid.rows << " output items of " << grid.columns << " points on side A\n";
    else
        out << "added " << grid.columns << " side-B points to each of the last " << grid.rows << " output items\n";
    return 0;
}

} // namespace stenvo::cli
