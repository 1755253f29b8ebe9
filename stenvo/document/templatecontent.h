#pragma once

#include "boxgeometry.h"
#include "coutputitem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace stenvo {

// Everything a template file stores, in the order the file holds it.
struct TemplateContent
{
    std::array<std::int32_t, 4> spare{}; // spare1-spare4, kept as read
    bool hasSecondary = false;
    BoxGeometry abMark; // the A/B identification box on side B
    std::u16string name;
    std::u16string description;
    std::u16string matchType;
    std::vector<std::uint8_t> imageB; // PCX file of side B, empty without side B
    std::u16string spareText1;
    std::u16string spareText2;
    std::u16string loginAddress;
    std::u16string spareText4;
    std::u16string spareText5;
    std::u16string spareText6;
    std::vector<std::uint8_t> imageA; // PCX file of side A
    std::u16string wordTemplateName;
    std::u16string templateNumber;
    std::vector<std::uint8_t> wordTemplate; // attached Word file plus one byte 0
    std::vector<COutPutItem> outputItems;

    // Empties texts, byte blocks and output items, zeroes the spare integers and
    // clears hasSecondary. The A/B mark is kept until a new one is set.
    void clearContents();

    bool operator==(const TemplateContent &) const = default;
};

} // namespace stenvo
