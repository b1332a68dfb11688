/*
 * Follows the run from outside the model: the Simulation reports each typed text, chosen command,
 * file call record, dialog, caret move and window close. From these it works out which activity
 * each observation belongs to: Load, Save, About, Exit, or Follow, a read of the state after a
 * return or a watch report. It also keeps an account for each field of what its box should show.
 * Observations are handed to the promises through `tell`, and most entry points stop once the run
 * has failed. Chosen commands queue in `waiting` and start when an observation that only they
 * explain arrives. `startWith` first finishes the running activity, and `stepEnded` finishes the
 * rest and keeps track of lost reports from step to step.
 */
#include "support/SimulationChecker.h"

#include "support/HandWorked.h"

#include <algorithm>
#include <utility>

using namespace handworked;
using zorvak::fieldCount;
using Access = SeamFile::Access;
using Call = SeamFile::Call;

SimulationChecker::SimulationChecker(const SimulatedDisk& disk, const RecordingView& view)
    : m_run(disk, view)
{
}

// A typed text the checker has no row for fails the run and leaves the field's account as it was.
void SimulationChecker::personTypes(std::size_t field, const std::string& text)
{
    if (!known(text)) {
        m_run.fail("the run typed \"" + text + "\", which the checker has no row for");
        return;
    }
    // A meter box keeps its text as meterTextOf gives it, so later comparisons are made against
    // that form.
    m_run.fields[field].text = meterField(field) ? meterTextOf(text) : text;
    m_run.fields[field].typedSinceShown = true;
}

void SimulationChecker::commandChosen(zorvak::Command command)
{
    // Commands chosen after the window has closed are ignored.
    if (m_run.windowClosed)
        return;
    m_run.waiting.push_back(command);
    if (command == zorvak::Command::Exit)
        m_run.exitChosen = true;
}

void SimulationChecker::cameBack(bool inDialog)
{
    m_cameBackInStep = true;
    returnStarts(inDialog);
}

// A return during a dialog, or while another activity runs, is put off. startWith or stepEnded
// settles it later.
void SimulationChecker::returnStarts(bool inDialog)
{
    if (inDialog || m_run.now.activity != Activity::None) {
        m_returnPending = true;
        return;
    }
    m_run.now = {};
    m_run.now.activity = Activity::Follow;
    // The caret and the selection are recorded before the read, so openEnded can tell whether the
    // caret's box took a new value.
    m_run.now.caret = m_run.view.caret;
    m_run.now.selectedBefore = m_run.view.selected;
}

void SimulationChecker::watchReported(bool inDialog, bool reads)
{
    tell([&](Promise& p) { p.watchReported(reads); });
    // A report with nothing to read is only passed to the promises and starts no read.
    if (reads && !m_run.failed())
        returnStarts(inDialog);
}

// ---- Which command an observation belongs to.

bool SimulationChecker::canStart(zorvak::Command chosen, Observation observation) const
{
    switch (chosen) {
    case zorvak::Command::Load:
        return observation == Observation::FileQuestion;
    case zorvak::Command::Save:
        // A Save starts only once a state is loaded, and only with an open for writing or with a
        // warning that refuses it.
        return m_run.loadedPath &&
               (observation == Observation::WriteOpen || observation == Observation::Warning);
    case zorvak::Command::About:
        return observation == Observation::Information;
    case zorvak::Command::Exit:
        return observation == Observation::Closed;
    }
    return false;
}

// The order matters: the promises hear of the start, then the running activity ends, then any
// put-off return is settled, and only then does a queued command start.
void SimulationChecker::startWith(Observation observation, const std::string& what)
{
    tell([&](Promise& p) { p.commandStarting(what); });
    if (m_run.failed())
        return;
    finishRunning();
    if (m_run.failed())
        return;
    if (m_returnPending) {
        m_returnPending = false;
        const bool owed = std::exchange(m_followOwed, false);
        const bool read = observation == Observation::ReadOpen;
        tell([&](Promise& p) { p.returnSettled(owed, read, what); });
        if (m_run.failed())
            return;
        // A read open that comes after a put-off return is that return's own read. It starts a
        // Follow, and the queued commands keep waiting.
        if (read) {
            m_run.now.activity = Activity::Follow;
            m_run.now.caret = m_run.view.caret;
            m_run.now.selectedBefore = m_run.view.selected;
            return;
        }
    }
    // Commands are tried in the order chosen. The first one the observation can start becomes the
    // running activity. A Save before any load is dropped and the next command is tried. Any other
    // command that cannot start is out of turn.
    while (!m_run.waiting.empty()) {
        const zorvak::Command chosen = m_run.waiting.front();
        m_run.waiting.pop_front();
        if (canStart(chosen, observation)) {
            m_run.now = {};
            switch (chosen) {
            case zorvak::Command::Load:
                m_run.now.activity = Activity::Load;
                break;
            case zorvak::Command::Save:
                m_run.now.activity = Activity::Save;
                m_run.now.save.path = *m_run.loadedPath;
                break;
            case zorvak::Command::About:
                m_run.now.activity = Activity::About;
                break;
            case zorvak::Command::Exit:
                m_run.now.activity = Activity::Exit;
                break;
            }
            return;
        }
        if (chosen == zorvak::Command::Save && !m_run.loadedPath)
            continue; // a Save before any load does nothing
        tell([&](Promise& p) { p.commandOutOfTurn(what); });
        return;
    }
    // An empty queue means the model acted with nothing chosen.
    m_run.fail("nothing chosen explains " + what);
}

void SimulationChecker::finishRunning()
{
    // Whether the command read the state after its last dialog: a return during it needs no
    // read of its own then.
    bool readLast = false;
    switch (m_run.now.activity) {
    case Activity::Save: {
        const SaveAccount& save = m_run.now.save;
        // A save counts as Done only when it showed no warning and was not ended by a No.
        const bool done = !save.warned && !save.endedByNo;
        m_run.lastSaveDone = done;
        tell([&](Promise& p) { p.saveEnded(save, done); });
        // A Done save that wrote leaves every box showing what its read-back found.
        const auto readBack =
            std::find_if(save.opens.rbegin(), save.opens.rend(),
                         [](const OpenAccount& o) { return o.access == Access::Read; });
        // The read-back's span survives only if openEnded matched it to the file the save wrote,
        // so a Done save shows what that read found.
        if (done && readBack != save.opens.rend() && readBack->span) {
            for (std::size_t i = 0; i < fieldCount; ++i) {
                showFromState(i, fieldByte(*readBack->span, i));
                m_run.fields[i].unconfirmed = false;
            }
        }
        readLast = done;
        break;
    }
    case Activity::Load:
        tell([&](Promise& p) { p.loadEnded(m_run.now); });
        // A load that opened and did not fail read the state last.
        readLast = !m_run.now.failed && m_run.now.open;
        m_readInStep = m_readInStep || readLast;
        break;
    case Activity::Follow:
        tell([&](Promise& p) { p.returnEnded(m_run.now); });
        if (m_run.now.open && m_run.now.open->span && m_run.now.open->closedOk)
            m_readInStep = true;
        else if (m_run.now.open)
            m_followFailedInStep = true; // left to the next return, as a lost report is
        break;
    case Activity::None:
    case Activity::About:
    case Activity::Exit:
        break;
    }
    // Computed before `now` is reset. Exit and Follow owe no read for a return that was put off.
    const bool command = m_run.running(Activity::Load) || m_run.running(Activity::Save) ||
                         m_run.running(Activity::About);
    if (command && m_returnPending && !readLast)
        m_followOwed = m_run.loadedPath && !m_run.windowClosed;
    m_run.now = {};
}

// ---- The file calls.

void SimulationChecker::call(const Record& record)
{
    if (m_run.failed())
        return;
    tell([&](Promise& p) { p.fileCalled(record); });
    if (m_run.failed())
        return;
    if (record.call == Call::Open) {
        openStarted(record);
        return;
    }
    OpenAccount* open = nullptr;
    // Calls other than Open belong to a Save's latest open, or to the open of the Load or Follow
    // that is running. A call outside these, or after its open has closed, fails the run.
    if (m_run.running(Activity::Save) && !m_run.now.save.opens.empty())
        open = &m_run.now.save.opens.back();
    else if ((m_run.running(Activity::Load) || m_run.running(Activity::Follow)) && m_run.now.open)
        open = &*m_run.now.open;
    if (!open || open->closed) {
        m_run.fail("a file call outside any open");
        return;
    }
    inOpen(*open, record);
}

void SimulationChecker::openStarted(const Record& record)
{
    const bool forWriting = record.access == Access::ReadWrite;
    // Whether the running activity takes this open. A Save takes a write open once it has resumed
    // and no question, warning or No stands, and a read open only after a fully successful write
    // and before any read-back. A Load takes one read open after its dialog was answered, and a
    // Follow takes one read open.
    const auto takes = [&] {
        const SaveAccount& save = m_run.now.save;
        switch (m_run.now.activity) {
        case Activity::Save:
            if (forWriting)
                return save.resumed && !save.asking && !save.endedByNo && !save.warned;
            return save.wroteInLastOpen && !save.readBack && !save.warned;
        case Activity::Load:
            return !forWriting && m_run.now.answered && !m_run.now.open;
        case Activity::Follow:
            return !forWriting && !m_run.now.open;
        case Activity::None:
        case Activity::About:
        case Activity::Exit:
            break;
        }
        return false;
    };
    if (!takes()) {
        startWith(forWriting ? Observation::WriteOpen : Observation::ReadOpen,
                  std::string("an open ") + (forWriting ? "for writing" : "for reading") + " of " +
                      record.path);
        if (m_run.failed())
            return;
        // Checked again because startWith may have started the command that takes the open.
        if (!takes()) {
            m_run.fail("an open that no command explains, of " + record.path);
            return;
        }
    }
    tell([&](Promise& p) { p.opened(record.path); });
    if (m_run.failed())
        return;
    OpenAccount open;
    open.path = record.path;
    open.access = record.access;
    if (m_run.running(Activity::Save)) {
        SaveAccount& save = m_run.now.save;
        // A write open clears resumed, so a further write open in the same Save needs another Yes.
        if (forWriting) {
            save.resumed = false;
            save.wroteInLastOpen = false;
            save.readBack = false;
        } else {
            // Marks the read-back, so no second read open is taken by this Save.
            save.readBack = true;
        }
        save.opens.push_back(open);
        inOpen(save.opens.back(), record);
        return;
    }
    m_run.now.open = open;
    inOpen(*m_run.now.open, record);
}

void SimulationChecker::inOpen(OpenAccount& open, const Record& record)
{
    if (!record.ok)
        open.allOk = false;
    switch (record.call) {
    case Call::Open:
        open.opened = record.ok;
        open.identity = record.identity;
        open.size = record.sizeAtOpen;
        // A failed open counts as closed at once and ends its open here, since no Close will
        // follow.
        if (!record.ok) {
            open.closed = true;
            openEnded(open);
        }
        return;
    case Call::Size:
    case Call::Identity:
        return;
    case Call::Read:
        if (!record.ok)
            return;
        // Every read must be exactly the span. Any other read fails the run.
        if (record.offset != spanStart || record.data.size() != spanLength) {
            m_run.fail("a read of " + std::to_string(record.data.size()) + " bytes at " +
                       std::to_string(record.offset) + ", not of the span");
            return;
        }
        // The previous span is kept so openEnded can tell whether the last two reads agreed.
        open.spanBefore = open.span;
        open.span = record.data;
        open.lastRead = record;
        ++open.reads;
        tell([&](Promise& p) { p.readMade(open); });
        return;
    case Call::Write:
        // The first write of an open plans from what its reads found.
        if (!open.planned)
            planFrom(open);
        tell([&](Promise& p) { p.writeMade(open, record); });
        if (m_run.failed())
            return;
        open.writes.push_back(record);
        // A write that grew the file's contents between its clockBefore and its clockAfter
        // lengthens the file.
        if (m_run.disk.contentAt(record.identity.file, record.clockAfter).size() >
            m_run.disk.contentAt(record.identity.file, record.clockBefore).size())
            open.lengthened = true;
        return;
    case Call::Flush:
        open.flushed = record.ok;
        return;
    case Call::Close:
        open.closed = true;
        open.closedOk = record.ok;
        openEnded(open);
        return;
    }
}

void SimulationChecker::openEnded(OpenAccount& open)
{
    switch (m_run.now.activity) {
    case Activity::Load: {
        // A load succeeds only if it opened, read the span, closed cleanly and found at least
        // leastStateSize bytes. Otherwise the load is marked failed and the boxes stay as they
        // were.
        const bool loaded =
            open.opened && open.span && open.closedOk && open.size >= leastStateSize;
        if (!loaded) {
            m_run.now.failed = true;
            return;
        }
        for (std::size_t i = 0; i < fieldCount; ++i) {
            showFromState(i, fieldByte(*open.span, i));
            m_run.fields[i].unconfirmed = false;
        }
        m_run.loadedPath = open.path;
        return;
    }
    case Activity::Follow:
        if (open.span && open.closedOk) {
            const auto caret = m_run.now.caret;
            const std::string before = caret ? m_run.fields[*caret].text : std::string();
            followRead(*open.span);
            // The caret's box took a value only if the read changed the text it shows.
            m_run.now.caretTookValue = caret && m_run.fields[*caret].text != before;
        }
        return;
    case Activity::Save:
        break;
    case Activity::None:
    case Activity::About:
    case Activity::Exit:
        return;
    }
    SaveAccount& save = m_run.now.save;
    if (open.access == Access::Read) {
        // The read-back: a read of the state where it finds the file the save wrote.
        const OpenAccount* writing = nullptr;
        for (const OpenAccount& o : save.opens) {
            if (o.access == Access::ReadWrite && !o.writes.empty())
                writing = &o;
        }
        // The read-back counts only if it found the same identity and size as the last open that
        // wrote. Otherwise its span is dropped, so finishRunning shows nothing from it.
        if (writing && open.span && open.closedOk && open.identity == writing->identity &&
            open.size == writing->size)
            followRead(*open.span);
        else
            open.span.reset(); // no read-back of the file the save wrote
        return;
    }
    // The save planned where its open wrote, or asks (the question plans), or where its last two
    // reads agreed; otherwise it wrote nothing, and it must say why.
    if (!open.planned && open.writes.empty() && open.reads >= 2 && open.span == open.spanBefore)
        planFrom(open);
    if (!open.planned)
        save.unplanned = true;
    // Every field the save wrote or tried to write: a held write leaves the field to follow the
    // state, with 48 counting as unchanged until the next read; the person's value stays theirs
    // until a save confirms it. A save that turns out Done replaces all of this.
    for (const Record& write : open.writes) {
        for (std::size_t k = 0; k < write.data.size(); ++k) {
            const std::optional<std::size_t> field = fieldAt(write.offset + k);
            if (!field)
                continue;
            FieldAccount& account = m_run.fields[*field];
            // A field the person edited stays theirs but becomes unconfirmed. Its base holds both
            // the byte read and the byte written.
            if (account.edited())
                account.unconfirmed = true;
            account.base = {fieldByte(*open.span, *field), write.data[k]};
        }
    }
    // The next read open is taken as a read-back only if this open wrote and every call, the flush
    // and the close succeeded.
    save.wroteInLastOpen = !open.writes.empty() && open.allOk && open.flushed && open.closedOk;
}

void SimulationChecker::planFrom(OpenAccount& open)
{
    // Marked planned even without a read, so planning is not tried again for this open.
    open.planned = true;
    if (!open.span || !open.lastRead)
        return;
    tell([&](Promise& p) { p.planned(open); });
    if (!m_run.failed())
        followRead(*open.span);
}

void SimulationChecker::followRead(const Bytes& span)
{
    for (std::size_t i = 0; i < fieldCount; ++i) {
        // Boxes the person has edited keep their text; every other box shows the state's value.
        if (!m_run.fields[i].edited())
            showFromState(i, fieldByte(span, i));
    }
}

void SimulationChecker::showFromState(std::size_t field, std::uint8_t byte)
{
    FieldAccount& account = m_run.fields[field];
    // Text and reference both take the held text, so a later TypeBack restores exactly this.
    account.text = account.reference = heldText(field, byte);
    account.base = {byte};
    account.typedSinceShown = false;
}

// ---- The dialogs, and the window.

void SimulationChecker::boxesShown(const char* when)
{
    tell([&](Promise& p) { p.boxesShown(when); });
}

void SimulationChecker::fileQuestionShown()
{
    tell([&](Promise& p) { p.dialogShowing("the Open dialog"); });
    // A running Load owns its first Open dialog. Any other Open dialog must start a command.
    if (!(m_run.running(Activity::Load) && !m_run.now.asked))
        startWith(Observation::FileQuestion, "the Open dialog");
    m_run.now.asked = true;
    boxesShown("at the Open dialog");
    ++m_run.dialogDepth;
}

void SimulationChecker::fileQuestionAnswered(const std::string& path)
{
    m_run.now.path = path;
    m_run.now.answered = !path.empty();
}

void SimulationChecker::messageShown(const zorvak::Message& message)
{
    tell([&](Promise& p) { p.dialogShowing("a message"); });
    SaveAccount& save = m_run.now.save;
    // An information message always starts About. During a Save, its first warning marks it
    // warned, and a refusal if it came after a Yes. A failed Load's first warning belongs to the
    // Load. Any other warning must start a command; if that command is a Save, the warning refuses
    // it.
    if (message.icon == zorvak::MessageIcon::Information) {
        startWith(Observation::Information, "the About box");
    } else if (m_run.running(Activity::Save) && !save.warned && !save.endedByNo) {
        save.warned = true;
        save.refused = save.resumed;
    } else if (m_run.running(Activity::Load) && m_run.now.failed && !m_run.now.warned) {
        m_run.now.warned = true;
    } else {
        startWith(Observation::Warning, "a warning");
        if (m_run.running(Activity::Save)) {
            m_run.now.save.warned = true;
            m_run.now.save.refused = true;
        }
    }
    if (m_run.running(Activity::Save) && m_run.now.save.refused)
        tell([&](Promise& p) { p.refusalShown(); });
    boxesShown("at a message");
    ++m_run.dialogDepth;
}

void SimulationChecker::questionShown(const zorvak::Question& question)
{
    tell([&](Promise& p) { p.dialogShowing("a question"); });
    SaveAccount& save = m_run.now.save;
    // A Save that has opened and has not resumed, been warned or begun asking stops here to ask.
    // Its open is planned first, and the conflicts asked about are kept for a Yes.
    const bool stoppedToAsk = m_run.running(Activity::Save) && !save.asking && !save.warned &&
                              !save.opens.empty() && !save.resumed;
    if (!stoppedToAsk) {
        tell([&](Promise& p) { p.questionShown(question, nullptr, nullptr); });
    } else {
        OpenAccount& open = save.opens.back();
        if (!open.planned)
            planFrom(open);
        tell([&](Promise& p) { p.questionShown(question, &save, &open); });
        save.asking = true;
        m_run.lastQuestion = question.conflicts;
    }
    boxesShown("at a question");
    ++m_run.dialogDepth;
}

void SimulationChecker::questionAnswered(bool yes)
{
    // Answers outside a Save change nothing.
    if (!m_run.running(Activity::Save))
        return;
    SaveAccount& save = m_run.now.save;
    save.asking = false;
    if (!yes) {
        save.endedByNo = true;
        return;
    }
    save.answeredYes.insert(save.answeredYes.end(), m_run.lastQuestion.begin(),
                            m_run.lastQuestion.end());
    save.resumed = true;
}

void SimulationChecker::dialogClosed()
{
    --m_run.dialogDepth;
}

void SimulationChecker::caretMoved(std::size_t field)
{
    tell([&](Promise& p) { p.caretGiven(field); });
}

void SimulationChecker::windowClosed()
{
    tell([&](Promise& p) { p.windowClosing(); });
    if (m_run.failed())
        return;
    startWith(Observation::Closed, "the window closing");
    m_run.windowClosed = true;
}

void SimulationChecker::stepEnded()
{
    if (m_run.failed())
        return;
    finishRunning();
    while (!m_run.waiting.empty()) {
        const zorvak::Command chosen = m_run.waiting.front();
        m_run.waiting.pop_front();
        // A Save before any load, or any command after the window closed, is dropped. Any other
        // command still waiting never ran.
        if ((chosen == zorvak::Command::Save && !m_run.loadedPath) || m_run.windowClosed)
            continue;
        tell([&](Promise& p) { p.commandNeverRan(); });
        return;
    }
    if (m_returnPending)
        tell([&](Promise& p) { p.returnSettled(m_followOwed, false, ""); });
    m_returnPending = false;
    m_followOwed = false;
    // A loss in this step may have come after its read: only a later step's read catches it up.
    m_run.lossCaught = false;
    // New losses, or a failed follow, mark a report as lost. A read or a return in a later step
    // catches it up, and lossCaught stays set for that one step.
    if (m_run.disk.reportsLost != m_lossesSeen || m_followFailedInStep) {
        m_lossesSeen = m_run.disk.reportsLost;
        m_run.reportLost = true;
    } else if ((m_readInStep || m_cameBackInStep) && m_run.reportLost) {
        m_run.reportLost = false;
        m_run.lossCaught = true;
    }
    m_readInStep = false;
    m_followFailedInStep = false;
    m_cameBackInStep = false;
    tell([&](Promise& p) { p.stepEnded(); });
    if (!m_run.windowClosed)
        boxesShown("after the step");
}

bool SimulationChecker::settleStarting()
{
    if (!m_itSettles.starting())
        return false;
    // Forgotten so the final Save is judged by its own result.
    m_run.lastSaveDone.reset();
    return true;
}

void SimulationChecker::settled()
{
    m_itSettles.settled();
}
