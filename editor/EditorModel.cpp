#include "editor/EditorModel.h"
#include "presentation/EditorTexts.h"
#include "presentation/FieldDisplay.h"
#include "presentation/MeterRule.h"
#include "presentation/OutcomeWords.h"
#include "statefile/TextRules.h"

#include <algorithm>
#include <utility>

namespace zorvak {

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

EditorModel::EditorModel(EditorView& view, ByteFile& file, Dialogs dialogs)
    : m_view(view)
    , m_file(file)
    , m_dialogs(std::move(dialogs))
{
}

void EditorModel::refreshSaveEnabled()
{
    m_view.enableCommand(Command::Save, !m_stateFileName.empty());
}

void EditorModel::commandChosen(Command command)
{
    m_waiting.push_back(command);
    if (m_commandDepth > 0)
        return; // under way: it starts when that command has ended
    while (!m_waiting.empty() && !m_closed) {
        const Command next = m_waiting.front();
        m_waiting.pop_front();
        runCommand(next);
    }
    m_waiting.clear();
}

void EditorModel::runCommand(Command command)
{
    switch (command) {
    case Command::Load:
        mnuFileLoad_Click();
        break;
    case Command::Save:
        mnuFileSave_Click();
        break;
    case Command::Exit:
        mnuFileExit_Click();
        break;
    case Command::About:
        mnuFileAbout_Click();
        break;
    }
}

void EditorModel::mnuFileLoad_Click()
{
    run([this] {
        const std::string chosen =
            askFileName({openTitle, m_lastFolder, openFilterName, openPattern});
        if (!chosen.empty())
            LoadState(chosen);
    });
}

void EditorModel::mnuFileSave_Click()
{
    // The save's own copy of the name: nothing during its dialogs changes the file it writes.
    run([this, fileName = m_stateFileName] { SaveState(fileName); });
}

void EditorModel::mnuFileExit_Click()
{
    m_closed = true;
    m_view.closeWindow();
}

void EditorModel::mnuFileAbout_Click()
{
    run([this] {
        showMessage({MessageIcon::Information, std::string(aboutTitle), std::string(aboutText)});
    });
}

void EditorModel::textChanged(std::size_t field, const std::string& text)
{
    m_edits.changedByPerson(field);
    m_texts[field] = text;
    if (!isMeter(field))
        return;
    // Held at once: a typed 60 turns into 48 before the next keystroke, and the bar follows.
    std::string held = text;
    LimitBox(held, meterLimit);
    if (held != text) {
        m_texts[field] = held;
        m_view.showText(field, held);
    }
    m_view.showMeter(field, meterPositionOfText(held));
}

void EditorModel::cameBack()
{
    if (m_watchLetGo && !m_stateFileName.empty()) {
        // Watched again at once, before the read this return makes now or when the command
        // ends, or the command's own read covers; where no watch can be had, the next Load tries
        // again. Only a return or a failed removal does this: a follow right after the system's
        // question would hold the drive again.
        m_watchLetGo = false;
        m_watch = watchFor(m_stateFileName);
        m_view.waitOn(m_watch.get());
    }
    if (m_commandDepth > 0) {
        m_followPending = true;
        return;
    }
    FollowState();
}

void EditorModel::followWith(WatchMaker makeWatch)
{
    m_makeWatch = std::move(makeWatch);
}

void EditorModel::watchReported()
{
    if (!m_watch)
        return;
    const bool report = m_watch->takeReports(StateWatch::Clock::now());
    m_view.wakeAt(m_watch->quietUntil());
    if (report)
        cameBack();
}

void EditorModel::letGoOfWatch()
{
    if (!m_watch)
        return;
    m_view.waitOn(nullptr);
    m_view.wakeAt(std::nullopt);
    m_watch.reset();
    m_watchLetGo = true;
}

void EditorModel::watchAgain()
{
    if (m_watchLetGo)
        cameBack();
}

std::unique_ptr<StateWatch> EditorModel::watchFor(const std::string& fileName)
{
    if (!m_makeWatch)
        return nullptr;
    std::unique_ptr<StateWatch> watch = m_makeWatch();
    // Where none can be had, the editor follows at each return only, and the next Load tries
    // again.
    if (watch && !watch->watch(fileName))
        watch.reset();
    return watch;
}

template <typename Work>
void EditorModel::run(Work&& work)
{
    {
        const CommandDepth depth(m_commandDepth);
        m_stateJustRead = false;
        work();
    }
    if (m_commandDepth == 0 && m_followPending) {
        m_followPending = false;
        if (!m_stateJustRead)
            FollowState();
    }
}

bool EditorModel::show(std::size_t field, std::uint8_t byte)
{
    const bool meter = isMeter(field);
    const std::uint8_t shown = meter ? heldMeterByte(byte) : byte;
    m_edits.shown(field, byte, shown);
    std::string text = byteToText(shown);
    if (text == m_texts[field])
        return false;
    m_texts[field] = std::move(text);
    m_view.showText(field, m_texts[field]);
    if (meter)
        m_view.showMeter(field, meterPositionOfByte(byte));
    return true;
}

std::vector<std::size_t> EditorModel::follow(const MergePlan& plan, const FieldBytes& bytes)
{
    std::vector<std::size_t> changed;
    for (const std::size_t i : plan.follows) {
        if (show(i, bytes[i]))
            changed.push_back(i);
    }
    return changed;
}

std::array<FieldEdit, fieldCount> EditorModel::edits() const
{
    std::array<FieldEdit, fieldCount> result;
    for (std::size_t i = 0; i < fieldCount; ++i)
        result[i] = {m_edits.edited(i, m_texts[i]), textToByte(m_texts[i])};
    return result;
}

void EditorModel::LoadState(const std::string& fileName)
{
    // Watched before it is read, so that a save landing between the two is not missed; the
    // watch of the state loaded before goes only once this one is read.
    std::unique_ptr<StateWatch> watch = watchFor(fileName);
    ReadOutcome outcome;
    {
        const BusyPointer busy(m_view);
        outcome = readState(m_file, fileName);
        // Only once the whole file has been read do the boxes change, in the order of the field
        // table, so a failure never leaves them holding parts of two files.
        if (outcome.status == ReadOutcome::Status::Done) {
            for (std::size_t i = 0; i < fieldCount; ++i)
                show(i, outcome.state.bytes[i]);
        }
    }
    m_stateJustRead = outcome.status == ReadOutcome::Status::Done;
    if (m_stateJustRead) {
        m_watchLetGo = false;
        if (m_makeWatch) {
            // The window lets go of the old watch before it is closed.
            m_view.waitOn(watch.get());
            m_view.wakeAt(std::nullopt);
            m_watch = std::move(watch);
        }
        if (fileName != m_stateFileName) {
            m_stateFileName = fileName;
            m_lastFolder = folderOf(fileName);
        }
        refreshSaveEnabled();
        return;
    }
    std::string text = readOutcomeText(fileName, outcome);
    // The caption names no file, so say which one Save would now write.
    if (!m_stateFileName.empty())
        text += "\n" + stillWritesText(m_stateFileName);
    warn(text);
}

void EditorModel::SaveState(const std::string& fileName)
{
    if (fileName.empty())
        return; // no state loaded yet
    std::vector<Conflict> answeredYes;
    for (;;) {
        // Checked when the save starts, and again after each question: a box may have changed
        // while it was open. Nothing changes a box from here to the plan, which the save makes
        // on this thread.
        const std::array<FieldEdit, fieldCount> boxes = edits();
        if (!boxesHoldBytes(boxes))
            return;
        MergePlan plan;
        SaveOutcome outcome;
        {
            const BusyPointer busy(m_view);
            outcome = saveState(
                m_file, fileName,
                [&](const StateSnapshot& before) {
                    plan = planMerge(m_edits.bases(), boxes, before.bytes, answeredYes);
                    return plan.writable() ? std::optional<FieldWrites>(plan.writes) : std::nullopt;
                },
                [this] { forgetOwnWrites(); });
            // The boxes not edited show what the state held when the save read it, whatever
            // became of the writes: their values are the other program's, read whole and
            // settled.
            if (outcome.beforeRead)
                follow(plan, outcome.before.bytes);
            settle(outcome, plan);
        }
        m_stateJustRead = outcome.status == SaveOutcome::Status::Done;
        if (outcome.status != SaveOutcome::Status::Stopped) {
            if (!m_stateJustRead)
                warn(saveOutcomeText(fileName, outcome));
            return;
        }
        // No, the default, writes nothing: the boxes keep the person's values, and the next
        // Save asks again. Yes covers the two values each question named: the state is read
        // again, and a value that moved meanwhile, on either side, is asked about again.
        if (!askYesNo(
                {std::string(messageTitle), conflictQuestionText(plan.conflicts), plan.conflicts}))
            return;
        answeredYes.insert(answeredYes.end(), plan.conflicts.begin(), plan.conflicts.end());
    }
}

bool EditorModel::boxesHoldBytes(const std::array<FieldEdit, fieldCount>& boxes)
{
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!boxes[i].byte) {
            warn(valueRefusalText(i, m_texts[i]));
            // The box the message is about takes the caret, ready for the mend to be typed.
            m_view.selectText(i, true);
            return false;
        }
    }
    return true;
}

void EditorModel::settle(const SaveOutcome& outcome, const MergePlan& plan)
{
    if (!outcome.writeTried())
        return; // nothing reached the state
    if (outcome.status == SaveOutcome::Status::Done) {
        // Confirmed: the boxes show what the state holds, and its bytes are the new bases.
        for (std::size_t i = 0; i < fieldCount; ++i)
            show(i, outcome.after[i]);
        return;
    }
    m_edits.saveNotConfirmed(outcome, plan);
    // What the state holds now, read whole from the same file: the boxes not edited take it.
    if (outcome.sameFile)
        follow(planMerge(m_edits.bases(), edits(), outcome.after), outcome.after);
}

void EditorModel::FollowState()
{
    if (m_stateFileName.empty())
        return;
    // Silent whatever happens: a state that cannot be read now (the emulator may be writing
    // it) is read again at the next return, and Save says what is wrong.
    // No busy pointer: the read is short, and a pointer that flickered at every save of the
    // emulator's would trouble the person's mouse for nothing.
    const ReadOutcome outcome = readState(m_file, m_stateFileName);
    if (outcome.status != ReadOutcome::Status::Done)
        return;
    const std::vector<std::size_t> changed =
        follow(planMerge(m_edits.bases(), edits(), outcome.state.bytes), outcome.state.bytes);
    // The caret's box took a value the person did not type: typing replaces it, as after Tab.
    const std::optional<std::size_t> caret = m_view.caretField();
    if (caret && std::find(changed.begin(), changed.end(), *caret) != changed.end())
        m_view.selectText(*caret, false);
}

void EditorModel::forgetOwnWrites()
{
    // The events of the save's own writes arrived before its close returned (on Windows, no
    // other program could write until then), and the read-back sees whatever else landed before
    // it: none of it needs a read of its own.
    if (!m_watch)
        return;
    m_watch->drain();
    m_view.wakeAt(std::nullopt);
}

std::string EditorModel::askFileName(const FileQuestion& question)
{
    m_stateJustRead = false;
    return m_dialogs.askFileName(question);
}

void EditorModel::showMessage(const Message& message)
{
    m_stateJustRead = false;
    m_dialogs.showMessage(message);
}

bool EditorModel::askYesNo(const Question& question)
{
    m_stateJustRead = false;
    return m_dialogs.askYesNo && m_dialogs.askYesNo(question);
}

void EditorModel::warn(const std::string& text)
{
    showMessage({MessageIcon::Warning, std::string(messageTitle), text});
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
