#include "cli/JsonFileName.h"

#ifdef _WIN32
#include "statefile/WideText.h"
#endif

#include <algorithm>
#include <cstdint>
#include <optional>

namespace zorvak {

namespace {

bool isUtf8(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump(); // strict: no lone surrogate, no overlong form
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

} // namespace

std::string base64(const std::string& bytes)
{
    static const char* const digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            group <<= 8;
            if (j < count)
                group |= static_cast<unsigned char>(bytes[i + j]);
        }
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= count ? digits[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return text;
}

void addFileName(nlohmann::ordered_json& state, const std::string& name)
{
    state["file"] = name; // written with U+FFFD where it is not UTF-8
    if (isUtf8(name))
        return;
#ifdef _WIN32
    // The name came as UTF-16, its lone surrogates carried in their three-byte form.
    if (const std::optional<std::u16string> units = toUtf16(name)) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const char16_t unit : *units)
            list.push_back(static_cast<unsigned>(unit));
        state["file_utf16"] = list;
        return;
    }
#endif
    state["file_bytes"] = base64(name);
}

} // namespace zorvak
