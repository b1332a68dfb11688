#pragma once

#include "statefile/FileError.h"
#include "support/SimulatedDisk.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One event of a simulated run: the person's, the emulator's or the disk's, and when it
// happens. A step runs now (between commands, or, when a dialog is open, inside it), or is
// scheduled inside the last step that ran now: just before or just after one of its file calls,
// inside one of its reads or writes once the bytes before an offset are copied, or while one of
// its dialogs is open. Calls and dialogs are counted from 0 at that step.
// Steps are plain values, printed as the code that makes them, so that a failing run can be
// pasted into a regression case.
enum class StepKind {
    // The person.
    Type,       // the box of `field` takes `text`, as typed
    PlaceCaret, // the caret is put in the box of `field`, with nothing selected
    TypeSame,   // the box's own text typed over it: emptied, then the same text again
    TypeBack,   // the text the editor last showed in the box typed back into it
    CameBack,   // back to the editor from another program
    Load,       // File, Load; the Open dialog is answered with `load`
    Save,
    About,
    Exit,
    AnswerYes, // the question open now is answered Yes; No, the default, otherwise
    // The system, through the window's own thread, as the person's events come.
    WatchReports,    // the watch of the state wakes the window, and the window tells the model
    QuietTimePasses, // 0.2 s pass with no write, and the window's timer for the quiet time fires
    DriveQueried,    // the system asks before removing the state's drive: the window lets go
    RemovalFailed,   // the removal failed, and the window watches again
    // The emulator, on the state it plays. A save writes the whole state as the emulator holds
    // it: what the state holds now, with `changes` to fields, and bytes of the span or outside it.
    EmulatorSaves,      // such a save in place, with one write, all at once
    EmulatorBeginsSave, // such a save, in the way `saveKind` says, its bytes landing in `order`:
                        // its first half lands; the state is held open for writing until it ends
    EmulatorSaveGoesOn, // the next `count` bytes of the save under way that change the state land
    EmulatorEndsSave,   // the rest of it lands
    EmulatorRewrites,   // the same bytes again
    EmulatorReplaces,   // a new file with the changes renamed over the state
    EmulatorResizes,    // the state cut short, or lengthened, to `size` bytes
    // The system.
    ReportsLost, // what the watches had to report is lost, as a save on another machine's is
    // The disk, in the call the step is scheduled before.
    DiskFails,  // the call fails with `error`; a write first writes `prefix` of its bytes
    DiskCopies, // a read or a write: its parts between the events inside it are copied in
                // `order` (Scattered: each at a moment drawn from `seed`)
};

enum class StepTime { Now, BeforeCall, AfterCall, Within, InDialog };

// How the emulator writes a state: in place with one write of the whole file; in place a page
// of 4,096 bytes at a time, in turn, as the C library writes a file; cut to nothing, then
// written again with one write; or a new file written beside it and renamed over it.
enum class SaveKind { InPlace, Pages, CutAndWrite, Rename };

using Order = SimulatedDisk::Order;

// What the Open dialog of a Load is answered with.
enum class LoadChoice { State, Other, Short, Missing, Cancel };

struct Step {
    StepKind kind = StepKind::Save;
    StepTime time = StepTime::Now;
    int at = 0; // the call or the dialog, counted from 0 at the last step that ran now
    std::uint64_t offset = 0; // Within: where in the call

    std::size_t field = 0;
    std::string text;
    LoadChoice load = LoadChoice::State;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes; // field, byte
    bool spanBytes = false;                                    // other bytes of the span move too
    bool outsideBytes = false;                                 // bytes outside the span move too
    std::uint64_t size = 0;
    SaveKind saveKind = SaveKind::InPlace;
    Order order = Order::Ascending;
    unsigned seed = 0; // Order::Scattered
    int count = 0;
    zorvak::FileError error = zorvak::FileError::DiskError;
    std::size_t prefix = 0;

    Step before(int call) const;
    Step after(int call) const;
    Step within(int call, std::uint64_t offset) const;
    Step inDialog(int dialog) const;

    bool byPerson() const;
    bool byEmulator() const;
};

// The steps, as the regression cases write them.
Step type(std::size_t field, const std::string& text);
Step typeSame(std::size_t field);
Step typeBack(std::size_t field);
Step placeCaret(std::size_t field);
Step cameBack();
Step load(LoadChoice choice = LoadChoice::State);
Step save();
Step about();
Step exitEditor();
Step answerYes();
Step watchReports();
Step quietTimePasses();
Step driveQueried();
Step removalFailed();
Step reportsLost();
Step emulatorSaves(std::vector<std::pair<std::size_t, std::uint8_t>> changes,
                   bool spanBytes = false, bool outsideBytes = false);
Step emulatorBeginsSave(std::vector<std::pair<std::size_t, std::uint8_t>> changes,
                        bool spanBytes = false, bool outsideBytes = false,
                        SaveKind saveKind = SaveKind::InPlace, Order order = Order::Ascending,
                        unsigned seed = 0);
Step emulatorSaveGoesOn(int count);
Step emulatorEndsSave();
Step emulatorRewrites();
Step emulatorReplaces(std::vector<std::pair<std::size_t, std::uint8_t>> changes);
Step emulatorResizes(std::uint64_t size);
Step diskFails(zorvak::FileError error = zorvak::FileError::DiskError, std::size_t prefix = 0);
Step diskCopies(Order order, unsigned seed = 0);

// The code that makes the step: `type(16, "7")`, `save().before(3)`,
// `emulatorSaves({{16, 2}}).within(4, 4096)`.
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
