#include "window-win32/Win32Dialogs.h"
#include "statefile/WideText.h"

#include <commdlg.h>

#include <string>

namespace {

// 32,768 characters: the longest path Windows has.
constexpr std::size_t fileNameCapacity = 32768;

// The message box takes its lines separated by carriage return and line feed.
std::wstring withWindowsLineEnds(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text) {
        if (c == L'\n' && (result.empty() || result.back() != L'\r'))
            result.push_back(L'\r');
        result.push_back(c);
    }
    return result;
}

// The Open dialog's DLL, with the shell it brings along, is loaded when Load is first chosen,
// not when the editor starts: it doubles the start-up time and memory of the window.
bool openFileDialog(OPENFILENAMEW& dialog)
{
    using GetOpenFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);
    static const auto getOpenFileName = [] {
        HMODULE comdlg32 = LoadLibraryW(L"comdlg32.dll");
        return comdlg32 ? reinterpret_cast<GetOpenFileNameFunction>(
                              reinterpret_cast<void*>(GetProcAddress(comdlg32, "GetOpenFileNameW")))
                        : nullptr;
    }();
    return getOpenFileName && getOpenFileName(&dialog);
}

// The person's Documents folder, or nothing where the shell cannot say. The shell is looked
// up when first needed, as the Open dialog is.
std::wstring documentsFolder()
{
    using GetFolderPathFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    static const auto getFolderPath = [] {
        HMODULE shell32 = LoadLibraryW(L"shell32.dll");
        return shell32 ? reinterpret_cast<GetFolderPathFunction>(
                             reinterpret_cast<void*>(GetProcAddress(shell32, "SHGetFolderPathW")))
                       : nullptr;
    }();
    constexpr int personalFolder = 0x0005; // CSIDL_PERSONAL: Documents
    wchar_t path[MAX_PATH]{};
    if (!getFolderPath || getFolderPath(nullptr, personalFolder, nullptr, 0, path) != S_OK)
        return {};
    return path;
}

std::string askFileName(HWND owner, const zorvak::FileQuestion& question)
{
    std::wstring filter = zorvak::toWideText(question.filterName);
    filter.push_back(L'\0');
    filter += zorvak::toWideText(question.pattern);
    filter.push_back(L'\0');
    const std::wstring title = zorvak::toWideText(question.title);
    // Before any load, the person's Documents, not the folder the editor was started in
    // (Program Files, from the Start menu).
    std::wstring folder = zorvak::toWideName(question.folder).value_or(std::wstring());
    if (folder.empty())
        folder = documentsFolder();
    std::wstring name(fileNameCapacity, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str(); // ends in two NULs with c_str's own
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR | OFN_LONGNAMES;
    if (!openFileDialog(dialog))
        return {};
    name.resize(name.find(L'\0'));
    return zorvak::toUtf8(name);
}

} // namespace

zorvak::Dialogs win32Dialogs(const std::function<HWND()>& owner)
{
    return {
        [owner](const zorvak::FileQuestion& question) { return askFileName(owner(), question); },
        [owner](const zorvak::Message& message) {
            const UINT icon = message.icon == zorvak::MessageIcon::Information ? MB_ICONINFORMATION
                                                                               : MB_ICONWARNING;
            MessageBoxW(owner(), withWindowsLineEnds(zorvak::toWideText(message.text)).c_str(),
                        zorvak::toWideText(message.title).c_str(), MB_OK | icon);
        },
        [owner](const zorvak::Question& question) {
            // No is the default button: Enter keeps the file as it is.
            return MessageBoxW(owner(),
                               withWindowsLineEnds(zorvak::toWideText(question.text)).c_str(),
                               zorvak::toWideText(question.title).c_str(),
                               MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
        }};
}
