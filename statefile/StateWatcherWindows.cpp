/*
 * Watches the state through its folder with one overlapped ReadDirectoryChangesW at a time, whose
 * completion sets a manual-reset event the client waits on. watch opens the folder and the event
 * and issues the first read through listen. readEvents, reached through takeReports and drain,
 * takes a finished read, matches each record against the long and the short name, and issues the
 * next read. stop cancels and waits out the pending read before it closes the handles.
 */
#include "statefile/StateWatcher.h"

#include "statefile/SystemText.h"
#include "statefile/WideText.h"

#include <windows.h>

#include <array>

namespace zorvak {

struct StateWatcher::Native {
    HANDLE folder = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED overlapped{};
    // Aligned to DWORD because FILE_NOTIFY_INFORMATION records are read straight out of it.
    alignas(DWORD) std::array<std::byte, 32768> buffer{};
    std::wstring name;      // the state's name in its folder
    std::wstring shortName; // its 8.3 name, where it has one
};

namespace {

// Both not-found codes become NotFound; any code not listed becomes Other, keeping its number and
// the system's text.
FileFailure failureOf(DWORD code)
{
    FileError error = FileError::Other;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        error = FileError::NotFound;
        break;
    case ERROR_ACCESS_DENIED:
        error = FileError::FolderDenied;
        break;
    default:
        break;
    }
    return {error, static_cast<long>(code), systemText(static_cast<long>(code))};
}

// Whether two names are one to Windows: ordinal, ignoring case.
bool sameName(const std::wstring& a, const wchar_t* b, std::size_t length)
{
    // An empty name never matches, so a state with no 8.3 name cannot match through shortName. The
    // lengths are passed because a record's FileName has no terminator.
    return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b,
                                              static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

// File-name changes catch a file added, removed or renamed; last-write and size changes catch
// writes to it.
constexpr DWORD changes =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

} // namespace

// Native is made here, so every other member can use m_native without a null check.
StateWatcher::StateWatcher()
    : m_native(std::make_unique<Native>())
{
}

StateWatcher::~StateWatcher()
{
    stop();
}

bool StateWatcher::watching() const
{
    return m_watching;
}

void* StateWatcher::waitHandle() const
{
    return m_native->event;
}

void* StateWatcher::folderHandle() const
{
    return m_native->folder == INVALID_HANDLE_VALUE ? nullptr : m_native->folder;
}

bool StateWatcher::watch(const std::string& path)
{
    stop();
    m_failure = {};
    // Fails on text that is not valid UTF-8; no replacement characters are put into a path.
    const std::optional<std::wstring> wide = toWideName(path);
    if (!wide) {
        m_failure = {FileError::NameNotValid, 0, ""};
        return false;
    }
    const std::size_t separator = wide->find_last_of(L"\\/");
    // The folder keeps its trailing separator: "C:\saves\a.sta" gives the folder "C:\saves\" and
    // the name "a.sta"; a bare name watches ".".
    const std::wstring folder =
        separator == std::wstring::npos ? L"." : wide->substr(0, separator + 1);
    Native& native = *m_native;
    native.name = separator == std::wstring::npos ? *wide : wide->substr(separator + 1);
    native.shortName.clear();
    std::array<wchar_t, MAX_PATH> shortPath{};
    const DWORD shortLength =
        GetShortPathNameW(wide->c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    // GetShortPathNameW gives 0 when it fails, for instance when the state does not exist yet, and
    // a size above the buffer's when the buffer is too small; either way shortName stays empty.
    if (shortLength > 0 && shortLength < shortPath.size()) {
        const std::wstring whole(shortPath.data(), shortLength);
        const std::size_t slash = whole.find_last_of(L"\\/");
        native.shortName = slash == std::wstring::npos ? whole : whole.substr(slash + 1);
    }
    // Shared for delete too, so that the folder can still be renamed or removed; a removable
    // drive still cannot be ejected while this handle is open.
    native.folder = CreateFileW(
        folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (native.folder == INVALID_HANDLE_VALUE) {
        m_failure = failureOf(GetLastError());
        return false;
    }
    // Manual-reset and unset at first: it stays set after a read completes until readEvents resets
    // it.
    native.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // When listen fails, GetLastError still holds ReadDirectoryChangesW's code, so it is read
    // before stop.
    if (!native.event || !listen()) {
        m_failure = failureOf(GetLastError());
        stop();
        return false;
    }
    m_watching = true;
    return true;
}

bool StateWatcher::listen()
{
    Native& native = *m_native;
    // Cleared before every read, keeping only the event that the completion sets.
    native.overlapped = {};
    native.overlapped.hEvent = native.event;
    // FALSE watches the folder alone, not its subfolders; with no completion routine, the event is
    // the only signal.
    return ReadDirectoryChangesW(native.folder, native.buffer.data(),
                                 static_cast<DWORD>(native.buffer.size()), FALSE, changes, nullptr,
                                 &native.overlapped, nullptr) != FALSE;
}

void StateWatcher::stop()
{
    Native& native = *m_native;
    if (native.folder != INVALID_HANDLE_VALUE) {
        // Cancels the pending read and waits for it to end, so the system no longer writes into
        // the buffer or the OVERLAPPED once the handles are closed.
        CancelIoEx(native.folder, &native.overlapped);
        DWORD ignored = 0;
        GetOverlappedResult(native.folder, &native.overlapped, &ignored, TRUE);
        CloseHandle(native.folder);
    }
    if (native.event)
        CloseHandle(native.event);
    native.folder = INVALID_HANDLE_VALUE;
    native.event = nullptr;
    m_watching = false;
    m_quietUntil.reset();
}

void StateWatcher::readEvents(Clock::time_point now, bool& report)
{
    Native& native = *m_native;
    // A zero timeout only tests the event: while it is unset, the read is still pending and
    // nothing is taken.
    if (!m_watching || WaitForSingleObject(native.event, 0) != WAIT_OBJECT_0)
        return;
    DWORD bytes = 0;
    const bool done = GetOverlappedResult(native.folder, &native.overlapped, &bytes, FALSE);
    // Reset before listen issues the next read, so that read's completion can set the event again.
    ResetEvent(native.event);
    if (!done) {
        m_failure = failureOf(GetLastError()); // the folder is gone
        m_watching = false;
        return;
    }
    // A success with no bytes means the records did not fit and were lost, so a save is reported
    // to be safe.
    if (bytes == 0) {
        report = true; // more changed than the buffer held
    } else {
        for (std::size_t at = 0;;) {
            const auto* record =
                reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(native.buffer.data() + at);
            // FileNameLength counts bytes, not characters.
            const std::size_t length = record->FileNameLength / sizeof(wchar_t);
            if (sameName(native.name, record->FileName, length) ||
                sameName(native.shortName, record->FileName, length)) {
                // Removals and old names of a rename are ignored; only a file renamed onto the
                // name reports at once.
                if (record->Action == FILE_ACTION_RENAMED_NEW_NAME)
                    report = true; // a whole new file took the name
                else if (record->Action == FILE_ACTION_ADDED ||
                         record->Action == FILE_ACTION_MODIFIED)
                    m_quietUntil = now + quietTime;
            }
            if (record->NextEntryOffset == 0)
                break;
            // Records are chained by byte offset; an offset of 0 marks the last one.
            at += record->NextEntryOffset;
        }
    }
    // With no read pending, the event is never set again, so the client is not woken for a watch
    // that has ended.
    if (!listen()) {
        m_failure = failureOf(GetLastError());
        m_watching = false;
    }
}

} // namespace zorvak
