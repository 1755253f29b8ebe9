#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace stenvo {

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::filesystem::path &path, std::vector<std::uint8_t> &bytes);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so
// that a failed write leaves the previous file as it was.
bool writeFileAtomically(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);

} // namespace stenvo
