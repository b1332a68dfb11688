/*
 * Test helpers for making, reading and writing save states and for a throwaway folder. makeState
 * and fieldBytesOf use the same offsets from zorvak::fields, so bytes written by one come back
 * from the other. textsOf turns field bytes into the texts the boxes show. ScratchFolder owns a
 * folder for the life of a test and removes it when the object goes.
 */
#include "support/StateFixture.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

std::string makeState(const FieldBytes& fieldBytes, std::size_t size)
{
    std::string state(size, '\0');
    // The seed is fixed, so each call gives the same noise and a failing run can be repeated.
    std::mt19937 noise(20261212);
    for (char& byte : state)
        byte = static_cast<char>(noise() & 0xFF);
    const std::string header("ZSNES Save State File V0.6\x1a\x3c");
    // Where size is below the header's length, only its first size bytes are written. For example,
    // size 10 keeps 10 header bytes.
    state.replace(0, std::min(header.size(), size), header.substr(0, size));
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        // A field at or past the end is skipped, so it keeps its noise.
        if (zorvak::fields[i].offset < size)
            state[zorvak::fields[i].offset] = static_cast<char>(fieldBytes[i]);
    }
    return state;
}

FieldBytes fieldBytesOf(const std::string& state)
{
    FieldBytes bytes{};
    // at() throws std::out_of_range where the state is shorter than a field's offset.
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i)
        bytes[i] = static_cast<std::uint8_t>(state.at(zorvak::fields[i].offset));
    return bytes;
}

std::string readWholeFile(const std::filesystem::path& path)
{
    // If the file cannot be opened, the iterators meet at once and the result is empty: nothing is
    // thrown.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeWholeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // trunc drops whatever the file held, so a shorter state leaves no old tail behind.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + nameOf(path));
}

std::string nameOf(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.lexically_normal().make_preferred().u8string();
    return {utf8.begin(), utf8.end()};
}

FieldBytes sampleFieldBytes()
{
    return {0, 1, 99, 100, 255, 7, 12, 34, 56, 78, 90, 200, 48, 30, 59, 3, 5};
}

FieldBytes typedFieldBytes()
{
    return {9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 11, 12, 13, 14, 15, 16, 17};
}

std::vector<std::string> textsOf(const FieldBytes& bytes)
{
    std::vector<std::string> texts;
    for (std::uint8_t byte : bytes)
        texts.push_back(std::to_string(byte));
    return texts;
}

ScratchFolder::ScratchFolder()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    // create_directory returns false when the name already exists, so a clash just draws another
    // name. After 100 clashes the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() /
                               ("zorvak-test-" + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ignored);
}
