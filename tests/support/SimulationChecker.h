#pragma once

#include "editor/Command.h"
#include "editor/Dialogs.h"
#include "support/RecordingView.h"
#include "support/RunAccount.h"
#include "support/SeamFile.h"
#include "support/SimulatedDisk.h"
#include "support/promises/AskedOnlyAboutConflicts.h"
#include "support/promises/BoxesFollowReads.h"
#include "support/promises/BoxesShowState.h"
#include "support/promises/DoneOnlyIfHeld.h"
#include "support/promises/FollowOnlyReads.h"
#include "support/promises/ItSettles.h"
#include "support/promises/LostReportCaught.h"
#include "support/promises/NoSilentWrite.h"
#include "support/promises/NothingLeftOpen.h"
#include "support/promises/NothingTypedVanishes.h"
#include "support/promises/OwnSaveFollowedByNone.h"
#include "support/promises/RulesHold.h"

#include <array>
#include <optional>
#include <string>

// Checks the editor's promises after every step of a simulated run. It keeps its account of the
// run (RunAccount) from what the driver tells it: which command runs, when a queued one starts,
// each open and what it read and wrote, what each box shows. Each promise is judged in a file
// of its own (promises/), told by hooks what the account holds:
// 1. Done only if held.
// 2. Nothing typed vanishes.
// 3. No silent write over the emulator.
// 4. Asked only about a real conflict.
// 5. The boxes follow reads.
// 6. The rules hold.
// 7. Nothing left open.
// 8. It settles.
// 9. The editor's own save is followed by none.
// 10. A follow only reads.
// 11. Once the last report is taken, the boxes show the state.
// 12. A lost report is caught up at the next read.
class SimulationChecker {
public:
    SimulationChecker(const SimulatedDisk& disk, const RecordingView& view);

    // What the driver tells it, as the run goes.
    void personTypes(std::size_t field, const std::string& text);
    void commandChosen(zorvak::Command command);
    void cameBack(bool inDialog);
    // The watch of the state reported; `reads`: it had something, and the model is to read the
    // state as at a return.
    void watchReported(bool inDialog, bool reads);
    void call(const Record& record);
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
    const std::string& referenceText(std::size_t field) const
    {
        return m_run.fields[field].reference;
    }

    const std::optional<std::string>& failure() const { return m_run.failure; }
    // Emulator writes that landed between a Done Save's read and its writes, under the Posix rule,
    // and moved no byte of the span other than those the save then wrote.
    int windowHits() const { return m_doneOnlyIfHeld.windowHits(); }

private:
    // Tells every promise, in the order of their numbers.
    template <typename Hook>
    void tell(Hook&& hook)
    {
        for (Promise* promise : m_promises) {
            if (m_run.failed())
                return;
            hook(*promise);
        }
    }

    // The command that explains an observation: the one running, or the next that can start.
    enum class Observation { ReadOpen, WriteOpen, FileQuestion, Warning, Information, Closed };
    void startWith(Observation observation, const std::string& what);
    bool canStart(zorvak::Command chosen, Observation observation) const;
    void finishRunning();
    // A return to the editor, or a report of the watch, asks for a read of the state.
    void returnStarts(bool inDialog);

    void openStarted(const Record& record);
    void inOpen(OpenAccount& open, const Record& record);
    void openEnded(OpenAccount& open);
    void planFrom(OpenAccount& open);
    void followRead(const Bytes& span);
    void showFromState(std::size_t field, std::uint8_t byte);
    void boxesShown(const char* when);

    RunAccount m_run;
    DoneOnlyIfHeld m_doneOnlyIfHeld{m_run};
    NothingTypedVanishes m_nothingTypedVanishes{m_run};
    NoSilentWrite m_noSilentWrite{m_run};
    AskedOnlyAboutConflicts m_askedOnlyAboutConflicts{m_run};
    BoxesFollowReads m_boxesFollowReads{m_run};
    RulesHold m_rulesHold{m_run};
    NothingLeftOpen m_nothingLeftOpen{m_run};
    ItSettles m_itSettles{m_run};
    OwnSaveFollowedByNone m_ownSaveFollowedByNone{m_run};
    FollowOnlyReads m_followOnlyReads{m_run};
    BoxesShowState m_boxesShowState{m_run};
    LostReportCaught m_lostReportCaught{m_run};
    std::array<Promise*, 12> m_promises{&m_doneOnlyIfHeld,        &m_nothingTypedVanishes,
                                        &m_noSilentWrite,         &m_askedOnlyAboutConflicts,
                                        &m_boxesFollowReads,      &m_rulesHold,
                                        &m_nothingLeftOpen,       &m_itSettles,
                                        &m_ownSaveFollowedByNone, &m_followOnlyReads,
                                        &m_boxesShowState,        &m_lostReportCaught};
    // Where the step now running read the state whole, at a Load or for a return, or failed to
    // for a return; whether the person came back in it; how many reports the disk had lost when
    // the last step ended.
    bool m_readInStep = false;
    bool m_followFailedInStep = false;
    bool m_cameBackInStep = false;
    int m_lossesSeen = 0;
    bool m_returnPending = false;
    bool m_followOwed = false; // the command during which the person came back did not read last
};
