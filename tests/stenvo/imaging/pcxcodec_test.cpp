#include "syntheticsheet.h"

#include "imaging/pcxcodec.h"

#include <gtest/gtest.h>

using namespace stenvo;
using namespace stenvo::testsheets;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PCX header written by hand for the decoder tests.
Bytes header(int bitsPerPixel, int planes, int width, int height, int bytesPerLine)
{
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<std::uint8_t>(bitsPerPixel);
    b[8] = static_cast<std::uint8_t>((width - 1) & 0xFF);
    b[9] = static_cast<std::uint8_t>((width - 1) >> 8);
    b[10] = static_cast<std::uint8_t>((height - 1) & 0xFF);
    b[11] = static_cast<std::uint8_t>((height - 1) >> 8);
    b[65] = static_cast<std::uint8_t>(planes);
    b[66] = static_cast<std::uint8_t>(bytesPerLine);
    return b;
}

// Literal (run of one) coding of raw bytes, as some writers do.
void appendLiteral(Bytes &b, std::initializer_list<int> raw)
{
    for (int v : raw) {
        if ((v & 0xC0) == 0xC0)
            b.push_back(0xC1);
        b.push_back(static_cast<std::uint8_t>(v));
    }
}

} // namespace

TEST(PcxCodec, MonoHeaderAndRunsAreStandard)
{
    GreyImage image(20, 2, 255);
    image.at(0, 1) = 0;    // first pixel of the second row black
    image.at(19, 1) = 100; // below the threshold: black
    const Bytes pcx = PcxCodec::encodeMono(image);
    ASSERT_GE(pcx.size(), 128u);
    EXPECT_EQ(pcx[0], 0x0A);
    EXPECT_EQ(pcx[1], 5);
    EXPECT_EQ(pcx[2], 1);
    EXPECT_EQ(pcx[3], 1);
    EXPECT_EQ(pcx[8] | (pcx[9] << 8), 19);
    EXPECT_EQ(pcx[10] | (pcx[11] << 8), 1);
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(pcx[66] | (pcx[67] << 8), 4) << "bytes per line are even";
    EXPECT_EQ(pcx[16 + 3], 0xFF) << "palette entry 1 is white";
    // Row 0: FF FF FF FF, one run. Row 1: 7F FF EF FF (padding bits white), where
    // every byte of 0xC0 or more must be written as a run of one.
    const Bytes body(pcx.begin() + 128, pcx.end());
    const Bytes expected = {0xC4, 0xFF, 0x7F, 0xC1, 0xFF, 0xC1, 0xEF, 0xC1, 0xFF};
    EXPECT_EQ(body, expected);
}

TEST(PcxCodec, MonoRoundTripKeepsEveryPixel)
{
    for (int width : {1, 7, 8, 9, 16, 17, 133}) {
        SCOPED_TRACE(width);
        GreyImage image(width, 37, 255);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x * 7 + y * 3) % 5 == 0 || (y > 20 && x < 70))
                    image.at(x, y) = 0;
        const auto back = PcxCodec::decode(PcxCodec::encodeMono(image));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, width);
        EXPECT_EQ(back->height, 37);
        EXPECT_EQ(back->pixels, image.pixels);
    }
    // Long runs of equal bytes are split at 63.
    GreyImage wide(8 * 200, 1, 0);
    const auto back = PcxCodec::decode(PcxCodec::encodeMono(wide));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, wide.pixels);
}

TEST(PcxCodec, DecodesTheUsualDepthsToGrey)
{
    // 8 bits with a 256-colour palette at the end.
    Bytes eight = header(8, 1, 3, 1, 4);
    appendLiteral(eight, {0, 1, 200, 0});
    eight.push_back(0x0C);
    Bytes palette(768, 0);
    palette[3 * 1 + 0] = 255;                                                 // index 1 red
    palette[3 * 200 + 0] = palette[3 * 200 + 1] = palette[3 * 200 + 2] = 255; // 200 white
    eight.insert(eight.end(), palette.begin(), palette.end());
    auto image = PcxCodec::decode(eight);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{0, greyOf(255, 0, 0), 255}));

    // 24 bits as three planes of 8 bits.
    Bytes rgb = header(8, 3, 2, 1, 2);
    appendLiteral(rgb, {255, 0, /*g*/ 255, 0, /*b*/ 255, 200});
    image = PcxCodec::decode(rgb);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{255, greyOf(0, 0, 200)}));

    // 4 bits with the header's 16-colour palette.
    Bytes four = header(4, 1, 3, 1, 2);
    four[16 + 3 * 2 + 1] = 255; // index 2 green
    appendLiteral(four, {0x20, 0x20});
    image = PcxCodec::decode(four);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{greyOf(0, 255, 0), 0, greyOf(0, 255, 0)}));

    // 1 bit with an empty palette: 0 black, 1 white. Runs may cross scan lines.
    Bytes mono = header(1, 1, 8, 2, 2);
    mono.push_back(0xC4);
    mono.push_back(0x0F);
    image = PcxCodec::decode(mono);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels,
              (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255}));
}

TEST(PcxCodec, RefusesBrokenFiles)
{
    const Bytes good = PcxCodec::encodeMono(GreyImage(64, 64, 0));
    ASSERT_TRUE(PcxCodec::decode(good));

    std::vector<std::pair<const char *, Bytes>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 128)});
    cases.push_back({"truncated data", Bytes(good.begin(), good.end() - 1)});
    Bytes magic = good;
    magic[0] = 0x0B;
    cases.push_back({"wrong magic", magic});
    Bytes inverted = good;
    inverted[8] = 0;
    inverted[4] = 5; // xmin > xmax
    cases.push_back({"inverted extent", inverted});
    Bytes narrowLine = good;
    narrowLine[66] = 2; // 16 pixels cannot fit 64
    cases.push_back({"line shorter than the width", narrowLine});
    Bytes depth = good;
    depth[3] = 16;
    cases.push_back({"unsupported depth", depth});
    Bytes huge = header(8, 1, 65535, 65535, 65535 & ~1);
    huge.resize(200, 0xC1);
    cases.push_back({"size out of proportion to the data", huge});
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(PcxCodec::decode(bytes));
    }
    EXPECT_TRUE(PcxCodec::encodeMono(GreyImage()).empty());
}
