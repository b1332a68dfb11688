#pragma once

#include "editor/Command.h"
#include "editor/Dialogs.h"
#include "editor/EditTracker.h"
#include "editor/EditorView.h"
#include "editor/MergePlan.h"
#include "statefile/ByteFile.h"
#include "statefile/FieldTable.h"
#include "statefile/StateAccess.h"
#include "statefile/StateWatch.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvak {

// The editor every window shows: the seventeen texts, which of them the person edited, their
// merge with the state, and the commands. A window reports three kinds of event (a command
// chosen, a box's text changed by the person, the application active again) and shows what the
// model gives it; the model reaches files only through `file`, and asks and tells the person
// only through `dialogs`.
class EditorModel {
public:
    EditorModel(EditorView& view, ByteFile& file, Dialogs dialogs);

    // Greys Save until a load has succeeded, and enables it after; the window calls it once its
    // controls are made.
    void refreshSaveEnabled();

    // Load asks for a state, starting in the folder of the last one loaded, and shows it; the
    // file is remembered for Save only when its load succeeds. Save writes the edited boxes into
    // that file, and asks first where another program changed a field the person changed too;
    // before a load succeeded it does nothing. About shows the About box; Exit closes the window.
    // A command chosen while another shows a dialog waits until that one has ended: commands
    // run one at a time, in the order chosen, and none runs once the window has closed.
    void commandChosen(Command command);

    // The person changed a box's text. A meter's text is held by the meter rule at once, and
    // its bar follows.
    void textChanged(std::size_t field, const std::string& text);

    // The person came back to the editor from another program, which may have written the state:
    // the boxes they did not edit take what it holds now. While a command shows one of its
    // dialogs, this waits until the command ends; so does a report of the watch.
    void cameBack();

    // From now on each Load that succeeds watches its state, with a watch `makeWatch` gives,
    // and the boxes the person did not edit follow each save another program ends there.
    using WatchMaker = std::function<std::unique_ptr<StateWatch>()>;
    void followWith(WatchMaker makeWatch);
    // The watch the window waits on has something, or the time it gave has passed: where a save
    // of the state may have ended, the boxes not edited take what it holds now, as at a return,
    // silently and with no busy pointer.
    void watchReported();
    // The window was asked to let go of the state's folder, as before its drive is removed: the
    // watch goes, and the next return, or watchAgain, watches the state again before its read.
    void letGoOfWatch();
    // The drive was not removed after all: the state is watched again, and read, as at a return.
    void watchAgain();

    const std::string& text(std::size_t field) const { return m_texts[field]; }
    // The file that Save writes: the one whose load last succeeded, empty before that.
    const std::string& stateFileName() const { return m_stateFileName; }
    // Tests put functions that answer at once in place of the real dialogs.
    Dialogs& dialogs() { return m_dialogs; }

private:
    void runCommand(Command command);
    // The command handlers, named after the menu entries that run them.
    void mnuFileLoad_Click();
    void mnuFileSave_Click();
    void mnuFileExit_Click();
    void mnuFileAbout_Click();

    // Reads the chosen state and shows it; a failure changes no box.
    void LoadState(const std::string& fileName);
    // Writes the edited boxes into the state, asking first about conflicts.
    void SaveState(const std::string& fileName);
    // Whether every box holds a byte, as `boxes` read them; where one does not, the person is
    // told which, and its box takes the caret.
    bool boxesHoldBytes(const std::array<FieldEdit, fieldCount>& boxes);
    // Gives the boxes not edited what the state last loaded holds now; silent.
    void FollowState();
    // Between a save's close and its read-back: what the watch has of the save's own writes.
    void forgetOwnWrites();
    // A watch of `fileName`, set before its Load reads it; nothing where none can be had.
    std::unique_ptr<StateWatch> watchFor(const std::string& fileName);
    // Runs a command; a return to the editor while it ran is followed once it has ended, unless
    // the command read the state after its last dialog.
    template <typename Work>
    void run(Work&& work);

    // The box shows the state's byte, after the meter rule; true where its text changed.
    bool show(std::size_t field, std::uint8_t byte);
    // The boxes the plan has follow a read of the state; the fields whose text changed.
    std::vector<std::size_t> follow(const MergePlan& plan, const FieldBytes& bytes);
    // The fields after a save, whatever became of it, by the plan it wrote.
    void settle(const SaveOutcome& outcome, const MergePlan& plan);
    std::array<FieldEdit, fieldCount> edits() const;

    // Every dialog is shown through these.
    std::string askFileName(const FileQuestion& question);
    void showMessage(const Message& message);
    bool askYesNo(const Question& question);
    void warn(const std::string& text);

    EditorView& m_view;
    ByteFile& m_file;
    Dialogs m_dialogs;
    std::array<std::string, fieldCount> m_texts;
    EditTracker m_edits;
    std::string m_stateFileName;
    std::string m_lastFolder;
    int m_commandDepth = 0;
    std::deque<Command> m_waiting; // chosen while a command was under way
    bool m_closed = false;
    bool m_followPending = false; // a return or a report came while a dialog was open
    bool m_stateJustRead = false; // the command read the state after its last dialog
    WatchMaker m_makeWatch;
    std::unique_ptr<StateWatch> m_watch; // of the state Save writes
    bool m_watchLetGo = false;           // until the next return or Load
};

// The folder part of a full path, as the Open dialog takes it: "/a/b.zs1" gives "/a",
// "C:\b.zs1" gives "C:\".
std::string folderOf(const std::string& path);

} // namespace zorvak
