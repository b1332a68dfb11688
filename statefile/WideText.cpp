/*
 * Converts between UTF-8 and UTF-16. toUtf8 joins surrogate pairs into one code point and writes a
 * lone surrogate as its own three-byte form. convert checks each UTF-8 sequence for its length,
 * its continuation bytes, overlong forms and the Unicode range, and either gives up or puts U+FFFD
 * in its place. toWideName uses the strict form for paths, and toWideText the replacing form for
 * display. On Windows, wchar_t strings are copied unit for unit from and to the UTF-16 ones.
 */
#include "statefile/WideText.h"

#include <cstdint>

namespace zorvak {

namespace {

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf8(std::string& out, char32_t point)
{
    // Example: U+00E9 takes two bytes: 0xC0 | (233 >> 6) gives 0xC3 and 0x80 | (233 & 0x3F) gives
    // 0xA9.
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

// Converts, and where a byte is not valid UTF-8 gives up (nothing), or, with `replace`, puts
// U+FFFD in its place and goes on after it.
std::optional<std::u16string> convert(std::string_view utf8, bool replace)
{
    std::u16string out;
    // A UTF-8 text never needs more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    // Skips only the lead byte, so each byte left over from a bad sequence becomes a U+FFFD of its
    // own.
    const auto invalid = [&]() -> bool {
        if (!replace)
            return false;
        out.push_back(u'\uFFFD');
        ++i;
        return true;
    };
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        std::size_t length = 0;
        char32_t point = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
            least = 0x10000;
        } else {
            if (invalid())
                continue;
            return std::nullopt;
        }
        // Checked before any continuation byte is read, so a sequence cut off at the end of the
        // text is refused without reading past it.
        bool wellFormed = i + length <= utf8.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(utf8[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        // Not an overlong form, nor beyond Unicode. A surrogate encoded alone stands for
        // itself; a pair encoded as two such forms would not survive the way back, so it is
        // refused.
        wellFormed = wellFormed && point >= least && point <= 0x10FFFF &&
                     !(isLowSurrogate(point) && !out.empty() && isHighSurrogate(out.back()));
        if (!wellFormed) {
            if (invalid())
                continue;
            return std::nullopt;
        }
        // Example: U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D and then 0xDC00 +
        // 0x200 = 0xDE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(point));
        }
        i += length;
    }
    return out;
}

} // namespace

std::string toUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t point = utf16[i];
        if (isHighSurrogate(point) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            // Undoes the split: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
            ++i;
        }
        appendUtf8(out, point);
    }
    return out;
}

std::optional<std::u16string> toUtf16(std::string_view utf8)
{
    return convert(utf8, false);
}

std::u16string toUtf16Shown(std::string_view utf8)
{
    // With replacement, convert always returns a value, so the dereference holds.
    return *convert(utf8, true);
}

#ifdef _WIN32
std::string toUtf8(std::wstring_view utf16)
{
    return toUtf8(std::u16string(utf16.begin(), utf16.end()));
}

std::optional<std::wstring> toWideName(std::string_view utf8)
{
    const std::optional<std::u16string> utf16 = convert(utf8, false);
    if (!utf16)
        return std::nullopt;
    return std::wstring(utf16->begin(), utf16->end());
}

std::wstring toWideText(std::string_view utf8)
{
    const std::u16string utf16 = *convert(utf8, true);
    return {utf16.begin(), utf16.end()};
}
#endif

} // namespace zorvak
