#pragma once

#include "editor/Command.h"
#include "presentation/Conflict.h"
#include "statefile/FieldTable.h"
#include "support/RecordingView.h"
#include "support/SeamFile.h"
#include "support/SimulatedDisk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The run as the simulation's checker accounts for it, from the run's own record alone (what
// the person typed and chose, each dialog, every call the editor made and every byte that
// landed), never from what the model thinks. Its terms:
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

using Bytes = std::vector<std::uint8_t>;
using Record = SeamFile::CallRecord;

struct FieldAccount {
    std::string text = "";
    std::string reference = "";
    bool unconfirmed = false;          // a save not Done wrote or tried the person's value
    bool typedSinceShown = false;      // the person typed in the box since a read last showed it
    std::vector<std::uint8_t> base{0}; // the bytes that count as unchanged on the state

    bool edited() const { return unconfirmed || text != reference; }
    bool holds(std::uint8_t byte) const
    {
        return std::find(base.begin(), base.end(), byte) != base.end();
    }
};

// One open of a file, with every call made in it.
struct OpenAccount {
    std::string path;
    SeamFile::Access access = SeamFile::Access::Read;
    bool opened = false;
    bool closed = false;
    bool allOk = true;
    std::optional<Bytes> span;       // its last read of the span
    std::optional<Bytes> spanBefore; // the read before that one, in the same open
    std::optional<Record> lastRead;  // the call that made `span`
    int reads = 0;
    bool planned = false; // a save's open: it planned from `span`
    zorvak::FileIdentity identity;
    std::uint64_t size = 0;
    std::vector<Record> writes;
    bool flushed = false;
    bool closedOk = false;
    bool lengthened = false;
};

// A Save, from its start to its end.
struct SaveAccount {
    std::string path; // the path whose Load last succeeded when the Save started
    std::vector<OpenAccount> opens;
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

enum class Activity { None, Load, Save, About, Exit, Follow };

// What runs now: a command, or the read that follows a return to the editor.
struct RunningAccount {
    Activity activity = Activity::None;
    // Load
    bool asked = false;
    bool answered = false;
    std::string path;
    bool failed = false;
    bool warned = false;
    std::optional<OpenAccount> open; // Load, Follow
    // Follow: the box with the caret, and which box's text was selected, when it began.
    std::optional<std::size_t> caret;
    std::optional<std::size_t> selectedBefore;
    bool caretTookValue = false;
    // Save
    SaveAccount save;
};

// The account as the checker keeps it, and the one failure it keeps: the first.
struct RunAccount {
    RunAccount(const SimulatedDisk& disk, const RecordingView& view)
        : disk(disk)
        , view(view)
    {
    }

    void fail(const std::string& what)
    {
        if (!failure)
            failure = what;
    }
    bool failed() const { return failure.has_value(); }
    bool running(Activity activity) const { return now.activity == activity; }

    const SimulatedDisk& disk;
    const RecordingView& view;
    std::array<FieldAccount, zorvak::fieldCount> fields;
    std::optional<std::string> loadedPath;
    RunningAccount now;
    std::deque<zorvak::Command> waiting;
    int dialogDepth = 0;
    bool windowClosed = false;
    bool exitChosen = false;
    std::optional<bool> lastSaveDone;
    std::vector<zorvak::Conflict> lastQuestion;
    // A report of the watch was lost (SimulatedDisk::reportsLost), or the read that followed a
    // return or a report failed, and the state was not read since, in a later step; the step
    // that ended read it again after a loss, or the person came back in it.
    bool reportLost = false;
    bool lossCaught = false;
    std::optional<std::string> failure;
};
