#pragma once

#include "BoxSet.h"
#include "ByteFile.h"
#include "Dialogs.h"
#include "Process.h"
#include "Result.h"
#include "Version.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zorvak {

// The editor's four commands as every window runs them: Load and Save through the state-file
// routines, About, and what a failure tells the person. Exit is the window's own.
class EditorCommands {
public:
    EditorCommands(BoxSet& boxes, ByteFile& file, Dialogs dialogs);

    // Asks for a state file, starting in the folder of the last one loaded, and loads it.
    // The file is remembered for Save only when its load succeeds.
    void load();
    // Writes the boxes into the remembered file; does nothing before a load succeeded. Where
    // another program changed any of the seventeen values since the load, asks first.
    void save();
    void about();

    // Greys Save until a load has succeeded; the window calls it once its menus are made.
    void showMenuState();

    void setFileNameAsker(decltype(Dialogs::askFileName) asker);
    void setMessageShower(decltype(Dialogs::showMessage) shower);
    void setQuestionAsker(decltype(Dialogs::askYesNo) asker);

    // The file that Save writes: the one whose load last succeeded, empty before that.
    const std::string& stateFileName() const { return m_stateFileName; }

private:
    void report(const Result& result);
    bool confirmOverwrite(const Result& changed);

    BoxSet& m_boxes;
    Process m_process;
    Dialogs m_dialogs;
    std::string m_stateFileName;
    std::string m_lastFolder;
};

// The window's caption, the title of its messages and its About box.
inline constexpr const char* windowCaption = "Zorvak Save State Editor v" ZORVAK_VERSION_SHORT;
inline constexpr const char* messageTitle = "Zorvak Save State Editor";
inline constexpr const char* aboutTitle = "About Zorvak Editor";
std::string aboutText();

// The question a save asks when the file holds other values than were loaded from it; the
// fields are named in the order of the form.
std::string changedStateQuestion(const std::vector<std::size_t>& changedFields);

// The folder part of a full path, as the Open dialog takes it: "/a/b.zs1" gives "/a",
// "C:\b.zs1" gives "C:\".
std::string folderOf(const std::string& path);

} // namespace zorvak
