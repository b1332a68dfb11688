/*
 * Runs the editor model over a simulated disk, step by step, while a SimulationChecker watches
 * every file call, dialog, caret move and window close. The constructor puts three states on the
 * disk and hooks the SeamFile's before, within and after callbacks to `fire`, which performs the
 * steps scheduled for that moment of the current step. `run` treats each Now step as the start of
 * a group: the non-Now steps after it are its schedule, counted from its first file call and its
 * first dialog. The dialog callbacks go through `inDialog`, which fires InDialog steps and keeps a
 * stack of Yes answers. `settleRun` finishes any emulator save and then chooses one last Save.
 */
#include "support/Simulation.h"
#include "support/SimulatedWatch.h"

#include <algorithm>
#include <memory>

using zorvak::Command;
using zorvak::FieldBytes;
using zorvak::fieldCount;
using zorvak::fields;

namespace {

// States of 7,000 bytes: every byte outside the fields holds a count of its own, so that any byte
// moved is seen.
constexpr std::size_t stateSize = 7000;

// Each byte first takes (i * 7 + 3) % 256, so byte 10 holds 73 and byte 40 holds 27; the field
// bytes then overwrite their offsets.
SimulatedDisk::Bytes stateOf(const FieldBytes& fieldBytes, std::size_t size = stateSize)
{
    SimulatedDisk::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) % 256);
    for (std::size_t i = 0; i < fieldCount; ++i) {
        // A field past the end of a shortened state is left out, so the 100-byte short state keeps
        // only the fields that lie in its first 100 bytes.
        if (fields[i].offset < size)
            bytes[fields[i].offset] = fieldBytes[i];
    }
    return bytes;
}

// Bytes of the span that hold no field, and bytes outside it.
constexpr std::uint64_t spanOnlyOffsets[] = {3620, 5000, 6900};
constexpr std::uint64_t outsideOffsets[] = {100, 6998};

// When each of a call's parts is copied, in `order`: ascending, descending, or each part at a
// moment drawn from `seed`, several at one moment, any after any.
SeamFile::Moments momentsIn(Order order, unsigned seed)
{
    // The returned function maps a part count to one moment per part. For example, Descending with
    // 3 parts gives {2, 1, 0}.
    return [order, seed](std::size_t parts) {
        std::vector<std::size_t> moments(parts);
        // Seed 0 still starts the state at 1. The state advances on every part whatever the order,
        // so the same seed and part count always give the same Scattered moments.
        std::uint32_t state = seed * 2654435761U + 1U;
        for (std::size_t i = 0; i < parts; ++i) {
            state = state * 1664525U + 1013904223U;
            switch (order) {
            case Order::Ascending:
                moments[i] = i;
                break;
            case Order::Descending:
                moments[i] = parts - 1 - i;
                break;
            case Order::Scattered:
                // The bits above the lowest eight are taken modulo the part count, so several
                // parts can share a moment and some moments can go unused.
                moments[i] = (state >> 8) % parts;
                break;
            }
        }
        return moments;
    };
}

} // namespace

// The vector is built once, so references to its starts stay valid for every Simulation that is
// given one.
const std::vector<SimulationStart>& simulationStarts()
{
    // Fields in the order of the field table: six remote ammo, six gun ammo, Life Energy, Power,
    // Minutes, Sec., Lives.
    static const std::vector<SimulationStart> starts{
        {"plain",
         {3, 5, 2, 8, 1, 4, 120, 45, 30, 12, 60, 9, 40, 32, 12, 34, 3},
         {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 10, 20, 0, 59, 9}},
        {"meters above 48",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 200, 0, 0, 3},
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 48, 49, 1, 1, 1}},
        {"the ends of a byte",
         {255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 48, 255, 0, 255},
         {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
    };
    return starts;
}

// Members are built in declaration order: the disk, then the file over it, then the view, then the
// checker over both, then the model. The model's three dialog callbacks lead back into this
// object.
Simulation::Simulation(SimulatedDisk::Rule rule, const SimulationStart& start)
    : m_disk(rule)
    , m_checker(m_disk, m_view)
    , m_model(m_view, m_file,
              {[this](const zorvak::FileQuestion& q) { return askFileName(q); },
               [this](const zorvak::Message& m) { showMessage(m); },
               [this](const zorvak::Question& q) { return askYesNo(q); }})
{
    // The short path holds the first 100 bytes of the state's layout, with the same field bytes
    // wherever they fit.
    m_disk.create(statePath, stateOf(start.state));
    m_disk.create(otherPath, stateOf(start.other));
    m_disk.create(shortPath, stateOf(start.state, 100));
    // A scheduled step's `at` counts calls from the current step's first call, so the first file
    // call of a step is at 0.
    m_file.before = [this](const SeamFile::CallRecord& call) {
        fire(StepTime::BeforeCall, call.number - m_firstCall);
    };
    m_file.observe = [this](const SeamFile::CallRecord& record) { m_checker.call(record); };
    m_file.after = [this](int number, SeamFile::Call) {
        fire(StepTime::AfterCall, number - m_firstCall);
    };
    m_file.within = [this](int number, SeamFile::Call, std::uint64_t offset) {
        fire(StepTime::Within, number - m_firstCall, offset);
    };
    // A call is timed by how many landings the disk holds. The checker compares the file's
    // contents at a record's clockBefore and clockAfter by this count.
    m_file.clock = [this] { return m_disk.landings().size(); };
    m_view.model = &m_model;
    // Each watch the model asks for is a SimulatedWatch over this disk, so its reports follow the
    // disk's landings and its rule.
    m_model.followWith([this] { return std::make_unique<SimulatedWatch>(m_disk); });
    m_view.caretMoved = [this](std::size_t field) { m_checker.caretMoved(field); };
    m_view.onClose = [this] { m_checker.windowClosed(); };
    m_model.refreshSaveEnabled();
}

// The loop stops at the first failure or once the window has closed; the remaining steps never
// run. Non-Now steps before the first Now step belong to no group and never run.
std::optional<std::string> Simulation::run(const std::vector<Step>& steps, bool settle)
{
    std::size_t i = 0;
    while (i < steps.size() && !m_checker.failure() && !m_view.closed) {
        std::size_t next = i + 1;
        // For example, the steps [Now Save, BeforeCall DiskFails at 0, Now Type] run Save with the
        // failure scheduled before its first file call, then Type with nothing scheduled.
        while (next < steps.size() && steps[next].time != StepTime::Now)
            ++next;
        if (steps[i].time == StepTime::Now) {
            m_scheduled.assign(steps.begin() + static_cast<std::ptrdiff_t>(i + 1),
                               steps.begin() + static_cast<std::ptrdiff_t>(next));
            m_fired.assign(m_scheduled.size(), false);
            m_firstCall = m_file.callCount();
            m_disk.step = static_cast<int>(i);
            // Within steps are armed before the step is performed, because the file has to know
            // where to stop inside a call before that call begins.
            for (const Step& scheduled : m_scheduled) {
                if (scheduled.time == StepTime::Within)
                    m_file.stopWithin(m_firstCall + scheduled.at, scheduled.offset);
            }
            // InDialog steps count the dialogs of their own step, from 0.
            m_dialogs = 0;
            perform(steps[i]);
            m_checker.stepEnded();
            m_stepCalls.push_back({m_firstCall, m_file.callCount() - m_firstCall, m_dialogs});
        }
        i = next;
    }
    // Cleared so that the final Save in settleRun finds nothing scheduled to fire.
    m_scheduled.clear();
    m_fired.clear();
    if (settle && !m_checker.failure())
        settleRun();
    return m_checker.failure();
}

// A step is marked fired as soon as it matches, even if it is then skipped, so each scheduled step
// acts at most once.
void Simulation::fire(StepTime time, int at, std::uint64_t offset)
{
    for (std::size_t k = 0; k < m_scheduled.size(); ++k) {
        if (m_checker.failure())
            return;
        if (m_fired[k] || m_scheduled[k].time != time || m_scheduled[k].at != at ||
            (time == StepTime::Within && m_scheduled[k].offset != offset))
            continue;
        m_fired[k] = true;
        const Step& step = m_scheduled[k];
        // At a file call the window waits for the call: only the emulator and the disk act.
        if (time != StepTime::InDialog && step.byPerson())
            continue;
        // A disk failure takes effect only before or within a call, and copying only before one.
        // If either is scheduled elsewhere, it is used up and does nothing.
        if (step.kind == StepKind::DiskFails) {
            if (time == StepTime::BeforeCall || time == StepTime::Within)
                m_file.failThisCall(step.error, step.prefix);
            continue;
        }
        if (step.kind == StepKind::DiskCopies) {
            if (time == StepTime::BeforeCall)
                m_file.copyThisCallAt(momentsIn(step.order, step.seed));
            continue;
        }
        perform(step);
    }
}

void Simulation::perform(const Step& step)
{
    // A step performed from a dialog's `fire` runs while the depth is above zero; the checker uses
    // this to put off a return until the dialog closes.
    const bool inDialog = m_dialogDepth > 0;
    switch (step.kind) {
    case StepKind::Type:
        // The checker records the typed text before the view takes it, so what the model does in
        // reply is checked against the new text.
        m_checker.personTypes(step.field, step.text);
        m_view.type(step.field, step.text);
        return;
    case StepKind::PlaceCaret:
        m_view.placeCaret(step.field);
        return;
    // The box is typed empty and then typed back to its old text, so it ends as it began after two
    // changes.
    case StepKind::TypeSame: {
        const std::string text = m_view.texts[step.field];
        m_checker.personTypes(step.field, "");
        m_view.type(step.field, "");
        m_checker.personTypes(step.field, text);
        m_view.type(step.field, text);
        return;
    }
    case StepKind::TypeBack: {
        // The reference is the text the checker last showed from the state, so typing it undoes
        // the person's edit.
        const std::string text = m_checker.referenceText(step.field);
        m_checker.personTypes(step.field, text);
        m_view.type(step.field, text);
        return;
    }
    case StepKind::CameBack:
        m_checker.cameBack(inDialog);
        m_model.cameBack();
        return;
    case StepKind::Load:
        // Load choices are queued and used up by askFileName in order; a Load whose dialog never
        // opens leaves its choice for the next Open dialog.
        m_loadChoices.push_back(step.load);
        choose(Command::Load);
        return;
    case StepKind::Save:
        choose(Command::Save);
        return;
    case StepKind::About:
        choose(Command::About);
        return;
    case StepKind::Exit:
        choose(Command::Exit);
        return;
    case StepKind::AnswerYes:
        // Only the innermost open dialog's answer is set; outside any dialog this does nothing.
        if (!m_answeredYes.empty())
            m_answeredYes.back() = true;
        return;
    case StepKind::QuietTimePasses:
        m_disk.quietTimePasses();
        // Quiet time passes for every watch, and then the window takes the report, as a
        // WatchReports step would.
        [[fallthrough]];
    case StepKind::WatchReports: {
        // What the system has for the watch the window waits on, seen before the model takes it.
        const auto* watch = dynamic_cast<const SimulatedWatch*>(m_view.waitedOn);
        // When no watch is waited on, the cast gives null and the report counts as having nothing
        // to read.
        m_checker.watchReported(inDialog, watch && watch->hasSomething());
        m_model.watchReported();
        return;
    }
    case StepKind::ReportsLost:
        m_disk.reportsAreLost();
        return;
    case StepKind::DriveQueried:
        // Let go of, the watch reports nothing: what lands meanwhile is left to a read.
        if (m_view.waitedOn) {
            // A report is counted lost only when a watch was held; letting go of nothing loses
            // nothing.
            m_letGoAsked = true;
            ++m_disk.reportsLost;
        }
        m_model.letGoOfWatch();
        return;
    case StepKind::RemovalFailed:
        // Watched again, the state is read as at a return, where the window had let go.
        if (m_letGoAsked && !m_view.waitedOn)
            m_checker.cameBack(inDialog);
        m_letGoAsked = false;
        m_model.watchAgain();
        return;
    case StepKind::DiskFails:
    case StepKind::DiskCopies:
        return; // only in the call it is scheduled before
    case StepKind::EmulatorSaves:
        // All at once: only the bytes that differ can change anything.
        m_disk.otherWrites(statePath, bytesOf(step));
        return;
    case StepKind::EmulatorBeginsSave: {
        if (m_disk.otherSaving() || m_renameUnderWay)
            return; // one save at a time
        // The whole new state waits in m_renameUnderWay and reaches the state's name only at
        // EmulatorEndsSave or when the run settles.
        if (step.saveKind == SaveKind::Rename) {
            // Written beside the state, where the editor never looks, until it is renamed.
            m_renameUnderWay = savedState(step);
            return;
        }
        if (!m_disk.otherBeginsSave(statePath, callsOf(step), step.order, step.seed))
            return;
        // Half the pending calls, rounded up, land at once: 5 pending calls land 3 now and leave 2
        // for later steps.
        m_disk.otherGoesOn((m_disk.otherPending() + 1) / 2);
        return;
    }
    case StepKind::EmulatorSaveGoesOn:
        m_disk.otherGoesOn(step.count);
        return;
    case StepKind::EmulatorEndsSave:
        if (m_renameUnderWay) {
            // The pending rename is kept when the replacement fails, so a later end or the
            // settling can try again.
            if (m_disk.otherReplaces(statePath, *m_renameUnderWay))
                m_renameUnderWay.reset();
            return;
        }
        m_disk.otherEndsSave();
        return;
    case StepKind::EmulatorRewrites:
        // The same bytes again, all at once: nothing changes, but the sharing rule may refuse it.
        m_disk.otherWrites(statePath, {});
        return;
    case StepKind::EmulatorReplaces:
        m_disk.otherReplaces(statePath, savedState(step));
        return;
    case StepKind::EmulatorResizes:
        // One call that resizes the state to the step's size and writes no bytes.
        m_disk.otherSaves(statePath, {{true, {}, step.size}});
        return;
    }
}

// Starts from the state's current bytes, or from 7,000 zeros if the file is gone. A changed offset
// past the end grows the state with zeros, so a state resized to 50 bytes grows to 6,999 bytes
// when byte 6998 moves.
SimulatedDisk::Bytes Simulation::savedState(const Step& step) const
{
    SimulatedDisk::Bytes state =
        m_disk.contents(statePath).value_or(SimulatedDisk::Bytes(stateSize));
    for (const auto& [offset, byte] : bytesOf(step)) {
        if (offset >= state.size())
            state.resize(offset + 1, 0);
        state[offset] = byte;
    }
    return state;
}

std::vector<SimulatedDisk::OtherCall> Simulation::callsOf(const Step& step) const
{
    const SimulatedDisk::Bytes state = savedState(step);
    // With no file, every offset counts and is written.
    const SimulatedDisk::Bytes* now = m_disk.peek(statePath);
    // The emulator writes every byte of the state, but only those that differ from what the
    // state holds, and the fields, which the editor may write while the save goes on, can land
    // as anything but a no-op.
    const auto counts = [&](std::size_t offset) {
        return !now || offset >= now->size() || (*now)[offset] != state[offset] ||
               std::any_of(fields.begin(), fields.end(),
                           [&](const zorvak::Field& f) { return f.offset == offset; });
    };
    const auto write = [&](std::size_t from, std::size_t to, bool everyByte) {
        SimulatedDisk::OtherCall call;
        for (std::size_t offset = from; offset < to; ++offset) {
            if (everyByte || counts(offset))
                call.bytes.emplace_back(offset, state[offset]);
        }
        return call;
    };
    switch (step.saveKind) {
    case SaveKind::InPlace:
    case SaveKind::Rename:
        break;
    case SaveKind::Pages: {
        // A 7,000-byte state is written as two calls, bytes 0 to 4096 and 4096 to 7000, each
        // leaving out the bytes that would not change.
        constexpr std::size_t page = 4096;
        std::vector<SimulatedDisk::OtherCall> calls;
        for (std::size_t at = 0; at < state.size(); at += page)
            calls.push_back(write(at, std::min(state.size(), at + page), false));
        return calls;
    }
    case SaveKind::CutAndWrite: {
        // Cut to nothing, every byte then comes back.
        SimulatedDisk::OtherCall cut;
        cut.resize = true;
        // The cut call carries no bytes. The second call writes every byte, whether or not it
        // differs.
        return {cut, write(0, state.size(), true)};
    }
    }
    // In place, or by renaming: one call over the whole state.
    return {write(0, state.size(), false)};
}

void Simulation::choose(Command command)
{
    m_checker.commandChosen(command);
    m_model.commandChosen(command);
}

// For example, a change to one field with spanBytes set gives that field's offset together with
// 3620, 5000 and 6900, sorted, with any repeats removed.
std::vector<std::uint64_t> Simulation::offsetsMovedBy(const Step& step)
{
    if (step.kind != StepKind::EmulatorSaves && step.kind != StepKind::EmulatorBeginsSave)
        return {};
    std::vector<std::uint64_t> offsets;
    for (const auto& change : step.changes)
        offsets.push_back(fields[change.first].offset);
    if (step.spanBytes)
        offsets.insert(offsets.end(), std::begin(spanOnlyOffsets), std::end(spanOnlyOffsets));
    if (step.outsideBytes)
        offsets.insert(offsets.end(), std::begin(outsideOffsets), std::end(outsideOffsets));
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

std::vector<std::pair<std::uint64_t, std::uint8_t>> Simulation::bytesOf(const Step& step) const
{
    const SimulatedDisk::Bytes* now = m_disk.peek(statePath);
    std::vector<std::pair<std::uint64_t, std::uint8_t>> bytes;
    for (const auto& [field, byte] : step.changes)
        bytes.emplace_back(fields[field].offset, byte);
    // The other bytes it moves each take one more than they hold.
    for (const std::uint64_t offset : offsetsMovedBy(step)) {
        // Field offsets were already given their bytes by the step's changes, so only the other
        // offsets are added here.
        const bool field = std::any_of(fields.begin(), fields.end(),
                                       [&](const zorvak::Field& f) { return f.offset == offset; });
        if (!field)
            bytes.emplace_back(offset, static_cast<std::uint8_t>(
                                           now && offset < now->size() ? (*now)[offset] + 1 : 1));
    }
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

std::string Simulation::pathOf(LoadChoice choice) const
{
    switch (choice) {
    case LoadChoice::State:
        return statePath;
    case LoadChoice::Other:
        return otherPath;
    case LoadChoice::Short:
        return shortPath;
    case LoadChoice::Missing:
        return missingPath;
    // Cancel gives an empty path, which the checker counts as the dialog going unanswered.
    case LoadChoice::Cancel:
        break;
    }
    return {};
}

void Simulation::inDialog()
{
    // The dialog's number is taken before the count grows, so a step's first dialog is 0 and
    // matches InDialog steps scheduled at 0.
    const int dialog = m_dialogs++;
    ++m_dialogDepth;
    // Each dialog starts with a No answer. Only an AnswerYes step fired inside it can turn that
    // into Yes.
    m_answeredYes.push_back(false);
    if (!m_settling)
        fire(StepTime::InDialog, dialog);
}

std::string Simulation::askFileName(const zorvak::FileQuestion&)
{
    m_checker.fileQuestionShown();
    inDialog();
    LoadChoice choice = LoadChoice::Cancel;
    // After a failure the dialog is cancelled, and the queued choice is kept.
    if (!m_loadChoices.empty() && !m_checker.failure()) {
        choice = m_loadChoices.front();
        m_loadChoices.erase(m_loadChoices.begin());
    }
    const std::string path = pathOf(choice);
    m_checker.fileQuestionAnswered(path);
    m_answeredYes.pop_back();
    --m_dialogDepth;
    m_checker.dialogClosed();
    return path;
}

void Simulation::showMessage(const zorvak::Message& message)
{
    m_checker.messageShown(message);
    inDialog();
    m_answeredYes.pop_back();
    --m_dialogDepth;
    m_checker.dialogClosed();
}

bool Simulation::askYesNo(const zorvak::Question& question)
{
    m_checker.questionShown(question);
    inDialog();
    // Settling answers every question Yes, and a failure answers No, so the run ends without more
    // file calls.
    const bool yes = !m_checker.failure() && (m_settling || m_answeredYes.back());
    m_checker.questionAnswered(yes);
    m_answeredYes.pop_back();
    --m_dialogDepth;
    m_checker.dialogClosed();
    return yes;
}

void Simulation::settleRun()
{
    // Any emulator save still under way is finished before the final Save, so that Save meets no
    // interference from the disk.
    m_disk.otherEndsSave();
    if (m_renameUnderWay)
        m_disk.otherReplaces(statePath, *m_renameUnderWay);
    // Settling is set before the checker is asked, so any dialog of the final Save fires nothing
    // and answers Yes.
    m_settling = true;
    if (m_view.closed || !m_checker.settleStarting())
        return;
    m_firstCall = m_file.callCount();
    choose(Command::Save);
    m_checker.stepEnded();
    m_checker.settled();
}
