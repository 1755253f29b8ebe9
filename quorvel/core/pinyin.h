#pragma once

#include <QString>

namespace quorvel {

/// Quick-search code of a Chinese text: the first letter of each character's reading from the
/// GB2312 level-one code ranges, upper case when `upper`. Spaces are ignored. When any character
/// lies outside those ranges (Latin letters, digits, rarer characters) the whole result is
/// PinyinFull of the text instead.
QString PinyinInitials(const QString &text, bool upper);

/// First letters over any GBK text: ASCII letters and digits kept (upper case), other ASCII
/// dropped; full-width letters and digits made half-width; Chinese characters give the first
/// letter of their reading; Roman numerals and Greek letters their Latin letters; anything else
/// nothing. At most 20 characters.
QString PinyinFull(const QString &text);

} // namespace quorvel
