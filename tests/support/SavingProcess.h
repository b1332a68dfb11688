#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Another real program beside a test, as the emulator is beside the editor: a child process
// that saves a state file in place, on demand or over and over, with positioned writes of its
// own, and keeps when each of its saves began and ended (CLOCK_MONOTONIC). POSIX only.
//
// Each save writes one generation of the state, which `content` fills in the child; a save
// writes the whole file with one write, or a page of 4,096 bytes at a time in turn, as the C
// library writes a file.
class SavingProcess {
public:
    enum class Writes { Whole, Pages };
    using Content = std::function<void(std::uint32_t generation, std::vector<std::uint8_t>& state)>;

    // When one save began (before its first write) and ended (after its last), in nanoseconds.
    struct Interval {
        std::int64_t began = 0;
        std::int64_t ended = 0;
    };

    SavingProcess(std::string path, std::size_t size, Content content);
    ~SavingProcess();
    SavingProcess(const SavingProcess&) = delete;
    SavingProcess& operator=(const SavingProcess&) = delete;

    // Saves `generation` once, and returns once it has.
    void saveOnce(std::uint32_t generation, Writes writes);
    // Saves generation after generation from `first`, pausing between two saves for up to
    // `pauseMicros` (0: not at all), until stop(), which returns the last generation saved.
    void startSaving(std::uint32_t first, Writes writes, unsigned pauseMicros);
    std::uint32_t stop();

    // The last generation whose save had begun, the last whose save had ended, and when a recent
    // one began and ended.
    std::uint32_t lastBegun() const;
    std::uint32_t lastEnded() const;
    Interval interval(std::uint32_t generation) const;

    // The clock the intervals are on.
    static std::int64_t now();

private:
    struct Shared;
    // The child's loop: it ends when told to, or when `parent` is gone.
    void run(int parent);
    void command(char what, std::uint32_t generation, Writes writes, unsigned pauseMicros);

    std::string m_path;
    std::size_t m_size;
    Content m_content;
    Shared* m_shared = nullptr;
    int m_commands[2] = {-1, -1}; // parent writes, child reads
    int m_replies[2] = {-1, -1};  // child writes, parent reads
    int m_child = -1;
};
