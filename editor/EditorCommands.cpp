#include "EditorCommands.h"

#include "ControlTable.h"
#include "FieldTable.h"

#include <algorithm>
#include <utility>

namespace zorvak {

EditorCommands::EditorCommands(EditorWindow& window, ByteFile& file, Dialogs dialogs)
    : m_window(window)
    , m_process(window, file)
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
    m_window.setMenuItemEnabled("mnuFileSave", !m_stateFileName.empty());
}

namespace {

// Counts the commands under way for as long as it lives.
class CommandDepth {
public:
    explicit CommandDepth(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~CommandDepth() { --m_depth; }
    CommandDepth(const CommandDepth&) = delete;
    CommandDepth& operator=(const CommandDepth&) = delete;

private:
    int& m_depth;
};

} // namespace

template <typename Command>
void EditorCommands::run(Command&& command)
{
    {
        const CommandDepth depth(m_commandDepth);
        m_stateJustRead = false;
        command();
    }
    if (m_commandDepth == 0 && m_followPending) {
        m_followPending = false;
        if (!m_stateJustRead)
            follow();
    }
}

std::string EditorCommands::askFileName(const FileQuestion& question)
{
    m_stateJustRead = false;
    return m_dialogs.askFileName(question);
}

void EditorCommands::showMessage(const Message& message)
{
    m_stateJustRead = false;
    m_dialogs.showMessage(message);
}

bool EditorCommands::askYesNo(const Question& question)
{
    m_stateJustRead = false;
    return m_dialogs.askYesNo && m_dialogs.askYesNo(question);
}

void EditorCommands::load()
{
    run([this] {
        const std::string chosen =
            askFileName({"Load", m_lastFolder, "Zsnes States (*.zs*)", "*.zs*"});
        if (chosen.empty())
            return;
        Result result = m_process.LoadState(chosen);
        m_stateJustRead = result.succeeded();
        if (result.succeeded()) {
            m_stateFileName = chosen;
            m_lastFolder = folderOf(chosen);
            showMenuState();
        } else if (!m_stateFileName.empty() && !result.message.empty()) {
            // The caption names no file, so say which one Save would now write.
            result.message += "\nSave still writes to " + m_stateFileName + ".";
        }
        report(result);
    });
}

void EditorCommands::save()
{
    run([this] {
        Result result = m_process.SaveState(m_stateFileName);
        std::vector<Conflict> overwrite;
        while (result.outcome == Result::Outcome::Conflict) {
            // No, the default, writes nothing: the boxes keep the person's values, and the
            // next Save asks again.
            if (!askYesNo({messageTitle, conflictQuestion(result.conflicts)}))
                return;
            for (const Conflict& conflict : result.conflicts) {
                std::erase_if(overwrite,
                              [&](const Conflict& c) { return c.field == conflict.field; });
                overwrite.push_back(conflict);
            }
            // Looks again: a field that moved meanwhile is asked about again.
            result = m_process.SaveState(m_stateFileName, overwrite);
        }
        m_stateJustRead = result.succeeded();
        report(result);
    });
}

void EditorCommands::about()
{
    run([this] { showMessage({MessageIcon::Information, aboutTitle, aboutText()}); });
}

void EditorCommands::cameBack()
{
    if (m_commandDepth > 0) {
        m_followPending = true;
        return;
    }
    follow();
}

void EditorCommands::follow()
{
    // Silent whatever happens: a state that cannot be read now (the emulator may be writing
    // it) is read again at the next return, and Save says what is wrong.
    const Result result = m_process.FollowState(m_stateFileName);
    // The caret's box took a value the person did not type: typing replaces it, as after Tab.
    const std::optional<BoxId> caret = m_window.caretBox();
    if (caret && std::find(result.followed.begin(), result.followed.end(), fieldIndex(*caret)) !=
                     result.followed.end())
        m_window.box(*caret).selectAll();
}

void EditorCommands::report(const Result& result)
{
    if (result.outcome != Result::Outcome::Refused && result.outcome != Result::Outcome::Failed)
        return;
    showMessage({MessageIcon::Warning, messageTitle, result.message});
    // The box the message is about takes the caret, ready for the mend to be typed.
    if (result.box)
        m_window.box(*result.box).focusAndSelectAll();
}

std::string conflictQuestion(const std::vector<Conflict>& conflicts)
{
    std::string text = "Another program changed this state since it was loaded or saved.\n";
    for (const ControlRow* row : creationOrder()) {
        if (row->kind != ControlKind::Box)
            continue;
        for (const Conflict& conflict : conflicts) {
            if (conflict.field == row->field()) {
                text += std::string(fieldName(fields[conflict.field])) + ": " +
                        std::to_string(conflict.boxByte) + " in the box, " +
                        std::to_string(conflict.stateByte) + " in the state.\n";
            }
        }
    }
    return text + "Write the box values over the state's? No keeps the state as it is and your "
                  "values in the boxes.";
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
