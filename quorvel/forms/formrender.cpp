/*
 * Draws a form's ballot sheet as a picture and writes it to a PNG file. renderSheet paints the
 * sheet over the palette's face colour, shifted 8 pixels in. renderFormToPng builds the sheet with
 * createSheet, turns every failure into one message through fail, and writes through
 * AtomicSaveFile, which replaces the target only when commit succeeds.
 */
#include "formrender.h"

#include "core/atomicsavefile.h"

#include "database/dberror.h"
#include "sheetfactory.h"
#include "sheetpainter.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPalette>
#include <QDir>

namespace quorvel {

QImage renderSheet(const SheetModel &sheet, const QPalette &palette)
{
    const SheetColours colours = sheetColours(palette);
    // The margin is 8 pixels on each side: a 600×400 sheet gives a 616×416 image.
    QImage image(sheet.size() + QSize(16, 16), QImage::Format_RGB32);
    image.fill(colours.face);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(8, 8);
    paintSheet(painter, sheet, colours);
    return image;
}

bool renderFormToPng(Database &db, int formId, const QString &outPng, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    std::unique_ptr<SheetModel> sheet;
    QString refusal;
    try {
        sheet = createSheet(db, formId, &refusal);
    } catch (const DbError &e) {
        // A database error while the form is read becomes the returned message instead of escaping
        // the function.
        return fail(e.message());
    }
    // A null sheet with a refusal means the form was too large to draw. A null sheet without one
    // means it is missing or of an unknown kind, which the next check reports.
    if (!sheet && !refusal.isEmpty())
        return fail(refusal);
    if (!sheet)
        return fail(QStringLiteral("Form %1 does not exist or has no known layout.").arg(formId));
    const QImage image = renderSheet(*sheet, QGuiApplication::palette());
    // Errors name the file: a command line may write several.
    const auto fileError = [&](const QString &reason) {
        return fail(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(outPng), reason));
    };
    AtomicSaveFile file(outPng);
    if (!file.open())
        return fileError(file.errorString());
    QImageWriter writer(&file.device(), "png");
    if (!writer.write(image))
        return fileError(writer.errorString());
    // The image only reaches outPng here, so a failed open or write leaves any earlier file
    // untouched.
    if (!file.commit())
        return fileError(file.errorString());
    return true;
}

} // namespace quorvel
