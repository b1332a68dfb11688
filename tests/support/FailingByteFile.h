#pragma once

#include "statefile/ByteFile.h"
#include "statefile/StateFile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// A file on disk with a seam at every step: it fails on demand, or runs a test's code just
// before a step, or in the middle of a read, as another program would act at that moment. A step is
// its n-th open (counted from 0 since failAt or runBefore), its size or identity, its n-th read or
// n-th write since the open (counted from 0; a read of a span, or a write of a run, is one step),
// its flush or its close. Everything before a failure really happens, so the tests see what a
// failure at that point leaves behind.
class FailingByteFile final : public zorvak::ByteFile {
public:
    enum class Step { None, Open, Size, Identity, Read, Write, Flush, Close };

    // `error` is the reason the file then reports, as the system would.
    void failAt(Step step, int nth = 0, zorvak::FileError error = zorvak::FileError::DiskError);
    // Runs `action` once, just before that step; Step::None takes it away.
    void runBefore(Step step, int nth, std::function<void()> action);
    // The `nth` read since an open comes back short once the bytes before `at` are read, as a
    // system's read may: `action` runs, then the rest is read, as StateFile's read goes on after
    // a short read.
    void splitRead(int nth, std::uint64_t at, std::function<void()> action);
    // Runs before every step, after any action planted there, with the step and its count.
    std::function<void(Step step, int nth)> beforeEveryStep;

    bool open(const std::string& path, Access access) override;
    bool size(std::uint64_t& bytes) override;
    bool identity(zorvak::FileIdentity& file) override;
    bool read(std::uint64_t offset, std::span<std::uint8_t> bytes) override;
    bool write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    bool flush() override;
    bool close() override;
    bool isOpen() const override { return m_file.isOpen(); }
    zorvak::FileError error() const override { return m_failed ? m_error : m_file.error(); }
    long systemError() const override { return m_failed ? 0 : m_file.systemError(); }
    std::string systemText() const override
    {
        return m_failed ? std::string() : m_file.systemText();
    }

    // Every call, in order: "open", "size", "identity", "read", "write", "flush", "close".
    std::vector<std::string> calls;
    // Every write, in order: where it began and how many bytes it wrote, "3657+6".
    std::vector<std::string> writes;
    // Every open, in order: how it asked for the file.
    std::vector<Access> accesses;
    int count(const std::string& call) const;

private:
    // Runs the planted action when `step` is its step, then says whether the step fails.
    bool failsNow(Step step, int nth = 0);

    zorvak::StateFile m_file;
    int m_opens = 0;       // since failAt
    int m_actionOpens = 0; // since runBefore
    int m_reads = 0;       // since the last open
    int m_writes = 0;      // since the last open
    Step m_failStep = Step::None;
    int m_failNth = 0;
    zorvak::FileError m_error = zorvak::FileError::None;
    bool m_failed = false;
    Step m_actionStep = Step::None;
    int m_actionNth = 0;
    std::function<void()> m_action;
    int m_splitNth = -1;
    std::uint64_t m_splitAt = 0;
    std::function<void()> m_splitAction;
};
