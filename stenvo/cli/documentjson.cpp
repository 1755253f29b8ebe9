/*
 * Turns a TemplateContent into a JsonValue tree for the command-line tool. Scalar fields go in as
 * they stand; the three byte blocks (imageA, imageB and wordTemplate) are replaced by their size
 * and SHA-256, so the output stays small yet still shows whether two documents' blocks are equal.
 * Output items nest their recognition items, each with point lists for side A and side B. Keys
 * appear in the order of the add calls.
 */
#include "documentjson.h"

#include <QByteArrayView>
#include <QCryptographicHash>

namespace stenvo::cli {

namespace {

JsonValue byteBlock(const std::vector<std::uint8_t> &bytes)
{
    // The hash covers the whole vector; an empty one gives size 0 and the SHA-256 of empty input.
    const QByteArray hash = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        QCryptographicHash::Sha256);
    // toHex gives 64 lowercase hex characters for the 32-byte hash.
    const QByteArray hex = hash.toHex();
    // The size is widened to uint64 so the same JSON number type is used on every platform.
    return JsonValue::object()
        .add("size", static_cast<std::uint64_t>(bytes.size()))
        .add("sha256", JsonValue::fromUtf8(std::string_view(hex.constData(), static_cast<std::size_t>(hex.size()))));
}

JsonValue abMarkToJson(const BoxGeometry &g)
{
    return JsonValue::object()
        .add("rightOffset", g.rightOffset)
        .add("bottomOffset", g.bottomOffset)
        .add("widthRatio", g.widthRatio)
        .add("heightRatio", g.heightRatio)
        .add("topMargin", g.topMargin)
        .add("bottomMargin", g.bottomMargin)
        .add("leftMargin", g.leftMargin)
        .add("rightMargin", g.rightMargin)
        .add("top", g.top)
        .add("bottom", g.bottom)
        .add("left", g.left)
        .add("right", g.right);
}

JsonValue pointToJson(const RecPoint &p)
{
    const BoxGeometry &g = p.geometry;
    // A point's geometry is flattened into the point's own object next to its ink and blob ratios,
    // whereas abMark is a separate object; the key order also differs from abMarkToJson.
    return JsonValue::object()
        .add("value", p.value)
        .add("selected", p.selected)
        .add("found", p.found)
        .add("reserved", p.reserved)
        .add("rightOffset", g.rightOffset)
        .add("bottomOffset", g.bottomOffset)
        .add("widthRatio", g.widthRatio)
        .add("heightRatio", g.heightRatio)
        .add("inkRatio", p.inkRatio)
        .add("largestBlobRatio", p.largestBlobRatio)
        .add("widestBlobRatio", p.widestBlobRatio)
        .add("top", g.top)
        .add("bottom", g.bottom)
        .add("left", g.left)
        .add("right", g.right)
        .add("topMargin", g.topMargin)
        .add("bottomMargin", g.bottomMargin)
        .add("leftMargin", g.leftMargin)
        .add("rightMargin", g.rightMargin);
}

JsonValue pointsToJson(const std::vector<RecPoint> &points)
{
    JsonValue list = JsonValue::array();
    for (const RecPoint &p : points)
        list.push(pointToJson(p));
    return list;
}

JsonValue outputItemToJson(const COutPutItem &item)
{
    JsonValue recItems = JsonValue::array();
    // Each recognition item becomes an object {sideA, sideB}; an empty side gives an empty array.
    for (const CRecItem &rec : item.recItems)
        recItems.push(JsonValue::object().add("sideA", pointsToJson(rec.sideA)).add("sideB", pointsToJson(rec.sideB)));
    return JsonValue::object()
        .add("name", item.name)
        .add("uniqueKey", item.uniqueKey)
        .add("recognitionType", item.recognitionType)
        .add("outputType", item.outputType)
        .add("topLeftRow", item.topLeftRow)
        .add("topLeftCol", item.topLeftCol)
        .add("bottomRightRow", item.bottomRightRow)
        .add("bottomRightCol", item.bottomRightCol)
        .add("spareText", item.spareText)
        .add("replaceBlank", item.replaceBlank)
        .add("multiMode", item.multiMode)
        .add("replaceMultiple", item.replaceMultiple)
        .add("surveyKey", item.surveyKey)
        .add("recItems", std::move(recItems));
}

} // namespace

JsonValue documentToJson(const TemplateContent &c)
{
    JsonValue spare = JsonValue::array();
    // The spare integers keep their order in the array.
    for (std::int32_t s : c.spare)
        spare.push(s);
    JsonValue items = JsonValue::array();
    for (const COutPutItem &item : c.outputItems)
        items.push(outputItemToJson(item));
    // The keys follow this order, with imageB written before imageA, so output compared as text
    // depends on it.
    return JsonValue::object()
        .add("spare", std::move(spare))
        .add("hasSecondary", c.hasSecondary)
        .add("abMark", abMarkToJson(c.abMark))
        .add("name", c.name)
        .add("description", c.description)
        .add("matchType", c.matchType)
        .add("imageB", byteBlock(c.imageB))
        .add("spareText1", c.spareText1)
        .add("spareText2", c.spareText2)
        .add("loginAddress", c.loginAddress)
        .add("spareText4", c.spareText4)
        .add("spareText5", c.spareText5)
        .add("spareText6", c.spareText6)
        .add("imageA", byteBlock(c.imageA))
        .add("wordTemplateName", c.wordTemplateName)
        .add("templateNumber", c.templateNumber)
        .add("wordTemplate", byteBlock(c.wordTemplate))
        .add("outputItems", std::move(items));
}

} // namespace stenvo::cli
