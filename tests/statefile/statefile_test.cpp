// The one class that touches files, on its own: what the routines above it rely on.

#include "StateFile.h"
#include "StateFixture.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

using zorvak::ByteFile;
using zorvak::FileError;
using zorvak::StateFile;
namespace fs = std::filesystem;

TEST_CASE("a read past the end of a file cut short since its open fails, and reads no 0")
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

    std::uint8_t byte = 0xFF;
    CHECK(file.readByte(2999, byte)); // the last byte left
    CHECK(byte == 0x11);
    for (const std::uint64_t offset : {3000u, 3648u, 6997u}) {
        CAPTURE(offset);
        byte = 0xFF;
        CHECK(!file.readByte(offset, byte));
        CHECK(file.error() == FileError::EndOfFile);
        CHECK(byte == 0xFF); // nothing read into it
    }
    CHECK(file.close());
}
