#pragma once

#include "statefile/FieldTable.h"
#include "statefile/StateAccess.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using zorvak::FieldBytes;

// A save state the tests make: the ZSNES header text, then noise, with chosen bytes in the
// seventeen fields. Real states are about 270 KB. The bytes are held in a std::string.
std::string makeState(const FieldBytes& fieldBytes, std::size_t size = 270 * 1024);

// The bytes of the seventeen fields of a state, in field order.
FieldBytes fieldBytesOf(const std::string& state);

std::string readWholeFile(const std::filesystem::path& path);
void writeWholeFile(const std::filesystem::path& path, const std::string& bytes);

// A path as the editor's routines take it: UTF-8, with the system's separators.
std::string nameOf(const std::filesystem::path& path);

// The decimal texts of field bytes, as the boxes show them.
std::vector<std::string> textsOf(const FieldBytes& bytes);

// Byte values that show every digit count and both ends of the range.
FieldBytes sampleFieldBytes();

// Values a person types over a loaded sample state: each differs from the sample's.
FieldBytes typedFieldBytes();

// A new, empty folder in the system's temporary folder, removed with all it holds when the
// object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const
    {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};
