#pragma once

#include "ByteFile.h"
#include "Dialogs.h"
#include "EditorWindow.h"
#include "Process.h"
#include "Result.h"
#include "Version.h"

#include <string>
#include <vector>

namespace zorvak {

// The editor's four commands as every window runs them: Load and Save through the state-file
// routines, About, and what a failure tells the person; and what the editor does when the
// person comes back to it from another program. Exit is the window's own.
class EditorCommands {
public:
    EditorCommands(EditorWindow& window, ByteFile& file, Dialogs dialogs);

    // Asks for a state file, starting in the folder of the last one loaded, and loads it.
    // The file is remembered for Save only when its load succeeds.
    void load();
    // Writes the edited boxes into the remembered file; does nothing before a load succeeded.
    // Where another program changed a field that the person changed too, asks first.
    void save();
    void about();

    // The person came back to the editor from another program, which may have written the
    // state: the boxes they did not edit take what it holds now. While a command shows one of
    // its dialogs, this waits until the command ends.
    void cameBack();

    // A box's text changed: the window reports every change of every box, and the person's
    // are told apart from the editor's own.
    void boxChanged(BoxId box) { m_process.BoxChanged(box); }

    // Greys Save until a load has succeeded; the window calls it once its menus are made.
    void showMenuState();

    void setFileNameAsker(decltype(Dialogs::askFileName) asker);
    void setMessageShower(decltype(Dialogs::showMessage) shower);
    void setQuestionAsker(decltype(Dialogs::askYesNo) asker);

    // The file that Save writes: the one whose load last succeeded, empty before that.
    const std::string& stateFileName() const { return m_stateFileName; }

private:
    // Runs a command; a return to the editor while it ran is followed once it has ended,
    // unless the command read the state after its last dialog.
    template <typename Command>
    void run(Command&& command);
    void follow();
    void report(const Result& result);

    // Every dialog is shown through these.
    std::string askFileName(const FileQuestion& question);
    void showMessage(const Message& message);
    bool askYesNo(const Question& question);

    EditorWindow& m_window;
    Process m_process;
    Dialogs m_dialogs;
    std::string m_stateFileName;
    std::string m_lastFolder;
    int m_commandDepth = 0;
    bool m_followPending = false; // the person came back while a dialog was open
    bool m_stateJustRead = false; // the command read the state after its last dialog
};

// The window's caption, the title of its messages and its About box.
inline constexpr const char* windowCaption = "Zorvak Save State Editor v" ZORVAK_VERSION_SHORT;
inline constexpr const char* messageTitle = "Zorvak Save State Editor";
inline constexpr const char* aboutTitle = "About Zorvak Editor";
std::string aboutText();

// The question a save asks about fields that both the person and another program changed:
// each named in the order of the form, with the byte its box would write and the state's.
std::string conflictQuestion(const std::vector<Conflict>& conflicts);

// The folder part of a full path, as the Open dialog takes it: "/a/b.zs1" gives "/a",
// "C:\b.zs1" gives "C:\".
std::string folderOf(const std::string& path);

} // namespace zorvak
