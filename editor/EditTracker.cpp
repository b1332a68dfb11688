#include "editor/EditTracker.h"

#include "statefile/TextRules.h"

namespace zorvak {

void EditTracker::shown(std::size_t field, std::uint8_t byte, std::uint8_t shownByte)
{
    m_fields[field] = {{byte, std::nullopt}, shownByte, false, false};
}

void EditTracker::changedByPerson(std::size_t field)
{
    m_fields[field].personChanged = true;
}

void EditTracker::saveNotConfirmed(const SaveOutcome& outcome, const MergePlan& plan)
{
    if (outcome.status == SaveOutcome::Status::Done)
        return;
    // Every write made or tried: where the save failed at a write, the last of them may have
    // reached the state or not.
    for (const std::size_t field : outcome.attempted) {
        Tracked& tracked = m_fields[field];
        tracked.base = {outcome.before.bytes[field], *outcome.writes[field]};
        if (plan.steps[field] != MergeStep::HeldWrite)
            tracked.unconfirmed = true;
    }
}

bool EditTracker::edited(std::size_t field, const std::string& boxText) const
{
    const Tracked& tracked = m_fields[field];
    return tracked.unconfirmed ||
           (tracked.personChanged && boxText != byteToText(tracked.reference));
}

std::array<FieldBase, fieldCount> EditTracker::bases() const
{
    std::array<FieldBase, fieldCount> result;
    for (std::size_t i = 0; i < fieldCount; ++i)
        result[i] = m_fields[i].base;
    return result;
}

} // namespace zorvak
