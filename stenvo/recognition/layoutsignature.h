#pragma once

#include "imaging/greyimage.h"
#include "imaging/tableframe.h"

#include <vector>

namespace stenvo {

// A coarse picture of the printed table: the share of black pixels in each cell of a
// grid laid over the frame. Comparing a sheet's signature with the template's tells a
// sheet of this template from another one, and a sheet turned upside down.
class LayoutSignature
{
public:
    static constexpr int columns = 16;
    static constexpr int rows = 24;

    static LayoutSignature of(const GreyImage &binary, const TableFrame &frame);

    // Pearson correlation of the cells, -1 … 1; 0 when either is flat.
    double similarity(const LayoutSignature &other) const;
    // The signature of the same table turned by 180 degrees.
    LayoutSignature turned() const;

private:
    std::vector<double> m_cells;
};

} // namespace stenvo
