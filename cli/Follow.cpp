#include "cli/Follow.h"

#include "cli/ShowOutput.h"
#include "presentation/FieldDisplay.h"
#include "presentation/OutcomeWords.h"
#include "statefile/FieldTable.h"
#include "statefile/StateAccess.h"
#include "statefile/TextRules.h"

#include <optional>
#include <sstream>
#include <string_view>

namespace zorvak {

namespace {

constexpr std::string_view program = "zorvak-state";

using TimePoint = FollowWorld::TimePoint;

// One follow of one name, from its first read to its end.
class Follower {
public:
    Follower(const std::string& name, bool json, ByteFile& file, FollowWorld& world)
        : m_name(name)
        , m_json(json)
        , m_file(file)
        , m_world(world)
    {
    }

    ExitCode run()
    {
        std::unique_ptr<StateWatch> watch = m_world.makeWatch ? m_world.makeWatch() : nullptr;
        // Watched before the first read, so that a save landing between the two is seen.
        if (!watch || !watch->watch(m_name))
            return cannotFollow(watch ? watch->failure() : FileFailure{});
        if (!readAndPrint())
            return ExitCode::OutputFailed;
        for (;;) {
            const FollowWorld::Woke woke = m_world.wait(*watch, nextTime(*watch));
            if (woke == FollowWorld::Woke::ReaderGone) {
                m_world.writeErr(writeErrorText("Broken pipe"));
                return ExitCode::OutputFailed;
            }
            const TimePoint now = m_world.now();
            const bool report = watch->takeReports(now);
            if (!watch->watching())
                return cannotFollow(watch->failure());
            if (report) {
                if (!readAndPrint())
                    return ExitCode::OutputFailed;
            } else if (m_sayAt && now >= *m_sayAt) {
                say(m_unsaid);
                m_sayAt.reset();
                m_said = true;
            }
        }
    }

private:
    ExitCode cannotFollow(const FileFailure& failure)
    {
        say(followFailureText(shownName(m_name), failure));
        return ExitCode::FileRefused;
    }

    void say(const std::string& message)
    {
        m_world.writeErr(std::string(program) + ": " + message + "\n");
    }

    // The first of the watch's quiet time and the time a short state is said.
    std::optional<TimePoint> nextTime(const StateWatch& watch) const
    {
        std::optional<TimePoint> next = watch.quietUntil();
        if (m_sayAt && (!next || *m_sayAt < *next))
            next = m_sayAt;
        return next;
    }

    // Reads the state and prints what changed; false where standard output failed.
    bool readAndPrint()
    {
        const ReadOutcome read = readState(m_file, m_name);
        if (read.status != ReadOutcome::Status::Done) {
            unreadable(read);
            return true;
        }
        m_sayAt.reset();
        m_said = false;
        std::string text;
        if (m_json) {
            if (!m_printed || *m_printed != read.state.bytes)
                text = jsonLine(m_name, read);
        } else if (!m_printed) {
            std::ostringstream table;
            printTable({m_name}, {read}, table);
            text = table.str();
        } else {
            text = changeLine(*m_printed, read.state.bytes);
        }
        m_printed = read.state.bytes;
        if (text.empty())
            return true;
        if (const std::optional<std::string> failed = m_world.writeOut(text)) {
            m_world.writeErr(writeErrorText(*failed));
            return false;
        }
        return true;
    }

    // Said once, until it can be read again. A state cut short may be in the middle of a save
    // that cuts it, then writes it again: that is said only once the watch's quiet time has
    // passed with no further save.
    void unreadable(const ReadOutcome& read)
    {
        if (m_said)
            return;
        const std::string message = readOutcomeText(shownName(m_name), read, Client::CommandLine);
        if (m_printed && read.status == ReadOutcome::Status::TooShort) {
            m_unsaid = message;
            m_sayAt = m_world.now() + StateWatch::quietTime;
            return;
        }
        say(message);
        m_sayAt.reset();
        m_said = true;
    }

    // "12:04:31 lives 3 -> 2, seconds 20 -> 35": each value that changed, in the table's order;
    // empty where none did.
    std::string changeLine(const FieldBytes& before, const FieldBytes& after) const
    {
        std::string changes;
        for (const std::size_t field : focusOrder) {
            if (before[field] == after[field])
                continue;
            changes += std::string(changes.empty() ? "" : ", ") + std::string(fields[field].key) +
                       " " + byteToText(before[field]) + " -> " + byteToText(after[field]);
        }
        return changes.empty() ? std::string() : m_world.timeOfDay() + " " + changes + "\n";
    }

    const std::string& m_name;
    bool m_json;
    ByteFile& m_file;
    FollowWorld& m_world;
    std::optional<FieldBytes> m_printed; // the values printed last
    bool m_said = false;                 // that it cannot be read, since it last could
    std::optional<TimePoint> m_sayAt;    // when a short state is said, where no save comes
    std::string m_unsaid;
};

} // namespace

ExitCode followState(const std::string& name, bool json, ByteFile& file, FollowWorld& world)
{
    return Follower(name, json, file, world).run();
}

} // namespace zorvak
