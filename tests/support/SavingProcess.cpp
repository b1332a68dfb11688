/*
 * A forked child saves the state file with pwrite while the test process goes on: commands go down
 * one pipe, a one-byte 'd' comes back up the other once a command's saving is over, and an
 * anonymous shared mapping carries the stop flag, the last generations begun and ended, and a ring
 * of save intervals. The constructor forks before any command is sent. saveOnce waits for its
 * reply; startSaving returns at once, and stop() collects the reply.
 */
#include "support/SavingProcess.h"

#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace {

// The intervals of this many recent generations are kept.
constexpr std::size_t kept = std::size_t{1} << 18;

// Sent as raw bytes over the pipe and read back into the same type, which works because both ends
// are one program split by fork.
struct Command {
    char what = 0; // 'o' once, 's' over and over, 'q' quit
    std::uint32_t generation = 0;
    SavingProcess::Writes writes = SavingProcess::Writes::Whole;
    unsigned pauseMicros = 0;
};

// Loops because write may take fewer bytes than asked; any error ends it with false.
bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0)
            return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// A read of zero bytes means every write end is closed, which is how the child's loop ends when
// the parent is gone without sending 'q'.
bool readAll(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t done = ::read(fd, bytes, size);
        if (done <= 0)
            return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace

// What parent and child share: the child's log, and whether it is to stop.
struct SavingProcess::Shared {
    std::atomic<bool> stop{false};
    std::atomic<std::uint32_t> lastBegun{0};
    std::atomic<std::uint32_t> lastEnded{0};
    // A generation's interval sits in slot generation % kept, so it is overwritten 2^18
    // generations later; generations 5 and 262,149 share slot 5.
    Interval intervals[kept];
};

std::int64_t SavingProcess::now()
{
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    // Nanoseconds from an unspecified start, comparable only with other readings of the same
    // clock, which both processes read alike.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

SavingProcess::SavingProcess(std::string path, std::size_t size, Content content)
    : m_path(std::move(path))
    , m_size(size)
    , m_content(std::move(content))
{
    void* shared =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        throw std::runtime_error("cannot share memory with the saving process");
    // Placement new builds Shared in the mapping before the fork, so both processes see the same
    // atomics; the destructor ends it by hand before unmapping.
    m_shared = new (shared) Shared;
    if (::pipe(m_commands) != 0 || ::pipe(m_replies) != 0)
        throw std::runtime_error("cannot make the saving process's pipes");
    // Taken before the fork so the child can tell whether it has been handed to another parent.
    const pid_t parent = ::getpid();
    m_child = ::fork();
    if (m_child < 0)
        throw std::runtime_error("cannot start the saving process");
    if (m_child == 0) {
        // It ends with the test, however the test ends: a writer left saving would slow every
        // run after it.
#ifdef __linux__
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        // A parent that died before prctl ran would never send the death signal; a changed parent
        // id catches that and the child leaves at once.
        if (::getppid() != parent)
            ::_exit(0);
        ::close(m_commands[1]);
        ::close(m_replies[0]);
        // _exit, not return, so the child never goes back into the test's code or runs its
        // destructors and exit handlers.
        run(parent);
        ::_exit(0);
    }
    ::close(m_commands[0]);
    ::close(m_replies[1]);
}

SavingProcess::~SavingProcess()
{
    // Setting stop first ends a save loop still running, so the child reads the 'q' that follows;
    // waitpid reaps it, and only a failed wait leads to SIGKILL.
    m_shared->stop = true;
    const Command quit{'q'};
    writeAll(m_commands[1], &quit, sizeof quit);
    ::close(m_commands[1]);
    int status = 0;
    if (::waitpid(m_child, &status, 0) < 0)
        ::kill(m_child, SIGKILL);
    ::close(m_replies[0]);
    m_shared->~Shared();
    ::munmap(m_shared, sizeof(Shared));
}

void SavingProcess::run(int parent)
{
    int fd = -1;
    std::vector<std::uint8_t> state(m_size);
    const auto save = [&](std::uint32_t generation, Writes writes) {
        // The buffer is filled before the interval starts, so making a generation is not counted
        // as saving it.
        m_content(generation, state);
        // Kept before it is told, so that a save told of has its beginning kept.
        Interval& interval = m_shared->intervals[generation % kept];
        interval.began = now();
        m_shared->lastBegun = generation;
        constexpr std::size_t page = 4096;
        // Whole writes the buffer with one pwrite; Pages in 4,096-byte steps with a short last
        // one, so 7,000 bytes go as 4,096 at 0, then 2,904 at 4,096.
        const std::size_t step = writes == Writes::Whole ? state.size() : page;
        for (std::size_t at = 0; at < state.size(); at += step) {
            const std::size_t count = std::min(step, state.size() - at);
            // A short or failed write ends the child with status 2; the parent learns of it when a
            // reply read finds the pipe closed.
            if (::pwrite(fd, state.data() + at, count, static_cast<off_t>(at)) !=
                static_cast<ssize_t>(count))
                ::_exit(2);
        }
        interval.ended = now();
        m_shared->lastEnded = generation;
    };
    // Commands run one after another, and each ends with one 'd' reply, a loop ended by stop
    // included.
    for (Command command; readAll(m_commands[0], &command, sizeof command);) {
        if (command.what == 'q')
            break;
        // Opened at its first save, as a program opens what it saves.
        if (fd < 0)
            fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            ::_exit(2);
        if (command.what == 'o') {
            save(command.generation, command.writes);
        } else {
            for (std::uint32_t generation = command.generation;
                 !m_shared->stop && ::getppid() == parent; ++generation) {
                save(generation, command.writes);
                // A pause of its own length after each save, up to the most asked for.
                const unsigned pause =
                    command.pauseMicros == 0 ? 0 : (generation * 2654435761U) % command.pauseMicros;
                if (pause > 0)
                    ::usleep(pause);
            }
        }
        const char done = 'd';
        writeAll(m_replies[1], &done, 1);
    }
}

void SavingProcess::command(char what, std::uint32_t generation, Writes writes,
                            unsigned pauseMicros)
{
    const Command command{what, generation, writes, pauseMicros};
    // The write fails once the child has closed its end of the pipe.
    if (!writeAll(m_commands[1], &command, sizeof command))
        throw std::runtime_error("the saving process is gone");
}

void SavingProcess::saveOnce(std::uint32_t generation, Writes writes)
{
    command('o', generation, writes, 0);
    char done = 0;
    // Blocks until the child's 'd', so the save has ended when this returns.
    if (!readAll(m_replies[0], &done, 1))
        throw std::runtime_error("the saving process did not save");
}

void SavingProcess::startSaving(std::uint32_t first, Writes writes, unsigned pauseMicros)
{
    // Cleared before the command, or the flag left set by the last stop() would end the new loop
    // at once.
    m_shared->stop = false;
    command('s', first, writes, pauseMicros);
}

std::uint32_t SavingProcess::stop()
{
    m_shared->stop = true;
    char done = 0;
    // The reply comes only after the loop has seen stop, so lastEnded then names the final
    // generation saved.
    if (!readAll(m_replies[0], &done, 1))
        throw std::runtime_error("the saving process did not stop");
    return m_shared->lastEnded;
}

std::uint32_t SavingProcess::lastBegun() const
{
    // Read while the child may still be saving, so the value can already be behind when it is
    // returned.
    return m_shared->lastBegun;
}

std::uint32_t SavingProcess::lastEnded() const
{
    return m_shared->lastEnded;
}

SavingProcess::Interval SavingProcess::interval(std::uint32_t generation) const
{
    // Once more than `kept` generations have passed, the slot may hold a later generation's
    // interval.
    return m_shared->intervals[generation % kept];
}
