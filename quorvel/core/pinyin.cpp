/*
 * Builds quick-search letter codes from text. PinyinInitials converts each character to GBK and
 * looks its two-byte code up in kGb2312Ranges; the first character that does not map hands the
 * whole original text to PinyinFull instead. PinyinFull walks code points, keeping ASCII letters
 * and digits, folding full-width ones, spelling Roman numerals and Greek letters, and otherwise
 * asking the pinyin block table. It stops at kFullLimit characters.
 */
#include "pinyin.h"

#include "gbk.h"
#include "pinyintable.h"

#include <array>

namespace quorvel {

namespace {

// This caps PinyinFull's output; both the main loop and the multi-letter append stop at it.
constexpr int kFullLimit = 20;

struct LetterRange
{
    quint16 first;
    quint16 last;
    char letter;
};

// GB2312 level-one characters are ordered by reading; each letter owns one code range.
constexpr std::array<LetterRange, 23> kGb2312Ranges{{
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'}, {0xB6EA, 0xB7A1, 'E'},
    {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'}, {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'},
    {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'}, {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'},
    {0xC6DA, 0xC8BA, 'Q'}, {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
}};

// A linear scan over the 23 ranges; it returns 0 for a code outside all of them, which callers
// read as "no letter".
char gb2312Letter(quint16 code)
{
    for (const LetterRange &range : kGb2312Ranges) {
        if (code >= range.first && code <= range.last)
            return range.letter;
    }
    return 0;
}

// The block's letters string is indexed by offset from its first code point. A space there means
// no reading and becomes 0, as does a code point in no block.
char tableLetter(char32_t cp)
{
    for (int i = 0; i < pinyin::kBlockCount; ++i) {
        const pinyin::Block &block = pinyin::kBlocks[i];
        if (cp >= block.first && cp <= block.last) {
            const char letter = block.letters[cp - block.first];
            return letter == ' ' ? 0 : letter;
        }
    }
    return 0;
}

// Letters of a Greek capital or small letter (U+0391..U+03A9, U+03B1..U+03C9): the first letter
// of its usual Latin spelling.
const char *greekLetter(char32_t cp)
{
    // Capitals and small letters index the same 25-entry string, so a small letter gives the same
    // result as its capital.
    static const char *const kCapitals = "ABGDEZETIKLMNXOPR?STUFCPO";
    char32_t index;
    if (cp >= 0x0391 && cp <= 0x03A9)
        index = cp - 0x0391;
    else if (cp >= 0x03B1 && cp <= 0x03C9)
        index = cp - 0x03B1;
    else
        return nullptr;
    // The result points into a static buffer that the next call overwrites; PinyinFull copies it
    // at once.
    static char one[2] = {0, 0};
    one[0] = kCapitals[index];
    return one[0] == '?' ? "S" : one; // final sigma sits at the gap
}

const char *romanNumeral(char32_t cp)
{
    // U+2160..U+216B are the capital Roman numerals one to twelve and U+2170..U+217B the small
    // ones, and both index the same spellings.
    static const char *const kNumerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    if (cp >= 0x2160 && cp <= 0x216B)
        return kNumerals[cp - 0x2160];
    if (cp >= 0x2170 && cp <= 0x217B)
        return kNumerals[cp - 0x2170];
    return nullptr;
}

} // namespace

QString PinyinFull(const QString &text)
{
    QString out;
    out.reserve(kFullLimit);
    // append can stop partway through a spelling: "VIII" added to 18 characters yields only "VI".
    const auto append = [&out](const char *letters) {
        for (const char *p = letters; *p && out.size() < kFullLimit; ++p)
            out += QLatin1Char(*p);
    };
    for (qsizetype i = 0; i < text.size() && out.size() < kFullLimit; ++i) {
        char32_t cp = text.at(i).unicode();
        // A valid surrogate pair becomes one code point and consumes both units; a lone surrogate
        // stays as it is and finds no letter.
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (cp < 0x80) {
            if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'))
                out += QChar(char16_t(cp)).toUpper();
            continue;
        }
        if (cp >= 0xFF10 && cp <= 0xFF5A) { // full-width digits and letters
            // Full-width forms sit 0xFEE0 above ASCII, so U+FF21 becomes 'A'; full-width
            // punctuation in the range is dropped.
            const char32_t half = cp - 0xFEE0;
            if ((half >= 'a' && half <= 'z') || (half >= 'A' && half <= 'Z') || (half >= '0' && half <= '9'))
                out += QChar(char16_t(half)).toUpper();
            continue;
        }
        if (const char *roman = romanNumeral(cp)) {
            append(roman);
            continue;
        }
        if (const char *greek = greekLetter(cp)) {
            append(greek);
            continue;
        }
        // The table lookup comes last, covering Chinese characters and anything else the blocks
        // hold.
        if (const char letter = tableLetter(cp))
            out += QLatin1Char(letter);
    }
    return out;
}

QString PinyinInitials(const QString &text, bool upper)
{
    QString stripped = text;
    // Spaces are removed before conversion, but the fallback gets the original text, where
    // PinyinFull drops spaces as non-alphanumeric ASCII.
    stripped.remove(QLatin1Char(' '));
    QString out;
    out.reserve(stripped.size());
    for (qsizetype i = 0; i < stripped.size(); ++i) {
        // Each UTF-16 unit is converted on its own, and only a two-byte result is looked up.
        const QByteArray bytes = toGbk(stripped.mid(i, 1));
        char letter = 0;
        if (bytes.size() == 2)
            letter = gb2312Letter(quint16((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1))));
        // One unmapped character, such as ASCII or a code outside the ranges, switches the whole
        // result to PinyinFull, which ignores `upper` and is always upper case.
        if (!letter)
            return PinyinFull(text);
        // The ranges store upper-case letters, so lower case is a fixed shift.
        out += QLatin1Char(upper ? letter : char(letter - 'A' + 'a'));
    }
    return out;
}

} // namespace quorvel
