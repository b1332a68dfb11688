#include "Merge.h"

#include "TextRules.h"

namespace zorvak {

MergeStep mergeField(const TrackedField& field, const std::string& boxText, std::uint8_t onDisk)
{
    const bool edited = boxText != field.textSet;
    const bool changedOnDisk = !field.base.holds(onDisk);
    if (!edited)
        return changedOnDisk ? MergeStep::Follow : MergeStep::Nothing;
    if (!changedOnDisk)
        return MergeStep::Write;
    // A text outside the byte range writes nothing the state could hold.
    return textToByte(boxText) == onDisk ? MergeStep::Write : MergeStep::Conflict;
}

} // namespace zorvak
