#pragma once

#include "editor/Command.h"
#include "editor/Dialogs.h"
#include "statefile/FieldTable.h"
#include "support/SimulatedDisk.h"
#include "support/SimulatedView.h"
#include "support/SimulationStep.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// Checks the editor's promises after every step of a simulated run, from the run's own record:
// what the person typed and chose, each dialog, and every call the editor made on the simulated
// disk, with the bytes it found and wrote. It keeps its own account of each box, in the terms
// below, and never asks the model what it thinks.
//
// - Edited: the person changed the box's text away from what the editor last showed from the
//   state, or a save of the person's value there is not yet confirmed. Never because of the
//   meter rule or a held write.
// - Base: for a field not edited, the byte of the state's last read. For an edited field, the
//   byte its box was last shown from, plus the byte a Save that was not Done wrote or tried to
//   write there. A held write adds 48 until the next read. (Once a Save that was not Done wrote
//   or tried to write the person's value, the bytes its base holds are the two that Save left
//   possible: what it read there, and what it wrote.)
// - The save's read (V): the last read of the span in the same open that asks the question or
//   makes the writes, before either. After a Yes, that is the second open's. A save plans only
//   once two reads in a row agree; where none do, it writes nothing, and says so.
// - Done: a Save that ends with no message and was not ended by a No. A Save before any Load is
//   neither.
//
// The invariants:
// 1. Done only if held.
// 2. Nothing typed vanishes.
// 3. No silent write over the emulator.
// 4. Asked only about a real conflict.
// 5. The boxes follow reads. A return reads the state once: at once, or when the command under
//    way ends, and not at all where that command read it after its last dialog. The caret's box,
//    where a return gives it a new value, has its text selected.
// 6. The rules hold.
// 7. Nothing left open.
// 8. It settles.
class SimulationChecker {
public:
    SimulationChecker(const SimulatedDisk& disk, const SimulatedView& view);

    // What the driver tells it, as the run goes.
    void personTypes(std::size_t field, const std::string& text);
    void commandChosen(zorvak::Command command, bool inDialog);
    void cameBack(bool inDialog);
    void call(const SimulatedDisk::CallRecord& record);
    void fileQuestionShown();
    void fileQuestionAnswered(const std::string& path);
    void messageShown(const zorvak::Message& message);
    void questionShown(const zorvak::Question& question);
    void questionAnswered(bool yes);
    void dialogClosed();
    void caretMoved(std::size_t field);
    void windowClosed();
    // A step that ran now has ended, with everything it started.
    void stepEnded();

    // The last Save of the run, made with every question answered Yes, once faults, the emulator
    // and events during dialogs have stopped. `settleStarting` says whether it is to be made.
    bool settleStarting();
    void settled();

    // The text a box shows as the person left it, or as the editor last showed it from the state.
    const std::string& referenceText(std::size_t field) const { return m_fields[field].reference; }
    const std::string& expectedText(std::size_t field) const { return m_fields[field].text; }

    const std::optional<std::string>& failure() const { return m_failure; }
    // Emulator writes that landed between a Done Save's read and its writes, under the Posix rule,
    // and moved no byte of the span other than those the save then wrote.
    int windowHits() const { return m_windowHits; }

private:
    using Bytes = SimulatedDisk::Bytes;
    using Record = SimulatedDisk::CallRecord;

    struct FieldAccount {
        std::string text = "";
        std::string reference = "";
        bool unconfirmed = false;          // a save not Done wrote or tried the person's value
        std::vector<std::uint8_t> base{0}; // the bytes that count as unchanged on the state

        bool edited() const { return unconfirmed || text != reference; }
        bool holds(std::uint8_t byte) const;
    };

    // One open of a file, with every call made in it.
    struct Open {
        std::string path;
        SimulatedDisk::Access access = SimulatedDisk::Access::Read;
        bool opened = false;
        bool closed = false;
        bool allOk = true;
        std::optional<Bytes> span;       // its last read of the span
        std::optional<Bytes> spanBefore; // the read before that one, in the same open
        int lastRead = -1;               // the number of the call that made `span`
        int reads = 0;
        bool planned = false; // a save's open: it planned from `span`
        zorvak::FileIdentity identity;
        std::uint64_t size = 0;
        std::vector<Record> writes;
        bool flushed = false;
        bool closedOk = false;
        bool lengthened = false;
        bool readCounted = false; // a read of the state that the boxes not edited follow
    };

    enum class Activity { None, Load, Save, About, Exit, Follow };

    struct SaveRun {
        std::string path; // the path whose Load last succeeded when the Save started
        std::vector<Open> opens;
        std::vector<zorvak::Conflict> answeredYes;
        bool asking = false;          // its question is open
        bool resumed = true;          // started, or answered Yes: an open or a refusal is next
        bool wroteInLastOpen = false; // its last open for writing wrote: a read-back may follow
        bool readBack = false;        // that read-back was opened
        bool warned = false;
        bool endedByNo = false;
        bool refused = false;
        bool unplanned = false; // an open for writing ended before the save planned
    };

    struct Running {
        Activity activity = Activity::None;
        // Load
        bool asked = false;
        bool answered = false;
        std::string path;
        bool failed = false;
        bool warned = false;
        std::optional<Open> open;
        // Follow: the box with the caret, and whether its text was selected, when it began.
        std::optional<std::size_t> caret;
        std::optional<std::size_t> selectedBefore;
        bool caretTookValue = false;
        // Save
        SaveRun save;
    };

    void fail(const std::string& what);
    bool failed() const { return m_failure.has_value(); }

    // The command that explains an observation: the one running, or the next that can start.
    enum class Observation { ReadOpen, WriteOpen, FileQuestion, Warning, Information, Closed };
    bool running(Activity activity) const { return m_running.activity == activity; }
    void startWith(Observation observation, const std::string& what);
    bool canStart(zorvak::Command chosen, Observation observation) const;
    void finishRunning();
    void finishSave();

    void openStarted(const Record& record);
    void inOpen(Open& open, const Record& record);
    void openEnded(Open& open);
    // The save planned from its last read: the boxes not edited show it, and it must be one
    // moment of the state.
    void planFrom(Open& open);
    bool oneMoment(const Record& read) const;
    void checkWrite(const Open& open, const Record& record);
    void checkQuestion(const zorvak::Question& question);
    void followRead(const Bytes& span);
    void showFromState(std::size_t field, std::uint8_t byte);

    // The boxes and bars as the account says; no file open while a dialog shows.
    void checkBoxes(const char* when);
    std::optional<std::uint8_t> byteOf(const std::string& text) const;
    std::string meterTextOf(const std::string& text) const;
    int barOf(const std::string& text) const;
    static std::uint8_t fieldByte(const Bytes& span, std::size_t field);

    const SimulatedDisk& m_disk;
    const SimulatedView& m_view;
    std::array<FieldAccount, zorvak::fieldCount> m_fields;
    std::optional<std::string> m_loadedPath;
    std::deque<zorvak::Command> m_waiting;
    bool m_returnPending = false;
    bool m_followOwed = false; // the command during which the person came back did not read last
    Running m_running;
    int m_dialogDepth = 0;
    bool m_windowClosed = false;
    bool m_exitChosen = false;
    bool m_caretAwaited = false; // a refused Save gives a box that is not a byte the caret
    std::vector<std::size_t> m_refusedBoxes; // the boxes that held no byte when it refused
    std::vector<zorvak::Conflict> m_lastQuestion;
    std::optional<bool> m_lastSaveDone;
    std::vector<std::size_t> m_settleEdited;
    std::array<std::optional<std::uint8_t>, zorvak::fieldCount> m_settleBytes{};
    std::string m_settlePath;
    int m_windowHits = 0;
    std::optional<std::string> m_failure;
};
