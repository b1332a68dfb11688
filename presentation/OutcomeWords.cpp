#include "presentation/OutcomeWords.h"
#include "presentation/FieldDisplay.h"
#include "presentation/MeterRule.h"

#include "statefile/FieldTable.h"

#include <algorithm>
#include <array>

namespace zorvak {

namespace {

// Where the editor's words speak of its boxes, the command line's speak of the command.
struct ClientClauses {
    // After a save whose values are not confirmed: what became of them, and what writes them.
    const char* valuesKept;
    // After a save that met a state of another size, once the step that helps is said.
    const char* valuesStay;
    char quote; // around a value, or a name, in a sentence
};

constexpr ClientClauses editorClauses{
    "Your values are still in the boxes: save again to write them.",
    "Your values are still in the boxes.",
    '"',
};
constexpr ClientClauses commandLineClauses{"Run the command again to write them.", "", '\''};

const ClientClauses& clausesOf(Client client)
{
    return client == Client::Editor ? editorClauses : commandLineClauses;
}

// How a message about an outcome is put together: its heading, why, what became of the
// values, and the step that helps.
enum class Heading { Read, Write, ReadBack };
enum class Why {
    FileError, // the reason the file class reported
    TooShort,  // the state's size, and the least a state holds
    Fixed,     // the row's own sentence
    Fields,    // the row's own sentence, naming the fields that changed
};
enum class Then {
    Nothing,
    Advice,       // what helps with the file error
    ChooseAState, // a load of a state too short
    ChooseOrWait, // a save into a state too short
    WaitForSave,  // the state kept changing: another program is saving it
    ValuesKept,   // the client's clause
    ValuesStay,   // the client's clause, once the step that helps is said
    CheckState,   // in the emulator
};

constexpr const char* nothingSaved = "Nothing was saved.";
constexpr const char* partlyWritten = "The file may be partly written.";
constexpr const char* keptChanging = "The state kept changing while it was read";

// What became of the values, said after why.
enum class Consequence {
    None,
    WhatReached,  // nothing, where no write was tried; else the file may hold part of it
    NotConfirmed, // written, but not read back
};

// What the person asked for when the outcome came.
enum class Act {
    Load,   // a load's read
    DryRun, // a dry run's read, refused where the save would be
    Save,
};

using Read = ReadOutcome::Status;
using Save = SaveOutcome::Status;

struct OutcomeRow {
    Act act;
    Read read; // Load, DryRun
    Save save; // Save
    Heading heading;
    Why why;
    const char* sentence; // Fixed, Fields ("%" stands for the fields)
    Consequence consequence;
    Then then;
};

// Every outcome that is not Done, and what it tells the person.
constexpr std::array<OutcomeRow, 16> outcomeTable{{
    {Act::Load, Read::Failed, Save::Done, Heading::Read, Why::FileError, nullptr, Consequence::None,
     Then::Advice},
    {Act::Load, Read::TooShort, Save::Done, Heading::Read, Why::TooShort, nullptr,
     Consequence::None, Then::ChooseAState},
    {Act::Load, Read::KeptChanging, Save::Done, Heading::Read, Why::Fixed, keptChanging,
     Consequence::None, Then::WaitForSave},
    {Act::DryRun, Read::Failed, Save::Done, Heading::Write, Why::FileError, nullptr,
     Consequence::WhatReached, Then::Advice},
    {Act::DryRun, Read::TooShort, Save::Done, Heading::Write, Why::TooShort, nullptr,
     Consequence::WhatReached, Then::ChooseOrWait},
    {Act::DryRun, Read::KeptChanging, Save::Done, Heading::Write, Why::Fixed, keptChanging,
     Consequence::WhatReached, Then::WaitForSave},
    {Act::Save, Read::Done, Save::NothingWritten, Heading::Write, Why::FileError, nullptr,
     Consequence::WhatReached, Then::Advice},
    {Act::Save, Read::Done, Save::TooShort, Heading::Write, Why::TooShort, nullptr,
     Consequence::WhatReached, Then::ChooseOrWait},
    {Act::Save, Read::Done, Save::KeptChanging, Heading::Write, Why::Fixed, keptChanging,
     Consequence::WhatReached, Then::WaitForSave},
    {Act::Save, Read::Done, Save::WriteFailed, Heading::Write, Why::FileError, nullptr,
     Consequence::WhatReached, Then::Advice},
    {Act::Save, Read::Done, Save::FlushFailed, Heading::Write, Why::FileError, nullptr,
     Consequence::WhatReached, Then::Advice},
    {Act::Save, Read::Done, Save::ReadBackFailed, Heading::ReadBack, Why::FileError, nullptr,
     Consequence::NotConfirmed, Then::ValuesKept},
    {Act::Save, Read::Done, Save::Replaced, Heading::Write, Why::Fixed,
     "Another program replaced this state while it was being saved", Consequence::None,
     Then::ValuesKept},
    {Act::Save, Read::Done, Save::SizeChanged, Heading::Write, Why::Fixed,
     "The state changed size while it was being saved: check it in the emulator, then save again",
     Consequence::None, Then::ValuesStay},
    {Act::Save, Read::Done, Save::WrittenOver, Heading::Write, Why::Fields,
     "Another program wrote % while it was being saved", Consequence::None, Then::ValuesKept},
    {Act::Save, Read::Done, Save::OthersMoved, Heading::Write, Why::Fixed,
     "Another program saved this state while it was being saved, and your values were written "
     "over what it saved",
     Consequence::None, Then::CheckState},
}};

const OutcomeRow* rowFor(Act act, Read read, Save save)
{
    for (const OutcomeRow& row : outcomeTable) {
        if (row.act == act && (act == Act::Save ? row.save == save : row.read == read))
            return &row;
    }
    return nullptr; // Done, or Stopped, whose question the client asks
}

std::string describeSize(std::uint64_t bytes)
{
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string tooShortReason(std::uint64_t bytes)
{
    return "It is only " + describeSize(bytes) + " long, and a Zorvak save state holds at least " +
           describeSize(minimumStateSize);
}

const char* const chooseAState = "Choose a state that the emulator saved (.zst, .zs1 to .zs9)";

std::string headingOf(Heading heading, const std::string& name, Client client)
{
    // The command line's message is one line, as GNU tools write theirs: "NAME: what was tried:
    // why". It says first what it did where it wrote the values.
    if (client == Client::CommandLine) {
        switch (heading) {
        case Heading::Read:
            return name + ": cannot read: ";
        case Heading::ReadBack:
            return name + ": written, but could not be read back: ";
        case Heading::Write:
            break;
        }
        return name + ": cannot write: ";
    }
    switch (heading) {
    case Heading::Read:
        return "Cannot read file " + name + ":\n";
    case Heading::ReadBack:
        return "Cannot read back file " + name + ":\n";
    case Heading::Write:
        break;
    }
    return "Cannot write file " + name + ":\n";
}

struct Facts {
    FileErrorWords fileError;
    std::uint64_t size = 0;
    std::vector<std::size_t> fields;
    bool writeTried = false;
};

// "Heading:\nWhy. What became of the values. What helps."
std::string compose(const std::string& name, const OutcomeRow& row, const Facts& facts,
                    Client client)
{
    const ClientClauses& clauses = clausesOf(client);
    Consequence consequence = row.consequence;
    Then then = row.then;
    if (client == Client::CommandLine && row.heading == Heading::ReadBack) {
        consequence = Consequence::None; // the heading says it
        then = Then::CheckState;
    }
    std::string text = headingOf(row.heading, name, client);
    switch (row.why) {
    case Why::FileError:
        text += facts.fileError.reason;
        break;
    case Why::TooShort:
        text += tooShortReason(facts.size);
        break;
    case Why::Fixed:
        text += row.sentence;
        break;
    case Why::Fields: {
        const std::string pattern = row.sentence;
        const std::size_t mark = pattern.find('%');
        text +=
            pattern.substr(0, mark) + fieldList(facts.fields, client) + pattern.substr(mark + 1);
        break;
    }
    }
    text += '.';
    switch (consequence) {
    case Consequence::None:
        break;
    case Consequence::WhatReached:
        text += std::string(" ") + (facts.writeTried ? partlyWritten : nothingSaved);
        break;
    case Consequence::NotConfirmed:
        text += " The values were written, but they are not confirmed.";
        break;
    }
    const auto add = [&text](const std::string& sentences) {
        if (!sentences.empty())
            text += " " + sentences;
    };
    switch (then) {
    case Then::Nothing:
        break;
    case Then::Advice:
        add(facts.fileError.advice);
        break;
    case Then::ChooseAState:
        add(std::string(chooseAState) + ".");
        break;
    case Then::ChooseOrWait:
        add(std::string(chooseAState) + ", or wait until the emulator has finished saving, and " +
            (client == Client::Editor ? "save again." : "run the command again."));
        break;
    case Then::WaitForSave:
        add(std::string("Wait until the emulator has finished saving, and ") +
            (row.heading == Heading::Read
                 ? (client == Client::Editor ? "load it again." : "run the command again.")
                 : (client == Client::Editor ? "save again." : "run the command again.")));
        break;
    case Then::ValuesKept:
        add(clauses.valuesKept);
        break;
    case Then::ValuesStay:
        add(clauses.valuesStay);
        break;
    case Then::CheckState:
        add("Check the state in the emulator.");
        break;
    }
    return text;
}

// A text quoted in a sentence, short enough for a message, cut only between UTF-8 characters.
std::string quoted(const std::string& text, Client client)
{
    const char quote = clausesOf(client).quote;
    constexpr std::size_t longest = 40;
    if (text.size() <= longest)
        return quote + text + quote;
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return quote + text.substr(0, cut) + "..." + quote;
}

std::size_t focusRank(std::size_t field)
{
    return static_cast<std::size_t>(std::find(focusOrder.begin(), focusOrder.end(), field) -
                                    focusOrder.begin());
}

} // namespace

std::string fieldNameFor(std::size_t field, Client client)
{
    if (client == Client::CommandLine)
        return std::string(fields[field].key);
    return std::string(fieldName(field));
}

std::string fieldList(std::vector<std::size_t> list, Client client)
{
    std::sort(list.begin(), list.end(),
              [](std::size_t a, std::size_t b) { return focusRank(a) < focusRank(b); });
    std::string names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            names += i + 1 == list.size() ? " and " : ", ";
        names += fieldNameFor(list[i], client);
    }
    return names;
}

namespace {

std::string readText(Act act, const std::string& name, const ReadOutcome& outcome, Client client)
{
    const OutcomeRow* row = rowFor(act, outcome.status, Save::Done);
    if (!row)
        return {};
    Facts facts;
    facts.size = outcome.state.size;
    facts.fileError =
        wordsFor(outcome.failure, act == Act::Load ? FileUse::Reading : FileUse::Writing, client);
    return compose(name, *row, facts, client);
}

} // namespace

std::string readOutcomeText(const std::string& name, const ReadOutcome& outcome, Client client)
{
    return readText(Act::Load, name, outcome, client);
}

std::string dryRunOutcomeText(const std::string& name, const ReadOutcome& outcome, Client client)
{
    return readText(Act::DryRun, name, outcome, client);
}

std::string saveOutcomeText(const std::string& name, const SaveOutcome& outcome, Client client)
{
    const OutcomeRow* row = rowFor(Act::Save, Read::Done, outcome.status);
    if (!row)
        return {};
    Facts facts;
    const FileUse use = row->heading == Heading::ReadBack ? FileUse::Reading : FileUse::Writing;
    facts.fileError = wordsFor(outcome.failure, use, client);
    facts.size = outcome.before.size;
    facts.fields = outcome.changed;
    facts.writeTried = outcome.writeTried();
    return compose(name, *row, facts, client);
}

std::string followFailureText(const std::string& name, const FileFailure& failure)
{
    const FileErrorWords words = wordsFor(failure, FileUse::Reading, Client::CommandLine);
    std::string text = name + ": cannot follow: " + words.reason + ".";
    if (failure.error == FileError::Other)
        text += " The system may allow no more watches: run 'zorvak-state show' instead.";
    else if (!words.advice.empty())
        text += " " + words.advice;
    return text;
}

std::string valueRefusalText(std::size_t field, const std::string& text, Client client)
{
    return fieldNameFor(field, client) + ": " + quoted(text, client) +
           " is not a value from 0 to 255. " + nothingSaved;
}

std::string notANumberText(std::size_t field, const std::string& text)
{
    return fieldNameFor(field, Client::CommandLine) + ": " + quoted(text, Client::CommandLine) +
           " is not a number: give a whole number from 0 to 255, such as 12 or &H0C. " +
           nothingSaved;
}

std::string meterHeldText(std::size_t field, const std::string& text, const std::string& held)
{
    return fieldNameFor(field, Client::CommandLine) + ": " + quoted(text, Client::CommandLine) +
           " is held at " + held + ", as the editor holds it within 0 to " +
           std::to_string(meterLimit) + ".";
}

std::string stillWritesText(const std::string& name)
{
    return "Save still writes to " + name + ".";
}

std::string conflictQuestionText(const std::vector<Conflict>& conflicts)
{
    std::string text = "Another program changed this state since it was loaded or saved.\n";
    for (const std::size_t field : focusOrder) {
        for (const Conflict& conflict : conflicts) {
            if (conflict.field == field) {
                text += fieldNameFor(field) + ": " + std::to_string(conflict.boxByte) +
                        " in the box, " + std::to_string(conflict.stateByte) + " in the state.\n";
            }
        }
    }
    return text + "Write the box values over the state's? No keeps the state as it is and your "
                  "values in the boxes.";
}

} // namespace zorvak
