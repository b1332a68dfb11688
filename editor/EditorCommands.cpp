#include "EditorCommands.h"

#include "ControlTable.h"
#include "FieldTable.h"

#include <algorithm>
#include <utility>

namespace zorvak {

EditorCommands::EditorCommands(BoxSet& boxes, ByteFile& file, Dialogs dialogs)
    : m_boxes(boxes)
    , m_process(boxes, file)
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

void EditorCommands::setQuestionAsker(decltype(Dialogs::askYesNo) asker)
{
    m_dialogs.askYesNo = std::move(asker);
}

void EditorCommands::showMenuState()
{
    if (m_dialogs.enableMenuItem)
        m_dialogs.enableMenuItem("mnuFileSave", !m_stateFileName.empty());
}

void EditorCommands::load()
{
    const std::string chosen =
        m_dialogs.askFileName({"Load", m_lastFolder, "Zsnes States (*.zs*)", "*.zs*"});
    if (chosen.empty())
        return;
    Result result = m_process.LoadState(chosen);
    if (result.succeeded()) {
        m_stateFileName = chosen;
        m_lastFolder = folderOf(chosen);
        showMenuState();
    } else if (!m_stateFileName.empty() && !result.message.empty()) {
        // The caption names no file, so say which one Save would now write.
        result.message += "\nSave still writes to " + m_stateFileName + ".";
    }
    report(result);
}

void EditorCommands::save()
{
    const Result result = m_process.SaveState(m_stateFileName);
    if (result.outcome != Result::Outcome::Changed) {
        report(result);
    } else if (confirmOverwrite(result)) {
        report(m_process.SaveState(m_stateFileName, Process::SaveCheck::Overwrite));
    }
}

bool EditorCommands::confirmOverwrite(const Result& changed)
{
    return m_dialogs.askYesNo &&
           m_dialogs.askYesNo({messageTitle, changedStateQuestion(changed.changedFields)});
}

void EditorCommands::about()
{
    m_dialogs.showMessage({MessageIcon::Information, aboutTitle, aboutText()});
}

void EditorCommands::report(const Result& result)
{
    if (result.outcome != Result::Outcome::Refused && result.outcome != Result::Outcome::Failed)
        return;
    m_dialogs.showMessage({MessageIcon::Warning, messageTitle, result.message});
    // The box the message is about takes the caret, ready for the mend to be typed.
    if (result.box)
        m_boxes.box(*result.box).focusAndSelectAll();
}

std::string changedStateQuestion(const std::vector<std::size_t>& changedFields)
{
    std::vector<const ControlRow*> boxes;
    for (const ControlRow* row : creationOrder()) {
        if (row->kind == ControlKind::Box && std::find(changedFields.begin(), changedFields.end(),
                                                       row->field()) != changedFields.end())
            boxes.push_back(row);
    }
    std::string names;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0)
            names += i + 1 == boxes.size() ? " and " : ", ";
        names += fieldName(fields[boxes[i]->field()]);
    }
    const bool one = boxes.size() == 1;
    return "This state has changed since it was loaded: " + names +
           (one ? " now holds another value" : " now hold other values") +
           ". The emulator may have saved over it. Write the values in the boxes over " +
           (one ? "that value" : "them") + "? Choose No, then Load, to see the new " +
           (one ? "value." : "values.");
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
