#pragma once

// What the command line's in-process tests share: three states side by side, the program run
// over a file with a seam and a standard input of the test's own, and helpers to read its
// output.

#include "cli/CommandLine.h"
#include "presentation/Version.h"
#include "statefile/StateFile.h"
#include "support/SeamFile.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using zorvak::ExitCode;
using Call = SeamFile::Call;
namespace fs = std::filesystem;

// Three states side by side: two alike but for Lives (16) and Power (13), and one too short.
struct CommandLineFixture {
    CommandLineFixture()
    {
        writeWholeFile(first, original);
        FieldBytes other = sampleFieldBytes();
        other[16] = 9;
        other[13] = 44;
        writeWholeFile(second, makeState(other));
        writeWholeFile(tooShort, makeState(sampleFieldBytes(), 100));
        fs::create_directory(folder / "folder.zst");
    }

    ExitCode run(const std::vector<std::string>& arguments)
    {
        out.str({});
        err.str({});
        return zorvak::runCommandLine(arguments, file, out, err, input);
    }
    // Standard input holding `bytes`, given in pieces as a pipe gives them.
    void pipeIn(const std::string& bytes)
    {
        input.open = true;
        input.terminal = false;
        input.readAll = [bytes, this](std::size_t keep) {
            ++inputReads;
            zorvak::StandardInput::Read read;
            read.size = bytes.size();
            read.head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                std::min(keep, bytes.size())));
            return read;
        };
    }
    std::string name(const fs::path& path) const { return nameOf(path); }

    ScratchFolder folder;
    const fs::path first = folder / "zorvak.zst";
    const fs::path second = folder / "zorvak.zs1";
    const fs::path tooShort = folder / "short.zs2";
    const std::string original = makeState(sampleFieldBytes());
    SeamFile file;
    zorvak::StandardInput input; // closed, unless a test pipes a state in
    int inputReads = 0;
    std::ostringstream out;
    std::ostringstream err;
};

inline std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Runs in `folder` for as long as it lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder)
        : m_before(fs::current_path())
    {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(m_before); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path m_before;
};

inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}
