// Feeds arbitrary bytes to the template reader. Whatever it accepts must write back
// to bytes that read again to the same bytes; whatever it refuses must say why.

#include "tplfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    stenvo::TplFile file;
    stenvo::TemplateContent content;
    if (!file.readBytes({data, size}, content, "fuzz.tpl")) {
        if (file.error() == stenvo::TplError::None || file.errorString().empty())
            std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> written = stenvo::TplFile::toBytes(content);
    stenvo::TemplateContent again;
    if (!file.readBytes(written, again))
        std::abort();
    if (stenvo::TplFile::toBytes(again) != written)
        std::abort();
    return 0;
}
