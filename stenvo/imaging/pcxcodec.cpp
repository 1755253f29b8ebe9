/*
 * Reads PCX pictures into 8-bit grey images and writes 1-bit black-and-white PCX files. Decoding
 * runs in a fixed order. First the 128-byte header is parsed and checked. Then the total scan-line
 * size is bounded against the bytes present before anything is allocated. Next the run-length data
 * is expanded into one buffer. A grey value is then chosen for each palette index. Finally
 * LineConverter turns each scan line into a row of the image, choosing its method from the header.
 * Encoding thresholds each row into bits and run-length codes each scan line on its own.
 */
#include "pcxcodec.h"

#include <array>
#include <cstring>
#include <optional>

namespace stenvo {

namespace {

constexpr std::size_t kHeaderSize = 128;

std::uint16_t u16At(std::span<const std::uint8_t> b, std::size_t at)
{
    // Header fields are little-endian: bytes 0x34, 0x12 give 0x1234.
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
    // Sized up front so the memset and byte writes below stay within `total`.
    out.resize(total);
    std::size_t o = 0;
    std::size_t i = 0;
    while (o < total) {
        if (i >= in.size())
            return false;
        const std::uint8_t b = in[i++];
        // A byte with both top bits set starts a run: its low six bits are the count and the next
        // byte is the value. In uncompressed files every byte is literal.
        if (compressed && (b & 0xC0) == 0xC0) {
            if (i >= in.size())
                return false;
            const std::uint8_t value = in[i++];
            std::size_t count = b & 0x3F;
            // A run reaching past the end is cut to the bytes still needed, not treated as an
            // error.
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

// The header fields the decoder uses, checked against what it can decode.
struct PcxHeader
{
    bool compressed = false;
    int bitsPerPixel = 0;
    int planes = 0;
    int width = 0;
    int height = 0;
    std::size_t bytesPerLine = 0;

    std::size_t lineBytes() const { return bytesPerLine * std::size_t(planes); }
};

std::optional<PcxHeader> readHeader(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels)
{
    // Byte 0 must be the PCX marker 0x0A and byte 2 the encoding, 0 for none and 1 for run-length.
    if (bytes.size() < kHeaderSize || bytes[0] != 0x0A || bytes[2] > 1)
        return std::nullopt;
    PcxHeader h;
    h.compressed = bytes[2] == 1;
    h.bitsPerPixel = bytes[3];
    const int xmin = u16At(bytes, 4), ymin = u16At(bytes, 6);
    const int xmax = u16At(bytes, 8), ymax = u16At(bytes, 10);
    h.planes = bytes[65];
    h.bytesPerLine = u16At(bytes, 66);
    if (xmax < xmin || ymax < ymin)
        return std::nullopt;
    // The window is inclusive: xmin 0 and xmax 99 give a width of 100.
    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;

    // Only these depth and plane combinations have a conversion in LineConverter.
    const bool supported = (h.bitsPerPixel == 1 && h.planes >= 1 && h.planes <= 4)
                           || ((h.bitsPerPixel == 2 || h.bitsPerPixel == 4) && h.planes == 1)
                           || (h.bitsPerPixel == 8 && (h.planes == 1 || h.planes == 3 || h.planes == 4));
    // A scan line must hold a full row of bits. For width 100 at 1 bit, 13 bytes (104 bits) pass
    // and 12 bytes (96 bits) are refused.
    if (!supported || h.bytesPerLine * 8 < std::size_t(h.width) * std::size_t(h.bitsPerPixel))
        return std::nullopt;
    // Uses 64-bit arithmetic so that 65536 x 65536 does not overflow before the comparison.
    if (std::uint64_t(h.width) * std::uint64_t(h.height) > maxPixels)
        return std::nullopt;
    return h;
}

// The decoded bytes of all scan lines; nothing when the data cannot hold them.
std::optional<std::vector<std::uint8_t>> readScanLines(std::span<const std::uint8_t> bytes, const PcxHeader &h)
{
    // Scan lines are padded to bytesPerLine and repeated for each plane, so the total is
    // bytesPerLine x planes x height.
    const std::uint64_t total = std::uint64_t(h.lineBytes()) * std::uint64_t(h.height);
    const std::span<const std::uint8_t> data = bytes.subspan(kHeaderSize);
    // A run of two bytes yields at most 63; a larger claim cannot be satisfied.
    const std::uint64_t expansion = h.compressed ? 32 : 1;
    // With two bytes yielding at most 63, each input byte is worth under 32 output bytes, so a
    // total above 32 times the data size cannot be decoded. Such a file is refused here instead of
    // after a large allocation.
    if (total > std::uint64_t(data.size()) * expansion)
        return std::nullopt;
    std::vector<std::uint8_t> raw;
    if (!expandRuns(data, h.compressed, raw, static_cast<std::size_t>(total)))
        return std::nullopt;
    return raw;
}

// Grey value of each palette index: the 16-colour header palette, the 256-colour
// palette at the end of 8-bit files, or grey levels when that is missing.
std::array<std::uint8_t, 256> greyPalette(std::span<const std::uint8_t> bytes, const PcxHeader &h)
{
    std::array<std::uint8_t, 256> grey{};
    // The header palette holds 16 RGB triples starting at offset 16.
    const std::uint8_t *palette16 = bytes.data() + 16;
    for (int i = 0; i < 16; ++i)
        grey[i] = greyOf(palette16[3 * i], palette16[3 * i + 1], palette16[3 * i + 2]);
    // Two equal entries would make every pixel the same grey, so black and white are assumed
    // instead.
    if (h.bitsPerPixel == 1 && h.planes == 1 && grey[0] == grey[1]) {
        // Many writers leave the palette of a black-and-white picture empty.
        grey[0] = 0;
        grey[1] = 255;
    }
    if (h.bitsPerPixel == 8 && h.planes == 1) {
        // The 256-colour palette is the last 768 bytes of the file, preceded by the marker byte
        // 0x0C.
        const bool hasPalette = bytes.size() >= kHeaderSize + 769 && bytes[bytes.size() - 769] == 0x0C;
        const std::uint8_t *palette256 = hasPalette ? bytes.data() + bytes.size() - 768 : nullptr;
        for (int i = 0; i < 256; ++i) {
            const std::uint8_t *c = palette256 ? palette256 + 3 * i : nullptr;
            // Without a palette, index i is read as grey level i.
            grey[i] = c ? greyOf(c[0], c[1], c[2]) : static_cast<std::uint8_t>(i);
        }
    }
    return grey;
}

// Converts one scan line to grey pixels, by the layout of the file.
class LineConverter
{
public:
    // Keeps references to the header and palette, so both must outlive the converter. In decode
    // they are locals declared before it.
    LineConverter(const PcxHeader &h, const std::array<std::uint8_t, 256> &grey)
        : m_h(h)
        , m_grey(grey)
    {
        // For 1-bit single-plane pictures, one table gives the eight grey pixels of each possible
        // byte, with the most significant bit first.
        if (h.bitsPerPixel == 1 && h.planes == 1) {
            m_monoTable.resize(256);
            for (int b = 0; b < 256; ++b)
                for (int bit = 0; bit < 8; ++bit)
                    m_monoTable[b][bit] = grey[(b >> (7 - bit)) & 1];
        }
    }

    void convert(const std::uint8_t *line, std::uint8_t *out) const
    {
        // 24- and 32-bit files store one 8-bit plane per channel. A fourth plane is ignored
        // because only the first three are read.
        if (m_h.bitsPerPixel == 8 && m_h.planes >= 3)
            rgbPlanes(line, out);
        else if (m_h.planes == 1 && m_h.bitsPerPixel == 1)
            monochrome(line, out);
        else if (m_h.planes == 1)
            packedIndices(line, out);
        else
            bitPlanes(line, out);
    }

private:
    void rgbPlanes(const std::uint8_t *line, std::uint8_t *out) const
    {
        const std::uint8_t *r = line;
        const std::uint8_t *g = line + m_h.bytesPerLine;
        const std::uint8_t *b = line + 2 * m_h.bytesPerLine;
        for (int x = 0; x < m_h.width; ++x)
            out[x] = greyOf(r[x], g[x], b[x]);
    }

    // The stored template pictures: eight pixels per byte through a table.
    void monochrome(const std::uint8_t *line, std::uint8_t *out) const
    {
        // Whole bytes go through the table; the remaining width % 8 pixels are read bit by bit.
        const int fullBytes = m_h.width / 8;
        for (int i = 0; i < fullBytes; ++i)
            std::memcpy(out + 8 * i, m_monoTable[line[i]].data(), 8);
        for (int x = 8 * fullBytes; x < m_h.width; ++x)
            out[x] = m_grey[(line[x / 8] >> (7 - x % 8)) & 1];
    }

    void packedIndices(const std::uint8_t *line, std::uint8_t *out) const
    {
        // Pixels are packed from the high bits down. At 2 bits, perByte is 4 and mask is 3. Pixel
        // x = 5 lies in byte 1 at shift 8 - 2 x 2 = 4.
        const int perByte = 8 / m_h.bitsPerPixel;
        const int mask = (1 << m_h.bitsPerPixel) - 1;
        for (int x = 0; x < m_h.width; ++x) {
            const int shift = 8 - m_h.bitsPerPixel * (x % perByte + 1);
            out[x] = m_grey[(line[x / perByte] >> shift) & mask];
        }
    }

    void bitPlanes(const std::uint8_t *line, std::uint8_t *out) const
    {
        // Plane p supplies bit p of the palette index, so four planes address palette entries 0 to
        // 15.
        for (int x = 0; x < m_h.width; ++x) {
            int index = 0;
            for (int p = 0; p < m_h.planes; ++p)
                index |= ((line[std::size_t(p) * m_h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << p;
            out[x] = m_grey[index];
        }
    }

    const PcxHeader &m_h;
    const std::array<std::uint8_t, 256> &m_grey;
    std::vector<std::array<std::uint8_t, 8>> m_monoTable;
};

} // namespace

// Each failing step returns nothing, and later steps rely on the checks of earlier ones. Scan
// lines are only sliced after readScanLines has verified the total.
std::optional<GreyImage> PcxCodec::decode(std::span<const std::uint8_t> bytes)
{
    const std::optional<PcxHeader> header = readHeader(bytes, maxPixels);
    if (!header)
        return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> raw = readScanLines(bytes, *header);
    if (!raw)
        return std::nullopt;
    const std::array<std::uint8_t, 256> grey = greyPalette(bytes, *header);
    const LineConverter converter(*header, grey);
    GreyImage image(header->width, header->height);
    for (int y = 0; y < header->height; ++y)
        converter.convert(raw->data() + std::size_t(y) * header->lineBytes(), image.row(y));
    return image;
}

std::vector<std::uint8_t> PcxCodec::encodeMono(const GreyImage &image, int threshold, int dotsPerInch)
{
    // Width and height are stored minus one in 16-bit fields, so 65535 is the largest size that
    // fits.
    if (image.isNull() || image.width > 65535 || image.height > 65535)
        return {};
    // Rounds up to whole 16-bit words: a width of 100 needs 13 bytes and gets 14.
    const int bytesPerLine = ((image.width + 15) / 16) * 2; // even, as the format requires
    std::vector<std::uint8_t> out(kHeaderSize, 0);
    out[0] = 0x0A;
    // Byte 1 is the format version, byte 2 selects run-length encoding, and byte 3 sets 1 bit per
    // pixel. The minimum corner stays 0, 0.
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    putU16(out, 8, image.width - 1);
    putU16(out, 10, image.height - 1);
    putU16(out, 12, dotsPerInch);
    putU16(out, 14, dotsPerInch);
    // Palette entry 1 (bytes 19 to 21) is white; entry 0 stays zeroed, which is black.
    out[16 + 3] = out[16 + 4] = out[16 + 5] = 0xFF; // entry 0 black, entry 1 white
    out[65] = 1;
    putU16(out, 66, bytesPerLine);
    putU16(out, 68, 1);

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine));
    // Reserves a guessed quarter of the raw size; the vector still grows if runs compress less.
    out.reserve(out.size() + std::size_t(image.height) * std::size_t(bytesPerLine) / 4);
    for (int y = 0; y < image.height; ++y) {
        std::fill(line.begin(), line.end(), 0xFF); // padding bits white
        const std::uint8_t *row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            // Clearing the bit selects palette index 0, which is black. Pixels at or above the
            // threshold keep their set bit and stay white.
            if (row[x] < threshold)
                line[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
        }
        // Runs stay within a scan line and hold at most 63 bytes.
        for (int i = 0; i < bytesPerLine;) {
            const std::uint8_t value = line[i];
            int run = 1;
            // The run length is capped at 63, the largest count that six bits can hold.
            while (i + run < bytesPerLine && run < 63 && line[i + run] == value)
                ++run;
            // A lone byte with both top bits set would be read as a run marker, so it is written
            // as a run of one. For example, 0xC5 becomes 0xC1 0xC5.
            if (run > 1 || (value & 0xC0) == 0xC0)
                out.push_back(static_cast<std::uint8_t>(0xC0 | run));
            out.push_back(value);
            i += run;
        }
    }
    return out;
}

} // namespace stenvo
