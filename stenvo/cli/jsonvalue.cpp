/*
 * Serialises JsonValue trees to UTF-8 text, either compact on one line or indented by two spaces
 * per level. write dispatches on the variant's alternative and recurses into arrays and objects,
 * passing the depth down so nested items are indented one level further. The helpers convert
 * UTF-16 strings to escaped UTF-8, print doubles with std::to_chars and emit a newline plus
 * indentation. Array items and object members come out in the order they were added. add and push
 * use std::get, so calling them on a value of the wrong kind throws std::bad_variant_access.
 */
#include "jsonvalue.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace stenvo::cli {

namespace {

// Standard UTF-8 encoding by code point range: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000,
// otherwise 4. For example, U+4E2D gives E4 B8 AD.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void appendEscape(std::string &out, char16_t unit)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
    out += buffer;
}

// Quotes UTF-16 text as JSON in UTF-8. A lone surrogate cannot be UTF-8 and is kept
// as its \u escape, so the printed text still says exactly what the file holds.
void appendString(std::string &out, const std::u16string &text)
{
    out.push_back('"');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u == u'"') {
            out += "\\\"";
        } else if (u == u'\\') {
            out += "\\\\";
        } else if (u == u'\n') {
            out += "\\n";
        } else if (u == u'\r') {
            out += "\\r";
        } else if (u == u'\t') {
            out += "\\t";
        } else if (u < 0x20) {
            appendEscape(out, u);
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
                   && text[i + 1] <= 0xDFFF) {
            // A high surrogate followed by a low one is combined into one code point: D83D DE00
            // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written as four UTF-8
            // bytes.
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            // Steps over the low surrogate that was just consumed.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendEscape(out, u);
        } else {
            appendUtf8(out, u);
        }
    }
    out.push_back('"');
}

void appendReal(std::string &out, double value)
{
    // JSON has no NaN or infinity: those are printed as strings.
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buffer[64];
    // The to_chars overload without a format gives the shortest text that reads back to the same
    // double, so 0.1 prints as 0.1 and not as 0.1000000000000000055.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void newline(std::string &out, int indent, int depth)
{
    out.push_back('\n');
    // Each level adds `indent` spaces (2 in toIndented); toCompact never gets here because its
    // indent is 0.
    out.append(static_cast<std::size_t>(indent * depth), ' ');
}

} // namespace

JsonValue JsonValue::fromUtf8(std::string_view text)
{
    // Strings are stored as UTF-16, so the UTF-8 input is converted through QString.
    return JsonValue(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String());
}

JsonValue JsonValue::array(Array items)
{
    JsonValue v;
    v.m_value = ArrayTag{std::move(items)};
    return v;
}

JsonValue JsonValue::object()
{
    JsonValue v;
    v.m_value = ObjectTag{};
    return v;
}

JsonValue &JsonValue::add(std::string key, JsonValue value)
{
    // Throws std::bad_variant_access unless this value was made by object().
    std::get<ObjectTag>(m_value).members.emplace_back(std::move(key), std::move(value));
    return *this;
}

void JsonValue::push(JsonValue value)
{
    std::get<ArrayTag>(m_value).items.push_back(std::move(value));
}

std::string JsonValue::toCompact() const
{
    std::string out;
    // An indent of 0 selects the single-line layout in write.
    write(out, 0, 0);
    return out;
}

std::string JsonValue::toIndented() const
{
    std::string out;
    write(out, 2, 0);
    return out;
}

void JsonValue::write(std::string &out, int indent, int depth) const
{
    if (std::holds_alternative<std::monostate>(m_value)) {
        out += "null";
    } else if (const bool *b = std::get_if<bool>(&m_value)) {
        out += *b ? "true" : "false";
    } else if (const std::int64_t *i = std::get_if<std::int64_t>(&m_value)) {
        out += std::to_string(*i);
    } else if (const double *d = std::get_if<double>(&m_value)) {
        appendReal(out, *d);
    } else if (const std::u16string *s = std::get_if<std::u16string>(&m_value)) {
        appendString(out, *s);
    } else if (const ArrayTag *a = std::get_if<ArrayTag>(&m_value)) {
        out.push_back('[');
        for (std::size_t k = 0; k < a->items.size(); ++k) {
            if (k > 0)
                out += indent ? "," : ", ";
            if (indent)
                newline(out, indent, depth + 1);
            a->items[k].write(out, indent, depth + 1);
        }
        // Empty arrays and objects stay as [] and {} even when indented.
        if (indent && !a->items.empty())
            newline(out, indent, depth);
        out.push_back(']');
    } else if (const ObjectTag *o = std::get_if<ObjectTag>(&m_value)) {
        out.push_back('{');
        for (std::size_t k = 0; k < o->members.size(); ++k) {
            if (k > 0)
                out += indent ? "," : ", ";
            if (indent)
                newline(out, indent, depth + 1);
            // Each char of the key becomes one UTF-16 unit, which leaves ASCII keys unchanged; the
            // key then gets the same quoting and escaping as string values.
            appendString(out, std::u16string(o->members[k].first.begin(), o->members[k].first.end()));
            out += ": ";
            o->members[k].second.write(out, indent, depth + 1);
        }
        if (indent && !o->members.empty())
            newline(out, indent, depth);
        out.push_back('}');
    }
}

} // namespace stenvo::cli
