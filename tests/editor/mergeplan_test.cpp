// The merge of the person's edits with the state, field by field, as a three-way merge does:
// what counts as the person's edit, and what a save or a return does with each field.

#include "FieldBases.h"
#include "MergePlan.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace zorvak;

TEST_CASE("a box is edited when the person changed it away from what the editor showed")
{
    constexpr bool typed = true;
    const struct {
        const char* name;
        bool personChanged;
        std::string boxText;
        bool unconfirmed; // a save wrote it, and did not confirm it
        bool edited;
    } rows[] = {
        {"as the editor showed it", false, "48", false, false},
        {"typed over", typed, "12", false, true},
        {"typed back to what was shown", typed, "48", false, false},
        {"60 typed over a held 48, held at 48 again", typed, "48", false, false},
        {"emptied", typed, "", false, true},
        {"48 shown as 048", typed, "048", false, true},
        {"a save not confirmed, typed back", typed, "48", true, true},
        {"a save not confirmed, never typed (a held meter)", false, "48", true, true},
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        FieldBases bases;
        bases.shown(13, 200, 48); // Power: 200 in the state, held at 48 in the box
        if (row.personChanged)
            bases.changedByPerson(13);
        if (row.unconfirmed) {
            SaveOutcome outcome;
            outcome.status = SaveOutcome::Status::WriteFailed;
            outcome.before.bytes[13] = 200;
            outcome.writes[13] = 48;
            outcome.attempted = {13};
            bases.saveNotConfirmed(outcome);
        }
        CHECK(bases.edited(13, row.boxText) == row.edited);
    }
}

namespace {

constexpr std::size_t plain = 16; // Lives
constexpr std::size_t meter = 13; // Power, held within 0 to 48

// One field merged among sixteen that neither side changed.
MergePlan planOne(std::size_t field, FieldBase base, FieldEdit edit, int onDisk,
                  const std::vector<Conflict>& answeredYes = {})
{
    std::array<FieldBase, fieldCount> bases{};
    std::array<FieldEdit, fieldCount> edits{};
    FieldBytes disk{};
    for (std::size_t i = 0; i < fieldCount; ++i) {
        bases[i] = {static_cast<std::uint8_t>(i), std::nullopt};
        disk[i] = static_cast<std::uint8_t>(i);
        edits[i] = {false, static_cast<std::uint8_t>(i)};
    }
    bases[field] = base;
    edits[field] = edit;
    disk[field] = static_cast<std::uint8_t>(onDisk);
    return planMerge(bases, edits, disk, answeredYes);
}

} // namespace

TEST_CASE("each field is merged from its edit, its base and the state")
{
    constexpr auto none = std::nullopt;
    constexpr bool edited = true;
    const struct {
        const char* name;
        std::size_t field;
        FieldBase base;
        bool edited;
        std::optional<int> boxByte;
        int onDisk;
        MergeStep step;
        std::optional<int> written; // what a save writes there
        bool follows;
    } rows[] = {
        // clang-format off
        {"neither side changed it",          plain, {7, none}, false,  7,   7, MergeStep::Nothing,  none, false},
        {"only the state changed it",        plain, {7, none}, false,  7,   9, MergeStep::Follow,   none, true},
        {"only the box changed it",          plain, {7, none}, edited, 12,  7, MergeStep::Write,    12,   false},
        {"both changed it, differently",     plain, {7, none}, edited, 12,  9, MergeStep::Conflict, none, false},
        {"both changed it, to the same byte", plain, {7, none}, edited, 9,  9, MergeStep::Write,    9,    false},
        {"a box out of range, state moved",  plain, {7, none}, edited, none, 9, MergeStep::Conflict, none, false},
        // A meter box over a byte above 48 shows 48: that is no edit, and never a conflict.
        {"a meter held at 48: its 48 is written", meter, {60, none}, false, 48, 60, MergeStep::HeldWrite, 48, false},
        {"a held meter, the state moved below 48", meter, {60, none}, false, 48, 30, MergeStep::Follow, none, true},
        {"a held meter, the state moved above 48", meter, {60, none}, false, 48, 100, MergeStep::HeldWrite, 48, true},
        {"a meter within its range",         meter, {40, none}, false,  40, 40, MergeStep::Nothing, none, false},
        {"a held meter typed to 30, the state moved", meter, {200, none}, edited, 30, 100, MergeStep::Conflict, none, false},
        // After a write whose outcome is unknown, the state may hold the old byte or the
        // written one: neither is another program's change.
        {"unknown write: the old byte",      plain, {7, 12},   edited, 12,  7, MergeStep::Write,    12,   false},
        {"unknown write: the written byte",  plain, {7, 12},   edited, 12, 12, MergeStep::Write,    12,   false},
        {"unknown write, typed back to 7",   plain, {7, 12},   edited, 7,  12, MergeStep::Write,    7,    false},
        {"unknown write: a third byte",      plain, {7, 12},   edited, 15, 30, MergeStep::Conflict, none, false},
        // clang-format on
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        std::optional<std::uint8_t> boxByte;
        if (row.boxByte)
            boxByte = static_cast<std::uint8_t>(*row.boxByte);
        const MergePlan plan = planOne(row.field, row.base, {row.edited, boxByte}, row.onDisk);

        CHECK(plan.steps[row.field] == row.step);
        CHECK(plan.writes[row.field] == row.written);
        CHECK((plan.follows == std::vector<std::size_t>{row.field}) == row.follows);
        CHECK(plan.follows.size() == (row.follows ? 1U : 0U));
        CHECK(plan.writable() == (row.step != MergeStep::Conflict));
        if (row.step == MergeStep::Conflict) {
            REQUIRE(plan.conflicts.size() == 1);
            CHECK(plan.conflicts[0].field == row.field);
            CHECK(plan.conflicts[0].stateByte == row.onDisk);
        }
        // No other field is touched.
        for (std::size_t i = 0; i < fieldCount; ++i) {
            if (i != row.field)
                CHECK(plan.steps[i] == MergeStep::Nothing);
        }
    }
}

TEST_CASE("a conflict answered Yes is written, unless the state moved again since")
{
    const Conflict asked{plain, 12, 9};
    const struct {
        const char* name;
        int onDisk;
        MergeStep step;
    } rows[] = {
        {"the state still holds what was asked about", 9, MergeStep::Write},
        {"the state moved again: asked again", 10, MergeStep::Conflict},
        {"the state now holds the box's byte", 12, MergeStep::Write},
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        const MergePlan plan = planOne(plain, {7, std::nullopt}, {true, 12}, row.onDisk, {asked});
        CHECK(plan.steps[plain] == row.step);
    }
    // An answer about another field changes nothing here.
    const MergePlan other = planOne(plain, {7, std::nullopt}, {true, 12}, 9, {{0, 5, 6}});
    CHECK(other.steps[plain] == MergeStep::Conflict);
}
