#pragma once

#include "crecitem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stenvo {

// One output item: a field of the recognition program's output, made of
// recognition items. The integer codes are stored as the recognition program reads them.
class COutPutItem
{
public:
    std::u16string name;
    std::int32_t uniqueKey = 0;       // 1: identifies the sheet
    std::int32_t recognitionType = 0; // 0 mark, 1 bar code, 2 image capture
    std::int32_t outputType = 0;      // 0 characters, 1 digits
    std::int32_t topLeftRow = 0;
    std::int32_t topLeftCol = 0;
    std::int32_t bottomRightRow = 0;
    std::int32_t bottomRightCol = 0;
    std::u16string spareText;
    std::int32_t replaceBlank = 0;
    std::int32_t multiMode = 0; // 0 several marks allowed, 1 several marks give "*"
    std::int32_t replaceMultiple = 0;
    std::int32_t surveyKey = 0; // 1: survey identification field
    std::vector<CRecItem> recItems;

    bool operator==(const COutPutItem &) const = default;
};

} // namespace stenvo
