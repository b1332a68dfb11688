/*
 * Builds the steps a simulated run is made of, and prints them back as text. Free factories such
 * as type, save or emulatorBeginsSave take a default Step, set its kind and fill in that kind's
 * own arguments. before, after, within and inDialog return a copy of a step, timed against a call
 * or a dialog. byPerson and byEmulator sort each kind by what causes it. describe prints a step,
 * or a list of steps, in the form of the calls that build it, and typedTexts holds the hand-worked
 * outcomes of typing into a box.
 */
#include "support/SimulationStep.h"

#include <utility>

using zorvak::FileError;

// Each of these four timing methods returns a changed copy and leaves the step it is called on as
// it was. Because of that, one base step can be timed several ways.
Step Step::before(int call) const
{
    Step step = *this;
    step.time = StepTime::BeforeCall;
    step.at = call;
    return step;
}

Step Step::after(int call) const
{
    Step step = *this;
    step.time = StepTime::AfterCall;
    step.at = call;
    return step;
}

// Only Within sets offset. The other three keep whatever offset the copied step already carried,
// and describe prints it for Within alone.
Step Step::within(int call, std::uint64_t offset) const
{
    Step step = *this;
    step.time = StepTime::Within;
    step.at = call;
    step.offset = offset;
    return step;
}

// Here at holds a dialog number, where the three methods above store a call number in the same
// field.
Step Step::inDialog(int dialog) const
{
    Step step = *this;
    step.time = StepTime::InDialog;
    step.at = dialog;
    return step;
}

// Every kind is listed under one of the two results. The final return is reached only for a value
// outside the enum.
bool Step::byPerson() const
{
    switch (kind) {
    case StepKind::Type:
    case StepKind::PlaceCaret:
    case StepKind::TypeSame:
    case StepKind::TypeBack:
    case StepKind::CameBack:
    case StepKind::Load:
    case StepKind::Save:
    case StepKind::About:
    case StepKind::Exit:
    case StepKind::AnswerYes:
    case StepKind::WatchReports: // handled by the window's thread, as the person's events are
    case StepKind::QuietTimePasses:
    case StepKind::DriveQueried:
    case StepKind::RemovalFailed:
        return true;
    case StepKind::EmulatorSaves:
    case StepKind::EmulatorBeginsSave:
    case StepKind::EmulatorSaveGoesOn:
    case StepKind::EmulatorEndsSave:
    case StepKind::EmulatorRewrites:
    case StepKind::EmulatorReplaces:
    case StepKind::EmulatorResizes:
    case StepKind::ReportsLost:
    case StepKind::DiskFails:
    case StepKind::DiskCopies:
        return false;
    }
    return false;
}

// The emulator's steps are what is left once the person's steps and the two disk steps are taken
// out. So ReportsLost counts as the emulator's, and so would any kind missing from byPerson's true
// list.
bool Step::byEmulator() const
{
    return !byPerson() && kind != StepKind::DiskFails && kind != StepKind::DiskCopies;
}

namespace {

// Gives a Step whose fields are all at their defaults, differing only in its kind. It is the
// starting point of every factory below.
Step make(StepKind kind)
{
    Step step;
    step.kind = kind;
    return step;
}

// Shared by the three factories whose steps carry byte changes. The changes vector is moved in,
// not copied.
Step withChanges(StepKind kind, std::vector<std::pair<std::size_t, std::uint8_t>> changes,
                 bool spanBytes, bool outsideBytes)
{
    Step step = make(kind);
    step.changes = std::move(changes);
    step.spanBytes = spanBytes;
    step.outsideBytes = outsideBytes;
    return step;
}

// Wraps the text in double quotes so it reads as a string literal in a printed type call.
std::string quoted(const std::string& text)
{
    return '"' + text + '"';
}

// Each nameOf gives the enumerator with its enum's name in front, so the printed call reads as
// source. It returns "?" only for a value outside the enum.
const char* nameOf(LoadChoice choice)
{
    switch (choice) {
    case LoadChoice::State:
        return "LoadChoice::State";
    case LoadChoice::Other:
        return "LoadChoice::Other";
    case LoadChoice::Short:
        return "LoadChoice::Short";
    case LoadChoice::Missing:
        return "LoadChoice::Missing";
    case LoadChoice::Cancel:
        return "LoadChoice::Cancel";
    }
    return "?";
}

const char* nameOf(FileError error)
{
    switch (error) {
    case FileError::None:
        return "FileError::None";
    case FileError::NotFound:
        return "FileError::NotFound";
    case FileError::NotAFolder:
        return "FileError::NotAFolder";
    case FileError::NoMatch:
        return "FileError::NoMatch";
    case FileError::AccessDenied:
        return "FileError::AccessDenied";
    case FileError::ReadingDenied:
        return "FileError::ReadingDenied";
    case FileError::WritingDenied:
        return "FileError::WritingDenied";
    case FileError::FolderDenied:
        return "FileError::FolderDenied";
    case FileError::NotPermitted:
        return "FileError::NotPermitted";
    case FileError::Folder:
        return "FileError::Folder";
    case FileError::NotRegularFile:
        return "FileError::NotRegularFile";
    case FileError::InUse:
        return "FileError::InUse";
    case FileError::EndOfFile:
        return "FileError::EndOfFile";
    case FileError::NoSpace:
        return "FileError::NoSpace";
    case FileError::ReadOnlyDisk:
        return "FileError::ReadOnlyDisk";
    case FileError::NameNotValid:
        return "FileError::NameNotValid";
    case FileError::DiskError:
        return "FileError::DiskError";
    case FileError::NotWritten:
        return "FileError::NotWritten";
    case FileError::NotOpen:
        return "FileError::NotOpen";
    case FileError::Other:
        return "FileError::Other";
    }
    return "?";
}

const char* nameOf(SaveKind kind)
{
    switch (kind) {
    case SaveKind::InPlace:
        return "SaveKind::InPlace";
    case SaveKind::Pages:
        return "SaveKind::Pages";
    case SaveKind::CutAndWrite:
        return "SaveKind::CutAndWrite";
    case SaveKind::Rename:
        return "SaveKind::Rename";
    }
    return "?";
}

const char* nameOf(Order order)
{
    switch (order) {
    case Order::Ascending:
        return "Order::Ascending";
    case Order::Descending:
        return "Order::Descending";
    case Order::Scattered:
        return "Order::Scattered";
    }
    return "?";
}

// Prints the changes list and then the trailing arguments of the emulatorBeginsSave form, leaving
// out the ones that can fall back to their defaults.
std::string changesOf(const Step& step)
{
    std::string text = "{";
    for (std::size_t i = 0; i < step.changes.size(); ++i) {
        if (i > 0)
            text += ", ";
        // second is a uint8_t, and std::to_string takes it as an integer, so the byte prints as a
        // number, not as a character.
        text += "{" + std::to_string(step.changes[i].first) + ", " +
                std::to_string(step.changes[i].second) + "}";
    }
    text += "}";
    // Each argument that is not the default, and those before it.
    const bool howGiven = step.saveKind != SaveKind::InPlace || step.order != Order::Ascending;
    if (step.spanBytes || step.outsideBytes || howGiven)
        text += std::string(", ") + (step.spanBytes ? "true" : "false");
    if (step.outsideBytes || howGiven)
        text += std::string(", ") + (step.outsideBytes ? "true" : "false");
    if (howGiven)
        text += std::string(", ") + nameOf(step.saveKind);
    // A non-default order on its own sets howGiven, so the spanBytes, outsideBytes and saveKind
    // arguments before it are already printed.
    if (step.order != Order::Ascending)
        text += std::string(", ") + nameOf(step.order);
    // The seed is printed only for Scattered. This matches the factories, which zero it for every
    // other order.
    if (step.order == Order::Scattered)
        text += ", " + std::to_string(step.seed);
    return text;
}

// Spells each kind as the factory call that makes it, with only the arguments that kind uses.
std::string callOf(const Step& step)
{
    switch (step.kind) {
    case StepKind::Type:
        return "type(" + std::to_string(step.field) + ", " + quoted(step.text) + ")";
    case StepKind::PlaceCaret:
        return "placeCaret(" + std::to_string(step.field) + ")";
    case StepKind::TypeSame:
        return "typeSame(" + std::to_string(step.field) + ")";
    case StepKind::TypeBack:
        return "typeBack(" + std::to_string(step.field) + ")";
    case StepKind::CameBack:
        return "cameBack()";
    case StepKind::Load:
        return std::string("load(") + nameOf(step.load) + ")";
    case StepKind::Save:
        return "save()";
    case StepKind::About:
        return "about()";
    case StepKind::Exit:
        return "exitEditor()";
    case StepKind::AnswerYes:
        return "answerYes()";
    case StepKind::WatchReports:
        return "watchReports()";
    case StepKind::QuietTimePasses:
        return "quietTimePasses()";
    case StepKind::DriveQueried:
        return "driveQueried()";
    case StepKind::RemovalFailed:
        return "removalFailed()";
    case StepKind::ReportsLost:
        return "reportsLost()";
    case StepKind::EmulatorSaves:
        return "emulatorSaves(" + changesOf(step) + ")";
    case StepKind::EmulatorBeginsSave:
        return "emulatorBeginsSave(" + changesOf(step) + ")";
    case StepKind::EmulatorSaveGoesOn:
        return "emulatorSaveGoesOn(" + std::to_string(step.count) + ")";
    case StepKind::EmulatorEndsSave:
        return "emulatorEndsSave()";
    case StepKind::EmulatorRewrites:
        return "emulatorRewrites()";
    case StepKind::EmulatorReplaces:
        return "emulatorReplaces(" + changesOf(step) + ")";
    case StepKind::EmulatorResizes:
        return "emulatorResizes(" + std::to_string(step.size) + ")";
    case StepKind::DiskFails:
        // A prefix of 0 is left out, so steps made with diskFails(e) and diskFails(e, 0) print
        // alike.
        return std::string("diskFails(") + nameOf(step.error) +
               (step.prefix > 0 ? ", " + std::to_string(step.prefix) : std::string()) + ")";
    case StepKind::DiskCopies:
        return std::string("diskCopies(") + nameOf(step.order) +
               (step.order == Order::Scattered ? ", " + std::to_string(step.seed) : std::string()) +
               ")";
    }
    return "?";
}

} // namespace

Step type(std::size_t field, const std::string& text)
{
    Step step = make(StepKind::Type);
    step.field = field;
    step.text = text;
    return step;
}

Step typeSame(std::size_t field)
{
    Step step = make(StepKind::TypeSame);
    step.field = field;
    return step;
}

Step typeBack(std::size_t field)
{
    Step step = make(StepKind::TypeBack);
    step.field = field;
    return step;
}

Step placeCaret(std::size_t field)
{
    Step step = make(StepKind::PlaceCaret);
    step.field = field;
    return step;
}

Step cameBack()
{
    return make(StepKind::CameBack);
}

Step load(LoadChoice choice)
{
    Step step = make(StepKind::Load);
    step.load = choice;
    return step;
}

Step save()
{
    return make(StepKind::Save);
}

Step about()
{
    return make(StepKind::About);
}

Step exitEditor()
{
    return make(StepKind::Exit);
}

Step answerYes()
{
    return make(StepKind::AnswerYes);
}

Step watchReports()
{
    return make(StepKind::WatchReports);
}

Step quietTimePasses()
{
    return make(StepKind::QuietTimePasses);
}

Step driveQueried()
{
    return make(StepKind::DriveQueried);
}

Step removalFailed()
{
    return make(StepKind::RemovalFailed);
}

Step reportsLost()
{
    return make(StepKind::ReportsLost);
}

Step emulatorSaves(std::vector<std::pair<std::size_t, std::uint8_t>> changes, bool spanBytes,
                   bool outsideBytes)
{
    return withChanges(StepKind::EmulatorSaves, std::move(changes), spanBytes, outsideBytes);
}

Step emulatorBeginsSave(std::vector<std::pair<std::size_t, std::uint8_t>> changes, bool spanBytes,
                        bool outsideBytes, SaveKind saveKind, Order order, unsigned seed)
{
    Step step =
        withChanges(StepKind::EmulatorBeginsSave, std::move(changes), spanBytes, outsideBytes);
    step.saveKind = saveKind;
    step.order = order;
    // The seed is zeroed unless the order is Scattered. Two steps that differ only in an unused
    // seed therefore hold and print the same value.
    step.seed = order == Order::Scattered ? seed : 0;
    return step;
}

Step emulatorSaveGoesOn(int count)
{
    Step step = make(StepKind::EmulatorSaveGoesOn);
    step.count = count;
    return step;
}

Step emulatorEndsSave()
{
    return make(StepKind::EmulatorEndsSave);
}

Step emulatorRewrites()
{
    return make(StepKind::EmulatorRewrites);
}

Step emulatorReplaces(std::vector<std::pair<std::size_t, std::uint8_t>> changes)
{
    return withChanges(StepKind::EmulatorReplaces, std::move(changes), false, false);
}

Step emulatorResizes(std::uint64_t size)
{
    Step step = make(StepKind::EmulatorResizes);
    step.size = size;
    return step;
}

// prefix is kept as given. callOf prints it only when it is above 0.
Step diskFails(FileError error, std::size_t prefix)
{
    Step step = make(StepKind::DiskFails);
    step.error = error;
    step.prefix = prefix;
    return step;
}

Step diskCopies(Order order, unsigned seed)
{
    Step step = make(StepKind::DiskCopies);
    step.order = order;
    // Same rule as emulatorBeginsSave: a seed given with Ascending or Descending is dropped.
    step.seed = order == Order::Scattered ? seed : 0;
    return step;
}

// Appends the timing method to the call. Now is the default time and adds nothing. Example:
// load(LoadChoice::Cancel).inDialog(2) prints back as load(LoadChoice::Cancel).inDialog(2).
std::string describe(const Step& step)
{
    std::string text = callOf(step);
    switch (step.time) {
    case StepTime::Now:
        break;
    case StepTime::BeforeCall:
        text += ".before(" + std::to_string(step.at) + ")";
        break;
    case StepTime::AfterCall:
        text += ".after(" + std::to_string(step.at) + ")";
        break;
    case StepTime::Within:
        text += ".within(" + std::to_string(step.at) + ", " + std::to_string(step.offset) + ")";
        break;
    case StepTime::InDialog:
        text += ".inDialog(" + std::to_string(step.at) + ")";
        break;
    }
    return text;
}

// Steps are joined by a comma, a newline and a space, so each one after the first starts on its
// own line under the opening brace. For example, save() and cameBack() print as {save(), then a
// new line holding cameBack()}.
std::string describe(const std::vector<Step>& steps)
{
    std::string text = "{";
    for (std::size_t i = 0; i < steps.size(); ++i)
        text += (i > 0 ? ",\n " : "") + describe(steps[i]);
    return text + "}";
}

// The table is a function-local static. It is built on the first call and lives for the rest of
// the program, so the pointers typedText returns into it stay valid.
const std::vector<TypedText>& typedTexts()
{
    // Worked out by hand. A save reads a box's number (blanks dropped, "&H" hexadecimal, reading
    // stops at a character that cannot go on) and rounds a half to the even neighbour; a meter
    // box rewrites a number above 48 to "48" and one below 0 to "0", and leaves anything else as
    // typed.
    static const std::vector<TypedText> table{
        {"0", 0, "0", 0},
        {"2", 2, "2", 2000},
        {"7", 7, "7", 7000},
        {"9", 9, "9", 9000},
        {"30", 30, "30", 30000},
        {"48", 48, "48", 48000},
        {"60", 60, "48", 48000},
        {"200", 200, "48", 48000},
        {"255", 255, "48", 48000},
        {"007", 7, "007", 7000},
        {" 12 ", 12, " 12 ", 12000},
        {"7.5", 8, "7.5", 7500},
        {"&H1F", 31, "&H1F", 31000},
        {"abc", 0, "abc", 0},
        {"", 0, "", 0},
        {"300", std::nullopt, "48", 48000},
        {"-1", std::nullopt, "0", 0},
        {"256", std::nullopt, "48", 48000},
    };
    // The rows with no number in their second column are the inputs 300, -1 and 256, each of which
    // the meter box still rewrites to 48 or 0.
    return table;
}

// Matches the whole text exactly, blanks included. A text with no row, such as " 12" without its
// trailing blank, gives nullptr.
const TypedText* typedText(const std::string& text)
{
    for (const TypedText& row : typedTexts()) {
        if (text == row.text)
            return &row;
    }
    return nullptr;
}
