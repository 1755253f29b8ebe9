// render-form: draws an evaluation form's sheet as the form page's preview shows it.
#include "clicommand.h"

#ifdef HAVE_QUORVEL_FORMS

#include "database/database.h"
#include "forms/formrender.h"

namespace quorvel::cli {

namespace {

int runRenderForm(const CliContext &context)
{
    bool isNumber = false;
    const int formId = context.arguments.value(0).toInt(&isNumber);
    if (!context.hasDatabase() || context.arguments.size() != 2 || !isNumber) {
        printError(QStringLiteral("render-form needs --data-dir DIR or --pg CONNINFO, a form id and a PNG file name"));
        return 2;
    }
    QString error;
    auto db = Database::open(context.connectionSettings(), &error);
    if (!db) {
        printError(
            QStringLiteral("Cannot open the database %1: %2").arg(context.connectionSettings().describe(), error));
        return 1;
    }
    if (!renderFormToPng(*db, formId, context.arguments.at(1), &error)) {
        printError(error);
        return 1;
    }
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("render-form"),
     QStringLiteral("render-form FORM_ID OUT.png   draw the form's sheet as the preview shows it"), runRenderForm});

} // namespace

} // namespace quorvel::cli

#endif
