#include "Process.h"

#include "FieldTable.h"
#include "FileErrorText.h"
#include "TextRules.h"

#include <algorithm>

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

const std::string chooseAState = " Choose a state that the emulator saved (.zst, .zs1 to .zs9)";

// "Cannot read file X:\nWhy. What helps."
std::string cannotRead(const std::string& fileName, const ByteFile& file)
{
    const FileErrorText text = textOf(file.error(), file.systemError(), FileUse::Reading);
    return "Cannot read file " + fileName + ":\n" + text.reason + "." +
           (text.advice.empty() ? "" : " " + text.advice);
}

// "Cannot write file X:\nWhy. What it left. What helps."
std::string cannotWrite(const std::string& fileName, const ByteFile& file,
                        const std::string& consequence)
{
    const FileErrorText text = textOf(file.error(), file.systemError(), FileUse::Writing);
    return "Cannot write file " + fileName + ":\n" + text.reason + ". " + consequence +
           (text.advice.empty() ? "" : " " + text.advice);
}

const char* const nothingSaved = "Nothing was saved.";
const char* const partlyWritten = "The file may be partly written.";
const char* const valuesKept = "Your values are still in the boxes: save again to write them.";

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

// The fields' names in a sentence: "Minutes", "Minutes and Lives", "Sec., Minutes and Lives".
std::string fieldNames(const std::vector<std::size_t>& indices)
{
    std::string names;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0)
            names += i + 1 == indices.size() ? " and " : ", ";
        names += fieldName(fields[indices[i]]);
    }
    return names;
}

// Whether the person chose to write over this field while it held `onDisk`.
bool chosenToOverwrite(const std::vector<Conflict>& overwrite, std::size_t field,
                       std::uint8_t onDisk)
{
    return std::any_of(overwrite.begin(), overwrite.end(), [&](const Conflict& conflict) {
        return conflict.field == field && conflict.stateByte == onDisk;
    });
}

} // namespace

Result Process::readState(const std::string& fileName, StateRead& read)
{
    OpenFileGuard guard(m_file);
    const auto failed = [&] { return Result::failed(cannotRead(fileName, m_file)); };
    if (!m_file.open(fileName, ByteFile::Access::Read))
        return failed();
    if (!m_file.size(read.size))
        return failed();
    if (read.size < minimumStateSize) {
        return Result::refused("Cannot read file " + fileName + ":\n" + tooShortReason(read.size) +
                               "." + chooseAState + ".");
    }
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!m_file.readByte(fields[i].offset, read.bytes[i]))
            return failed();
    }
    if (!m_file.close())
        return failed();
    return Result::done();
}

namespace {

// Counts the routines' own settings of boxes for as long as it lives.
class SettingBoxes {
public:
    explicit SettingBoxes(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~SettingBoxes() { --m_depth; }
    SettingBoxes(const SettingBoxes&) = delete;
    SettingBoxes& operator=(const SettingBoxes&) = delete;

private:
    int& m_depth;
};

std::optional<std::uint8_t> meterLimitOf(std::size_t field)
{
    if (!isMeter(fields[field]))
        return std::nullopt;
    return static_cast<std::uint8_t>(meterLimit);
}

bool contains(const std::vector<std::size_t>& indices, std::size_t field)
{
    return std::find(indices.begin(), indices.end(), field) != indices.end();
}

} // namespace

void Process::show(std::size_t field, std::uint8_t byte)
{
    TextBox& box = m_boxes.box(fields[field].box);
    {
        const SettingBoxes setting(m_settingBoxes);
        box.setText(byteToText(byte));
    }
    // The meter rule, nested in the change, may have held the text at its limit: what the box
    // shows now is what the editor showed.
    m_tracked[field] = {{byte, std::nullopt}, box.text(), false};
}

bool Process::edited(std::size_t field)
{
    return m_tracked[field].edited(m_boxes.box(fields[field].box).text());
}

void Process::BoxChanged(BoxId box)
{
    const std::size_t field = fieldIndex(box);
    if (m_settingBoxes == 0 && field < fieldCount)
        m_tracked[field].personChanged = true;
}

Result Process::LoadState(const std::string& fileName)
{
    if (fileName.empty())
        return Result::skipped();

    BusyPointer busy(m_boxes);
    StateRead read;
    Result result = readState(fileName, read);
    if (!result.succeeded())
        return result;
    // Only now that the whole file has been read do the boxes change, so a failure never
    // leaves them holding parts of two files.
    m_trackedFile = fileName;
    for (std::size_t i = 0; i < fieldCount; ++i)
        show(i, read.bytes[i]);
    return result;
}

Result Process::FollowState(const std::string& fileName)
{
    if (fileName.empty() || fileName != m_trackedFile)
        return Result::skipped();

    BusyPointer busy(m_boxes);
    StateRead read;
    Result result = readState(fileName, read);
    if (!result.succeeded())
        return result;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::string text = m_boxes.box(fields[i].box).text();
        const MergeStep step = mergeField(m_tracked[i], text, read.bytes[i], meterLimitOf(i));
        // A meter held at its limit is written only by a save; here it only follows.
        const bool follows = step == MergeStep::Follow || (step == MergeStep::HeldWrite &&
                                                           !m_tracked[i].base.holds(read.bytes[i]));
        if (follows) {
            show(i, read.bytes[i]);
            result.followed.push_back(i);
        }
    }
    return result;
}

Result Process::SaveState(const std::string& fileName, const std::vector<Conflict>& overwrite)
{
    if (fileName.empty())
        return Result::skipped();

    SavePass pass;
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
        pass.boxBytes[i] = *byte;
    }

    BusyPointer busy(m_boxes);
    Result result = writeEdited(fileName, overwrite, pass);
    // The boxes that are not edited show what the state holds now, whatever became of the
    // writes: their values are the other program's, and were read whole.
    for (const std::size_t i : pass.follows)
        show(i, pass.before.bytes[i]);
    if (!result.succeeded())
        markUnconfirmed(pass, pass.attempted);
    else if (!pass.written.empty())
        result = confirmSave(fileName, pass);
    result.followed = pass.follows;
    return result;
}

Result Process::writeEdited(const std::string& fileName, const std::vector<Conflict>& overwrite,
                            SavePass& pass)
{
    OpenFileGuard guard(m_file);
    const auto failed = [&](const char* consequence) {
        return Result::failed(cannotWrite(fileName, m_file, consequence));
    };
    const FieldValues& before = pass.before.bytes;
    if (!m_file.open(fileName, ByteFile::Access::ReadWrite))
        return failed(nothingSaved);
    if (!m_file.size(pass.before.size) || !m_file.identity(pass.before.identity))
        return failed(nothingSaved);
    if (pass.before.size < minimumStateSize) {
        return Result::refused("Cannot write file " + fileName + ":\n" +
                               tooShortReason(pass.before.size) + ". " + nothingSaved +
                               chooseAState +
                               ", or wait until the emulator has finished saving, and save "
                               "again.");
    }
    for (std::size_t i = 0; i < fieldCount; ++i) {
        if (!m_file.readByte(fields[i].offset, pass.before.bytes[i]))
            return failed(nothingSaved);
    }

    // A state not loaded by this editor has no bases: every box is written, as typed.
    const bool tracked = fileName == m_trackedFile;
    std::vector<std::size_t> toWrite;
    std::vector<Conflict> conflicts;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        MergeStep step = MergeStep::Write;
        if (tracked) {
            step = mergeField(m_tracked[i], m_boxes.box(fields[i].box).text(), before[i],
                              meterLimitOf(i));
        }
        if (step == MergeStep::Conflict && chosenToOverwrite(overwrite, i, before[i]))
            step = MergeStep::Write;
        switch (step) {
        case MergeStep::Nothing:
            break;
        case MergeStep::Follow:
            pass.follows.push_back(i);
            break;
        case MergeStep::HeldWrite:
            if (!m_tracked[i].base.holds(before[i]))
                pass.follows.push_back(i);
            pass.boxBytes[i] = static_cast<std::uint8_t>(meterLimit);
            toWrite.push_back(i);
            break;
        case MergeStep::Write:
            toWrite.push_back(i);
            break;
        case MergeStep::Conflict:
            conflicts.push_back({i, pass.boxBytes[i], before[i]});
            break;
        }
    }
    if (!conflicts.empty()) {
        // Closed before anyone is asked: the other program may be saving to it.
        if (!m_file.close())
            return failed(nothingSaved);
        return Result::conflicting(std::move(conflicts));
    }

    for (const std::size_t i : toWrite) {
        pass.attempted.push_back(i);
        if (!m_file.writeByte(fields[i].offset, pass.boxBytes[i]))
            return failed(pass.written.empty() ? nothingSaved : partlyWritten);
        pass.written.push_back(i);
    }
    if (pass.written.empty())
        return Result::done(); // nothing edited: nothing to write, flush or confirm
    if (!m_file.flush() || !m_file.close())
        return failed(partlyWritten);
    return Result::done();
}

void Process::markUnconfirmed(const SavePass& pass, const std::vector<std::size_t>& unconfirmed)
{
    for (const std::size_t i : unconfirmed)
        m_tracked[i].base = {pass.before.bytes[i], pass.boxBytes[i]};
}

Result Process::confirmSave(const std::string& fileName, const SavePass& pass)
{
    // Done only for what is really in the state at that name: the same file, of the same size,
    // holding every byte written and every other field as the save's own read found it.
    // Otherwise the boxes keep the person's values, and no other file's values are put in them
    // unasked.
    StateRead after;
    std::string problem;
    bool sameFile = false;
    {
        OpenFileGuard guard(m_file);
        const auto readFailed = [&] {
            return "Cannot read back file " + fileName + ":\n" +
                   textOf(m_file.error(), m_file.systemError(), FileUse::Reading).reason +
                   ". The values were written, but they are not confirmed. " + valuesKept;
        };
        if (!m_file.open(fileName, ByteFile::Access::Read) || !m_file.size(after.size) ||
            !m_file.identity(after.identity)) {
            problem = readFailed();
        } else if (after.identity != pass.before.identity) {
            problem = "Cannot write file " + fileName +
                      ":\nAnother program replaced this state while it was being saved. " +
                      valuesKept;
        } else if (after.size != pass.before.size) {
            problem = "Cannot write file " + fileName +
                      ":\nThe state changed size while it was being saved: check it in the "
                      "emulator, then save again. Your values are still in the boxes.";
        } else {
            for (std::size_t i = 0; i < fieldCount && problem.empty(); ++i) {
                if (!m_file.readByte(fields[i].offset, after.bytes[i]))
                    problem = readFailed();
            }
            if (problem.empty() && !m_file.close())
                problem = readFailed();
            sameFile = problem.empty();
        }
    }
    if (sameFile) {
        std::vector<std::size_t> writtenOver;
        bool othersMoved = false;
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (!contains(pass.written, i))
                othersMoved = othersMoved || after.bytes[i] != pass.before.bytes[i];
            else if (after.bytes[i] != pass.boxBytes[i])
                writtenOver.push_back(i);
        }
        if (!writtenOver.empty()) {
            problem = "Cannot write file " + fileName + ":\nAnother program wrote " +
                      fieldNames(writtenOver) + " while it was being saved. " + valuesKept;
        } else if (othersMoved) {
            problem = "Cannot write file " + fileName +
                      ":\nAnother program saved this state while it was being saved, and your "
                      "values were written over what it saved. Check the state in the emulator.";
        }
    }
    if (problem.empty()) {
        for (std::size_t i = 0; i < fieldCount; ++i)
            show(i, after.bytes[i]);
        return Result::done();
    }
    markUnconfirmed(pass, pass.written);
    if (sameFile) {
        // What the state holds now, read whole: the boxes not edited take it at once.
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (!edited(i))
                show(i, after.bytes[i]);
        }
    }
    return Result::failed(problem);
}

void Process::LimitBox(TextBox& box, std::int16_t limit)
{
    if (leadingNumber(box.text()) > static_cast<double>(limit))
        box.setText(std::to_string(limit));
    if (leadingNumber(box.text()) < 0.0)
        box.setText("0");
}

} // namespace zorvak
