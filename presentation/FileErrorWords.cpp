// Each reason a file fails for: its words for a person, what helps, and its name for scripts.

#include "presentation/OutcomeWords.h"

#include <array>

namespace zorvak {

namespace {

// What helps after a file error, as each client says it: when it stops a load (or a
// read-back), and when it stops a save.
struct Advice {
    const char* reading = "";
    const char* writing = "";
};

// Each reason a file fails for, its words, what helps, and the name scripts read in the JSON.
struct ErrorRow {
    FileError error = FileError::None;
    const char* key = "";
    const char* reason = "";
    const char* writingReason = nullptr; // where writing is refused for another reason
    Advice editor;
    Advice commandLine;
};

constexpr const char* chooseAStateFile = "Choose a state file.";
constexpr const char* enterFolders =
    "Check that you may enter each folder on its path, or copy the state to a folder of your own.";

constexpr std::array<ErrorRow, fileErrorCount> errorTable{{
    {FileError::None, "none", "No error was reported", nullptr, {"", ""}, {"", ""}},
    {FileError::NotFound,
     "not-found",
     "There is no file of that name",
     nullptr,
     {"Check that it was not moved, renamed or deleted, and load it from where it is now.",
      "It was moved, renamed or deleted since it was loaded: load it from where it is now, and "
      "save again."},
     {"", ""}},
    {FileError::NotAFolder,
     "not-a-folder",
     "A name on its path is a file, not a folder",
     nullptr,
     {"Check the path, and load the state from where it is.",
      "Check the path, and load the state from where it is now."},
     {"Check the path.", "Check the path."}},
    {FileError::NoMatch,
     "no-match",
     "No file matches it",
     nullptr,
     {"", ""},
     {"Check the pattern, and the folder it names.",
      "Check the pattern, and the folder it names."}},
    {FileError::AccessDenied,
     "access-denied",
     "You do not have permission to read it",
     "You do not have permission to read and write it",
     {"Check that you may read the file, or copy it to a folder of your own.",
      "Make the file readable and writable, or copy it to a folder of your own, and save again."},
     {"Check that you may read the file, or copy it to a folder of your own.",
      "Make the file readable and writable, or copy it to a folder of your own."}},
    {FileError::ReadingDenied,
     "access-denied",
     "You do not have permission to read it",
     nullptr,
     {"Check that you may read the file, or copy it to a folder of your own.",
      "Make the file readable, or copy it to a folder of your own, and save again."},
     {"Check that you may read the file, or copy it to a folder of your own.",
      "Make the file readable, or copy it to a folder of your own."}},
    {FileError::WritingDenied,
     "access-denied",
     "You do not have permission to write to it",
     nullptr,
     {"", "Make the file writable, or copy it to a folder of your own, and save again."},
     {"", "Make the file writable, or copy it to a folder of your own."}},
    {FileError::FolderDenied,
     "access-denied",
     "You do not have permission to enter a folder on its path",
     nullptr,
     {enterFolders, enterFolders},
     {enterFolders, enterFolders}},
    // The system's own reason: no permission a person can give mends it.
    {FileError::NotPermitted,
     "not-permitted",
     "The system does not permit it (the file may be immutable or append-only)",
     nullptr,
     {"", ""},
     {"", ""}},
    {FileError::Folder,
     "folder",
     "It is a folder",
     nullptr,
     {chooseAStateFile, chooseAStateFile},
     {chooseAStateFile, chooseAStateFile}},
    {FileError::NotRegularFile,
     "not-regular-file",
     "It is not a regular file",
     nullptr,
     {chooseAStateFile, chooseAStateFile},
     {chooseAStateFile, chooseAStateFile}},
    {FileError::InUse,
     "in-use",
     "Another program is using the file",
     nullptr,
     {"Close it, or wait until it has finished, and load it again.",
      "Close it, or wait until it has finished, and save again."},
     {"Close it, or wait until it has finished, and run the command again.",
      "Close it, or wait until it has finished, and run the command again."}},
    {FileError::EndOfFile,
     "end-of-file",
     "The file ended before the byte that was to be read",
     nullptr,
     {"Another program may be saving it: wait until it has finished, and load it again.",
      "Another program may be saving it: wait until it has finished, and save again."},
     {"Another program may be saving it: wait until it has finished, and run the command again.",
      "Another program may be saving it: wait until it has finished, and run the command "
      "again."}},
    {FileError::NoSpace,
     "no-space",
     "The disk is full",
     nullptr,
     {"", "Make room on the disk, and save again."},
     {"", "Make room on the disk, and run the command again."}},
    {FileError::ReadOnlyDisk,
     "read-only-disk",
     "It is on a disk that takes no changes",
     nullptr,
     {"", "Copy it to a folder of your own, and save again."},
     {"", "Copy it to a folder of your own, and set the values there."}},
    {FileError::NameNotValid,
     "name-not-valid",
     "The file name is not one the system takes",
     nullptr,
     {"Choose the file again in the Open dialog.", "Choose the file again in the Open dialog."},
     {"Choose a shorter name, or one without characters the system refuses.",
      "Choose a shorter name, or one without characters the system refuses."}},
    {FileError::DiskError,
     "disk-error",
     "The disk reported an error",
     nullptr,
     {"Check the disk, or copy the state to another one and load it from there.",
      "Check the disk, or copy the state to another one and load it from there."},
     {"Check the disk, or copy the state to another one.",
      "Check the disk, or copy the state to another one."}},
    {FileError::NotWritten,
     "not-written",
     "The byte could not be written",
     nullptr,
     {"", "Check the disk, and save again."},
     {"", "Check the disk, and run the command again."}},
    {FileError::NotOpen, "not-open", "The file is not open", nullptr, {"", ""}, {"", ""}},
    // The system's own words say why, where it has some.
    {FileError::Other,
     "other",
     "The system reported an error it did not describe",
     nullptr,
     {"", ""},
     {"", ""}},
}};

// A row for every reason, in the order of the reasons, so that the row of each is its index.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < errorTable.size(); ++i) {
        if (static_cast<std::size_t>(errorTable[i].error) != i)
            return false;
    }
    return true;
}
static_assert(inOrder(), "errorTable must hold one row for each FileError, in its order");

const ErrorRow& rowOf(FileError error)
{
    return errorTable[static_cast<std::size_t>(error)];
}

} // namespace

FileErrorWords wordsFor(const FileFailure& failure, FileUse use, Client client)
{
    const ErrorRow& row = rowOf(failure.error);
    const Advice& advice = client == Client::Editor ? row.editor : row.commandLine;
    std::string reason =
        use == FileUse::Writing && row.writingReason ? row.writingReason : row.reason;
    if (failure.error == FileError::Other && !failure.systemText.empty())
        reason = failure.systemText;
    return {reason, use == FileUse::Reading ? advice.reading : advice.writing};
}

std::string_view reasonKey(const ReadOutcome& outcome)
{
    if (outcome.status == ReadOutcome::Status::TooShort)
        return "too-short";
    if (outcome.status == ReadOutcome::Status::KeptChanging)
        return "kept-changing";
    return rowOf(outcome.failure.error).key;
}

} // namespace zorvak
