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

} // namespace zorvak
