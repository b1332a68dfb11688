#include "Win32.h"

#include "WideText.h"

std::wstring wideText(std::string_view utf8)
{
    // The editor's own texts and names that came from UTF-16 always convert; anything else
    // shows its bytes as Latin-1 rather than nothing.
    if (const auto utf16 = zorvak::toUtf16(utf8))
        return {utf16->begin(), utf16->end()};
    return {utf8.begin(), utf8.end()};
}

std::string utf8Text(std::wstring_view utf16)
{
    return zorvak::toUtf8(std::u16string(utf16.begin(), utf16.end()));
}
