/*
 * Reads and writes the template archive by describing the field order once, in documentFields,
 * outputItemFields, recItemFields and pointArrays, and walking it with one of two visitors.
 * Writing emits each field through ArchiveWriter, while Reading fills each field from
 * ArchiveReader. Because both directions walk the same functions, adding or moving a field there
 * changes reading and writing together. Object lists recurse through bodyFields, which picks the
 * field list by item type. TplFile wraps the walk, turning ArchiveFailure and allocation failure
 * into a TplError and message recorded by setError.
 */
#include "tplfile.h"

#include "archivereader.h"
#include "archivewriter.h"
#include "atomicfile.h"

#include <new>
#include <type_traits>

namespace stenvo {

namespace {

// The fields of the format in file order, written once: `v` either writes each field
// or reads it into place (see Writing and Reading below).
template<typename Points, typename Visitor>
void pointArrays(Points &points, Visitor &v)
{
    // The 19 per-point values are stored as 19 parallel arrays.
    v.texts(
        points, [](auto &p) -> auto & { return p.value; });
    // The text array is visited first because, when reading, it alone sets the number of points;
    // every later array must then match that length.
    v.ints(
        points, [](auto &p) -> auto & { return p.selected; });
    v.ints(
        points, [](auto &p) -> auto & { return p.found; });
    v.reals(
        points, [](auto &p) -> auto & { return p.reserved; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.rightOffset; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.bottomOffset; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.widthRatio; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.heightRatio; });
    v.reals(
        points, [](auto &p) -> auto & { return p.inkRatio; });
    v.reals(
        points, [](auto &p) -> auto & { return p.largestBlobRatio; });
    v.reals(
        points, [](auto &p) -> auto & { return p.widestBlobRatio; });
    v.ints(
        points, [](auto &p) -> auto & { return p.geometry.top; });
    v.ints(
        points, [](auto &p) -> auto & { return p.geometry.bottom; });
    v.ints(
        points, [](auto &p) -> auto & { return p.geometry.left; });
    v.ints(
        points, [](auto &p) -> auto & { return p.geometry.right; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.topMargin; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.bottomMargin; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.leftMargin; });
    v.reals(
        points, [](auto &p) -> auto & { return p.geometry.rightMargin; });
}

template<typename Item, typename Visitor>
void recItemFields(Item &item, Visitor &v)
{
    // Side A's 19 arrays precede side B's in the file.
    v.points(item.sideA);
    v.points(item.sideB);
}

template<typename Item, typename Visitor>
void outputItemFields(Item &item, Visitor &v)
{
    v.text(item.name);
    // The order of this list is the file order; reordering it changes the format in both
    // directions.
    for (auto *value : {&item.uniqueKey, &item.recognitionType, &item.outputType, &item.topLeftRow, &item.topLeftCol,
                        &item.bottomRightRow, &item.bottomRightCol})
        v.i32(*value);
    v.text(item.spareText);
    for (auto *value : {&item.replaceBlank, &item.multiMode, &item.replaceMultiple, &item.surveyKey})
        v.i32(*value);
    // Each output item carries its own nested object list of recognition items, using the same
    // count-then-records scheme as the top level.
    v.objects(item.recItems, "CRecItem", ArchiveReader::ObjectClass::RecItem);
}

template<typename Content, typename Visitor>
void documentFields(Content &c, Visitor &v)
{
    for (auto &spare : c.spare)
        v.i32(spare);
    v.boolean(c.hasSecondary);
    auto &m = c.abMark;
    // The A/B mark is stored as its eight reals first, then its four integer bounds.
    for (auto *value : {&m.rightOffset, &m.bottomOffset, &m.widthRatio, &m.heightRatio, &m.topMargin, &m.bottomMargin,
                        &m.leftMargin, &m.rightMargin})
        v.f64(*value);
    for (auto *value : {&m.top, &m.bottom, &m.left, &m.right})
        v.i32(*value);
    for (auto *text : {&c.name, &c.description, &c.matchType})
        v.text(*text);
    v.bytes(c.imageB);
    for (auto *text : {&c.spareText1, &c.spareText2, &c.loginAddress, &c.spareText4, &c.spareText5, &c.spareText6})
        v.text(*text);
    v.bytes(c.imageA);
    v.text(c.wordTemplateName);
    v.text(c.templateNumber);
    v.bytes(c.wordTemplate);
    // Output items are the last fields walked; any bytes after them are not looked at.
    v.objects(c.outputItems, "COutPutItem", ArchiveReader::ObjectClass::OutPutItem);
}

// The body of an object record of either class.
template<typename Item, typename Visitor>
void bodyFields(Item &item, Visitor &v)
{
    // Decided at compile time; remove_const makes the test hold when Writing passes const items.
    if constexpr (std::is_same_v<std::remove_const_t<Item>, COutPutItem>)
        outputItemFields(item, v);
    else
        recItemFields(item, v);
}

struct Writing
{
    ArchiveWriter &out;

    void i32(std::int32_t value) { out.writeI32(value); }
    void f64(double value) { out.writeF64(value); }
    void boolean(bool value) { out.writeBool(value); }
    void text(const std::u16string &value) { out.writeText(value); }
    void bytes(const std::vector<std::uint8_t> &value) { out.writeBytes(value); }
    void points(const std::vector<RecPoint> &points) { pointArrays(points, *this); }

    template<typename Field>
    void texts(const std::vector<RecPoint> &points, Field field)
    {
        // Every array is preceded by its count, so the three array kinds share one layout.
        out.writeCount(points.size());
        for (const RecPoint &p : points)
            out.writeText(field(p));
    }
    template<typename Field>
    void ints(const std::vector<RecPoint> &points, Field field)
    {
        out.writeCount(points.size());
        for (const RecPoint &p : points)
            out.writeI32(field(p));
    }
    template<typename Field>
    void reals(const std::vector<RecPoint> &points, Field field)
    {
        out.writeCount(points.size());
        for (const RecPoint &p : points)
            out.writeF64(field(p));
    }

    template<typename Item>
    void objects(const std::vector<Item> &items, const char *className, ArchiveReader::ObjectClass)
    {
        // Writing ignores the ObjectClass argument; it is only there so one call in the field
        // lists fits both visitors.
        out.writeCount(items.size());
        for (const Item &item : items) {
            out.writeObjectStart(className);
            bodyFields(item, *this);
        }
    }
};

struct Reading
{
    ArchiveReader &in;
    // Raised by store when an array's length differs from the point count. It is never cleared,
    // and points throws as soon as a side's 19 arrays have been read.
    bool unequalArrays = false;

    void i32(std::int32_t &value) { value = in.readI32(); }
    void f64(double &value) { value = in.readF64(); }
    void boolean(bool &value) { value = in.readBool(); }
    void text(std::u16string &value) { value = in.readText(); }
    void bytes(std::vector<std::uint8_t> &value) { value = in.readBytes(); }

    // The model keeps one record per point; arrays of unequal length cannot be
    // points and are refused (after all of them are read) rather than padded or cut.
    void points(std::vector<RecPoint> &points)
    {
        pointArrays(points, *this);
        if (unequalArrays)
            throw ArchiveFailure{TplError::ReadError};
    }

    template<typename Field>
    void texts(std::vector<RecPoint> &points, Field field)
    {
        const std::vector<std::u16string> values = in.readTextArray();
        // Replaces the side's points with defaults, one per text, so later arrays fill fresh
        // records; e.g. 3 texts give 3 points, and every int and real array must then hold 3
        // values.
        points.assign(values.size(), RecPoint{});
        store(points, values, field);
    }
    template<typename Field>
    void ints(std::vector<RecPoint> &points, Field field)
    {
        store(points, in.readIntArray(), field);
    }
    template<typename Field>
    void reals(std::vector<RecPoint> &points, Field field)
    {
        store(points, in.readRealArray(), field);
    }

    // An object list: count, then object records. Null objects (which the editor never
    // writes) are skipped; a record of the other class is unexpected.
    template<typename Item>
    void objects(std::vector<Item> &items, const char *, ArchiveReader::ObjectClass expected)
    {
        const std::uint32_t n = in.readCount(2); // the shortest record is a two-byte tag
        items.clear();
        items.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto cls = in.readObjectStart();
            // An absent record still counts toward n but adds no item, so items can end up shorter
            // than n.
            if (cls == ArchiveReader::ObjectClass::Absent)
                continue;
            if (cls != expected)
                throw ArchiveFailure{TplError::UnexpectedObject};
            bodyFields(items.emplace_back(), *this);
        }
    }

private:
    template<typename Value, typename Field>
    void store(std::vector<RecPoint> &points, const std::vector<Value> &values, Field field)
    {
        // Returns without storing so the remaining arrays are still read in order; points raises
        // the failure afterwards.
        if (values.size() != points.size()) {
            unequalArrays = true;
            return;
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            field(points[i]) = values[i];
    }
};

} // namespace

std::vector<std::uint8_t> TplFile::toBytes(const TemplateContent &c)
{
    ArchiveWriter out;
    Writing writing{out};
    documentFields(c, writing);
    // A length that does not fit the format makes out not ok; the empty result tells write that
    // encoding failed.
    if (!out.ok())
        return {};
    return out.takeBytes();
}

bool TplFile::setError(TplError error, std::string_view fileName)
{
    m_error = error;
    m_errorString = tplErrorMessage(error, fileName);
    // Returns true only for None, so callers can return its result as their own success flag;
    // tplErrorMessage gives an empty message for None.
    return error == TplError::None;
}

bool TplFile::readBytes(std::span<const std::uint8_t> bytes, TemplateContent &content, std::string_view fileName)
{
    try {
        ArchiveReader in(bytes, m_decoder);
        // Reads into a fresh content and moves it out only at the end, so a failure anywhere
        // leaves the caller's content unchanged.
        TemplateContent read;
        Reading reading{in};
        documentFields(read, reading);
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
    // u8string gives UTF-8, matching the encoding of the message the name is placed into.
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
        // Allocation failure while encoding becomes a WriteError instead of escaping.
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
