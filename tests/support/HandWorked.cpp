/*
 * Gives the checker's own answers for a state's fields and for typed texts. A text is either a row
 * of the typed-text table or one to three decimal digits. Meters show at most 48, and a field's
 * byte is found in one read that begins at spanStart.
 */
#include "support/HandWorked.h"

#include "statefile/FieldTable.h"
#include "support/SimulationStep.h"

#include <algorithm>

using zorvak::fields;

namespace handworked {

namespace {

// At most three digits, so stoi cannot overflow and "0042" is refused; "300" still passes here and
// is ruled out later.
bool plainDecimal(const std::string& text)
{
    return !text.empty() && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool meterField(std::size_t field)
{
    return fields[field].key == "life-energy" || fields[field].key == "power";
}

std::string heldText(std::size_t field, std::uint8_t byte)
{
    // A meter byte of 200 shows "48"; other fields show their byte as it is.
    return meterField(field) && byte > meterTop ? std::to_string(meterTop) : std::to_string(byte);
}

std::string nameOf(std::size_t field)
{
    return std::string(fields[field].key);
}

std::optional<std::size_t> fieldAt(std::uint64_t offset)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].offset == offset)
            return i;
    }
    return std::nullopt;
}

std::uint8_t fieldByte(const std::vector<std::uint8_t>& span, std::size_t field)
{
    // Field offsets count from the file's start, so the span must come from a read that began at
    // spanStart.
    return span[fields[field].offset - spanStart];
}

bool known(const std::string& text)
{
    return typedText(text) != nullptr || plainDecimal(text);
}

std::optional<std::uint8_t> byteOf(const std::string& text)
{
    if (const TypedText* row = typedText(text))
        return row->byte ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*row->byte))
                         : std::nullopt;
    // "300" is plain decimal but above 255, so it has no byte.
    if (plainDecimal(text) && std::stoi(text) <= 255)
        return static_cast<std::uint8_t>(std::stoi(text));
    return std::nullopt;
}

std::string meterTextOf(const std::string& text)
{
    if (const TypedText* row = typedText(text))
        return row->meterText;
    if (plainDecimal(text) && std::stoi(text) > meterTop)
        return std::to_string(meterTop);
    return text;
}

int barOf(const std::string& text)
{
    if (const TypedText* row = typedText(text))
        return row->meterBar;
    // "30" gives a bar of 30000 and "60" gives 48000.
    if (plainDecimal(text))
        return std::min(std::stoi(text), meterTop) * 1000;
    return 0;
}

std::string conflictsText(std::vector<zorvak::Conflict> conflicts)
{
    // The copy is sorted by field index, so the words do not depend on the order the conflicts
    // came in.
    std::sort(
        conflicts.begin(), conflicts.end(),
        [](const zorvak::Conflict& a, const zorvak::Conflict& b) { return a.field < b.field; });
    std::string text = "{";
    for (const zorvak::Conflict& c : conflicts) {
        text += " " + nameOf(c.field) + ": " + std::to_string(c.boxByte) + " in the box, " +
                std::to_string(c.stateByte) + " in the state;";
    }
    return text + " }";
}

} // namespace handworked
