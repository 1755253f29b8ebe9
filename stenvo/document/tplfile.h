#pragma once

#include "legacytextdecoder.h"
#include "templatecontent.h"
#include "tplerror.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace stenvo {

// Reader and writer of TPL template files: one serialised document, no header,
// read and written field by field in the archive layout the recognition program reads.
// No exception leaves this class; failures are reported by result and errorString().
class TplFile
{
public:
    TplFile() = default;
    explicit TplFile(LegacyTextDecoder decoder)
        : m_decoder(std::move(decoder))
    {
    }

    // Reads `path` into `content`. On failure `content` is left untouched.
    bool read(const std::filesystem::path &path, TemplateContent &content);
    // Writes `content` to `path` atomically: on failure the previous file stays as it was.
    bool write(const std::filesystem::path &path, const TemplateContent &content);

    // The same on bytes in memory; `fileName` only fills the message.
    bool readBytes(std::span<const std::uint8_t> bytes, TemplateContent &content, std::string_view fileName = {});
    static std::vector<std::uint8_t> toBytes(const TemplateContent &content);

    TplError error() const { return m_error; }
    // The failure message with the file name in it (UTF-8), empty after success.
    const std::string &errorString() const { return m_errorString; }

private:
    bool setError(TplError error, std::string_view fileName);

    LegacyTextDecoder m_decoder;
    TplError m_error = TplError::None;
    std::string m_errorString;
};

} // namespace stenvo
