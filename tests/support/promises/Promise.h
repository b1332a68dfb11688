#pragma once

#include "editor/Dialogs.h"
#include "support/RunAccount.h"

#include <cstddef>
#include <string>

// One of the editor's promises, judged from the checker's account of the run as the run goes.
// The checker tells every promise what it sees, through these hooks, once the account holds it;
// a promise that finds itself broken says why with `run.fail`, which keeps the first failure.
// Each hook does nothing unless the promise has something to judge there.
class Promise {
public:
    explicit Promise(RunAccount& run)
        : run(run)
    {
    }
    virtual ~Promise() = default;
    Promise(const Promise&) = delete;
    Promise& operator=(const Promise&) = delete;

    // A command is about to start, for what the run showed (an open, a dialog, the window
    // closing); or what the run showed came out of turn: the command chosen first was another.
    virtual void commandStarting(const std::string& /*what*/) {}
    virtual void commandOutOfTurn(const std::string& /*what*/) {}
    // A return to the editor that waited for a command is settled: by a read, or by something
    // else (`what`); `owed` says whether the command left a read to be made.
    virtual void returnSettled(bool /*owed*/, bool /*read*/, const std::string& /*what*/) {}
    // The watch of the state reported; `reads` says whether it had something, so that the
    // model reads the state as at a return.
    virtual void watchReported(bool /*reads*/) {}
    // A file call, before the account takes it in; an open of a Load, a return or a Save.
    virtual void fileCalled(const Record& /*call*/) {}
    virtual void opened(const std::string& /*path*/) {}
    // A read of the span in `open`; a save planned from its last read in `open`, which the
    // boxes not edited follow next; a write in `open`, before the account takes it in.
    virtual void readMade(const OpenAccount& /*open*/) {}
    virtual void planned(const OpenAccount& /*open*/) {}
    virtual void writeMade(const OpenAccount& /*open*/, const Record& /*write*/) {}
    // A Load, a return, a Save has ended; a Save is Done or not.
    virtual void loadEnded(const RunningAccount& /*load*/) {}
    virtual void returnEnded(const RunningAccount& /*back*/) {}
    virtual void saveEnded(const SaveAccount& /*save*/, bool /*done*/) {}
    // A dialog is about to show (`when` names it).
    virtual void dialogShowing(const char* /*when*/) {}
    // The question of a Save that stopped to ask, in its open for writing; or a question that
    // no such Save explains (`save` and `open` nothing).
    virtual void questionShown(const zorvak::Question& /*question*/, const SaveAccount* /*save*/,
                               const OpenAccount* /*open*/)
    {
    }
    // A Save refused a value, before any write; then the model gave a box the caret.
    virtual void refusalShown() {}
    virtual void caretGiven(std::size_t /*field*/) {}
    virtual void windowClosing() {}
    // A command was chosen and never ran; a step has ended, with everything it started.
    virtual void commandNeverRan() {}
    virtual void stepEnded() {}
    // The boxes, as the account says they show them, at a dialog or once a step has ended.
    virtual void boxesShown(const char* /*when*/) {}

protected:
    RunAccount& run;
};
