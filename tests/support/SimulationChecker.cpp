#include "support/SimulationChecker.h"

#include <algorithm>
#include <cctype>
#include <utility>

using zorvak::Conflict;
using zorvak::fieldCount;
using zorvak::fields;
using Access = SimulatedDisk::Access;
using Call = SimulatedDisk::Call;

namespace {

// Worked out by hand from the field table: the fields lie from offset 3612 (0x0E1C) to 6997
// (0x1B55), so one read of 3,386 bytes holds them all, and a state holds at least 6,998 bytes.
constexpr std::uint64_t spanStart = 3612;
constexpr std::size_t spanLength = 3386;
constexpr std::uint64_t leastStateSize = 6998;
constexpr int meterTop = 48;

// The two meters, by their names, as the game has them.
bool meterField(std::size_t field)
{
    return fields[field].key == "life-energy" || fields[field].key == "power";
}

std::string heldText(std::size_t field, std::uint8_t byte)
{
    return meterField(field) && byte > meterTop ? std::to_string(meterTop) : std::to_string(byte);
}

std::string nameOf(std::size_t field)
{
    return std::string(fields[field].key);
}

bool plainDecimal(const std::string& text)
{
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string conflictsText(std::vector<Conflict> conflicts)
{
    std::sort(conflicts.begin(), conflicts.end(),
              [](const Conflict& a, const Conflict& b) { return a.field < b.field; });
    std::string text = "{";
    for (const Conflict& c : conflicts) {
        text += " " + nameOf(c.field) + ": " + std::to_string(c.boxByte) + " in the box, " +
                std::to_string(c.stateByte) + " in the state;";
    }
    return text + " }";
}

} // namespace

bool SimulationChecker::FieldAccount::holds(std::uint8_t byte) const
{
    return std::find(base.begin(), base.end(), byte) != base.end();
}

SimulationChecker::SimulationChecker(const SimulatedDisk& disk, const SimulatedView& view)
    : m_disk(disk)
    , m_view(view)
{
}

void SimulationChecker::fail(const std::string& what)
{
    if (!m_failure)
        m_failure = what;
}

std::uint8_t SimulationChecker::fieldByte(const Bytes& span, std::size_t field)
{
    return span[fields[field].offset - spanStart];
}

std::optional<std::uint8_t> SimulationChecker::byteOf(const std::string& text) const
{
    if (const TypedText* row = typedText(text))
        return row->byte ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*row->byte))
                         : std::nullopt;
    if (plainDecimal(text) && std::stoi(text) <= 255)
        return static_cast<std::uint8_t>(std::stoi(text));
    return std::nullopt;
}

std::string SimulationChecker::meterTextOf(const std::string& text) const
{
    if (const TypedText* row = typedText(text))
        return row->meterText;
    if (plainDecimal(text) && std::stoi(text) > meterTop)
        return std::to_string(meterTop);
    return text;
}

int SimulationChecker::barOf(const std::string& text) const
{
    if (const TypedText* row = typedText(text))
        return row->meterBar;
    if (plainDecimal(text))
        return std::min(std::stoi(text), meterTop) * 1000;
    return 0;
}

void SimulationChecker::personTypes(std::size_t field, const std::string& text)
{
    if (!typedText(text) && !plainDecimal(text)) {
        fail("the run typed \"" + text + "\", which the checker has no row for");
        return;
    }
    m_fields[field].text = meterField(field) ? meterTextOf(text) : text;
}

void SimulationChecker::commandChosen(zorvak::Command command, bool inDialog)
{
    static_cast<void>(inDialog);
    if (m_windowClosed)
        return;
    m_waiting.push_back(command);
    if (command == zorvak::Command::Exit)
        m_exitChosen = true;
}

void SimulationChecker::cameBack(bool inDialog)
{
    if (inDialog || m_running.activity != Activity::None) {
        m_returnPending = true;
        return;
    }
    m_running = {};
    m_running.activity = Activity::Follow;
    m_running.caret = m_view.caret;
    m_running.selectedBefore = m_view.selected;
}

// ---- Which command an observation belongs to.

bool SimulationChecker::canStart(zorvak::Command chosen, Observation observation) const
{
    switch (chosen) {
    case zorvak::Command::Load:
        return observation == Observation::FileQuestion;
    case zorvak::Command::Save:
        return m_loadedPath &&
               (observation == Observation::WriteOpen || observation == Observation::Warning);
    case zorvak::Command::About:
        return observation == Observation::Information;
    case zorvak::Command::Exit:
        return observation == Observation::Closed;
    }
    return false;
}

void SimulationChecker::startWith(Observation observation, const std::string& what)
{
    if (m_windowClosed) {
        fail("invariant 6: " + what + " after the window closed");
        return;
    }
    if (m_dialogDepth > 0) {
        fail("invariant 6: a command started while a dialog of another was open (" + what + ")");
        return;
    }
    finishRunning();
    if (failed())
        return;
    if (m_returnPending) {
        m_returnPending = false;
        const bool owed = std::exchange(m_followOwed, false);
        if (observation == Observation::ReadOpen) {
            if (!owed) {
                fail("invariant 5: the person came back during a command that read the state "
                     "after its last dialog, and the state was read again (" +
                     what + ")");
                return;
            }
            m_running.activity = Activity::Follow;
            m_running.caret = m_view.caret;
            m_running.selectedBefore = m_view.selected;
            return;
        }
        if (owed) {
            fail("invariant 5: the person came back during a command, and the state was not "
                 "read when it ended (" +
                 what + ")");
            return;
        }
    }
    while (!m_waiting.empty()) {
        const zorvak::Command chosen = m_waiting.front();
        m_waiting.pop_front();
        if (canStart(chosen, observation)) {
            m_running = {};
            switch (chosen) {
            case zorvak::Command::Load:
                m_running.activity = Activity::Load;
                break;
            case zorvak::Command::Save:
                m_running.activity = Activity::Save;
                m_running.save.path = *m_loadedPath;
                break;
            case zorvak::Command::About:
                m_running.activity = Activity::About;
                break;
            case zorvak::Command::Exit:
                m_running.activity = Activity::Exit;
                break;
            }
            return;
        }
        if (chosen == zorvak::Command::Save && !m_loadedPath)
            continue; // a Save before any load does nothing
        fail("invariant 6: the command chosen next did not run next (" + what + ")");
        return;
    }
    fail("nothing chosen explains " + what);
}

void SimulationChecker::finishRunning()
{
    // Whether the command read the state after its last dialog: a return during it needs no
    // read of its own then.
    bool readLast = false;
    switch (m_running.activity) {
    case Activity::Save:
        finishSave();
        readLast = m_lastSaveDone.value_or(false);
        break;
    case Activity::Load:
        if (m_running.failed && !m_running.warned)
            fail("a Load that failed said nothing");
        readLast = !m_running.failed && m_running.open;
        break;
    case Activity::Follow:
        // Only a read lets the boxes not edited follow what the emulator saved meanwhile.
        if (m_loadedPath && !m_windowClosed && !m_running.open)
            fail("invariant 5: the person came back, and the state was not read");
        // What the person types next replaces a value they did not type, as after Tab; and a
        // box whose value stayed keeps its selection as it was.
        if (m_running.caretTookValue && m_view.selected != m_running.caret)
            fail("invariant 5: the box of " + nameOf(*m_running.caret) +
                 " has the caret and took a new value on a return, and its text is not selected");
        else if (!m_running.caretTookValue && m_view.selected != m_running.selectedBefore)
            fail("invariant 5: a return that gave the caret's box no new value changed which "
                 "box's text is selected");
        break;
    case Activity::None:
    case Activity::About:
    case Activity::Exit:
        break;
    }
    const bool command =
        running(Activity::Load) || running(Activity::Save) || running(Activity::About);
    if (command && m_returnPending && !readLast)
        m_followOwed = m_loadedPath && !m_windowClosed;
    m_running = {};
}

// ---- The file calls.

void SimulationChecker::call(const Record& record)
{
    if (failed())
        return;
    if (m_windowClosed) {
        fail("invariant 6: a file call after the window closed");
        return;
    }
    if (record.call == Call::Open) {
        openStarted(record);
        return;
    }
    Open* open = nullptr;
    if (running(Activity::Save) && !m_running.save.opens.empty())
        open = &m_running.save.opens.back();
    else if ((running(Activity::Load) || running(Activity::Follow)) && m_running.open)
        open = &*m_running.open;
    if (!open || open->closed) {
        fail("a file call outside any open");
        return;
    }
    inOpen(*open, record);
}

void SimulationChecker::openStarted(const Record& record)
{
    const bool forWriting = record.access == Access::ReadWrite;
    const auto takes = [&] {
        const SaveRun& save = m_running.save;
        switch (m_running.activity) {
        case Activity::Save:
            if (forWriting)
                return save.resumed && !save.asking && !save.endedByNo && !save.warned;
            return save.wroteInLastOpen && !save.readBack && !save.warned;
        case Activity::Load:
            return !forWriting && m_running.answered && !m_running.open;
        case Activity::Follow:
            return !forWriting && !m_running.open;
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
        if (failed())
            return;
        if (!takes()) {
            fail("an open that no command explains, of " + record.path);
            return;
        }
    }
    Open open;
    open.path = record.path;
    open.access = record.access;
    switch (m_running.activity) {
    case Activity::Save: {
        SaveRun& save = m_running.save;
        if (record.path != save.path) {
            fail("invariant 6: a save opened " + record.path + ", not " + save.path +
                 ", whose Load last succeeded before it started");
            return;
        }
        if (forWriting) {
            save.resumed = false;
            save.wroteInLastOpen = false;
            save.readBack = false;
        } else {
            save.readBack = true;
        }
        save.opens.push_back(open);
        inOpen(save.opens.back(), record);
        return;
    }
    case Activity::Load:
        if (record.path != m_running.path) {
            fail("a Load opened " + record.path + ", not the file chosen, " + m_running.path);
            return;
        }
        break;
    case Activity::Follow:
        if (!m_loadedPath || record.path != *m_loadedPath) {
            fail("a return read " + record.path + ", not the state loaded");
            return;
        }
        break;
    case Activity::None:
    case Activity::About:
    case Activity::Exit:
        break;
    }
    m_running.open = open;
    inOpen(*m_running.open, record);
}

void SimulationChecker::inOpen(Open& open, const Record& record)
{
    if (!record.ok)
        open.allOk = false;
    switch (record.call) {
    case Call::Open:
        open.opened = record.ok;
        open.identity = record.identity;
        open.size = record.sizeAtOpen;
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
        if (record.offset != spanStart || record.data.size() != spanLength) {
            fail("a read of " + std::to_string(record.data.size()) + " bytes at " +
                 std::to_string(record.offset) + ", not of the span");
            return;
        }
        open.spanBefore = open.span;
        open.span = record.data;
        open.lastRead = record.number;
        ++open.reads;
        if (open.access == Access::Read && open.reads > 1)
            fail("invariant 5: one open for reading read the state " + std::to_string(open.reads) +
                 " times");
        return;
    case Call::Write:
        if (!open.planned)
            planFrom(open);
        if (failed())
            return;
        checkWrite(open, record);
        open.writes.push_back(record);
        if (record.sizeAfter > record.fileBefore.size())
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

void SimulationChecker::checkWrite(const Open& open, const Record& record)
{
    if (!running(Activity::Save) || open.access != Access::ReadWrite) {
        fail("invariant 3: a write outside a save");
        return;
    }
    if (!open.span) {
        fail("invariant 3: a write in an open that did not first read the span");
        return;
    }
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!byteOf(m_fields[i].text)) {
            fail("invariant 6: a write while the box of " + nameOf(i) + " holds \"" +
                 m_fields[i].text + "\", which is not a byte");
            return;
        }
    }
    const SaveRun& save = m_running.save;
    for (std::size_t k = 0; k < record.data.size(); ++k) {
        const std::uint64_t offset = record.offset + k;
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const zorvak::Field& f) { return f.offset == offset; });
        if (field == fields.end()) {
            fail("invariant 6: a byte outside the seventeen fields written, at " +
                 std::to_string(offset));
            return;
        }
        const auto f = static_cast<std::size_t>(field - fields.begin());
        const std::uint8_t written = record.data[k];
        const std::uint8_t read = fieldByte(*open.span, f);
        const FieldAccount& account = m_fields[f];
        const std::uint8_t box = *byteOf(account.text);
        const bool edited = account.edited();
        const bool personsValue =
            edited && written == box && (account.holds(read) || read == written);
        const bool answeredYes =
            written == box &&
            std::any_of(save.answeredYes.begin(), save.answeredYes.end(), [&](const Conflict& c) {
                return c.field == f && c.boxByte == box && c.stateByte == read;
            });
        const bool heldWrite = !edited && meterField(f) && read > meterTop && written == meterTop;
        if (!personsValue && !answeredYes && !heldWrite) {
            fail("invariant 3: " + std::to_string(written) + " written into " + nameOf(f) +
                 " over " + std::to_string(read) + " (box \"" + account.text + "\", " +
                 (edited ? "edited" : "not edited") + ")");
            return;
        }
    }
    // An emulator write that landed since the save's read: under the Windows rule none can.
    Bytes expected = *open.span;
    for (const Record& earlier : open.writes) {
        for (std::size_t k = 0; k < earlier.written; ++k)
            expected[earlier.offset + k - spanStart] = earlier.data[k];
    }
    bool moved = record.fileBefore.size() < spanStart + spanLength;
    for (std::size_t k = 0; !moved && k < spanLength; ++k)
        moved = record.fileBefore[spanStart + k] != expected[k];
    if (moved && open.writes.empty()) {
        if (m_disk.rule() == SimulatedDisk::Rule::Windows)
            fail("the simulated disk let another program write while the save held the file");
        ++m_windowHits;
    }
}

void SimulationChecker::openEnded(Open& open)
{
    switch (m_running.activity) {
    case Activity::Load: {
        const bool loaded =
            open.opened && open.span && open.closedOk && open.size >= leastStateSize;
        if (!loaded) {
            m_running.failed = true;
            return;
        }
        for (std::size_t i = 0; i < fieldCount; ++i) {
            showFromState(i, fieldByte(*open.span, i));
            m_fields[i].unconfirmed = false;
        }
        m_loadedPath = open.path;
        return;
    }
    case Activity::Follow:
        if (open.span && open.closedOk) {
            const auto caret = m_running.caret;
            const std::string before = caret ? m_fields[*caret].text : std::string();
            followRead(*open.span);
            m_running.caretTookValue = caret && m_fields[*caret].text != before;
        }
        return;
    case Activity::Save:
        break;
    case Activity::None:
    case Activity::About:
    case Activity::Exit:
        return;
    }
    SaveRun& save = m_running.save;
    if (open.access == Access::Read) {
        // The read-back: a read of the state where it finds the file the save wrote.
        const Open* writing = nullptr;
        for (const Open& o : save.opens) {
            if (o.access == Access::ReadWrite && !o.writes.empty())
                writing = &o;
        }
        if (writing && open.span && open.closedOk && open.identity == writing->identity &&
            open.size == writing->size) {
            open.readCounted = true;
            followRead(*open.span);
        }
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
            const auto field =
                std::find_if(fields.begin(), fields.end(),
                             [&](const zorvak::Field& f) { return f.offset == write.offset + k; });
            const auto f = static_cast<std::size_t>(field - fields.begin());
            FieldAccount& account = m_fields[f];
            const std::uint8_t read = fieldByte(*open.span, f);
            const std::uint8_t written = write.data[k];
            if (!account.edited()) {
                account.base = {read, written};
            } else {
                account.unconfirmed = true;
                account.base = {read, written};
            }
        }
    }
    save.wroteInLastOpen = !open.writes.empty() && open.allOk && open.flushed && open.closedOk;
}

void SimulationChecker::planFrom(Open& open)
{
    open.planned = true;
    if (!open.span || open.lastRead < 0)
        return;
    if (!oneMoment(m_disk.calls()[static_cast<std::size_t>(open.lastRead)])) {
        fail("invariant 3: the save planned from a read that the state never held at one "
             "moment: another program's bytes landed while it read, and it holds a later one "
             "without an earlier one");
        return;
    }
    open.readCounted = true;
    followRead(*open.span);
}

bool SimulationChecker::oneMoment(const Record& read) const
{
    // The span as it stood when the read began (beyond the file's end, as a later lengthening
    // would leave it), then as each byte landed on that file while it ran.
    Bytes span = read.readBefore;
    std::size_t differing = 0;
    for (std::size_t k = 0; k < spanLength; ++k)
        differing += span[k] != read.data[k] ? 1 : 0;
    const auto set = [&](std::size_t k, std::uint8_t byte) {
        differing -= span[k] != read.data[k] ? 1 : 0;
        span[k] = byte;
        differing += span[k] != read.data[k] ? 1 : 0;
    };
    const auto& landings = m_disk.landings();
    for (std::size_t i = read.landingsBefore; differing > 0 && i < read.landingsAfter; ++i) {
        const SimulatedDisk::Landing& landing = landings[i];
        if (landing.file != read.identity.file)
            continue;
        if (landing.resize) {
            for (std::size_t k = 0; k < spanLength; ++k) {
                if (spanStart + k >= landing.offset)
                    set(k, 0);
            }
        } else if (landing.offset >= spanStart && landing.offset < spanStart + spanLength) {
            set(landing.offset - spanStart, landing.byte);
        }
    }
    return differing == 0;
}

void SimulationChecker::followRead(const Bytes& span)
{
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!m_fields[i].edited())
            showFromState(i, fieldByte(span, i));
    }
}

void SimulationChecker::showFromState(std::size_t field, std::uint8_t byte)
{
    FieldAccount& account = m_fields[field];
    account.text = account.reference = heldText(field, byte);
    account.base = {byte};
}

void SimulationChecker::finishSave()
{
    const SaveRun& save = m_running.save;
    const bool done = !save.warned && !save.endedByNo;
    m_lastSaveDone = done;
    if (!done)
        return;
    if (save.unplanned) {
        fail("invariant 1: a Save whose open for writing ended before it planned said nothing");
        return;
    }
    const Open* writing = nullptr;
    const Open* readBack = nullptr;
    for (const Open& open : save.opens) {
        if (open.access == Access::ReadWrite && !open.writes.empty()) {
            if (writing) {
                fail("invariant 1: a Done save wrote in two opens");
                return;
            }
            writing = &open;
        } else if (writing && open.access == Access::Read) {
            readBack = &open;
        }
    }
    if (!writing) {
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (m_fields[i].edited()) {
                fail("invariant 6: a Save reported Done, yet " + nameOf(i) + " is still \"" +
                     m_fields[i].text + "\", the person's, and not written");
                return;
            }
        }
        return;
    }
    const bool everyCall = writing->allOk && writing->flushed && writing->closedOk &&
                           std::all_of(writing->writes.begin(), writing->writes.end(),
                                       [](const Record& w) { return w.ok; });
    if (!everyCall) {
        fail("invariant 1: a Save reported Done, yet a call of its writing open failed");
        return;
    }
    if (writing->lengthened) {
        // Cut short between the save's read and its writes, and lengthened by them back to the
        // size the read found, holding what the read found apart from the bytes written (the
        // read-back below): the cut took only bytes the save then wrote, which is POSIX's window.
        if (m_disk.rule() == SimulatedDisk::Rule::Windows) {
            fail("invariant 6: a Save reported Done, yet it lengthened the state");
            return;
        }
        ++m_windowHits;
    }
    if (!readBack || !readBack->span || readBack->identity != writing->identity ||
        readBack->size != writing->size) {
        fail("invariant 1: a Save reported Done without reading back the same file at the "
             "same size");
        return;
    }
    Bytes expected = *writing->span;
    for (const Record& write : writing->writes) {
        for (std::size_t k = 0; k < write.data.size(); ++k)
            expected[write.offset + k - spanStart] = write.data[k];
    }
    if (*readBack->span != expected) {
        std::size_t at = 0;
        while ((*readBack->span)[at] == expected[at])
            ++at;
        fail("invariant 1: a Save reported Done, yet its read-back differs from its read and "
             "its writes, at offset " +
             std::to_string(spanStart + at));
        return;
    }
    for (std::size_t i = 0; i < fieldCount; ++i) {
        showFromState(i, fieldByte(*readBack->span, i));
        m_fields[i].unconfirmed = false;
    }
}

// ---- The dialogs, and the window.

void SimulationChecker::checkBoxes(const char* when)
{
    if (failed())
        return;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const FieldAccount& account = m_fields[i];
        if (m_view.texts[i] != account.text) {
            fail(std::string(account.edited() ? "invariant 2" : "invariant 5") + ": " + when +
                 ", the box of " + nameOf(i) + " shows \"" + m_view.texts[i] + "\", not \"" +
                 account.text + "\"");
            return;
        }
        if (meterField(i) && m_view.meters[i] != barOf(account.text)) {
            fail(std::string("invariant 6: ") + when + ", the bar of " + nameOf(i) + " is at " +
                 std::to_string(m_view.meters[i]) + " for \"" + account.text + "\"");
            return;
        }
    }
}

void SimulationChecker::fileQuestionShown()
{
    if (m_disk.isOpen())
        fail("invariant 7: a file is open while the Open dialog shows");
    if (!(running(Activity::Load) && !m_running.asked))
        startWith(Observation::FileQuestion, "the Open dialog");
    m_running.asked = true;
    checkBoxes("at the Open dialog");
    ++m_dialogDepth;
}

void SimulationChecker::fileQuestionAnswered(const std::string& path)
{
    m_running.path = path;
    m_running.answered = !path.empty();
}

void SimulationChecker::messageShown(const zorvak::Message& message)
{
    if (m_disk.isOpen())
        fail("invariant 7: a file is open while a message shows");
    if (message.icon == zorvak::MessageIcon::Information) {
        startWith(Observation::Information, "the About box");
    } else if (running(Activity::Save) && !m_running.save.warned && !m_running.save.endedByNo) {
        m_running.save.warned = true;
        m_running.save.refused = m_running.save.resumed;
    } else if (running(Activity::Load) && m_running.failed && !m_running.warned) {
        m_running.warned = true;
    } else {
        startWith(Observation::Warning, "a warning");
        if (running(Activity::Save)) {
            m_running.save.warned = true;
            m_running.save.refused = true;
        }
    }
    if (running(Activity::Save) && m_running.save.refused) {
        m_refusedBoxes.clear();
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (!byteOf(m_fields[i].text))
                m_refusedBoxes.push_back(i);
        }
        if (m_refusedBoxes.empty())
            fail("a Save refused a value while every box holds a byte");
        m_caretAwaited = true;
    }
    checkBoxes("at a message");
    ++m_dialogDepth;
}

void SimulationChecker::questionShown(const zorvak::Question& question)
{
    if (m_disk.isOpen())
        fail("invariant 7: a file is open while a question shows");
    if (!running(Activity::Save) || m_running.save.asking || m_running.save.warned ||
        m_running.save.opens.empty() || m_running.save.resumed) {
        fail("a question outside a save that stopped to ask");
    } else {
        if (!m_running.save.opens.back().planned)
            planFrom(m_running.save.opens.back());
        checkQuestion(question);
        m_running.save.asking = true;
        m_lastQuestion = question.conflicts;
    }
    checkBoxes("at a question");
    ++m_dialogDepth;
}

void SimulationChecker::checkQuestion(const zorvak::Question& question)
{
    const SaveRun& save = m_running.save;
    const Open& open = save.opens.back();
    if (open.access != Access::ReadWrite || !open.span || !open.writes.empty()) {
        fail("invariant 4: a question that no read of the span in an open for writing led to");
        return;
    }
    std::vector<Conflict> expected;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const FieldAccount& account = m_fields[i];
        if (!account.edited())
            continue;
        const std::optional<std::uint8_t> box = byteOf(account.text);
        if (!box) {
            fail("invariant 6: a question while the box of " + nameOf(i) + " holds no byte");
            return;
        }
        const std::uint8_t read = fieldByte(*open.span, i);
        const bool answered =
            std::any_of(save.answeredYes.begin(), save.answeredYes.end(), [&](const Conflict& c) {
                return c.field == i && c.boxByte == *box && c.stateByte == read;
            });
        if (!account.holds(read) && read != *box && !answered)
            expected.push_back({i, *box, read});
    }
    if (conflictsText(question.conflicts) != conflictsText(expected))
        fail("invariant 4: asked " + conflictsText(question.conflicts) +
             ", where the conflicts are " + conflictsText(expected));
    if (expected.empty())
        fail("invariant 4: a question with no conflict");
}

void SimulationChecker::questionAnswered(bool yes)
{
    if (!running(Activity::Save))
        return;
    SaveRun& save = m_running.save;
    save.asking = false;
    if (!yes) {
        save.endedByNo = true;
        return;
    }
    save.answeredYes.insert(save.answeredYes.end(), m_lastQuestion.begin(), m_lastQuestion.end());
    save.resumed = true;
}

void SimulationChecker::dialogClosed()
{
    --m_dialogDepth;
}

void SimulationChecker::caretMoved(std::size_t field)
{
    if (!m_caretAwaited)
        return;
    m_caretAwaited = false;
    if (std::find(m_refusedBoxes.begin(), m_refusedBoxes.end(), field) == m_refusedBoxes.end())
        fail("invariant 6: a refused Save gave the caret to " + nameOf(field) +
             ", whose box held a byte when it refused");
}

void SimulationChecker::windowClosed()
{
    if (m_dialogDepth > 0) {
        fail("invariant 6: the window closed while a dialog was open");
        return;
    }
    startWith(Observation::Closed, "the window closing");
    m_windowClosed = true;
}

void SimulationChecker::stepEnded()
{
    if (failed())
        return;
    finishRunning();
    while (!m_waiting.empty()) {
        const zorvak::Command chosen = m_waiting.front();
        m_waiting.pop_front();
        if ((chosen == zorvak::Command::Save && !m_loadedPath) || m_windowClosed)
            continue;
        fail("invariant 6: a command was chosen and never ran");
        return;
    }
    if (m_returnPending && m_followOwed)
        fail("invariant 5: the person came back during a command, and the state was not read "
             "when it ended");
    m_returnPending = false;
    m_followOwed = false;
    if (m_exitChosen && !m_windowClosed)
        fail("invariant 6: Exit was chosen, and the window is still open");
    if (m_disk.isOpen())
        fail("invariant 7: a file is still open when the commands have ended");
    if (m_caretAwaited)
        fail("invariant 6: a refused Save gave no box the caret");
    if (!m_windowClosed)
        checkBoxes("after the step");
}

bool SimulationChecker::settleStarting()
{
    if (failed() || m_windowClosed || !m_loadedPath)
        return false;
    const Bytes* state = m_disk.peek(*m_loadedPath);
    if (!state || state->size() < leastStateSize)
        return false;
    m_settleEdited.clear();
    for (std::size_t i = 0; i < fieldCount; ++i) {
        m_settleBytes[i] = byteOf(m_fields[i].text);
        if (!m_settleBytes[i])
            return false;
        if (m_fields[i].edited())
            m_settleEdited.push_back(i);
    }
    m_lastSaveDone.reset();
    return true;
}

void SimulationChecker::settled()
{
    if (failed())
        return;
    if (!m_lastSaveDone.value_or(false)) {
        fail("invariant 8: the last Save, with nothing in its way, is not Done");
        return;
    }
    const Bytes& state = *m_disk.peek(*m_loadedPath);
    for (const std::size_t i : m_settleEdited) {
        if (state[fields[i].offset] != *m_settleBytes[i]) {
            fail("invariant 8: the person's " + std::to_string(*m_settleBytes[i]) + " in " +
                 nameOf(i) + " is not on disk, which holds " +
                 std::to_string(state[fields[i].offset]));
            return;
        }
    }
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::uint8_t onDisk = state[fields[i].offset];
        if (meterField(i) && onDisk > meterTop) {
            fail("invariant 8: " + nameOf(i) + " is " + std::to_string(onDisk) +
                 " on disk after the last Save");
            return;
        }
        if (m_fields[i].edited() || m_view.texts[i] != heldText(i, onDisk)) {
            fail("invariant 8: after the last Save, the box of " + nameOf(i) + " shows \"" +
                 m_view.texts[i] + "\" over " + std::to_string(onDisk));
            return;
        }
    }
}
