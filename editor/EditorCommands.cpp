#include "EditorCommands.h"

#include <utility>

namespace zorvak {

EditorCommands::EditorCommands(BoxSet& boxes, ByteFile& file, Dialogs dialogs)
    : m_process(boxes, file)
    , m_dialogs(std::move(dialogs))
{
}

void EditorCommands::setFileNameAsker(decltype(Dialogs::askFileName) asker)
{
    m_dialogs.askFileName = std::move(asker);
}

void EditorCommands::setMessageShower(decltype(Dialogs::showMessage) shower)
{
    m_dialogs.showMessage = std::move(shower);
}

void EditorCommands::load()
{
    const std::string chosen =
        m_dialogs.askFileName({"Load", m_lastFolder, "Zsnes States (*.zs*)", "*.zs*"});
    if (chosen.empty())
        return;
    const Result result = m_process.LoadState(chosen);
    if (result.succeeded()) {
        m_stateFileName = chosen;
        m_lastFolder = folderOf(chosen);
    }
    report(result);
}

void EditorCommands::save()
{
    report(m_process.SaveState(m_stateFileName));
}

void EditorCommands::about()
{
    m_dialogs.showMessage({MessageIcon::Information, aboutTitle, aboutText()});
}

void EditorCommands::report(const Result& result)
{
    if (result.outcome == Result::Outcome::Refused || result.outcome == Result::Outcome::Failed)
        m_dialogs.showMessage({MessageIcon::Warning, messageTitle, result.message});
}

std::string aboutText()
{
    return "This program can edit ZSNES states only.\n"
           "\n"
           "Written by the Zorvak Save State Editor developers.\n" ZORVAK_HOMEPAGE;
}

std::string folderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos)
        return {};
    std::string folder = path.substr(0, separator);
    if (folder.empty() || folder.back() == ':')
        folder += path[separator]; // the root: "/" or "C:\"
    return folder;
}

} // namespace zorvak
