#include "support/Simulation.h"

#include <algorithm>

using zorvak::Command;
using zorvak::FieldBytes;
using zorvak::fieldCount;
using zorvak::fields;

namespace {

// States of 7,000 bytes: every byte outside the fields holds a count of its own, so that any byte
// moved is seen.
constexpr std::size_t stateSize = 7000;

SimulatedDisk::Bytes stateOf(const FieldBytes& fieldBytes, std::size_t size = stateSize)
{
    SimulatedDisk::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + 3) % 256);
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (fields[i].offset < size)
            bytes[fields[i].offset] = fieldBytes[i];
    }
    return bytes;
}

// Bytes of the span that hold no field, and bytes outside it.
constexpr std::uint64_t spanOnlyOffsets[] = {3620, 5000, 6900};
constexpr std::uint64_t outsideOffsets[] = {100, 6998};

} // namespace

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

Simulation::Simulation(SimulatedDisk::Rule rule, const SimulationStart& start)
    : m_disk(rule)
    , m_checker(m_disk, m_view)
    , m_model(m_view, m_disk,
              {[this](const zorvak::FileQuestion& q) { return askFileName(q); },
               [this](const zorvak::Message& m) { showMessage(m); },
               [this](const zorvak::Question& q) { return askYesNo(q); }})
{
    m_disk.create(statePath, stateOf(start.state));
    m_disk.create(otherPath, stateOf(start.other));
    m_disk.create(shortPath, stateOf(start.state, 100));
    m_disk.before = [this](int number, SimulatedDisk::Call) {
        fire(StepTime::BeforeCall, number - m_firstCall);
    };
    m_disk.observe = [this](const SimulatedDisk::CallRecord& record) { m_checker.call(record); };
    m_disk.after = [this](int number, SimulatedDisk::Call) {
        fire(StepTime::AfterCall, number - m_firstCall);
    };
    m_view.model = &m_model;
    m_view.caretMoved = [this](std::size_t field) { m_checker.caretMoved(field); };
    m_view.closed = [this] { m_checker.windowClosed(); };
    m_model.start();
}

std::optional<std::string> Simulation::run(const std::vector<Step>& steps, bool settle)
{
    std::size_t i = 0;
    while (i < steps.size() && !m_checker.failure() && !m_view.isClosed) {
        std::size_t next = i + 1;
        while (next < steps.size() && steps[next].time != StepTime::Now)
            ++next;
        if (steps[i].time == StepTime::Now) {
            m_scheduled.assign(steps.begin() + static_cast<std::ptrdiff_t>(i + 1),
                               steps.begin() + static_cast<std::ptrdiff_t>(next));
            m_fired.assign(m_scheduled.size(), false);
            m_firstCall = m_disk.callCount();
            m_dialogs = 0;
            perform(steps[i]);
            m_checker.stepEnded();
            m_callsAndDialogs.emplace_back(m_disk.callCount() - m_firstCall, m_dialogs);
        }
        i = next;
    }
    m_scheduled.clear();
    m_fired.clear();
    if (settle && !m_checker.failure())
        settleRun();
    return m_checker.failure();
}

void Simulation::fire(StepTime time, int at)
{
    for (std::size_t k = 0; k < m_scheduled.size(); ++k) {
        if (m_checker.failure())
            return;
        if (m_fired[k] || m_scheduled[k].time != time || m_scheduled[k].at != at)
            continue;
        m_fired[k] = true;
        const Step& step = m_scheduled[k];
        // At a file call the window waits for the call: only the emulator and the disk act.
        if (time != StepTime::InDialog && step.byPerson())
            continue;
        if (step.kind == StepKind::DiskFails) {
            if (time == StepTime::BeforeCall)
                m_disk.failThisCall(step.error, step.prefix);
            continue;
        }
        perform(step);
    }
}

void Simulation::perform(const Step& step)
{
    const bool inDialog = m_dialogDepth > 0;
    switch (step.kind) {
    case StepKind::Type:
        m_checker.personTypes(step.field, step.text);
        m_view.type(step.field, step.text);
        return;
    case StepKind::TypeSame: {
        const std::string text = m_view.texts[step.field];
        m_checker.personTypes(step.field, "");
        m_view.type(step.field, "");
        m_checker.personTypes(step.field, text);
        m_view.type(step.field, text);
        return;
    }
    case StepKind::TypeBack: {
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
        m_loadChoices.push_back(step.load);
        choose(Command::Load, inDialog);
        return;
    case StepKind::Save:
        choose(Command::Save, inDialog);
        return;
    case StepKind::About:
        choose(Command::About, inDialog);
        return;
    case StepKind::Exit:
        choose(Command::Exit, inDialog);
        return;
    case StepKind::AnswerYes:
        if (!m_answeredYes.empty())
            m_answeredYes.back() = true;
        return;
    case StepKind::DiskFails:
        return; // only in the call it is scheduled before
    case StepKind::EmulatorSaves:
        m_disk.otherWrites(statePath, bytesOf(step));
        return;
    case StepKind::EmulatorBeginsSave: {
        if (m_disk.otherHoldsForWriting() || !m_disk.otherBeginsWriting(statePath))
            return;
        auto bytes = bytesOf(step);
        const auto half = bytes.begin() + static_cast<std::ptrdiff_t>((bytes.size() + 1) / 2);
        m_disk.otherWritesHeld({bytes.begin(), half});
        m_secondHalf.assign(half, bytes.end());
        return;
    }
    case StepKind::EmulatorEndsSave:
        if (!m_disk.otherHoldsForWriting())
            return;
        m_disk.otherWritesHeld(m_secondHalf);
        m_disk.otherEndsWriting();
        m_secondHalf.clear();
        return;
    case StepKind::EmulatorRewrites: {
        const auto now = m_disk.contents(statePath);
        if (!now)
            return;
        std::vector<std::pair<std::uint64_t, std::uint8_t>> same;
        for (std::uint64_t offset = 0; offset < now->size(); offset += 97)
            same.emplace_back(offset, (*now)[offset]);
        for (const zorvak::Field& field : fields) {
            if (field.offset < now->size())
                same.emplace_back(field.offset, (*now)[field.offset]);
        }
        m_disk.otherWrites(statePath, same);
        return;
    }
    case StepKind::EmulatorReplaces: {
        SimulatedDisk::Bytes replacement =
            m_disk.contents(statePath).value_or(SimulatedDisk::Bytes(stateSize));
        for (const auto& [offset, byte] : bytesOf(step)) {
            if (offset >= replacement.size())
                replacement.resize(offset + 1, 0);
            replacement[offset] = byte;
        }
        m_disk.otherReplaces(statePath, replacement);
        return;
    }
    case StepKind::EmulatorResizes:
        m_disk.otherResizes(statePath, step.size);
        return;
    }
}

void Simulation::choose(Command command, bool inDialog)
{
    m_checker.commandChosen(command, inDialog);
    m_model.commandChosen(command);
}

std::vector<std::pair<std::uint64_t, std::uint8_t>> Simulation::bytesOf(const Step& step) const
{
    const SimulatedDisk::Bytes now = m_disk.contents(statePath).value_or(SimulatedDisk::Bytes{});
    const auto moved = [&](std::uint64_t offset) {
        return static_cast<std::uint8_t>(offset < now.size() ? now[offset] + 1 : 1);
    };
    std::vector<std::pair<std::uint64_t, std::uint8_t>> bytes;
    for (const auto& [field, byte] : step.changes)
        bytes.emplace_back(fields[field].offset, byte);
    if (step.spanBytes) {
        for (const std::uint64_t offset : spanOnlyOffsets)
            bytes.emplace_back(offset, moved(offset));
    }
    if (step.outsideBytes) {
        for (const std::uint64_t offset : outsideOffsets)
            bytes.emplace_back(offset, moved(offset));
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
    case LoadChoice::Cancel:
        break;
    }
    return {};
}

void Simulation::inDialog()
{
    const int dialog = m_dialogs++;
    ++m_dialogDepth;
    m_answeredYes.push_back(false);
    if (!m_settling)
        fire(StepTime::InDialog, dialog);
}

std::string Simulation::askFileName(const zorvak::FileQuestion&)
{
    m_checker.fileQuestionShown();
    inDialog();
    LoadChoice choice = LoadChoice::Cancel;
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
    const bool yes = !m_checker.failure() && (m_settling || m_answeredYes.back());
    m_checker.questionAnswered(yes);
    m_answeredYes.pop_back();
    --m_dialogDepth;
    m_checker.dialogClosed();
    return yes;
}

void Simulation::settleRun()
{
    if (m_disk.otherHoldsForWriting()) {
        m_disk.otherWritesHeld(m_secondHalf);
        m_disk.otherEndsWriting();
    }
    m_settling = true;
    if (m_view.isClosed || !m_checker.settleStarting())
        return;
    m_firstCall = m_disk.callCount();
    choose(Command::Save, false);
    m_checker.stepEnded();
    m_checker.settled();
}
