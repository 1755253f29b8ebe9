#pragma once

#include <QImage>
#include <QString>

class QPalette;

namespace quorvel {

class Database;
class SheetModel;

/// The picture of a sheet as the preview shows it: the sheet on the window face with 8 pixels
/// around it (the preview's panel is the sheet's size plus 16 each way).
QImage renderSheet(const SheetModel &sheet, const QPalette &palette);

/// Draws the sheet of form `formId` into a PNG file (written whole or not at all). Returns
/// false with *error set when the form does not exist, has no known layout, the database
/// fails or the file cannot be written. Needs a QGuiApplication (offscreen will do).
bool renderFormToPng(Database &db, int formId, const QString &outPng, QString *error);

} // namespace quorvel
