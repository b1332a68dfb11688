#pragma once

#include "presentation/Conflict.h"
#include "statefile/FileError.h"
#include "statefile/StateAccess.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorvak {

// Who speaks: the editor's window, whose words speak of its boxes, its Open dialog, loading and
// saving again, and name fields by their captions in double quotes; or zorvak-state, whose words
// speak of its command, and name fields by the names it takes, in single quotes.
enum class Client { Editor, CommandLine };

// What the person was doing with the file when it failed.
enum class FileUse { Reading, Writing };

// A file error in the person's words: why (a sentence without its full stop), and the step that
// helps (a whole sentence; empty where there is nothing to do). Where the file class had no
// reason of its own, the system's words say why.
struct FileErrorWords {
    std::string reason;
    std::string advice;
};
FileErrorWords wordsFor(const FileFailure& failure, FileUse use, Client client = Client::Editor);

// Why a state could not be read, as scripts read it: one word for each reason a file fails for
// ("not-found", "access-denied"), or "too-short".
std::string_view reasonKey(const ReadOutcome& outcome);

// A field named in a sentence: its caption without a colon ("Sec."), or its name for scripts
// ("seconds").
std::string fieldNameFor(std::size_t field, Client client = Client::Editor);

// Fields named in a sentence, in the focus order of the window whatever the order given:
// "Lives", "Lives and Minutes", "Lives, Minutes and Sec.".
std::string fieldList(std::vector<std::size_t> fields, Client client = Client::Editor);

// Why a load of the state named `name` did not show it; empty when it did.
std::string readOutcomeText(const std::string& name, const ReadOutcome& outcome,
                            Client client = Client::Editor);

// Why a dry run of a save into the state named `name` would be refused, its read refused where
// the save's would be; empty when it would not.
std::string dryRunOutcomeText(const std::string& name, const ReadOutcome& outcome,
                              Client client = Client::CommandLine);

// What became of a save into the state named `name`, when it is not Done; empty for Done, and
// for Stopped, whose question the client asks.
std::string saveOutcomeText(const std::string& name, const SaveOutcome& outcome,
                            Client client = Client::Editor);

// A value that is not a byte, refused before any file is opened: the field and the text.
std::string valueRefusalText(std::size_t field, const std::string& text,
                             Client client = Client::Editor);

// A value given on a command line that is not a number, or has anything after its number.
std::string notANumberText(std::size_t field, const std::string& text);

// A meter's value given on a command line, held by the meter rule as a box holds it.
std::string meterHeldText(std::size_t field, const std::string& text, const std::string& held);

// Why `show --follow` cannot follow the state named `name`: no watch of it can be had, or its
// folder is gone. One line, as the command line's messages are.
std::string followFailureText(const std::string& name, const FileFailure& failure);

// After a load failed: which file Save still writes.
std::string stillWritesText(const std::string& name);

// The question a save asks about fields that both the person and another program changed:
// each named in the focus order, with the byte its box would write and the state's.
std::string conflictQuestionText(const std::vector<Conflict>& conflicts);

} // namespace zorvak
