#pragma once

#include "statefile/FileError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One event of a simulated run: the person's, the emulator's or the disk's, and when it
// happens. A step runs now (between commands, or, when a dialog is open, inside it), or is
// scheduled inside the last step that ran now: just before or just after one of its file calls,
// or while one of its dialogs is open. Calls and dialogs are counted from 0 at that step.
// Steps are plain values, printed as the code that makes them, so that a failing run can be
// pasted into a regression case.
enum class StepKind {
    // The person.
    Type,     // the box of `field` takes `text`, as typed
    TypeSame, // the box's own text typed over it: emptied, then the same text again
    TypeBack, // the text the editor last showed in the box typed back into it
    CameBack, // back to the editor from another program
    Load,     // File, Load; the Open dialog is answered with `load`
    Save,
    About,
    Exit,
    AnswerYes, // the question open now is answered Yes; No, the default, otherwise
    // The emulator, on the state it plays.
    EmulatorSaves,      // in place: `changes` to fields, and bytes of the span or outside it
    EmulatorBeginsSave, // the first half of such a save, holding the state open for writing
    EmulatorEndsSave,   // the second half
    EmulatorRewrites,   // the same bytes again
    EmulatorReplaces,   // a new file with the changes renamed over the state
    EmulatorResizes,    // the state cut short, or lengthened, to `size` bytes
    // The disk, in the call the step is scheduled before.
    DiskFails, // the call fails with `error`; a write first writes `prefix` of its bytes
};

enum class StepTime { Now, BeforeCall, AfterCall, InDialog };

// What the Open dialog of a Load is answered with.
enum class LoadChoice { State, Other, Short, Missing, Cancel };

struct Step {
    StepKind kind = StepKind::Save;
    StepTime time = StepTime::Now;
    int at = 0; // the call or the dialog, counted from 0 at the last step that ran now

    std::size_t field = 0;
    std::string text;
    LoadChoice load = LoadChoice::State;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes; // field, byte
    bool spanBytes = false;                                    // other bytes of the span move too
    bool outsideBytes = false;                                 // bytes outside the span move too
    std::uint64_t size = 0;
    zorvak::FileError error = zorvak::FileError::DiskError;
    std::size_t prefix = 0;

    Step before(int call) const;
    Step after(int call) const;
    Step inDialog(int dialog) const;

    bool byPerson() const;
    bool byEmulator() const;
};

// The steps, as the regression cases write them.
Step type(std::size_t field, const std::string& text);
Step typeSame(std::size_t field);
Step typeBack(std::size_t field);
Step cameBack();
Step load(LoadChoice choice = LoadChoice::State);
Step save();
Step about();
Step exitEditor();
Step answerYes();
Step emulatorSaves(std::vector<std::pair<std::size_t, std::uint8_t>> changes,
                   bool spanBytes = false, bool outsideBytes = false);
Step emulatorBeginsSave(std::vector<std::pair<std::size_t, std::uint8_t>> changes,
                        bool spanBytes = false, bool outsideBytes = false);
Step emulatorEndsSave();
Step emulatorRewrites();
Step emulatorReplaces(std::vector<std::pair<std::size_t, std::uint8_t>> changes);
Step emulatorResizes(std::uint64_t size);
Step diskFails(zorvak::FileError error = zorvak::FileError::DiskError, std::size_t prefix = 0);

// The code that makes the step: `type(16, "7")`, `save().before(3)`.
std::string describe(const Step& step);
std::string describe(const std::vector<Step>& steps);

// What the person may type, with what it stands for, worked out by hand from the editor's rules:
// the byte a save writes (none: refused), and what a Life Energy or Power box shows of it, with
// its bar in thousandths.
struct TypedText {
    const char* text;
    std::optional<int> byte;
    const char* meterText;
    int meterBar;
};
const std::vector<TypedText>& typedTexts();
// The row of `text`; nothing where the table has none.
const TypedText* typedText(const std::string& text);
