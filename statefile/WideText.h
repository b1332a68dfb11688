#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvak {

// Conversions between the editor's UTF-8 text and the UTF-16 of Windows's file names and
// controls. A Windows file name may hold an unpaired surrogate, which no UTF-8 text can; such
// a code unit is carried in the three-byte form UTF-8 would give it (the "WTF-8" encoding),
// so every name survives the round trip from the dialog to the file system unchanged.

std::string toUtf8(std::u16string_view utf16);

// Nothing when the text is not valid UTF-8 (lone surrogates in three-byte form allowed).
std::optional<std::u16string> toUtf16(std::string_view utf8);

// The same for a text a person reads: U+FFFD stands for each byte that is not valid UTF-8.
std::u16string toUtf16Shown(std::string_view utf8);

#ifdef _WIN32
// The same for the system's own wide strings, whose wchar_t is a UTF-16 code unit on Windows:
// a name that does not convert is nothing, and refused; a text shown to a person shows U+FFFD.
std::string toUtf8(std::wstring_view utf16);
std::optional<std::wstring> toWideName(std::string_view utf8);
std::wstring toWideText(std::string_view utf8);
#endif

} // namespace zorvak
