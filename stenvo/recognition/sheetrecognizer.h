#pragma once

#include "markdecision.h"
#include "recognitiontemplate.h"

#include "imaging/greyimage.h"
#include "imaging/perspective.h"
#include "imaging/tableframe.h"

#include <array>
#include <string>
#include <vector>

namespace stenvo {

// Why a sheet could not be read.
enum class SheetProblem {
    None,
    NoFrame,       // straightening or frame search failed
    Straighten,    // the table's edges gave no turn that could be trusted
    Perspective,   // the straightened frame is no rectangle, and no photograph could be read
    AspectRatio,   // the frame's shape differs from the template's
    UpsideDown,    // the sheet matches the template turned by 180 degrees
    OtherTemplate, // the printed table does not match the template
};

// A short code for reports ("frame", "straighten", "perspective", "aspect", "upside-down",
// "other-template").
const char *sheetProblemCode(SheetProblem problem);
// The message for users (UTF-8).
const char *sheetProblemMessage(SheetProblem problem);

// A decision that was made but should be looked at.
struct DoubtfulMark
{
    int output = 0;
    int item = 0;
    int point = 0;
    Side side = Side::A;
    std::u16string value;
    bool marked = false;
    double inkRatio = 0.0;      // strong ink in the box's inner part on the sheet
    double blankInkRatio = 0.0; // black share of the same part on the blank template
    double darkness = 0.0;      // mean darkness of that part on the sheet
    double confidence = 0.0;
    PixelBox box;   // the placed box on the straightened side
    GreyImage crop; // the box and a margin around it, when crops are asked for
};

struct SideReading
{
    bool ok = false;
    double angle = 0.0; // degrees the scan was turned off straight
    TableFrame frame;   // on the straightened picture
    SheetProblem problem = SheetProblem::None;
    double layoutSimilarity = 0.0; // of the coarse layout to the template's, -1 … 1
    double outlinesFound = 0.0;    // share of the template's box outlines found on the sheet
    bool turnedQuarter = false;    // the frame's shape fits the template's turned by 90 degrees
    bool photograph = false;       // read as a photograph: the frame's corners in `corners`
    std::array<PointF, 4> corners; // on the picture: top-left, top-right, bottom-right, bottom-left
};

struct SheetReading
{
    bool ok = false;
    SheetProblem problem = SheetProblem::None;
    Side problemSide = Side::A;
    SideReading sideA;
    SideReading sideB;
    std::u16string line;           // empty when the sheet could not be read
    int itemsWithSeveralMarks = 0; // recognition items with more than one marked point
    std::vector<DoubtfulMark> doubtful;
    std::vector<std::u16string> notes; // items that were not read
};

// The message for a sheet that was not read: as above, and for a frame whose shape fits
// the template's turned by 90 degrees, a word that the sheet may lie turned.
std::string sheetProblemMessage(const SheetReading &reading);

struct RecognitionOptions
{
    bool keepCrops = false;
    bool ballots = false; // one character per recognition item (composeBallotLine)
};

// Reads one sheet (and its side B for a two-sided template). The scans are grey
// pictures as loaded; each is straightened and framed as a template side is, every
// recognition point's box is placed through its margins on the found frame, and the ink
// of its inner part is compared with the blank template's (see decideMark). A picture
// that cannot be read so is tried as a photograph: the frame's four corners found on it
// give the perspective through which the template's side is seen (findPhotoFrames).
SheetReading recogniseSheet(const RecognitionTemplate &tpl, const GreyImage &sideA, const GreyImage *sideB,
                            const RecognitionOptions &options = {});

} // namespace stenvo
