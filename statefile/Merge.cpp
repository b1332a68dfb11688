#include "Merge.h"

#include "TextRules.h"

namespace zorvak {

MergeStep mergeField(const TrackedField& field, const std::string& boxText, std::uint8_t onDisk,
                     std::optional<std::uint8_t> meterLimit)
{
    if (!field.edited(boxText)) {
        if (meterLimit && onDisk > *meterLimit)
            return MergeStep::HeldWrite;
        return field.base.holds(onDisk) ? MergeStep::Nothing : MergeStep::Follow;
    }
    if (field.base.holds(onDisk))
        return MergeStep::Write;
    // A text outside the byte range writes nothing the state could hold.
    return textToByte(boxText) == onDisk ? MergeStep::Write : MergeStep::Conflict;
}

} // namespace zorvak
