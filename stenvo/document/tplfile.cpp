#include "tplfile.h"

#include "archivereader.h"
#include "archivewriter.h"
#include "atomicfile.h"

#include <new>

namespace stenvo {

namespace {

void writePoints(ArchiveWriter &out, const std::vector<RecPoint> &points)
{
    // The 19 per-point values are stored as 19 parallel arrays.
    auto ints = [&](auto member) {
        out.writeCount(points.size());
        for (const RecPoint &p : points)
            out.writeI32(member(p));
    };
    auto reals = [&](auto member) {
        out.writeCount(points.size());
        for (const RecPoint &p : points)
            out.writeF64(member(p));
    };
    out.writeCount(points.size());
    for (const RecPoint &p : points)
        out.writeText(p.value);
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
}

void writeRecItem(ArchiveWriter &out, const CRecItem &item)
{
    out.writeObjectStart("CRecItem");
    writePoints(out, item.sideA);
    writePoints(out, item.sideB);
}

void writeOutputItem(ArchiveWriter &out, const COutPutItem &item)
{
    out.writeObjectStart("COutPutItem");
    out.writeText(item.name);
    out.writeI32(item.uniqueKey);
    out.writeI32(item.recognitionType);
    out.writeI32(item.outputType);
    out.writeI32(item.topLeftRow);
    out.writeI32(item.topLeftCol);
    out.writeI32(item.bottomRightRow);
    out.writeI32(item.bottomRightCol);
    out.writeText(item.spareText);
    out.writeI32(item.replaceBlank);
    out.writeI32(item.multiMode);
    out.writeI32(item.replaceMultiple);
    out.writeI32(item.surveyKey);
    out.writeCount(item.recItems.size());
    for (const CRecItem &rec : item.recItems)
        writeRecItem(out, rec);
}

std::vector<RecPoint> readPoints(ArchiveReader &in)
{
    const std::vector<std::u16string> values = in.readTextArray();
    const std::vector<std::int32_t> selected = in.readIntArray();
    const std::vector<std::int32_t> found = in.readIntArray();
    std::vector<double> reals[8];
    for (auto &array : reals)
        array = in.readRealArray();
    std::vector<std::int32_t> box[4];
    for (auto &array : box)
        array = in.readIntArray();
    std::vector<double> margins[4];
    for (auto &array : margins)
        array = in.readRealArray();

    // The model keeps one record per point; arrays of unequal length cannot be
    // points and are refused rather than padded or cut.
    const std::size_t n = values.size();
    bool equal = selected.size() == n && found.size() == n;
    for (const auto &a : reals)
        equal = equal && a.size() == n;
    for (const auto &a : box)
        equal = equal && a.size() == n;
    for (const auto &a : margins)
        equal = equal && a.size() == n;
    if (!equal)
        throw ArchiveFailure{TplError::ReadError};

    std::vector<RecPoint> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        RecPoint &p = points[i];
        p.value = values[i];
        p.selected = selected[i];
        p.found = found[i];
        p.reserved = reals[0][i];
        p.geometry.rightOffset = reals[1][i];
        p.geometry.bottomOffset = reals[2][i];
        p.geometry.widthRatio = reals[3][i];
        p.geometry.heightRatio = reals[4][i];
        p.inkRatio = reals[5][i];
        p.largestBlobRatio = reals[6][i];
        p.widestBlobRatio = reals[7][i];
        p.geometry.top = box[0][i];
        p.geometry.bottom = box[1][i];
        p.geometry.left = box[2][i];
        p.geometry.right = box[3][i];
        p.geometry.topMargin = margins[0][i];
        p.geometry.bottomMargin = margins[1][i];
        p.geometry.leftMargin = margins[2][i];
        p.geometry.rightMargin = margins[3][i];
    }
    return points;
}

// An object list: count, then object records. Null objects (which the editor never
// writes) are skipped; a record of the other class is unexpected.
template<typename Item, typename ReadBody>
std::vector<Item> readObjectList(ArchiveReader &in, ArchiveReader::ObjectClass expected, ReadBody readBody)
{
    const std::uint32_t n = in.readCount(2); // the shortest record is a two-byte tag
    std::vector<Item> items;
    items.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto cls = in.readObjectStart();
        if (cls == ArchiveReader::ObjectClass::Absent)
            continue;
        if (cls != expected)
            throw ArchiveFailure{TplError::UnexpectedObject};
        items.push_back(readBody(in));
    }
    return items;
}

CRecItem readRecItem(ArchiveReader &in)
{
    CRecItem item;
    item.sideA = readPoints(in);
    item.sideB = readPoints(in);
    return item;
}

COutPutItem readOutputItem(ArchiveReader &in)
{
    COutPutItem item;
    item.name = in.readText();
    item.uniqueKey = in.readI32();
    item.recognitionType = in.readI32();
    item.outputType = in.readI32();
    item.topLeftRow = in.readI32();
    item.topLeftCol = in.readI32();
    item.bottomRightRow = in.readI32();
    item.bottomRightCol = in.readI32();
    item.spareText = in.readText();
    item.replaceBlank = in.readI32();
    item.multiMode = in.readI32();
    item.replaceMultiple = in.readI32();
    item.surveyKey = in.readI32();
    item.recItems = readObjectList<CRecItem>(in, ArchiveReader::ObjectClass::RecItem, readRecItem);
    return item;
}

void readDocument(ArchiveReader &in, TemplateContent &c)
{
    for (auto &s : c.spare)
        s = in.readI32();
    c.hasSecondary = in.readBool();
    BoxGeometry &m = c.abMark;
    m.rightOffset = in.readF64();
    m.bottomOffset = in.readF64();
    m.widthRatio = in.readF64();
    m.heightRatio = in.readF64();
    m.topMargin = in.readF64();
    m.bottomMargin = in.readF64();
    m.leftMargin = in.readF64();
    m.rightMargin = in.readF64();
    m.top = in.readI32();
    m.bottom = in.readI32();
    m.left = in.readI32();
    m.right = in.readI32();
    c.name = in.readText();
    c.description = in.readText();
    c.matchType = in.readText();
    c.imageB = in.readBytes();
    c.spareText1 = in.readText();
    c.spareText2 = in.readText();
    c.loginAddress = in.readText();
    c.spareText4 = in.readText();
    c.spareText5 = in.readText();
    c.spareText6 = in.readText();
    c.imageA = in.readBytes();
    c.wordTemplateName = in.readText();
    c.templateNumber = in.readText();
    c.wordTemplate = in.readBytes();
    c.outputItems = readObjectList<COutPutItem>(in, ArchiveReader::ObjectClass::OutPutItem, readOutputItem);
}

} // namespace

std::vector<std::uint8_t> TplFile::toBytes(const TemplateContent &c)
{
    ArchiveWriter out;
    for (std::int32_t s : c.spare)
        out.writeI32(s);
    out.writeBool(c.hasSecondary);
    const BoxGeometry &m = c.abMark;
    for (double v : {m.rightOffset, m.bottomOffset, m.widthRatio, m.heightRatio, m.topMargin, m.bottomMargin,
                     m.leftMargin, m.rightMargin})
        out.writeF64(v);
    for (std::int32_t v : {m.top, m.bottom, m.left, m.right})
        out.writeI32(v);
    out.writeText(c.name);
    out.writeText(c.description);
    out.writeText(c.matchType);
    out.writeBytes(c.imageB);
    out.writeText(c.spareText1);
    out.writeText(c.spareText2);
    out.writeText(c.loginAddress);
    out.writeText(c.spareText4);
    out.writeText(c.spareText5);
    out.writeText(c.spareText6);
    out.writeBytes(c.imageA);
    out.writeText(c.wordTemplateName);
    out.writeText(c.templateNumber);
    out.writeBytes(c.wordTemplate);
    out.writeCount(c.outputItems.size());
    for (const COutPutItem &item : c.outputItems)
        writeOutputItem(out, item);
    if (!out.ok())
        return {};
    return out.takeBytes();
}

bool TplFile::setError(TplError error, std::string_view fileName)
{
    m_error = error;
    m_errorString = tplErrorMessage(error, fileName);
    return error == TplError::None;
}

bool TplFile::readBytes(std::span<const std::uint8_t> bytes, TemplateContent &content, std::string_view fileName)
{
    try {
        ArchiveReader in(bytes, m_decoder);
        TemplateContent read;
        readDocument(in, read);
        content = std::move(read);
        return setError(TplError::None, fileName);
    } catch (const ArchiveFailure &failure) {
        return setError(failure.error, fileName);
    } catch (const std::bad_alloc &) {
        return setError(TplError::ReadError, fileName);
    }
}

bool TplFile::read(const std::filesystem::path &path, TemplateContent &content)
{
    std::vector<std::uint8_t> bytes;
    const std::string fileName = reinterpret_cast<const char *>(path.u8string().c_str());
    if (!readWholeFile(path, bytes))
        return setError(TplError::ReadError, fileName);
    return readBytes(bytes, content, fileName);
}

bool TplFile::write(const std::filesystem::path &path, const TemplateContent &content)
{
    const std::string fileName = reinterpret_cast<const char *>(path.u8string().c_str());
    std::vector<std::uint8_t> bytes;
    try {
        bytes = toBytes(content);
    } catch (const std::bad_alloc &) {
        return setError(TplError::WriteError, fileName);
    }
    // toBytes gives nothing only when a length does not fit the format; even the
    // empty template has bytes.
    if (bytes.empty() || !writeFileAtomically(path, bytes))
        return setError(TplError::WriteError, fileName);
    return setError(TplError::None, fileName);
}

} // namespace stenvo
