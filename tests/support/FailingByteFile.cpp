#include "FailingByteFile.h"

void FailingByteFile::failAt(Step step, int nth, std::string reason, bool inUse)
{
    m_inUse = inUse;
    m_failStep = step;
    m_failNth = nth;
    m_opens = 0;
    m_reason = std::move(reason);
}

bool FailingByteFile::failsNow(Step step, int nth)
{
    const bool counted = step == Step::Open || step == Step::Read || step == Step::Write;
    m_failed = step == m_failStep && (!counted || nth == m_failNth);
    return m_failed;
}

bool FailingByteFile::open(const std::string& path, Access access)
{
    calls.emplace_back("open");
    m_reads = 0;
    m_writes = 0;
    if (failsNow(Step::Open, m_opens++))
        return false;
    return m_file.open(path, access);
}

bool FailingByteFile::size(std::uint64_t& bytes)
{
    calls.emplace_back("size");
    if (failsNow(Step::Size))
        return false;
    return m_file.size(bytes);
}

bool FailingByteFile::readByte(std::uint64_t offset, std::uint8_t& byte)
{
    calls.emplace_back("read");
    if (failsNow(Step::Read, m_reads++))
        return false;
    return m_file.readByte(offset, byte);
}

bool FailingByteFile::writeByte(std::uint64_t offset, std::uint8_t byte)
{
    calls.emplace_back("write");
    if (failsNow(Step::Write, m_writes++))
        return false;
    return m_file.writeByte(offset, byte);
}

bool FailingByteFile::flush()
{
    calls.emplace_back("flush");
    if (failsNow(Step::Flush))
        return false;
    return m_file.flush();
}

bool FailingByteFile::close()
{
    calls.emplace_back("close");
    // A failing close still releases the file, as the system's does.
    const bool closed = m_file.close();
    if (failsNow(Step::Close))
        return false;
    return closed;
}

int FailingByteFile::count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::string FailingByteFile::errorString() const
{
    return m_failed ? m_reason : m_file.errorString();
}
