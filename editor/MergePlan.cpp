/*
 * Plans a save as a three-way merge of each field's box, its base and the byte on disk. stepOf
 * classifies one field. planMerge turns a conflict into a write when a Yes answer still names the
 * same field and bytes, then files each field under follows, writes or conflicts.
 */
#include "editor/MergePlan.h"
#include "presentation/FieldDisplay.h"

#include "presentation/MeterRule.h"

#include <algorithm>

namespace zorvak {

namespace {

MergeStep stepOf(std::size_t field, const FieldBase& base, const FieldEdit& edit,
                 std::uint8_t onDisk)
{
    if (!edit.edited) {
        // The meter's held byte is checked before the base, so it is written even where the state
        // is otherwise unchanged.
        if (isMeter(field) && heldMeterByte(onDisk) != onDisk)
            return MergeStep::HeldWrite;
        return base.holds(onDisk) ? MergeStep::Nothing : MergeStep::Follow;
    }
    if (base.holds(onDisk))
        return MergeStep::Write;
    // A text outside the byte range writes nothing the state could hold.
    return edit.byte == onDisk ? MergeStep::Write : MergeStep::Conflict;
}

} // namespace

MergePlan planMerge(const std::array<FieldBase, fieldCount>& bases,
                    const std::array<FieldEdit, fieldCount>& edits, const FieldBytes& onDisk,
                    const std::vector<Conflict>& answeredYes)
{
    MergePlan plan;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        MergeStep step = stepOf(i, bases[i], edits[i], onDisk[i]);
        // An answer that no longer names both current bytes does not count, so the field stays a
        // conflict and is asked about again.
        const bool answered =
            std::any_of(answeredYes.begin(), answeredYes.end(), [&](const Conflict& c) {
                return c.field == i && c.stateByte == onDisk[i] && edits[i].byte == c.boxByte;
            });
        if (step == MergeStep::Conflict && answered)
            step = MergeStep::Write;
        plan.steps[i] = step;
        switch (step) {
        case MergeStep::Nothing:
        case MergeStep::Follow:
            plan.follows.push_back(i);
            break;
        case MergeStep::HeldWrite:
            plan.follows.push_back(i);
            plan.writes[i] = heldMeterByte(onDisk[i]);
            break;
        case MergeStep::Write:
            plan.writes[i] = edits[i].byte;
            break;
        case MergeStep::Conflict:
            // A box whose text is not a byte records 0 as its byte.
            plan.conflicts.push_back({i, edits[i].byte.value_or(0), onDisk[i]});
            break;
        }
    }
    return plan;
}

} // namespace zorvak
