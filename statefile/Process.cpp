#include "Process.h"

#include "FieldTable.h"
#include "TextRules.h"

#include <array>
#include <optional>

namespace zorvak {

namespace {

std::string describeSize(std::uint64_t bytes)
{
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string tooShortReason(std::uint64_t bytes)
{
    return "It is only " + describeSize(bytes) + " long, and a Zorvak save state holds at least " +
           describeSize(minimumStateSize);
}

const char* const chooseAState = " Choose a state that the emulator saved (.zst, .zs1 to .zs9).";

// What a person can do about a file that another program holds.
std::string waitForTheOtherProgram(const ByteFile& file, const char* again)
{
    if (!file.inUseElsewhere())
        return {};
    return std::string(" Close it, or wait until it has finished, and ") + again + ".";
}

std::string cannotRead(const std::string& fileName, const std::string& reason,
                       const std::string& whatToDo = {})
{
    return "Cannot read file " + fileName + ":\n" + reason + "." + whatToDo;
}

std::string cannotWrite(const std::string& fileName, const std::string& reason,
                        const std::string& consequence, const std::string& whatToDo = {})
{
    return "Cannot write file " + fileName + ":\n" + reason + ". " + consequence + whatToDo;
}

const char* const nothingSaved = "Nothing was saved.";
const char* const partlyWritten = "The file may be partly written.";
const char* const savedButNotReadBack =
    "The values were saved. Only reading them back failed, so the boxes show them as typed.";

// Keeps a quoted text short enough for a message, cutting only between UTF-8 characters.
std::string quoted(const std::string& text)
{
    constexpr std::size_t longest = 40;
    if (text.size() <= longest)
        return '"' + text + '"';
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return '"' + text.substr(0, cut) + "...\"";
}

} // namespace

Result Process::LoadState(const std::string& fileName)
{
    if (fileName.empty())
        return Result::skipped();

    FieldValues bytes{};
    {
        BusyPointer busy(m_boxes);
        OpenFileGuard guard(m_file);
        const auto failed = [&] {
            return Result::failed(cannotRead(fileName, m_file.errorString(),
                                             waitForTheOtherProgram(m_file, "load it again")));
        };
        if (!m_file.open(fileName, ByteFile::Access::Read))
            return failed();
        std::uint64_t size = 0;
        if (!m_file.size(size))
            return failed();
        if (size < minimumStateSize) {
            return Result::refused(cannotRead(fileName, tooShortReason(size), chooseAState));
        }
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (!m_file.readByte(fields[i].offset, bytes[i]))
                return failed();
        }
        if (!m_file.close())
            return failed();

        // Only now that the whole file has been read do the boxes change, so a failure
        // never leaves them holding parts of two files.
        m_baseline = Baseline{fileName, bytes};
        for (std::size_t i = 0; i < fieldCount; ++i)
            m_boxes.box(fields[i].box).setText(byteToText(bytes[i]));
    }
    return Result::done();
}

Result Process::SaveState(const std::string& fileName, SaveCheck check)
{
    if (fileName.empty())
        return Result::skipped();

    FieldValues bytes{};
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::string text = m_boxes.box(fields[i].box).text();
        const std::optional<std::uint8_t> byte = textToByte(text);
        if (!byte) {
            Result refusal =
                Result::refused(std::string(fieldName(fields[i])) + ": " + quoted(text) +
                                " is not a value from 0 to 255. " + nothingSaved);
            refusal.box = fields[i].box;
            return refusal;
        }
        bytes[i] = *byte;
    }
    const bool checkFirst =
        check == SaveCheck::IfUnchanged && m_baseline && m_baseline->fileName == fileName;

    {
        BusyPointer busy(m_boxes);
        OpenFileGuard guard(m_file);
        const auto failed = [&](const char* consequence) {
            return Result::failed(cannotWrite(fileName, m_file.errorString(), consequence,
                                              waitForTheOtherProgram(m_file, "save again")));
        };
        if (!m_file.open(fileName, ByteFile::Access::ReadWrite))
            return failed(nothingSaved);
        std::uint64_t size = 0;
        if (!m_file.size(size))
            return failed(nothingSaved);
        if (size < minimumStateSize) {
            return Result::refused(
                cannotWrite(fileName, tooShortReason(size), nothingSaved, chooseAState));
        }
        if (checkFirst) {
            std::vector<std::size_t> changed;
            for (std::size_t i = 0; i < fieldCount; ++i) {
                std::uint8_t now = 0;
                if (!m_file.readByte(fields[i].offset, now))
                    return failed(nothingSaved);
                if (now != m_baseline->bytes[i])
                    changed.push_back(i);
            }
            if (!changed.empty()) {
                // Closed before anyone is asked: the other program may be saving to it.
                if (!m_file.close())
                    return failed(nothingSaved);
                return Result::changed(std::move(changed));
            }
        }
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (!m_file.writeByte(fields[i].offset, bytes[i]))
                return failed(i == 0 ? nothingSaved : partlyWritten);
        }
        if (!m_file.flush())
            return failed(partlyWritten);
        if (!m_file.close())
            return failed(partlyWritten);
    }
    // The file holds the boxes' values now, whether or not the read-back below succeeds.
    m_baseline = Baseline{fileName, bytes};
    // The save itself succeeded; say so, so a failed read-back is not taken for a lost save.
    Result reloaded = LoadState(fileName);
    if (reloaded.outcome == Result::Outcome::Refused || reloaded.outcome == Result::Outcome::Failed)
        return Result::failed(std::string(savedButNotReadBack) + "\n" + reloaded.message);
    return reloaded;
}

void Process::LimitBox(TextBox& box, std::int16_t limit)
{
    if (leadingNumber(box.text()) > static_cast<double>(limit))
        box.setText(std::to_string(limit));
    if (leadingNumber(box.text()) < 0.0)
        box.setText("0");
}

} // namespace zorvak
