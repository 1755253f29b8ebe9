#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace stenvo::cli {

// A JSON value that keeps the order in which object members were added and prints
// reals in their shortest form that reads back to the same double.
class JsonValue
{
public:
    using Array = std::vector<JsonValue>;
    using Members = std::vector<std::pair<std::string, JsonValue>>;

    JsonValue() = default; // null
    JsonValue(bool value)
        : m_value(value)
    {
    }
    JsonValue(int value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }
    JsonValue(std::int64_t value)
        : m_value(value)
    {
    }
    JsonValue(std::uint64_t value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }
    JsonValue(double value)
        : m_value(value)
    {
    }
    JsonValue(std::u16string text)
        : m_value(std::move(text))
    {
    }
    JsonValue(const char16_t *text)
        : m_value(std::u16string(text))
    {
    }
    // ASCII or UTF-8 text.
    static JsonValue fromUtf8(std::string_view text);
    static JsonValue array(Array items = {});
    static JsonValue object();

    // Appends a member to an object value; returns *this for chaining.
    JsonValue &add(std::string key, JsonValue value);
    // Appends an element to an array value.
    void push(JsonValue value);

    // Compact on one line with ", " and ": " between items, or indented by two spaces.
    std::string toCompact() const;
    std::string toIndented() const;

private:
    struct ArrayTag
    {
        Array items;
    };
    struct ObjectTag
    {
        Members members;
    };
    void write(std::string &out, int indent, int depth) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::u16string, ArrayTag, ObjectTag> m_value;
};

} // namespace stenvo::cli
