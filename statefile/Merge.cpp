#include "Merge.h"

#include "TextRules.h"

namespace zorvak {

MergeStep mergeField(const TrackedField& field, const std::string& boxText, std::uint8_t onDisk)
{
    const bool edited = boxText != field.textSet;
    // A box not edited shows the state's byte: it follows whenever the state holds another,
    // even the byte of a write whose outcome was unknown, so that it never shows a value the
    // state does not hold.
    if (!edited)
        return textToByte(field.textSet) == onDisk ? MergeStep::Nothing : MergeStep::Follow;
    if (field.base.holds(onDisk))
        return MergeStep::Write;
    // A text outside the byte range writes nothing the state could hold.
    return textToByte(boxText) == onDisk ? MergeStep::Write : MergeStep::Conflict;
}

} // namespace zorvak
