/*
 * Resets to defaults but carries the A/B mark across the reset.
 */
#include "templatecontent.h"

namespace stenvo {

void TemplateContent::clearContents()
{
    const BoxGeometry keptMark = abMark;
    *this = TemplateContent{};
    abMark = keptMark;
}

} // namespace stenvo
