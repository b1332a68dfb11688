// The simulated disk and the save, held against the real file system: a second real process
// saves the state over and over while this one reads it through the real POSIX file class.
//
// - Every read of the span seen here holds only what the saves under way or ended during it
//   wrote, and every torn one must be one the simulated disk can produce: it is replayed there,
//   with the writer's calls landing, and the read's pieces copied, as that view needs.
// - A save whose first read another program's save tears must ask about the value it moved.
// - Saves made by chance against the writer keep the promise, judged from both sides' records.

#include "editor/EditorModel.h"
#include "statefile/StateAccess.h"
#include "statefile/StateFile.h"
#include "support/RecordingView.h"
#include "support/SavingProcess.h"
#include "support/SeamFile.h"
#include "support/SimulatedDisk.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace zorvak;
using Writes = SavingProcess::Writes;

namespace {

// Worked out by hand from the field table: the span is 3,386 bytes from offset 3612, and the
// first page of the file ends at 4096.
constexpr std::uint64_t spanStart = 3612;
constexpr std::size_t spanLength = 3386;
constexpr std::uint64_t page = 4096;
constexpr std::size_t stateSize = 7000;

// Generation `g` of a state whose every byte tells which save wrote it: byte `o` holds o + g.
std::uint8_t patternByte(std::uint64_t offset, std::uint32_t generation)
{
    return static_cast<std::uint8_t>(offset + generation);
}

void fillPattern(std::uint32_t generation, std::vector<std::uint8_t>& state)
{
    for (std::size_t offset = 0; offset < state.size(); ++offset)
        state[offset] = patternByte(offset, generation);
}

// For each byte of a view of the span, the save that wrote it, counted from the save that wrote
// its first byte (a tear is never 128 saves wide).
std::vector<int> generationsOf(const std::vector<std::uint8_t>& view)
{
    std::vector<int> generations(view.size());
    const auto first = static_cast<std::uint8_t>(view[0] - patternByte(spanStart, 0));
    for (std::size_t k = 0; k < view.size(); ++k) {
        const auto generation = static_cast<std::uint8_t>(view[k] - patternByte(spanStart + k, 0));
        generations[k] = static_cast<std::int8_t>(static_cast<std::uint8_t>(generation - first));
    }
    return generations;
}

// The writer's calls, counted from 0 at the first save of generation 0: a whole save is one
// call, a save by pages two.
int callOf(int generation, std::uint64_t offset, Writes writes)
{
    return writes == Writes::Whole ? generation : 2 * generation + (offset >= page ? 1 : 0);
}

// The saves a read could have seen: every save up to `ended` had ended before it began, and no
// save after `begun` had begun before it ended.
struct ReadWindow {
    std::uint32_t ended = 0;
    std::uint32_t begun = 0;
};

// For each byte of a view of the span, the save that wrote it, among those `window` allows;
// nothing where a byte holds what none of them wrote there.
std::optional<std::vector<std::uint32_t>> savesSeen(const std::vector<std::uint8_t>& view,
                                                    ReadWindow window)
{
    std::vector<std::uint32_t> saves(view.size());
    for (std::size_t k = 0; k < view.size(); ++k) {
        const auto sinceEnded =
            static_cast<std::uint8_t>(view[k] - patternByte(spanStart + k, window.ended));
        saves[k] = window.ended + sinceEnded;
        if (saves[k] > window.begun)
            return std::nullopt;
    }
    return saves;
}

// Whether the simulated disk can come to hold `view` in one read of the span, while the writer's
// saves land on it: the state as the last save ended before the read left it, the saves begun
// since queued as the writer made them. A real read copies its pieces in no fixed order, and so
// may the simulated one: each stretch of the view that one call wrote is copied at a moment of
// its own, the stretches in the order of their calls. Before each, the calls before its call land
// in full and that stretch of its call lands. The writer's own order within a call is what the
// view needs; the order of its calls is kept.
bool simulatedDiskProduces(const std::vector<std::uint8_t>& view, Writes writes, ReadWindow window)
{
    const std::optional<std::vector<std::uint32_t>> saves = savesSeen(view, window);
    if (!saves)
        return false;

    SimulatedDisk disk(SimulatedDisk::Rule::Posix);
    const std::string path = "/state";
    std::vector<std::uint8_t> start(stateSize);
    fillPattern(window.ended, start);
    disk.create(path, start);
    // The calls of the saves begun since.
    std::vector<SimulatedDisk::OtherCall> calls;
    for (std::uint32_t generation = window.ended + 1; generation <= window.begun; ++generation) {
        std::vector<std::uint8_t> state(stateSize);
        fillPattern(generation, state);
        const std::uint64_t step = writes == Writes::Whole ? stateSize : page;
        for (std::uint64_t at = 0; at < stateSize; at += step) {
            SimulatedDisk::OtherCall call;
            for (std::uint64_t offset = at; offset < std::min<std::uint64_t>(stateSize, at + step);
                 ++offset)
                call.bytes.emplace_back(offset, state[offset]);
            calls.push_back(call);
        }
    }
    REQUIRE(disk.otherBeginsSave(path, calls));

    // The stretches of the view, each written by one call: where each begins and ends, and the
    // call's index among those queued (below 0: a call of the save the state began with).
    struct Stretch {
        std::uint64_t from = 0;
        std::uint64_t to = 0;
        int call = 0;
    };
    const int firstCall = callOf(static_cast<int>(window.ended) + 1, 0, writes);
    std::vector<Stretch> stretches;
    for (std::size_t k = 0; k < view.size(); ++k) {
        const int call = callOf(static_cast<int>((*saves)[k]), spanStart + k, writes) - firstCall;
        if (stretches.empty() || stretches.back().call != call)
            stretches.push_back({spanStart + k, spanStart + k + 1, call});
        else
            stretches.back().to = spanStart + k + 1;
    }
    // The stretches in the order they are copied: by their calls.
    std::vector<std::size_t> copied(stretches.size());
    for (std::size_t s = 0; s < copied.size(); ++s)
        copied[s] = s;
    std::stable_sort(copied.begin(), copied.end(), [&](std::size_t a, std::size_t b) {
        return stretches[a].call < stretches[b].call;
    });
    std::vector<std::size_t> momentOf(stretches.size());
    for (std::size_t moment = 0; moment < copied.size(); ++moment)
        momentOf[copied[moment]] = moment;

    int current = 0; // the call landing now; those before it have landed in full
    const auto prepare = [&](std::size_t moment) {
        const Stretch& stretch = stretches[copied[moment]];
        if (stretch.call < 0)
            return; // as the state began
        for (; current < stretch.call; ++current)
            disk.otherEndsCall();
        disk.otherLandsWithin(stretch.from, stretch.to);
    };
    SeamFile file(disk);
    REQUIRE(file.open(path, ByteFile::Access::Read));
    const int readCall = file.callCount();
    for (std::size_t s = 1; s < stretches.size(); ++s)
        file.stopWithin(readCall, stretches[s].from);
    file.copyCallAt(readCall, [&](std::size_t parts) {
        REQUIRE(parts == stretches.size());
        return momentOf;
    });
    std::size_t moment = 0;
    file.within = [&](int, SeamFile::Call, std::uint64_t) { prepare(++moment); };
    prepare(0);
    std::vector<std::uint8_t> read(spanLength);
    REQUIRE(file.read(spanStart, read));
    file.close();
    return read == view;
}

// How a view is torn: the reader ahead of the writer (an earlier byte from a later save), the
// writer overtaking the reader (a later byte from a later save), or within a page of the file.
struct TearKinds {
    bool readerAhead = false;
    bool writerOvertaking = false;
    bool withinPage = false;
    bool any() const { return readerAhead || writerOvertaking; }
};

TearKinds tearsOf(const std::vector<int>& generations)
{
    TearKinds kinds;
    for (std::size_t k = 1; k < generations.size(); ++k) {
        if (generations[k] == generations[k - 1])
            continue;
        (generations[k] < generations[k - 1] ? kinds.readerAhead : kinds.writerOvertaking) = true;
        if (spanStart + k != page)
            kinds.withinPage = true;
    }
    return kinds;
}

// A fixed stretch of time, and whether it has passed.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds length)
        : m_end(std::chrono::steady_clock::now() + length)
    {
    }
    bool passed() const { return std::chrono::steady_clock::now() >= m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

} // namespace

// Views of the span worked out by hand, each as where a stretch written by one save begins and
// that save's generation; the first stretch begins at the span's start. The read began after
// save 40 ended, and ended before save 45 began.
TEST_CASE("the replay produces views whose pieces were copied in any order, and nothing else")
{
    const ReadWindow window{40, 44};
    const struct {
        const char* name;
        Writes writes;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> stretches;
        bool produced;
    } cases[] = {
        // Seen on a real disk: a later save's pieces on both sides of an earlier one's.
        {"saves of one write, pieces of a later save around an earlier one's",
         Writes::Whole,
         {{3612, 44}, {4252, 40}, {5788, 44}},
         true},
        {"saves a page at a time, the second page two saves older than the first",
         Writes::Pages,
         {{3612, 43}, {4096, 41}, {5000, 43}},
         true},
        {"saves a page at a time, pieces of three saves within one page",
         Writes::Pages,
         {{3612, 40}, {3700, 42}, {3800, 43}, {3900, 40}},
         true},
        {"a piece of a save that had ended before the read began",
         Writes::Whole,
         {{3612, 42}, {4500, 39}},
         false},
        {"a piece of a save begun after the read ended",
         Writes::Pages,
         {{3612, 41}, {6000, 45}},
         false},
    };
    for (const auto& c : cases) {
        INFO(c.name);
        std::vector<std::uint8_t> view(spanLength);
        for (std::size_t k = 0; k < spanLength; ++k) {
            const std::uint64_t offset = spanStart + k;
            std::uint32_t generation = 0;
            for (const auto& [from, save] : c.stretches) {
                if (offset >= from)
                    generation = save;
            }
            view[k] = patternByte(offset, generation);
        }
        CHECK(simulatedDiskProduces(view, c.writes, window) == c.produced);
    }
}

TEST_CASE("every torn read of the span seen on the real disk is one the simulated disk produces")
{
    for (const Writes writes : {Writes::Whole, Writes::Pages}) {
        const std::string how = writes == Writes::Whole ? "one write" : "a write per page";
        INFO("the writer saves with " << how);
        ScratchFolder folder;
        const std::filesystem::path path = folder / "state.zst";
        std::vector<std::uint8_t> first(stateSize);
        fillPattern(0, first);
        writeWholeFile(path, std::string(first.begin(), first.end()));
        SavingProcess writer(nameOf(path), stateSize, fillPattern);

        StateFile file;
        REQUIRE(file.open(nameOf(path), ByteFile::Access::Read));
        writer.startSaving(1, writes, 0);
        std::set<std::vector<std::pair<std::size_t, int>>> replayed;
        std::size_t reads = 0;
        std::size_t torn = 0;
        std::size_t readerAhead = 0;
        std::size_t writerOvertaking = 0;
        std::size_t withinPage = 0;
        std::vector<std::uint8_t> view(spanLength);
        for (const Deadline deadline(std::chrono::milliseconds(1200)); !deadline.passed();) {
            for (int i = 0; i < 200; ++i) {
                ReadWindow window;
                window.ended = writer.lastEnded();
                REQUIRE(file.read(spanStart, view));
                window.begun = writer.lastBegun();
                ++reads;
                if (!savesSeen(view, window)) {
                    FAIL_CHECK("a read held a byte from a save outside its own time: saves "
                               << window.ended << " to " << window.begun);
                    continue;
                }
                const std::vector<int> generations = generationsOf(view);
                const TearKinds kinds = tearsOf(generations);
                if (!kinds.any())
                    continue;
                ++torn;
                readerAhead += kinds.readerAhead ? 1 : 0;
                writerOvertaking += kinds.writerOvertaking ? 1 : 0;
                withinPage += kinds.withinPage ? 1 : 0;
                // One replay for each shape of tear: where it changes save, and by how much.
                std::vector<std::pair<std::size_t, int>> shape;
                for (std::size_t k = 1; k < generations.size(); ++k) {
                    if (generations[k] != generations[k - 1])
                        shape.emplace_back(k, generations[k] - generations[k - 1]);
                }
                if (replayed.insert(shape).second && !simulatedDiskProduces(view, writes, window)) {
                    std::string where;
                    for (const auto& [at, step] : shape)
                        where += " " + std::to_string(spanStart + at) + ":" +
                                 (step > 0 ? "+" : "") + std::to_string(step);
                    FAIL_CHECK("the simulated disk cannot produce a view the real disk gave: "
                               "the save changes at"
                               << where);
                }
            }
        }
        writer.stop();
        file.close();
        MESSAGE("with " << how << ": " << reads << " reads of the span, " << torn
                        << " torn: the reader ahead " << readerAhead << ", the writer overtaking "
                        << writerOvertaking << ", a page torn within itself " << withinPage << "; "
                        << replayed.size() << " shapes replayed on the simulated disk");
        if (torn == 0)
            MESSAGE("no read was torn here in that time: nothing to hold the simulated disk to");
    }
}

namespace {

// A state that holds Lives 3 and Sec. 34; the emulator's save moves them to 2 and 35, and
// nothing else in the first page.
struct TornSaveFixture {
    TornSaveFixture()
    {
        FieldBytes before = sampleFieldBytes();
        before[lives] = 3;
        before[seconds] = 34;
        FieldBytes after = before;
        after[lives] = 2;
        after[seconds] = 35;
        original = makeState(before);
        saved = makeState(after);
        writeWholeFile(path, original);
        // Started once the states are made: the child has its own copy of them.
        emulator.emplace(nameOf(path), saved.size(),
                         [this](std::uint32_t, std::vector<std::uint8_t>& state) {
                             state.assign(saved.begin(), saved.end());
                         });
    }

    static constexpr std::size_t lives = fieldWithKey("lives");
    static constexpr std::size_t seconds = fieldWithKey("seconds");

    ScratchFolder folder;
    const std::filesystem::path path = folder / "Zorvak.zst";
    std::string original;
    std::string saved;
    std::optional<SavingProcess> emulator;
    SeamFile file;
};

} // namespace

TEST_CASE_FIXTURE(TornSaveFixture,
                  "a save whose first read the emulator's save tears plans from the later state")
{
    // The emulator saves while the save's first read is between its first page and the rest,
    // which the system may return as a short read.
    file.splitRead(0, page, [this] { emulator->saveOnce(1, Writes::Whole); });
    // The person typed 7 over the 3 they loaded.
    const SaveOutcome outcome = saveState(file, nameOf(path), [](const StateSnapshot& read) {
        if (read.bytes[lives] != 3)
            return std::optional<FieldWrites>();
        FieldWrites writes;
        writes[lives] = 7;
        return std::optional<FieldWrites>(writes);
    });

    CHECK(outcome.status == SaveOutcome::Status::Stopped);
    CHECK(outcome.before.bytes[lives] == 2);
    CHECK(outcome.before.bytes[seconds] == 35);
    CHECK(readWholeFile(path) == saved);
}

TEST_CASE_FIXTURE(TornSaveFixture,
                  "the editor asks about Lives when the emulator's save tears the save's read")
{
    RecordingView view;
    std::vector<Question> asked;
    std::vector<Message> told;
    EditorModel model(view, file,
                      {[this](const FileQuestion&) { return nameOf(path); },
                       [&](const Message& message) { told.push_back(message); },
                       [&](const Question& question) {
                           asked.push_back(question);
                           return false;
                       }});
    view.model = &model;
    model.refreshSaveEnabled();
    model.commandChosen(Command::Load);
    view.type(lives, "7");

    file.splitRead(0, page, [this] { emulator->saveOnce(1, Writes::Whole); });
    model.commandChosen(Command::Save);

    REQUIRE(asked.size() == 1);
    CHECK(asked[0].conflicts.size() == 1);
    CHECK(asked[0].conflicts[0].field == lives);
    CHECK(asked[0].conflicts[0].boxByte == 7);
    CHECK(asked[0].conflicts[0].stateByte == 2);
    CHECK(asked[0].text.find("Lives: 7 in the box, 2 in the state.") != std::string::npos);
    CHECK(told.empty());
    CHECK(view.texts[seconds] == "35"); // a box not edited follows the state the save read
    CHECK(readWholeFile(path) == saved);
}

namespace {

// A file on disk that keeps every read it made, with when it began and ended, and the saves of
// the emulator's its bytes can come from: from the last one ended before it began, which wrote
// every byte, to the last one begun by the time it ended.
class TimedFile final : public ByteFile {
public:
    struct Read {
        int open = 0; // which open, counted from 0
        std::int64_t began = 0;
        std::int64_t ended = 0;
        std::uint32_t oldestSave = 0;
        std::uint32_t newestSave = 0;
        std::vector<std::uint8_t> bytes;
    };

    explicit TimedFile(const SavingProcess& emulator)
        : m_emulator(emulator)
    {
    }

    bool open(const std::string& path, Access access) override
    {
        ++m_opens;
        return m_file.open(path, access);
    }
    bool size(std::uint64_t& bytes) override { return m_file.size(bytes); }
    bool identity(FileIdentity& file) override { return m_file.identity(file); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> bytes) override
    {
        Read read{m_opens - 1, 0, 0, m_emulator.lastEnded(), 0, {}};
        read.began = SavingProcess::now();
        const bool ok = m_file.read(offset, bytes);
        read.ended = SavingProcess::now();
        read.newestSave = m_emulator.lastBegun();
        read.bytes.assign(bytes.begin(), bytes.end());
        if (ok)
            reads.push_back(std::move(read));
        return ok;
    }
    bool write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override
    {
        return m_file.write(offset, bytes);
    }
    bool flush() override { return m_file.flush(); }
    bool close() override { return m_file.close(); }
    bool isOpen() const override { return m_file.isOpen(); }
    FileError error() const override { return m_file.error(); }
    long systemError() const override { return m_file.systemError(); }
    std::string systemText() const override { return m_file.systemText(); }

    std::vector<Read> reads;

private:
    const SavingProcess& m_emulator;
    StateFile m_file;
    int m_opens = 0;
};

// The emulator's state at each of its saves: Lives counts the saves from 100 to 199 (never the
// 7 the person types), and every byte outside the fields tells which save wrote it.
void emulatorState(std::uint32_t generation, std::vector<std::uint8_t>& state)
{
    fillPattern(generation, state);
    for (const Field& field : fields)
        state[field.offset] = 0;
    state[fields[fieldWithKey("lives")].offset] = static_cast<std::uint8_t>(100 + generation % 100);
}

bool holdsAField(std::uint64_t offset)
{
    return std::any_of(fields.begin(), fields.end(),
                       [&](const Field& field) { return field.offset == offset; });
}

// The saves that wrote a read of the span, found from its bytes outside the fields. A byte tells
// its save's generation only modulo 256: nothing where the read's window of saves is as wide.
std::optional<std::set<std::uint32_t>> savesIn(const TimedFile::Read& read)
{
    const std::uint32_t newest = read.newestSave;
    if (newest - read.oldestSave >= 256)
        return std::nullopt;
    std::set<std::uint32_t> saves;
    for (std::size_t k = 0; k < read.bytes.size(); ++k) {
        if (holdsAField(spanStart + k))
            continue;
        const auto generation =
            static_cast<std::uint8_t>(read.bytes[k] - patternByte(spanStart + k, 0));
        saves.insert(newest - static_cast<std::uint8_t>(newest - generation));
    }
    return saves;
}

} // namespace

TEST_CASE("saves by chance against a real emulator keep the promise, judged from both records")
{
    constexpr std::size_t lives = fieldWithKey("lives");
    for (const unsigned pause : {0U, 200U}) {
        INFO("the emulator pauses up to " << pause << " microseconds between saves");
        ScratchFolder folder;
        const std::filesystem::path path = folder / "Zorvak.zst";
        std::vector<std::uint8_t> first(stateSize);
        emulatorState(0, first);
        writeWholeFile(path, std::string(first.begin(), first.end()));
        SavingProcess emulator(nameOf(path), stateSize, emulatorState);
        emulator.startSaving(1, Writes::Whole, pause);

        std::map<std::string, int> outcomes;
        std::map<std::size_t, int> readsPerPlan;
        int twoSaves = 0;
        int notJudged = 0;
        for (const Deadline deadline(std::chrono::milliseconds(800)); !deadline.passed();) {
            StateFile plain;
            const ReadOutcome loaded = readState(plain, nameOf(path));
            REQUIRE(loaded.status == ReadOutcome::Status::Done);
            const std::uint8_t base = loaded.state.bytes[lives];
            TimedFile file(emulator);
            // The person typed 7 over the Lives they loaded: written only over that Lives.
            const SaveOutcome saved = saveState(file, nameOf(path), [&](const StateSnapshot& read) {
                if (read.bytes[lives] != base)
                    return std::optional<FieldWrites>();
                FieldWrites writes;
                writes[lives] = 7;
                return std::optional<FieldWrites>(writes);
            });

            std::vector<const TimedFile::Read*> own; // the reads of the save's own open
            const TimedFile::Read* readBack = nullptr;
            for (const TimedFile::Read& read : file.reads) {
                if (read.open == 0)
                    own.push_back(&read);
                else
                    readBack = &read;
            }
            using Status = SaveOutcome::Status;
            switch (saved.status) {
            case Status::KeptChanging:
                ++outcomes["kept changing"];
                CHECK(own.size() == static_cast<std::size_t>(mostSaveReads));
                for (std::size_t k = 1; k < own.size(); ++k)
                    CHECK(own[k]->bytes != own[k - 1]->bytes);
                continue;
            case Status::Stopped:
                ++outcomes["asked"];
                break;
            case Status::Done:
                ++outcomes["done"];
                break;
            case Status::WrittenOver:
            case Status::OthersMoved:
                ++outcomes["the emulator saved meanwhile, and it was said"];
                break;
            default:
                FAIL_CHECK("a save ended otherwise than a save beside an emulator can");
                continue;
            }
            // It planned from the last of two reads in a row that agree.
            REQUIRE(own.size() >= 2);
            const TimedFile::Read& planned = *own.back();
            const TimedFile::Read& before = *own[own.size() - 2];
            CHECK(planned.bytes == before.bytes);
            ++readsPerPlan[own.size()];
            // That read holds one save, or two where the later was under way through both
            // reads: it never holds a later part of a save without an earlier one.
            const std::optional<std::set<std::uint32_t>> saves = savesIn(planned);
            if (!saves) {
                ++notJudged;
            } else {
                CHECK(saves->size() <= 2);
                CHECK(*saves->begin() >= planned.oldestSave);
            }
            if (saves && saves->size() == 2) {
                ++twoSaves;
                const std::uint32_t later = *saves->rbegin();
                CHECK(later == *saves->begin() + 1);
                // Still under way when asked, or ended after the last read began. (Its end is
                // kept before it is told, so it is read after.)
                const std::uint32_t lastEnded = emulator.lastEnded();
                const SavingProcess::Interval writing = emulator.interval(later);
                CHECK(writing.began < before.ended);
                CHECK((later > lastEnded || writing.ended > planned.began));
            }
            const std::uint8_t plannedLives = planned.bytes[fields[lives].offset - spanStart];
            if (saved.status == Status::Stopped) {
                CHECK(plannedLives != base);
                continue;
            }
            CHECK(plannedLives == base);
            // What it wrote, over what it planned from, is what the read-back found, or it said
            // the emulator saved meanwhile.
            REQUIRE(readBack);
            std::vector<std::uint8_t> expected = planned.bytes;
            expected[fields[lives].offset - spanStart] = 7;
            CHECK((readBack->bytes == expected) == (saved.status == Status::Done));
        }
        emulator.stop();
        std::string said;
        for (const auto& [outcome, count] : outcomes)
            said += (said.empty() ? "" : ", ") + outcome + " " + std::to_string(count);
        std::string histogram;
        for (const auto& [reads, count] : readsPerPlan)
            histogram += " " + std::to_string(reads) + ":" + std::to_string(count);
        MESSAGE("pausing up to " << pause << " us: " << said << "; reads per plan" << histogram
                                 << "; plans from a read holding two saves " << twoSaves
                                 << "; reads too slow to tell their saves apart " << notJudged);
    }
}
