// render-form: draws an evaluation form's sheet as the form page's preview shows it.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_FORMS

#include "database/database.h"
#include "forms/formrender.h"

namespace quorvel::cli {

namespace {

// Usage mistakes are caught before any database is opened and give status 2. A database that
// cannot be opened gives 1. A failed render also gives 1, and its message comes back through the
// error string.
int runRenderForm(const CliContext &context)
{
    if (context.arguments.size() != 2) {
        printError(QStringLiteral("render-form needs a form id and a PNG file name"));
        return 2;
    }
    bool isNumber = false;
    // toInt accepts a leading sign, so a negative id such as "-3" passes this check and reaches
    // the renderer.
    const int formId = context.arguments.at(0).toInt(&isNumber);
    if (!isNumber) {
        printError(
            QStringLiteral("render-form: the form id must be a number, not \"%1\"").arg(context.arguments.at(0)));
        return 2;
    }
    // Without a database source there is nothing to read the form from, so this counts as a usage
    // error (status 2) rather than a runtime failure.
    if (!context.hasDatabase()) {
        printError(QStringLiteral("render-form needs --data-dir DIR, --pg CONNINFO or QUORVEL_HOME"));
        return 2;
    }
    auto db = context.openDatabase();
    if (!db)
        return 1;
    QString error;
    if (!renderFormToPng(*db, formId, context.arguments.at(1), &error)) {
        printError(error);
        return 1;
    }
    return 0;
}

// The initializer calls registerCommand during static initialization, so linking this file is
// enough to make the command available. The bool itself is never read.
const bool registered =
    registerCommand({QStringLiteral("render-form"),
                     QStringLiteral("render-form FORM_ID OUT.png   draw the form's sheet as the preview shows it"),
                     runRenderForm, true});

} // namespace

} // namespace quorvel::cli

#endif
