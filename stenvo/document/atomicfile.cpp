#include "atomicfile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace stenvo {

namespace {

// Creates `path` only when it does not exist yet ("x" mode, C11).
std::FILE *openExclusive(const std::filesystem::path &path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

} // namespace

bool readWholeFile(const std::filesystem::path &path, std::vector<std::uint8_t> &bytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char *>(bytes.data()), size))
        return false;
    return true;
}

bool writeFileAtomically(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes)
{
    // A short name of its own in the same folder: a suffix on the target's name
    // would push names near the 255-byte limit over it. The exclusive open makes
    // concurrent saves into one folder pick different names.
    static std::atomic<unsigned> sequence{0};
    const auto stamp = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::path temporary;
    std::FILE *file = nullptr;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".stv%08x.tmp", (stamp + sequence++ * 2654435761u) & 0xFFFFFFFFu);
        temporary = path.parent_path() / name;
        file = openExclusive(temporary);
        if (!file && errno != EEXIST)
            return false;
    }
    if (!file)
        return false;

    std::error_code ec;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes; a failure there (disk full) counts as a failed write.
    if (std::fclose(file) != 0 || !written) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace stenvo
