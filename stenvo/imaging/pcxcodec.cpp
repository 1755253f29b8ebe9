#include "pcxcodec.h"

#include <array>
#include <cstring>

namespace stenvo {

namespace {

constexpr std::size_t kHeaderSize = 128;

std::uint16_t u16At(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

void putU16(std::vector<std::uint8_t> &b, std::size_t at, int value)
{
    b[at] = static_cast<std::uint8_t>(value & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Expands the run-length coded stream into exactly `total` bytes; false when the
// data ends first. Runs may cross scan lines, as some writers produce them.
bool expandRuns(std::span<const std::uint8_t> in, bool compressed, std::vector<std::uint8_t> &out, std::size_t total)
{
    out.resize(total);
    std::size_t o = 0;
    std::size_t i = 0;
    while (o < total) {
        if (i >= in.size())
            return false;
        const std::uint8_t b = in[i++];
        if (compressed && (b & 0xC0) == 0xC0) {
            if (i >= in.size())
                return false;
            const std::uint8_t value = in[i++];
            std::size_t count = b & 0x3F;
            if (count > total - o)
                count = total - o;
            std::memset(out.data() + o, value, count);
            o += count;
        } else {
            out[o++] = b;
        }
    }
    return true;
}

} // namespace

std::optional<GreyImage> PcxCodec::decode(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize || bytes[0] != 0x0A || bytes[2] > 1)
        return std::nullopt;
    const bool compressed = bytes[2] == 1;
    const int bitsPerPixel = bytes[3];
    const int xmin = u16At(bytes, 4), ymin = u16At(bytes, 6);
    const int xmax = u16At(bytes, 8), ymax = u16At(bytes, 10);
    const int planes = bytes[65];
    const std::size_t bytesPerLine = u16At(bytes, 66);
    if (xmax < xmin || ymax < ymin)
        return std::nullopt;
    const int width = xmax - xmin + 1;
    const int height = ymax - ymin + 1;

    const bool supported = (bitsPerPixel == 1 && planes >= 1 && planes <= 4)
                           || ((bitsPerPixel == 2 || bitsPerPixel == 4) && planes == 1)
                           || (bitsPerPixel == 8 && (planes == 1 || planes == 3 || planes == 4));
    if (!supported)
        return std::nullopt;
    if (bytesPerLine * 8 < std::size_t(width) * std::size_t(bitsPerPixel))
        return std::nullopt;
    if (std::uint64_t(width) * std::uint64_t(height) > maxPixels)
        return std::nullopt;

    const std::size_t lineBytes = bytesPerLine * std::size_t(planes);
    const std::uint64_t total = std::uint64_t(lineBytes) * std::uint64_t(height);
    const std::span<const std::uint8_t> data = bytes.subspan(kHeaderSize);
    // A run of two bytes yields at most 63; a larger claim cannot be satisfied.
    const std::uint64_t expansion = compressed ? 32 : 1;
    if (total > std::uint64_t(data.size()) * expansion)
        return std::nullopt;

    std::vector<std::uint8_t> raw;
    if (!expandRuns(data, compressed, raw, static_cast<std::size_t>(total)))
        return std::nullopt;

    // Grey value of each palette index.
    std::array<std::uint8_t, 256> greyOfIndex{};
    const std::uint8_t *palette16 = bytes.data() + 16;
    for (int i = 0; i < 16; ++i)
        greyOfIndex[i] = greyOf(palette16[3 * i], palette16[3 * i + 1], palette16[3 * i + 2]);
    if (bitsPerPixel == 1 && planes == 1 && greyOfIndex[0] == greyOfIndex[1]) {
        // Many writers leave the palette of a black-and-white picture empty.
        greyOfIndex[0] = 0;
        greyOfIndex[1] = 255;
    }
    if (bitsPerPixel == 8 && planes == 1) {
        const bool hasPalette = bytes.size() >= kHeaderSize + 769 && bytes[bytes.size() - 769] == 0x0C;
        for (int i = 0; i < 256; ++i) {
            if (hasPalette) {
                const std::uint8_t *c = bytes.data() + bytes.size() - 768 + 3 * i;
                greyOfIndex[i] = greyOf(c[0], c[1], c[2]);
            } else {
                greyOfIndex[i] = static_cast<std::uint8_t>(i);
            }
        }
    }

    std::vector<std::array<std::uint8_t, 8>> monoTable;
    if (bitsPerPixel == 1 && planes == 1) {
        monoTable.resize(256);
        for (int b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit)
                monoTable[b][bit] = greyOfIndex[(b >> (7 - bit)) & 1];
    }

    GreyImage image(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *line = raw.data() + std::size_t(y) * lineBytes;
        std::uint8_t *out = image.row(y);
        if (bitsPerPixel == 8 && planes >= 3) {
            const std::uint8_t *r = line;
            const std::uint8_t *g = line + bytesPerLine;
            const std::uint8_t *b = line + 2 * bytesPerLine;
            for (int x = 0; x < width; ++x)
                out[x] = greyOf(r[x], g[x], b[x]);
        } else if (planes == 1 && bitsPerPixel == 1) {
            // The stored template pictures: eight pixels per byte through a table.
            const int fullBytes = width / 8;
            for (int i = 0; i < fullBytes; ++i)
                std::memcpy(out + 8 * i, monoTable[line[i]].data(), 8);
            for (int x = 8 * fullBytes; x < width; ++x)
                out[x] = greyOfIndex[(line[x / 8] >> (7 - x % 8)) & 1];
        } else if (planes == 1) {
            const int perByte = 8 / bitsPerPixel;
            const int mask = (1 << bitsPerPixel) - 1;
            for (int x = 0; x < width; ++x) {
                const int shift = 8 - bitsPerPixel * (x % perByte + 1);
                const int index = (line[x / perByte] >> shift) & mask;
                out[x] = greyOfIndex[index];
            }
        } else {
            for (int x = 0; x < width; ++x) {
                int index = 0;
                for (int p = 0; p < planes; ++p)
                    index |= ((line[std::size_t(p) * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << p;
                out[x] = greyOfIndex[index];
            }
        }
    }
    return image;
}

std::vector<std::uint8_t> PcxCodec::encodeMono(const GreyImage &image, int threshold, int dotsPerInch)
{
    if (image.isNull() || image.width > 65535 || image.height > 65535)
        return {};
    const int bytesPerLine = ((image.width + 15) / 16) * 2; // even, as the format requires
    std::vector<std::uint8_t> out(kHeaderSize, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    putU16(out, 8, image.width - 1);
    putU16(out, 10, image.height - 1);
    putU16(out, 12, dotsPerInch);
    putU16(out, 14, dotsPerInch);
    out[16 + 3] = out[16 + 4] = out[16 + 5] = 0xFF; // entry 0 black, entry 1 white
    out[65] = 1;
    putU16(out, 66, bytesPerLine);
    putU16(out, 68, 1);

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine));
    out.reserve(out.size() + std::size_t(image.height) * std::size_t(bytesPerLine) / 4);
    for (int y = 0; y < image.height; ++y) {
        std::fill(line.begin(), line.end(), 0xFF); // padding bits white
        const std::uint8_t *row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            if (row[x] < threshold)
                line[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
        }
        // Runs stay within a scan line and hold at most 63 bytes.
        for (int i = 0; i < bytesPerLine;) {
            const std::uint8_t value = line[i];
            int run = 1;
            while (i + run < bytesPerLine && run < 63 && line[i + run] == value)
                ++run;
            if (run > 1 || (value & 0xC0) == 0xC0)
                out.push_back(static_cast<std::uint8_t>(0xC0 | run));
            out.push_back(value);
            i += run;
        }
    }
    return out;
}

} // namespace stenvo
