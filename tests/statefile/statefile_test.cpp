// The one class that touches files, on its own: what the routines above it rely on.

#include "statefile/StateFile.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#endif

using zorvak::ByteFile;
using zorvak::FileError;
using zorvak::StateFile;
namespace fs = std::filesystem;

TEST_CASE("a read past the end of a file cut short since its open fails, and is no success")
{
    // The routines check the size at the open; the emulator may rewrite the state after it.
    ScratchFolder folder;
    const fs::path path = folder / "state.zs1";
    std::string bytes(7000, '\x5A');
    bytes[2999] = '\x11';
    writeWholeFile(path, bytes);
    StateFile file;
    REQUIRE(file.open(nameOf(path), ByteFile::Access::Read));
    std::uint64_t size = 0;
    REQUIRE(file.size(size));
    CHECK(size == 7000);

    fs::resize_file(path, 3000);

    std::array<std::uint8_t, 2> last{};
    CHECK(file.read(2998, last)); // the last bytes left
    CHECK(last == std::array<std::uint8_t, 2>{0x5A, 0x11});
    const struct {
        std::uint64_t offset;
        std::size_t length;
    } reads[] = {{2990, 20}, {3000, 1}, {3612, 3386}};
    for (const auto& r : reads) {
        CAPTURE(r.offset);
        std::vector<std::uint8_t> span(r.length);
        CHECK(!file.read(r.offset, span));
        CHECK(file.error() == FileError::EndOfFile);
    }
    CHECK(file.close());
}

#ifdef __linux__
namespace {
std::size_t transferCap = 0; // the most a pread or pwrite transfers; 0 for no cap
int transfers = 0;
} // namespace

// Take the place of the C library's pread and pwrite in this executable, so a test can make
// every transfer short, as a disk may.
extern "C" ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset)
{
    ++transfers;
    if (transferCap != 0 && count > transferCap)
        count = transferCap;
    return static_cast<ssize_t>(::syscall(SYS_pread64, fd, buffer, count, offset));
}

extern "C" ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset)
{
    ++transfers;
    if (transferCap != 0 && count > transferCap)
        count = transferCap;
    return static_cast<ssize_t>(::syscall(SYS_pwrite64, fd, buffer, count, offset));
}

TEST_CASE("short reads and writes are continued until every byte is through")
{
    ScratchFolder folder;
    const fs::path path = folder / "state.zs1";
    std::string bytes(7000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeWholeFile(path, bytes);
    StateFile file;
    REQUIRE(file.open(nameOf(path), ByteFile::Access::ReadWrite));
    transferCap = 3;
    transfers = 0;

    std::vector<std::uint8_t> read(10);
    const bool readWhole = file.read(100, read);
    const std::vector<std::uint8_t> written{1, 2, 3, 4, 5, 6, 7};
    const bool writtenWhole = file.write(200, written);
    transferCap = 0;

    CHECK(readWhole);
    CHECK(writtenWhole);
    CHECK(transfers == 4 + 3); // 3, 3, 3 and 1 bytes; 3, 3 and 1
    for (std::size_t i = 0; i < read.size(); ++i)
        CHECK(read[i] == static_cast<std::uint8_t>((100 + i) * 7));
    CHECK(file.close());
    const std::string after = readWholeFile(path);
    CHECK(after.substr(200, 7) == std::string("\1\2\3\4\5\6\7"));
    CHECK(after.substr(0, 200) == bytes.substr(0, 200));
    CHECK(after.substr(207) == bytes.substr(207));
}
#endif
