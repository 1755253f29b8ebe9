/*
 * Pins the TPL byte layout that TplFile::toBytes writes and readBytes and read accept. Expected
 * bytes are built by hand with tplbytes and compared against toBytes for the empty template, text
 * length forms, class tags and the per-point arrays. A rich template must read back field for
 * field and re-serialise to identical bytes. File tests check that writing replaces an existing
 * file and leaves no temporary file behind, including on long names and on a failed save. Older
 * 8-bit texts, the GBK decoder, long class tags and absent objects are checked on the reading
 * side.
 */
#include "../uniquetemppath.h"
#include "tplbytes.h"

#include "tplfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

using namespace stenvo;
using namespace tplbytes;

namespace {

// The seed shifts every numeric field so points differ from each other. selected and found
// alternate by parity: seed 1 gives selected 1 and found 0, seed 2 the reverse.
RecPoint makePoint(const std::u16string &value, int seed)
{
    RecPoint p;
    p.value = value;
    p.selected = seed % 2;
    p.found = 1 - seed % 2;
    p.reserved = 0.0;
    p.geometry = BoxGeometry{0.1 * seed, 0.2 * seed, 0.01,       0.02,       0.3,        0.4,
                             0.5,        0.6,        100 + seed, 125 + seed, 200 + seed, 225 + seed};
    p.inkRatio = 1.0 / 3.0;
    p.largestBlobRatio = 0.25;
    p.widestBlobRatio = 0.75 + seed;
    return p;
}

// Chosen to reach the less common encodings. spareText6 has 300 units, past the single-byte length
// limit, and imageA has 70000 bytes, past the u16 count range. Output item i holds i + 1
// recognition items, and recognition item 1, found only in items 1 and 2, also gets a side-B
// point.
TemplateContent richTemplate()
{
    TemplateContent c;
    c.spare = {1, -2, 0x7FFFFFFF, std::numeric_limits<std::int32_t>::min()};
    c.hasSecondary = true;
    c.abMark = BoxGeometry{0.5, 0.25, 0.01, 0.02, 0.1, 0.2, 0.3, 0.4, 10, 20, 30, 40};
    c.name = u"期末考试答题卡";
    c.description = u"line one\r\nline two";
    c.matchType = u"A";
    c.imageB = {0x0A, 5, 1, 1, 0, 0xFF};
    c.spareText1 = u"s1";
    c.loginAddress = u"http://example.invalid/login";
    c.spareText6 = std::u16string(300, u'x');          // long length form
    c.imageA = std::vector<std::uint8_t>(70000, 0xAB); // long count form
    c.wordTemplateName = u"模板";
    c.templateNumber = u"007";
    c.wordTemplate = {'P', 'K', 3, 4, 0};
    for (int i = 0; i < 3; ++i) {
        COutPutItem item;
        item.name = u"Q" + std::u16string(1, char16_t(u'1' + i));
        item.uniqueKey = i == 0;
        item.recognitionType = i;
        item.outputType = 1;
        item.topLeftRow = 3;
        item.topLeftCol = 4;
        item.bottomRightRow = 5;
        item.bottomRightCol = 6;
        item.spareText = u"spare";
        item.multiMode = 1;
        item.replaceMultiple = 2;
        item.surveyKey = 0;
        for (int r = 0; r <= i; ++r) {
            CRecItem rec;
            rec.sideA = {makePoint(u"A", r), makePoint(u"B", r + 1)};
            if (r == 1)
                rec.sideB = {makePoint(u"\U0001F600", 7)}; // a surrogate pair
            item.recItems.push_back(rec);
        }
        c.outputItems.push_back(item);
    }
    return c;
}

// Compares raw bits, so NaN payloads and the sign of zero are checked exactly where == would fail
// or ignore them.
std::uint64_t bitsOf(double d)
{
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}

} // namespace

TEST(TplFormat, EmptyTemplateHasTheDocumentedBytes)
{
    Bytes expected = emptyHeader();
    u16(expected, 0); // no output items
    EXPECT_EQ(TplFile::toBytes(TemplateContent{}), expected);
    // 16 + 1 + 64 + 16 = 97 fixed bytes, plus 11 empty UTF-16 texts of 4 bytes, three u16 blob
    // counts and the u16 item count, for 149 in all.
    EXPECT_EQ(expected.size(), 4 * 4 + 1 + 8 * 8 + 4 * 4 + 11 * 4 + 3 * 2 + 2u);
}

TEST(TplFormat, TextLengthUsesShortAndLongForms)
{
    struct Case
    {
        std::size_t units;
        Bytes lengthBytes;
    };
    // Up to 254 units fit in the single length byte. 255 needs the FF escape and a u16, and 0xFFFD
    // still fits that u16. 0xFFFE escapes again to a u32, so the u16 FFFF stays an escape marker.
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    // The name is the first text, right after the 97 bytes of fixed fields.
    const std::size_t nameOffset = 4 * 4 + 1 + 8 * 8 + 4 * 4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units);
        TemplateContent content;
        content.name = std::u16string(c.units, u'名');
        const Bytes bytes = TplFile::toBytes(content);
        const Bytes prefix(bytes.begin() + nameOffset, bytes.begin() + nameOffset + c.lengthBytes.size());
        EXPECT_EQ(prefix, c.lengthBytes);
        if (c.units > 0) {
            // This is the low byte of the first character.
            EXPECT_EQ(bytes[nameOffset + c.lengthBytes.size()], 0x0D); // '名' = U+540D, little-endian
        }
        TemplateContent back;
        TplFile file;
        ASSERT_TRUE(file.readBytes(bytes, back)) << file.errorString();
        EXPECT_EQ(back.name, content.name);
    }
}

TEST(TplFormat, ClassReferencesFollowTheSharedIndexCounter)
{
    TemplateContent content;
    content.outputItems.resize(2);
    for (auto &item : content.outputItems)
        item.recItems.resize(2);

    // Each new class tag takes one index and each object another, so the second CRecItem refers
    // back as 0x8000 | 3 and the second output item as 0x8000 | 1. The numbers in the comments
    // below follow that counter.
    Bytes expected = emptyHeader();
    u16(expected, 2);
    newClass(expected, "COutPutItem"); // class 1, object 2
    emptyOutputItemBody(expected, 2);
    newClass(expected, "CRecItem"); // class 3, object 4
    emptyRecItemBody(expected);
    u16(expected, 0x8003); // object 5
    emptyRecItemBody(expected);
    u16(expected, 0x8001); // object 6
    emptyOutputItemBody(expected, 2);
    u16(expected, 0x8003); // object 7
    emptyRecItemBody(expected);
    u16(expected, 0x8003); // object 8
    emptyRecItemBody(expected);

    EXPECT_EQ(TplFile::toBytes(content), expected);
}

TEST(TplFormat, PointsAreStoredAsNineteenParallelArraysPerSide)
{
    TemplateContent content;
    content.outputItems.resize(1);
    CRecItem rec;
    rec.sideA = {makePoint(u"A", 1), makePoint(u"B", 2), makePoint(u"C", 3)};
    content.outputItems[0].recItems.push_back(rec);

    Bytes expected = emptyHeader();
    u16(expected, 1);
    newClass(expected, "COutPutItem");
    emptyOutputItemBody(expected, 1);
    newClass(expected, "CRecItem");
    // Each call writes one array: a u16 count of 3, then that field for every point. The call
    // order below is the stored field order, 19 arrays counting the value texts.
    auto reals = [&](auto get) {
        u16(expected, 3);
        for (const RecPoint &p : rec.sideA)
            f64(expected, get(p));
    };
    auto ints = [&](auto get) {
        u16(expected, 3);
        for (const RecPoint &p : rec.sideA)
            i32(expected, get(p));
    };
    u16(expected, 3);
    for (const RecPoint &p : rec.sideA)
        text(expected, p.value);
    ints([](const RecPoint &p) { return p.selected; });
    ints([](const RecPoint &p) { return p.found; });
    reals([](const RecPoint &p) { return p.reserved; });
    reals([](const RecPoint &p) { return p.geometry.rightOffset; });
    reals([](const RecPoint &p) { return p.geometry.bottomOffset; });
    reals([](const RecPoint &p) { return p.geometry.widthRatio; });
    reals([](const RecPoint &p) { return p.geometry.heightRatio; });
    reals([](const RecPoint &p) { return p.inkRatio; });
    reals([](const RecPoint &p) { return p.largestBlobRatio; });
    reals([](const RecPoint &p) { return p.widestBlobRatio; });
    ints([](const RecPoint &p) { return p.geometry.top; });
    ints([](const RecPoint &p) { return p.geometry.bottom; });
    ints([](const RecPoint &p) { return p.geometry.left; });
    ints([](const RecPoint &p) { return p.geometry.right; });
    reals([](const RecPoint &p) { return p.geometry.topMargin; });
    reals([](const RecPoint &p) { return p.geometry.bottomMargin; });
    reals([](const RecPoint &p) { return p.geometry.leftMargin; });
    reals([](const RecPoint &p) { return p.geometry.rightMargin; });
    // An empty side still writes all 19 array counts, each zero.
    for (int i = 0; i < 19; ++i)
        u16(expected, 0); // side B holds no point

    EXPECT_EQ(TplFile::toBytes(content), expected);
}

TEST(TplFormat, RoundTripKeepsEveryFieldAndIsByteIdentical)
{
    TemplateContent content = richTemplate();
    // Reals that must survive bit for bit.
    content.outputItems[0].recItems[0].sideA[0].reserved = std::nan("0x5a5a");
    content.outputItems[0].recItems[0].sideA[1].inkRatio = -0.0;
    content.abMark.heightRatio = std::numeric_limits<double>::denorm_min();

    const Bytes first = TplFile::toBytes(content);
    TemplateContent back;
    TplFile file;
    ASSERT_TRUE(file.readBytes(first, back)) << file.errorString();
    // Re-serialising what was read must give the very same bytes, so nothing is lost or reordered
    // on the way through.
    EXPECT_EQ(TplFile::toBytes(back), first);

    EXPECT_EQ(back.spare, content.spare);
    EXPECT_EQ(back.name, content.name);
    EXPECT_EQ(back.description, content.description);
    EXPECT_EQ(back.spareText6, content.spareText6);
    EXPECT_EQ(back.loginAddress, content.loginAddress);
    EXPECT_EQ(back.imageA, content.imageA);
    EXPECT_EQ(back.imageB, content.imageB);
    EXPECT_EQ(back.wordTemplate, content.wordTemplate);
    EXPECT_EQ(back.abMark, content.abMark);
    ASSERT_EQ(back.outputItems.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.outputItems[i].name, content.outputItems[i].name);
        ASSERT_EQ(back.outputItems[i].recItems.size(), i + 1);
    }
    EXPECT_EQ(back.outputItems[2].recItems[1].sideB, content.outputItems[2].recItems[1].sideB);
    EXPECT_EQ(bitsOf(back.outputItems[0].recItems[0].sideA[0].reserved),
              bitsOf(content.outputItems[0].recItems[0].sideA[0].reserved));
    EXPECT_EQ(bitsOf(back.outputItems[0].recItems[0].sideA[1].inkRatio), bitsOf(-0.0));
}

TEST(TplFormat, FileRoundTripReplacesTheOldFileAtomically)
{
    const auto dir = stenvo::testing::uniqueTempPath("stenvo_tplfile_test");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "sheet.tpl";

    TplFile file;
    // The larger template is written first so the second, smaller write must truncate. The size
    // check below catches any leftover bytes.
    ASSERT_TRUE(file.write(path, richTemplate())) << file.errorString();
    TemplateContent small;
    small.name = u"second";
    ASSERT_TRUE(file.write(path, small)) << file.errorString();

    TemplateContent back;
    ASSERT_TRUE(file.read(path, back)) << file.errorString();
    EXPECT_EQ(back.name, u"second");
    EXPECT_EQ(std::filesystem::file_size(path), TplFile::toBytes(small).size());
    // Exactly one entry proves the write left no temporary file next to the target.
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file may be left behind";
    std::filesystem::remove_all(dir);
}

TEST(TplFormat, LegalNamesUpToTheLongestSave)
{
    const auto dir = stenvo::testing::uniqueTempPath("stenvo_tplfile_long");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // 244 to 255 bytes, the last with three-byte characters as a Chinese name has them.
    const std::u8string chinese(u8"答题卡");
    const std::u8string names[] = {std::u8string(240, u8'a') + u8".tpl", std::u8string(251, u8'b') + u8".tpl",
                                   chinese + std::u8string(242, u8'c') + u8".tpl"};
    TplFile file;
    for (const std::u8string &name : names) {
        SCOPED_TRACE(name.size());
        const auto path = dir / name;
        ASSERT_TRUE(file.write(path, richTemplate())) << file.errorString();
        // The second write must replace a file that already exists at a name of this length.
        ASSERT_TRUE(file.write(path, richTemplate())) << "replacing the file saves too";
        TemplateContent back;
        ASSERT_TRUE(file.read(path, back));
        // This whole-value comparison covers every field, not just the sampled ones.
        EXPECT_EQ(back, richTemplate());
    }
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 3) << "no temporary file may be left behind";
    std::filesystem::remove_all(dir);
}

TEST(TplFormat, FailedSaveLeavesWhatWasThere)
{
    const auto dir = stenvo::testing::uniqueTempPath("stenvo_tplfile_fail");
    std::filesystem::remove_all(dir);
    // The target is a non-empty folder, so the final rename must fail.
    const auto target = dir / "taken.tpl";
    // The folder holds a file, so it is not empty and cannot be replaced by the final rename.
    std::filesystem::create_directories(target);
    {
        std::ofstream(target / "keep.txt") << "keep";
    }

    TplFile file;
    EXPECT_FALSE(file.write(target, richTemplate()));
    // The failure must be a WriteError naming the target, must keep the folder's contents and must
    // remove its temporary file.
    EXPECT_EQ(file.error(), TplError::WriteError);
    EXPECT_NE(file.errorString().find("taken.tpl"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(target / "keep.txt"));
    int entries = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1) << "the temporary file must be removed";
    std::filesystem::remove_all(dir);
}

TEST(TplFormat, ReadsEightBitTextsOfOlderFilesThroughTheDecoder)
{
    // Older layout: the texts carry no FF FE FF prefix and hold bytes rather than UTF-16 units.
    // After the fixed fields come the texts in their three length forms, then the imageB count,
    // six empty texts, the imageA count, two empty texts, the wordTemplate count and a zero item
    // count.
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        i32(bytes, 0);
    u8(bytes, 1); // any non-zero byte is true
    for (int i = 0; i < 8; ++i)
        f64(bytes, 0.0);
    for (int i = 0; i < 4; ++i)
        i32(bytes, -1);
    u8(bytes, 3);
    append(bytes, "abc"); // short 8-bit text
    u8(bytes, 0xFF);
    u16(bytes, 2);
    append(bytes, "\xB2\xE2"); // 8-bit text with the u16 length form: GBK for 测
    u8(bytes, 0xFF);
    u16(bytes, 0xFFFF);
    u32(bytes, 1);
    append(bytes, "z"); // 8-bit text with the u32 length form
    u16(bytes, 0);
    for (int i = 0; i < 6; ++i)
        u8(bytes, 0); // empty 8-bit texts
    u16(bytes, 0);
    u8(bytes, 0);
    u8(bytes, 0);
    u16(bytes, 0);
    u16(bytes, 0);

    // The decoder given here receives each 8-bit text's raw bytes. It maps the one GBK pair and
    // widens every other byte as it is.
    TplFile file([](std::string_view raw) {
        if (raw == "\xB2\xE2")
            return std::u16string(u"测");
        return std::u16string(raw.begin(), raw.end());
    });
    TemplateContent content;
    ASSERT_TRUE(file.readBytes(bytes, content)) << file.errorString();
    EXPECT_TRUE(content.hasSecondary);
    EXPECT_EQ(content.name, u"abc");
    EXPECT_EQ(content.description, u"测");
    EXPECT_EQ(content.matchType, u"z");

    // Without a decoder of its own, this second reader reuses the same content and must still turn
    // the GBK pair into 测.
    TplFile plain;
    ASSERT_TRUE(plain.readBytes(bytes, content));
    EXPECT_EQ(content.description, u"测") << "without a decoder of its own the reader decodes GBK";
}

TEST(TplFormat, DefaultDecoderReadsGbkAndMarksWhatIsNot)
{
    struct Case
    {
        std::string_view bytes;
        std::u16string text;
    };
    // A byte that cannot start a GBK character becomes U+FFFD and decoding continues. A lead byte
    // with no byte after it becomes U+FFFD too.
    const Case cases[] = {
        {"abc", u"abc"},
        {"\xB2\xE2\xCA\xD4\xB1\xED", u"测试表"},
        {"\xD6\xD0"
         "a\xCE\xC4",
         u"中a文"},
        {"\xFFx", u"\uFFFDx"},   // not a GBK byte: marked, decoding goes on
        {"ab\xB2", u"ab\uFFFD"}, // a lead byte cut off at the end
        {"\xB2\xE2\x81", u"测\uFFFD"},
        {"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        EXPECT_EQ(decodeGbk(c.bytes), c.text);
    }
    // 600 ASCII bytes plus one two-byte character give 601 UTF-16 units.
    EXPECT_EQ(decodeGbk(std::string(600, 'x') + "\xD6\xD0").size(), 601u);
}

TEST(TplFormat, ReaderAcceptsLongClassTagsAndSkipsAbsentObjects)
{
    // Three items are declared, but the zero tag is an absent object that takes no index and is
    // dropped. So 0x80000001 refers to class 1, the long-form object becomes object 3, CRecItem
    // becomes class 4, and two output items come back.
    Bytes bytes = emptyHeader();
    u16(bytes, 3);
    newClass(bytes, "COutPutItem"); // class 1, object 2
    emptyOutputItemBody(bytes, 0);
    u16(bytes, 0); // an absent object takes no index
    u16(bytes, 0x7FFF);
    u32(bytes, 0x80000001); // class 1 in the long form, object 3
    emptyOutputItemBody(bytes, 1);
    newClass(bytes, "CRecItem"); // class 4, object 5
    emptyRecItemBody(bytes);

    TplFile file;
    TemplateContent content;
    ASSERT_TRUE(file.readBytes(bytes, content)) << file.errorString();
    ASSERT_EQ(content.outputItems.size(), 2u);
    EXPECT_EQ(content.outputItems[1].recItems.size(), 1u);
}
