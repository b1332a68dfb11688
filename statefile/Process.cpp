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

std::string cannotRead(const std::string& fileName, const std::string& reason)
{
    return "Cannot read file " + fileName + ":\n" + reason + ".";
}

std::string cannotWrite(const std::string& fileName, const std::string& reason,
                        const std::string& consequence)
{
    return "Cannot write file " + fileName + ":\n" + reason + ". " + consequence;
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

// The label's caption without the colon some captions end with.
std::string fieldName(const Field& field)
{
    std::string_view name = field.caption;
    if (name.ends_with(':'))
        name.remove_suffix(1);
    return std::string(name);
}

} // namespace

Result Process::LoadState(const std::string& fileName)
{
    if (fileName.empty())
        return Result::skipped();

    std::array<std::uint8_t, fieldCount> bytes{};
    {
        BusyPointer busy(m_boxes);
        OpenFileGuard guard(m_file);
        if (!m_file.open(fileName, ByteFile::Access::Read))
            return Result::failed(cannotRead(fileName, m_file.errorString()));
        std::uint64_t size = 0;
        if (!m_file.size(size))
            return Result::failed(cannotRead(fileName, m_file.errorString()));
        if (size < minimumStateSize)
            return Result::refused(cannotRead(fileName, tooShortReason(size)));
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (!m_file.readByte(fields[i].offset, bytes[i]))
                return Result::failed(cannotRead(fileName, m_file.errorString()));
        }
        if (!m_file.close())
            return Result::failed(cannotRead(fileName, m_file.errorString()));

        // Only now that the whole file has been read do the boxes change, so a failure
        // never leaves them holding parts of two files.
        for (std::size_t i = 0; i < fieldCount; ++i)
            m_boxes.box(fields[i].box).setText(byteToText(bytes[i]));
    }
    return Result::done();
}

Result Process::SaveState(const std::string& fileName)
{
    if (fileName.empty())
        return Result::skipped();

    std::array<std::uint8_t, fieldCount> bytes{};
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::string text = m_boxes.box(fields[i].box).text();
        const std::optional<std::uint8_t> byte = textToByte(text);
        if (!byte) {
            return Result::refused(fieldName(fields[i]) + ": " + quoted(text) +
                                   " is not a value from 0 to 255. " + nothingSaved);
        }
        bytes[i] = *byte;
    }

    {
        BusyPointer busy(m_boxes);
        OpenFileGuard guard(m_file);
        if (!m_file.open(fileName, ByteFile::Access::ReadWrite))
            return Result::failed(cannotWrite(fileName, m_file.errorString(), nothingSaved));
        std::uint64_t size = 0;
        if (!m_file.size(size))
            return Result::failed(cannotWrite(fileName, m_file.errorString(), nothingSaved));
        if (size < minimumStateSize)
            return Result::refused(cannotWrite(fileName, tooShortReason(size), nothingSaved));
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (!m_file.writeByte(fields[i].offset, bytes[i])) {
                return Result::failed(cannotWrite(fileName, m_file.errorString(),
                                                  i == 0 ? nothingSaved : partlyWritten));
            }
        }
        if (!m_file.flush())
            return Result::failed(cannotWrite(fileName, m_file.errorString(), partlyWritten));
        if (!m_file.close())
            return Result::failed(cannotWrite(fileName, m_file.errorString(), partlyWritten));
    }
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
