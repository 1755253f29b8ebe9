/*
 * Checks that TplFile turns malformed TPL bytes into the right TplError without touching the
 * content it reads into. Inputs come either from TplFile::toBytes of a small template or are built
 * by hand with the tplbytes helpers, usually on top of emptyHeader. Each input goes through
 * readError, which calls readBytes and can also return the message. The cases cover cutting the
 * file at every length, bad class tags in the output item list, declared sizes larger than the
 * file, parallel point arrays of unequal length, message wording, and a missing file.
 */
#include "tplbytes.h"

#include "tplfile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stenvo;
using namespace tplbytes;

namespace {

// A file with one output item of one recognition item holding two points.
Bytes smallFile()
{
    TemplateContent content;
    content.name = u"表";
    content.imageA = {1, 2, 3};
    COutPutItem item;
    item.name = u"Q1";
    CRecItem rec;
    rec.sideA.resize(2);
    rec.sideA[0].value = u"A";
    rec.sideA[1].value = u"B";
    item.recItems.push_back(rec);
    content.outputItems.push_back(item);
    return TplFile::toBytes(content);
}

// Seeds the name with a sentinel, so a failed read that had already stored any field shows up as a
// changed name. The path is passed only so that it appears in the error message.
TplError readError(const Bytes &bytes, std::string *message = nullptr)
{
    TplFile file;
    TemplateContent content;
    content.name = u"untouched";
    const bool ok = file.readBytes(bytes, content, "c:\\t\\x.tpl");
    if (!ok) {
        EXPECT_EQ(content.name, u"untouched") << "a failed read must not change the content";
    }
    if (message)
        *message = file.errorString();
    return file.error();
}

} // namespace

TEST(TplFailure, EveryTruncationIsAnEarlyEnd)
{
    const Bytes full = smallFile();
    // Every proper prefix, from zero bytes up to one byte short, must fail as EndOfFile and not as
    // any other error. The full buffer then has to read cleanly, which shows the cut, not the
    // content, caused each failure.
    for (std::size_t length = 0; length < full.size(); ++length) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(readError(cut), TplError::EndOfFile) << "cut at " << length;
    }
    EXPECT_EQ(readError(full), TplError::None);
}

TEST(TplFailure, MessagesNameTheFile)
{
    struct Case
    {
        TplError error;
        const char *message;
    };
    const Case cases[] = {
        {TplError::EndOfFile, "访问 c:\\t\\x.tpl 时尝试越过其结尾。"},
        {TplError::UnexpectedObject, "c:\\t\\x.tpl 包含意外的对象。"},
        {TplError::BadSchema, "c:\\t\\x.tpl 包含错误的架构。"},
        {TplError::BadIndex, "c:\\t\\x.tpl 格式错误。"},
        {TplError::ReadError, "读取 c:\\t\\x.tpl 时发生了错误。"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tplErrorMessage(c.error, "c:\\t\\x.tpl"), c.message);
}

TEST(TplFailure, ClassReferencesAreChecked)
{
    struct Case
    {
        const char *what;
        Bytes records;
        TplError expected;
    };
    auto list = [](std::initializer_list<std::function<void(Bytes &)>> parts) {
        Bytes b;
        for (const auto &part : parts)
            part(b);
        return b;
    };
    auto outputItem = [](Bytes &b) {
        newClass(b, "COutPutItem");
        emptyOutputItemBody(b, 0);
    };
    std::vector<Case> cases;
    // Each record list starts with a u16 item count; 0xFFFF then begins a new class tag made of
    // schema, name length and ASCII name.
    cases.push_back({"unknown class", list({[](Bytes &b) {
                         u16(b, 1);
                         newClass(b, "CFooItem");
                     }}),
                     TplError::UnexpectedObject});
    cases.push_back({"recognition item where an output item belongs", list({[](Bytes &b) {
                         u16(b, 1);
                         newClass(b, "CRecItem");
                         emptyRecItemBody(b);
                     }}),
                     TplError::UnexpectedObject});
    cases.push_back({"schema 2", list({[](Bytes &b) {
                         u16(b, 1);
                         newClass(b, "COutPutItem", 2);
                     }}),
                     TplError::BadSchema});
    // Classes and objects share one index counter, so after the first COutPutItem class 1 and
    // object 2 exist. 0x8005 names a class index never given out, 0x8002 names an object through
    // the class flag, and a plain 0x0002 back-references that object.
    cases.push_back({"class index never assigned",
                     list({[](Bytes &b) { u16(b, 2); }, outputItem, [](Bytes &b) { u16(b, 0x8005); }}),
                     TplError::BadIndex});
    cases.push_back({"index of an object, not a class",
                     list({[](Bytes &b) { u16(b, 2); }, outputItem, [](Bytes &b) { u16(b, 0x8002); }}),
                     TplError::BadIndex});
    cases.push_back({"back-reference to an object",
                     list({[](Bytes &b) { u16(b, 2); }, outputItem, [](Bytes &b) { u16(b, 0x0002); }}),
                     TplError::BadIndex});
    // 0x7FFF escapes to a u32 tag whose top bit marks a class; index 0x1234 was never assigned.
    cases.push_back({"long tag with an unassigned index", list({[](Bytes &b) {
                         u16(b, 1);
                         u16(b, 0x7FFF);
                         u32(b, 0x80001234);
                     }}),
                     TplError::BadIndex});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = emptyHeader();
        bytes.insert(bytes.end(), c.records.begin(), c.records.end());
        EXPECT_EQ(readError(bytes), c.expected);
    }
}

TEST(TplFailure, DeclaredSizesBeyondTheFileAreEarlyEnds)
{
    // imageB with a long count of almost 4 GiB: refused before anything is allocated.
    Bytes huge = emptyHeader();
    // 97 bytes of fixed fields plus three empty UTF-16 texts of 4 bytes each gives offset 109,
    // where imageB's u16 count of 0 sits. It is replaced by the 0xFFFF escape and a u32 count.
    const std::size_t imageBOffset = 4 * 4 + 1 + 8 * 8 + 4 * 4 + 3 * 4;
    Bytes patched(huge.begin(), huge.begin() + imageBOffset);
    u16(patched, 0xFFFF);
    u32(patched, 0xFFFFFFF0);
    patched.insert(patched.end(), huge.begin() + imageBOffset + 2, huge.end());
    EXPECT_EQ(readError(patched), TplError::EndOfFile);

    // A UTF-16 text declaring 2^32 - 1 units.
    Bytes text;
    // Zeros reach the name; FF FE FF marks UTF-16, then FF escapes to a u16 and FFFF escapes again
    // to a u32 length of 0xFFFFFFFF.
    for (int i = 0; i < 4 * 4 + 1 + 8 * 8 + 4 * 4; ++i)
        text.push_back(0);
    for (std::uint8_t b : {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})
        text.push_back(b);
    EXPECT_EQ(readError(text), TplError::EndOfFile);

    // An output item list declaring 65534 records in a few bytes.
    Bytes list = emptyHeader();
    // Only a single zero tag follows the count, so the bytes run out long before 65534 records.
    u16(list, 0xFFFE);
    u16(list, 0);
    EXPECT_EQ(readError(list), TplError::EndOfFile);
}

TEST(TplFailure, ArraysOfUnequalLengthAreRefused)
{
    // Side A's value array holds one text while the other 18 side-A arrays and all 19 side-B
    // arrays declare zero. The mismatch is a ReadError, not an early end.
    Bytes bytes = emptyHeader();
    u16(bytes, 1);
    newClass(bytes, "COutPutItem");
    emptyOutputItemBody(bytes, 1);
    newClass(bytes, "CRecItem");
    u16(bytes, 1);
    emptyText(bytes); // one value ...
    for (int i = 0; i < 37; ++i)
        u16(bytes, 0); // ... but no other per-point value
    std::string message;
    EXPECT_EQ(readError(bytes, &message), TplError::ReadError);
    EXPECT_EQ(message, "读取 c:\\t\\x.tpl 时发生了错误。");
}

TEST(TplFailure, MissingFileIsAReadError)
{
    TplFile file;
    TemplateContent content;
    // A file that cannot be opened gives the same ReadError wording, with the path as given.
    EXPECT_FALSE(file.read("/nonexistent/folder/none.tpl", content));
    EXPECT_EQ(file.errorString(), "读取 /nonexistent/folder/none.tpl 时发生了错误。");
}
