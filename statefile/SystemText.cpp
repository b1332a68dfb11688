#include "statefile/SystemText.h"

#ifdef _WIN32
#include "statefile/WideText.h"

#include <windows.h>
#else
#include <cstring>
#endif

namespace zorvak {

std::string systemText(long code)
{
    if (code == 0)
        return {};
#ifdef _WIN32
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr)
        return {};
    std::string text = toUtf8(std::wstring_view(buffer, length));
    LocalFree(buffer);
#else
    std::string text = std::strerror(static_cast<int>(code));
#endif
    // Windows ends its words with a full stop and a line break; a message adds its own.
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

} // namespace zorvak
