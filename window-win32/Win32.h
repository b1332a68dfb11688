#pragma once

// The Windows API as the window uses it: Unicode, Windows 7 and later, nothing of min/max.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

// UTF-8 text of the editor to the UTF-16 of the controls and back (see WideText.h).
std::wstring wideText(std::string_view utf8);
std::string utf8Text(std::wstring_view utf16);
