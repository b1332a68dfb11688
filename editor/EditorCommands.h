#pragma once

#include "BoxSet.h"
#include "ByteFile.h"
#include "Dialogs.h"
#include "Process.h"
#include "Result.h"
#include "Version.h"

#include <string>

namespace zorvak {

// The editor's four commands as every window runs them: Load and Save through the state-file
// routines, About, and what a failure tells the person. Exit is the window's own.
class EditorCommands {
public:
    EditorCommands(BoxSet& boxes, ByteFile& file, Dialogs dialogs);

    // Asks for a state file, starting in the folder of the last one loaded, and loads it.
    // The file is remembered for Save only when its load succeeds.
    void load();
    // Writes the boxes into the remembered file; does nothing before a load succeeded.
    void save();
    void about();

    void setFileNameAsker(decltype(Dialogs::askFileName) asker);
    void setMessageShower(decltype(Dialogs::showMessage) shower);

    // The file that Save writes: the one whose load last succeeded, empty before that.
    const std::string& stateFileName() const { return m_stateFileName; }

private:
    void report(const Result& result);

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

// The folder part of a full path, as the Open dialog takes it: "/a/b.zs1" gives "/a",
// "C:\b.zs1" gives "C:\".
std::string folderOf(const std::string& path);

} // namespace zorvak
