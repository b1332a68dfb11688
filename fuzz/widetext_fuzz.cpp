// Checks the conversions that carry every Windows file name between UTF-16 and the editor's
// UTF-8, against the C library's iconv where the text is valid, and for the round trip of
// any name: an unpaired surrogate must come back as it went, through WTF-8.

#include "statefile/WideText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// iconv's conversion of `input` between two encodings, or nothing where it finds the input
// invalid.
std::optional<std::string> convertWithIconv(const char* to, const char* from,
                                            std::string_view input)
{
    iconv_t converter = iconv_open(to, from);
    require(converter != reinterpret_cast<iconv_t>(-1), "iconv cannot convert between these");
    std::string in(input);
    std::string out(input.size() * 4 + 16, '\0');
    char* inPointer = in.data();
    std::size_t inLeft = in.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string bytesOf(const std::u16string& units)
{
    std::string bytes;
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::u16string unitsOf(std::string_view littleEndian)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < littleEndian.size(); i += 2) {
        units.push_back(
            static_cast<char16_t>(static_cast<unsigned char>(littleEndian[i]) |
                                  static_cast<unsigned char>(littleEndian[i + 1]) << 8));
    }
    return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The input as a Windows name: any sequence of UTF-16 code units.
    const std::u16string name = unitsOf(bytes);
    const std::string carried = zorvak::toUtf8(name);
    const std::optional<std::u16string> back = zorvak::toUtf16(carried);
    require(back.has_value(), "the UTF-8 made of a Windows name is refused");
    require(*back == name, "a Windows name changes on its way through UTF-8");
    if (const auto standard = convertWithIconv("UTF-8", "UTF-16LE", bytesOf(name)))
        require(carried == *standard, "valid UTF-16 is not turned into standard UTF-8");

    // The input as the editor's text: valid UTF-8 becomes exactly the UTF-16 iconv gives,
    // and whatever is accepted comes back byte for byte.
    const std::optional<std::u16string> units = zorvak::toUtf16(bytes);
    if (const auto standard = convertWithIconv("UTF-16LE", "UTF-8", bytes)) {
        require(units.has_value(), "valid UTF-8 is refused");
        require(bytesOf(*units) == *standard, "valid UTF-8 is not turned into its UTF-16");
    }
    if (units)
        require(zorvak::toUtf8(*units) == bytes, "accepted text changes on its way back");
    return 0;
}
