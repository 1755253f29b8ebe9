#pragma once

#include "imaging/sidepipeline.h"

namespace stenvo {

// A filled sheet straightened for reading. `failedStage` Straighten with `skewUncertain`
// set means the table's top and bottom edges gave angles too far apart to trust, even
// when measured over the table alone.
struct StraightenedSheet
{
    PreparedSide side;
    bool skewUncertain = false;
};

// Straightens a filled sheet as a template side is straightened, with one safeguard: the
// turn is measured from the table's top and bottom edges, which on a sheet must agree.
// Ink beside the table (a scribble in the margin) can draw the measurement onto itself,
// and the mean of two disagreeing edges turns a sheet further off than it came. Then the
// edges are measured again over the widest run of inked columns, the table; when they
// still disagree the sheet is not turned at all and the reading stops.
StraightenedSheet straightenSheet(GreyImage grey);

} // namespace stenvo
