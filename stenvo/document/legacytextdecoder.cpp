/*
 * Turns GBK bytes into UTF-16 through iconv. decodeGbk keeps one converter per thread and falls
 * back to ASCII-only decoding when the system cannot open a GBK-to-UTF-16LE descriptor. The
 * converter resets its shift state before each text and converts through a 256-byte buffer. On a
 * byte it cannot decode, it emits U+FFFD, skips that byte and resets again.
 */
#include "legacytextdecoder.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace stenvo {

namespace {

// One conversion descriptor per thread: iconv state may not be shared.
class GbkConverter
{
public:
    GbkConverter()
        : m_cd(iconv_open("UTF-16LE", "GBK"))
    {
    }
    ~GbkConverter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    GbkConverter(const GbkConverter &) = delete;
    GbkConverter &operator=(const GbkConverter &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::u16string decode(std::string_view bytes)
    {
        std::u16string text;
        text.reserve(bytes.size());
        // Resetting first keeps state left on this thread's descriptor by an earlier call from
        // affecting this text.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(bytes.data());
        std::size_t inLeft = bytes.size();
        char buffer[256];
        while (inLeft > 0) {
            char *out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t done = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            appendUtf16(text, buffer, static_cast<std::size_t>(out - buffer));
            // E2BIG only means the buffer filled; its contents were already appended, so the loop
            // goes round and iconv carries on where it stopped.
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a lead byte at the end): mark one byte and go on.
            text.push_back(u'\uFFFD');
            ++in;
            --inLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return text;
    }

private:
    static void appendUtf16(std::u16string &text, const char *bytes, std::size_t size)
    {
        for (std::size_t i = 0; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i])
                                                 | (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    }

    iconv_t m_cd;
};

} // namespace

std::u16string decodeGbk(std::string_view bytes)
{
    // Each thread opens its own descriptor on its first call and keeps it for the thread's
    // lifetime.
    thread_local GbkConverter converter;
    if (!converter.valid())
        return decodeAsciiOnly(bytes);
    return converter.decode(bytes);
}

std::u16string decodeAsciiOnly(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD');
    }
    return text;
}

} // namespace stenvo
