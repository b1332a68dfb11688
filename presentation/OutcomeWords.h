#pragma once

#include "Conflict.h"
#include "FileError.h"
#include "StateAccess.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zorvak {

// Where a client's words differ from another's: the editor's messages speak of its boxes, the
// command line's of its command.
struct ClientClauses {
    // After a save whose values are not confirmed: what became of them, and what writes them.
    std::string valuesKept;
    // After a save that met a state of another size, once the step that helps is said.
    std::string valuesStay;
};

// The editor's clauses: "Your values are still in the boxes: save again to write them."
const ClientClauses& editorClauses();

// What the person was doing with the file when it failed.
enum class FileUse { Reading, Writing };

// A file error in the person's words: why (a sentence without its full stop), and the step that
// helps (a whole sentence; empty where there is nothing to do). Only an error the editor has
// no words for shows the system's own number.
struct FileErrorWords {
    std::string reason;
    std::string advice;
};
FileErrorWords wordsFor(FileError error, long systemError, FileUse use);

// Fields named in a sentence, in the focus order of the window whatever the order given:
// "Lives", "Lives and Minutes", "Lives, Minutes and Sec.".
std::string fieldList(std::vector<std::size_t> fields);

// Why a load of the state named `name` did not show it; empty when it did.
std::string readOutcomeText(const std::string& name, const ReadOutcome& outcome);

// What became of a save into the state named `name`, when it is not Done; empty for Done, and
// for Stopped, whose question the client asks.
std::string saveOutcomeText(const std::string& name, const SaveOutcome& outcome,
                            const ClientClauses& clauses);

// A value that is not a byte, refused before any file is opened: the field and the text.
std::string valueRefusalText(std::size_t field, const std::string& text);

// A value given on a command line that is not a number, or has anything after its number.
std::string notANumberText(std::size_t field, const std::string& text);

// A meter's value held within 0 to 48, as a box holds it.
std::string meterHeldText(std::size_t field, const std::string& text, const std::string& held);

// After a load failed: which file Save still writes.
std::string stillWritesText(const std::string& name);

// The question a save asks about fields that both the person and another program changed:
// each named in the focus order, with the byte its box would write and the state's.
std::string conflictQuestionText(const std::vector<Conflict>& conflicts);

} // namespace zorvak
