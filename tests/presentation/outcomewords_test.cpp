// The one table that words every outcome: each sentence a person reads, written out here by
// hand.

#include "presentation/OutcomeWords.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace zorvak;
using Save = SaveOutcome::Status;

namespace {

// The path every expected message quotes; each expectation is built around it.
const std::string name = "/home/ann/zorvak.zs1";

// A SaveOutcome with only its status and failure set. The failure carries number 0 and empty
// system text, so the message uses the editor's own wording for error.
SaveOutcome saveOutcome(Save status, FileError error = FileError::None)
{
    SaveOutcome outcome;
    outcome.status = status;
    outcome.failure = {error, 0, ""};
    return outcome;
}

} // namespace

// Each FileError's load text and save text are compared whole. The saves use NothingWritten, so
// each save text says "Nothing was saved.", followed in most rows by what helps before saving
// again.
TEST_CASE("every reason a file fails for is named, with what helps, for a load and a save")
{
    // AccessDenied and ReadingDenied share a load text but differ on save: AccessDenied asks for
    // the file to be readable and writable, ReadingDenied only readable.
    const struct {
        FileError error;
        const char* load; // after "Cannot read file NAME:\n"
        const char* save; // after "Cannot write file NAME:\n", before anything was written
    } cases[] = {
        {FileError::NotFound,
         "There is no file of that name. Check that it was not moved, renamed or deleted, and "
         "load it from where it is now.",
         "There is no file of that name. Nothing was saved. It was moved, renamed or deleted "
         "since it was loaded: load it from where it is now, and save again."},
        {FileError::AccessDenied,
         "You do not have permission to read it. Check that you may read the file, or copy it "
         "to a folder of your own.",
         "You do not have permission to read and write it. Nothing was saved. Make the file "
         "readable and writable, or copy it to a folder of your own, and save again."},
        {FileError::ReadingDenied,
         "You do not have permission to read it. Check that you may read the file, or copy it "
         "to a folder of your own.",
         "You do not have permission to read it. Nothing was saved. Make the file readable, or "
         "copy it to a folder of your own, and save again."},
        {FileError::WritingDenied, "You do not have permission to write to it.",
         "You do not have permission to write to it. Nothing was saved. Make the file writable, "
         "or copy it to a folder of your own, and save again."},
        {FileError::FolderDenied,
         "You do not have permission to enter a folder on its path. Check that you may enter "
         "each folder on its path, or copy the state to a folder of your own.",
         "You do not have permission to enter a folder on its path. Nothing was saved. Check "
         "that you may enter each folder on its path, or copy the state to a folder of your "
         "own."},
        {FileError::Folder, "It is a folder. Choose a state file.",
         "It is a folder. Nothing was saved. Choose a state file."},
        {FileError::NotAFolder,
         "A name on its path is a file, not a folder. Check the path, and load the state from "
         "where it is.",
         "A name on its path is a file, not a folder. Nothing was saved. Check the path, and "
         "load the state from where it is now."},
        // No permission mends it: no word of permissions.
        {FileError::NotPermitted,
         "The system does not permit it (the file may be immutable or append-only).",
         "The system does not permit it (the file may be immutable or append-only). Nothing "
         "was saved."},
        {FileError::NotRegularFile, "It is not a regular file. Choose a state file.",
         "It is not a regular file. Nothing was saved. Choose a state file."},
        {FileError::InUse,
         "Another program is using the file. Close it, or wait until it has finished, and load "
         "it again.",
         "Another program is using the file. Nothing was saved. Close it, or wait until it has "
         "finished, and save again."},
        {FileError::EndOfFile,
         "The file ended before the byte that was to be read. Another program may be saving "
         "it: wait until it has finished, and load it again.",
         "The file ended before the byte that was to be read. Nothing was saved. Another "
         "program may be saving it: wait until it has finished, and save again."},
        {FileError::NoSpace, "The disk is full.",
         "The disk is full. Nothing was saved. Make room on the disk, and save again."},
        {FileError::ReadOnlyDisk, "It is on a disk that takes no changes.",
         "It is on a disk that takes no changes. Nothing was saved. Copy it to a folder of your "
         "own, and save again."},
        {FileError::NameNotValid,
         "The file name is not one the system takes. Choose the file again in the Open dialog.",
         "The file name is not one the system takes. Nothing was saved. Choose the file again "
         "in the Open dialog."},
        {FileError::DiskError,
         "The disk reported an error. Check the disk, or copy the state to another one and load "
         "it from there.",
         "The disk reported an error. Nothing was saved. Check the disk, or copy the state to "
         "another one and load it from there."},
        {FileError::NotWritten, "The byte could not be written.",
         "The byte could not be written. Nothing was saved. Check the disk, and save again."},
        {FileError::NotOpen, "The file is not open.", "The file is not open. Nothing was saved."},
        {FileError::Other, "The system reported an error it did not describe.",
         "The system reported an error it did not describe. Nothing was saved."},
    };
    // Every row goes through both readOutcomeText and saveOutcomeText with the same error, so no
    // FileError can have one text without the other.
    for (const auto& c : cases) {
        // The enum is captured as a number, so a failing row can be identified.
        CAPTURE(static_cast<int>(c.error));
        ReadOutcome load;
        load.status = ReadOutcome::Status::Failed;
        // The failure carries error c.error, number 0 and empty system text, as saveOutcome sets
        // up for the save side.
        load.failure = {c.error, 0, ""};

        CHECK(readOutcomeText(name, load) == "Cannot read file " + name + ":\n" + c.load);
        CHECK(saveOutcomeText(name, saveOutcome(Save::NothingWritten, c.error)) ==
              "Cannot write file " + name + ":\n" + c.save);
    }
}

// With FileError::Other and system text present, that text stands in place of the generic
// sentence, with a full stop added.
TEST_CASE("where no reason of the editor's fits, the system's own words say why")
{
    ReadOutcome load;
    load.status = ReadOutcome::Status::Failed;
    // A number is carried along too; the expected texts show only the system's words.
    load.failure = {FileError::Other, 40, "Too many levels of symbolic links"};
    CHECK(readOutcomeText(name, load) ==
          "Cannot read file " + name + ":\nToo many levels of symbolic links.");
    // The command line form puts everything on one line: the path, "cannot read:", and the reason.
    CHECK(readOutcomeText(name, load, Client::CommandLine) ==
          name + ": cannot read: Too many levels of symbolic links.");
}

// The command line's advice speaks of running the command again, never of the Open dialog or the
// boxes. For NameNotValid it asks for a shorter name or other characters; for NotFound it offers
// no advice beyond "Nothing was saved."
TEST_CASE("the command line's words speak of its command, never of the window")
{
    const struct {
        FileError error;
        const char* load; // after "NAME: cannot read: "
        const char* save; // after "NAME: cannot write: ", before anything was written
    } cases[] = {
        {FileError::NotFound, "There is no file of that name.",
         "There is no file of that name. Nothing was saved."},
        {FileError::WritingDenied, "You do not have permission to write to it.",
         "You do not have permission to write to it. Nothing was saved. Make the file writable, "
         "or copy it to a folder of your own."},
        {FileError::InUse,
         "Another program is using the file. Close it, or wait until it has finished, and run "
         "the command again.",
         "Another program is using the file. Nothing was saved. Close it, or wait until it has "
         "finished, and run the command again."},
        {FileError::NameNotValid,
         "The file name is not one the system takes. Choose a shorter name, or one without "
         "characters the system refuses.",
         "The file name is not one the system takes. Nothing was saved. Choose a shorter name, "
         "or one without characters the system refuses."},
        {FileError::DiskError,
         "The disk reported an error. Check the disk, or copy the state "
         "to another one.",
         "The disk reported an error. Nothing was saved. Check the disk, or copy the state to "
         "another one."},
    };
    // Each row checks both the load and the save in the command line's one-line form.
    for (const auto& c : cases) {
        CAPTURE(static_cast<int>(c.error));
        ReadOutcome load;
        load.status = ReadOutcome::Status::Failed;
        load.failure = {c.error, 0, ""};
        // One line, as GNU tools write theirs.
        CHECK(readOutcomeText(name, load, Client::CommandLine) ==
              name + ": cannot read: " + c.load);
        CHECK(saveOutcomeText(name, saveOutcome(Save::NothingWritten, c.error),
                              Client::CommandLine) == name + ": cannot write: " + c.save);
    }
    // What was tried is said: the values were written, and the read-back failed.
    CHECK(saveOutcomeText(name, saveOutcome(Save::ReadBackFailed, FileError::ReadingDenied),
                          Client::CommandLine) ==
          name + ": written, but could not be read back: You do not have permission to read it. "
                 "Check the state in the emulator.");
}

TEST_CASE("a state read as a save reads it, that kept changing, says what to wait for")
{
    // KeptChanging needs no failure set: the status alone chooses the sentence.
    ReadOutcome read;
    read.status = ReadOutcome::Status::KeptChanging;
    CHECK(readOutcomeText(name, read) ==
          "Cannot read file " + name +
              ":\nThe state kept changing while it was read. Wait until the emulator has "
              "finished saving, and load it again.");
}

// A state shorter than 6998 bytes is refused with its size in words. Sizes of 0, 28 and 6997 bytes
// take the plural, and a size of 1 takes "1 byte". 6997 is the largest size refused.
TEST_CASE("a state too short to hold every field is refused, with its size and what to do")
{
    const struct {
        std::uint64_t size;
        const char* sizeText;
    } cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {28, "28 bytes"},
        {6997, "6997 bytes"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.size);
        ReadOutcome load;
        load.status = ReadOutcome::Status::TooShort;
        // A load takes its size from state.size, and a save takes it from before.size.
        load.state.size = c.size;
        SaveOutcome save = saveOutcome(Save::TooShort);
        save.before.size = c.size;

        CHECK(readOutcomeText(name, load) ==
              "Cannot read file " + name + ":\nIt is only " + c.sizeText +
                  " long, and a Zorvak save state holds at least 6998 bytes. Choose a state that "
                  "the emulator saved (.zst, .zs1 to .zs9).");
        // The save text adds "Nothing was saved." and the advice to wait for the emulator to
        // finish, since a short state may still be in the middle of being saved.
        CHECK(saveOutcomeText(name, save, Client::Editor) ==
              "Cannot write file " + name + ":\nIt is only " + c.sizeText +
                  " long, and a Zorvak save state holds at least 6998 bytes. Nothing was saved. "
                  "Choose a state that the emulator saved (.zst, .zs1 to .zs9), or wait until "
                  "the emulator has finished saving, and save again.");
    }
}

// Each way a save can go wrong after it has started gets its own words, and a save that ended well
// or was stopped gets none.
TEST_CASE("a save that did not end well says what became of the values")
{
    // A write the system reported as failed was tried all the same.
    SaveOutcome firstWriteFailed = saveOutcome(Save::WriteFailed, FileError::NoSpace);
    // The first write was tried and none succeeded. In the second case two writes succeeded and a
    // third failed. Both cases give the same words.
    firstWriteFailed.attempted = {0};
    SaveOutcome laterWriteFailed = firstWriteFailed;
    laterWriteFailed.written = {0, 1};
    laterWriteFailed.attempted = {0, 1, 2};
    // The write went through but the flush failed, so the file may still be only partly written.
    SaveOutcome flushFailed = saveOutcome(Save::FlushFailed, FileError::DiskError);
    flushFailed.written = flushFailed.attempted = {0};
    // The changed fields 14, 15 and 16 are named "Lives, Minutes and Sec.", in the boxes' focus
    // order, not in index order.
    SaveOutcome writtenOver = saveOutcome(Save::WrittenOver);
    writtenOver.changed = {14, 15, 16}; // in the table's order: named in the focus order
    // With one field, the name stands alone, without "and".
    SaveOutcome oneWrittenOver = saveOutcome(Save::WrittenOver);
    oneWrittenOver.changed = {16};
    const struct {
        const char* name;
        SaveOutcome outcome;
        std::string says;
    } cases[] = {
        // A write the system reported as failed may still have written part of its run.
        {"the first write failed", firstWriteFailed,
         "Cannot write file " + name +
             ":\nThe disk is full. The file may be partly written. Make room on the disk, and "
             "save again."},
        {"a write failed after others", laterWriteFailed,
         "Cannot write file " + name +
             ":\nThe disk is full. The file may be partly written. Make room on the disk, and "
             "save again."},
        {"the flush failed", flushFailed,
         "Cannot write file " + name +
             ":\nThe disk reported an error. The file may be partly written. Check the disk, or "
             "copy the state to another one and load it from there."},
        {"the read-back failed", saveOutcome(Save::ReadBackFailed, FileError::ReadingDenied),
         "Cannot read back file " + name +
             ":\nYou do not have permission to read it. The values were written, but they are "
             "not confirmed. Your values are still in the boxes: save again to write them."},
        {"replaced", saveOutcome(Save::Replaced),
         "Cannot write file " + name +
             ":\nAnother program replaced this state while it was being saved. Your values are "
             "still in the boxes: save again to write them."},
        {"another size", saveOutcome(Save::SizeChanged),
         "Cannot write file " + name +
             ":\nThe state changed size while it was being saved: check it in the emulator, then "
             "save again. Your values are still in the boxes."},
        {"three values written over", writtenOver,
         "Cannot write file " + name +
             ":\nAnother program wrote Lives, Minutes and Sec. while it was being saved. Your "
             "values are still in the boxes: save again to write them."},
        {"one value written over", oneWrittenOver,
         "Cannot write file " + name +
             ":\nAnother program wrote Lives while it was being saved. Your values are still in "
             "the boxes: save again to write them."},
        {"the state kept changing while the save read it", saveOutcome(Save::KeptChanging),
         "Cannot write file " + name +
             ":\nThe state kept changing while it was read. Nothing was saved. Wait until the "
             "emulator has finished saving, and save again."},
        {"another program saved meanwhile", saveOutcome(Save::OthersMoved),
         "Cannot write file " + name +
             ":\nAnother program saved this state while it was being saved, and your values "
             "were written over what it saved. Check the state in the emulator."},
    };
    // Every case is worded for the editor, so the texts speak of the boxes.
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        CHECK(saveOutcomeText(name, c.outcome, Client::Editor) == c.says);
    }
    // Done and Stopped give empty text: there is nothing to tell the user.
    CHECK(saveOutcomeText(name, saveOutcome(Save::Done), Client::Editor).empty());
    CHECK(saveOutcomeText(name, saveOutcome(Save::Stopped), Client::Editor).empty());
}

// For the command line, Replaced ends with "Run the command again to write them." in place of the
// boxes sentence, and SizeChanged drops the boxes sentence.
TEST_CASE("a client without boxes says its own clause where the editor speaks of boxes")
{
    const Client commandLine = Client::CommandLine;
    CHECK(saveOutcomeText(name, saveOutcome(Save::Replaced), commandLine) ==
          name +
              ": cannot write: Another program replaced this state while it was being saved. Run "
              "the command again to write them.");
    CHECK(saveOutcomeText(name, saveOutcome(Save::SizeChanged), commandLine) ==
          name + ": cannot write: The state changed size while it was being saved: check it in the "
                 "emulator, then save again.");
}

// The message gives the field's name, the text in double quotes, and the range 0 to 255. A text
// longer than 40 bytes is cut to 40 bytes and "...", so 60 nines show as 40.
TEST_CASE("a value out of the byte range is named, with its text kept short")
{
    const struct {
        std::size_t field;
        std::string text;
        std::string says;
    } cases[] = {
        {8, "256", R"(Gun Ammo #3: "256" is not a value from 0 to 255. Nothing was saved.)"},
        {16, "-1", R"(Lives: "-1" is not a value from 0 to 255. Nothing was saved.)"},
        {15, "255.5", R"(Sec.: "255.5" is not a value from 0 to 255. Nothing was saved.)"},
        {12, std::string(60, '9'),
         R"(Life Energy: ")" + std::string(40, '9') +
             R"(..." is not a value from 0 to 255. Nothing was saved.)"},
        // Cut only between characters: the 40th byte is the middle of a two-byte letter.
        {0, std::string(39, '9') + "\xC3\xA9" + "9",
         R"(Remote Ammo #1: ")" + std::string(39, '9') +
             R"(..." is not a value from 0 to 255. Nothing was saved.)"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        CHECK(valueRefusalText(c.field, c.text) == c.says);
    }
}

// fieldList sorts by focus order and joins: an empty list gives empty text, two names are joined
// by "and", and more use commas with "and" before the last. For example, {13, 12, 15, 14, 16}
// gives Lives, Minutes, Sec., Life Energy and Power.
TEST_CASE("fields are named in the order the boxes take the focus")
{
    const struct {
        std::vector<std::size_t> fields;
        const char* names;
    } cases[] = {
        {{}, ""},
        {{16}, "Lives"},
        {{16, 0}, "Remote Ammo #1 and Lives"},
        {{13, 12, 15, 14, 16}, "Lives, Minutes, Sec., Life Energy and Power"},
        {{11, 6}, "Gun Ammo #1 and Gun Ammo #6"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.names);
        CHECK(fieldList(c.fields) == c.names);
    }
}

TEST_CASE("the conflict question names each value on both sides, in the focus order")
{
    // Each entry gives a field, its box value and its state value. Lives (field 16) comes first
    // although it is listed last.
    CHECK(conflictQuestionText({{12, 40, 20}, {14, 30, 12}, {16, 7, 2}}) ==
          "Another program changed this state since it was loaded or saved.\n"
          "Lives: 7 in the box, 2 in the state.\n"
          "Minutes: 30 in the box, 12 in the state.\n"
          "Life Energy: 40 in the box, 20 in the state.\n"
          "Write the box values over the state's? No keeps the state as it is and your values in "
          "the boxes.");
    // Names the path that a following save still writes to.
    CHECK(stillWritesText(name) == "Save still writes to " + name + ".");
}

// The command line names fields in lower case (lives, power, seconds) and quotes texts in single
// quotes. It suggests a whole number, offering &H0C as a second form, and reports a meter value
// held at 48.
TEST_CASE("the command line names a value by the name it takes, quoted in its one style")
{
    CHECK(notANumberText(16, "12abc") ==
          "lives: '12abc' is not a number: give a whole number from 0 to 255, such as 12 or "
          "&H0C. Nothing was saved.");
    CHECK(meterHeldText(13, "1e9", "48") ==
          "power: '1e9' is held at 48, as the editor holds it within 0 to 48.");
    CHECK(valueRefusalText(15, "300", Client::CommandLine) ==
          "seconds: '300' is not a value from 0 to 255. Nothing was saved.");
    // {15, 16} gives "lives and seconds": Lives comes before seconds, as in the editor's focus
    // order.
    CHECK(fieldList({15, 16}, Client::CommandLine) == "lives and seconds");
}
