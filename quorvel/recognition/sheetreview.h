#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

/// A box whose reading the tool was not sure of.
struct DoubtfulMark
{
    int output = 0; // 1-based: the field of the line
    QString outputName;
    int item = 0;  // 1-based recognition item of the output
    int point = 0; // 1-based point of the item
    QString side;  // "A" or "B"
    QString value; // the point's value
    bool marked = false;
    double inkRatio = 0;
    double blankInkRatio = 0;
    double confidence = 0;
    QString cropPath; // the cut-out of the box; empty when none was written
};

/// What the tool made of one sheet.
struct SheetReview
{
    QString file;  // side A's picture
    QString fileB; // side B's picture of two-sided sheets
    bool ok = false;
    QString message;               // why a sheet could not be read
    QString line;                  // the fields joined by "$"
    int itemsWithSeveralMarks = 0; // recognition items with more than one mark
    QList<DoubtfulMark> doubtful;
    QStringList notes;
};

/// Recognition items with several marks over the sheets that were read.
int itemsWithSeveralMarks(const QList<SheetReview> &sheets);

/// Reads the review file the tool wrote; cut-out names are made paths in `cropsFolder`. False
/// with *error when the file cannot be read or is not such a review.
bool readSheetReviews(const QString &reviewPath, const QString &cropsFolder, QList<SheetReview> *sheets,
                      QString *error);

} // namespace quorvel
