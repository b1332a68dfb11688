#pragma once

#include "statefile/ByteFile.h"

namespace zorvak {

// A file on disk, reached with the system's positioned reads and writes; nothing is buffered or
// read ahead.
class StateFile final : public ByteFile {
public:
    StateFile() = default;
    ~StateFile() override;
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    bool open(const std::string& path, Access access) override;
    bool size(std::uint64_t& bytes) override;
    bool identity(FileIdentity& file) override;
    bool read(std::uint64_t offset, std::span<std::uint8_t> bytes) override;
    bool write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    bool flush() override;
    bool close() override;
    bool isOpen() const override;
    FileError error() const override { return m_error; }
    long systemError() const override { return m_systemError; }
    std::string systemText() const override;

private:
    bool fail(FileError error, long systemError = 0);
    // The system's last error, as the reason it stands for.
    bool failWithSystemError();

#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0; // when opened
    FileIdentity m_identity;
    FileError m_error = FileError::None;
    long m_systemError = 0;
};

} // namespace zorvak
