// The merge of the person's edits with the state, field by field, as a three-way merge does:
// what counts as the person's edit, and what a save or a return does with each field.

#include "editor/EditTracker.h"
#include "editor/MergePlan.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace zorvak;

TEST_CASE("a box is edited when the person changed it away from what the editor showed")
{
    constexpr bool typed = true;
    // What a save that was not confirmed wrote into Power, which held 200: nothing, the 48 its
    // box showed while not edited (a held write), or the person's 30.
    enum class Unconfirmed { None, HeldWrite, PersonsValue };
    const struct {
        const char* name;
        bool personChanged;
        std::string boxText;
        Unconfirmed unconfirmed;
        bool edited;
    } rows[] = {
        {"as the editor showed it", false, "48", Unconfirmed::None, false},
        {"typed over", typed, "12", Unconfirmed::None, true},
        {"typed back to what was shown", typed, "48", Unconfirmed::None, false},
        {"60 typed over a held 48, held at 48 again", typed, "48", Unconfirmed::None, false},
        {"emptied", typed, "", Unconfirmed::None, true},
        {"48 shown as 048", typed, "048", Unconfirmed::None, true},
        // Typed back to the 48 shown before that save: the 48 it wrote was held, not typed.
        {"a held write not confirmed, typed back", typed, "48", Unconfirmed::HeldWrite, false},
        {"a held write not confirmed, never typed", false, "48", Unconfirmed::HeldWrite, false},
        {"the person's value not confirmed, typed back", typed, "48", Unconfirmed::PersonsValue,
         true},
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        EditTracker edits;
        edits.shown(13, 200, 48); // Power: 200 in the state, held at 48 in the box
        if (row.personChanged)
            edits.changedByPerson(13);
        if (row.unconfirmed != Unconfirmed::None) {
            const bool held = row.unconfirmed == Unconfirmed::HeldWrite;
            SaveOutcome outcome;
            outcome.status = SaveOutcome::Status::WriteFailed;
            outcome.before.bytes[13] = 200;
            outcome.writes[13] = held ? 48 : 30;
            outcome.attempted = {13};
            MergePlan plan;
            plan.steps[13] = held ? MergeStep::HeldWrite : MergeStep::Write;
            edits.saveNotConfirmed(outcome, plan);
            // Either byte counts as unchanged on the state until it is read again.
            CHECK(edits.bases()[13].holds(200));
            CHECK(edits.bases()[13].holds(held ? 48 : 30));
        }
        CHECK(edits.edited(13, row.boxText) == row.edited);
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
        bool follows;               // the box shows the state: every box not edited
    } rows[] = {
        // clang-format off
        {"neither side changed it",          plain, {7, none}, false,  7,   7, MergeStep::Nothing,  none, true},
        {"only the state changed it",        plain, {7, none}, false,  7,   9, MergeStep::Follow,   none, true},
        {"only the box changed it",          plain, {7, none}, edited, 12,  7, MergeStep::Write,    12,   false},
        {"both changed it, differently",     plain, {7, none}, edited, 12,  9, MergeStep::Conflict, none, false},
        {"both changed it, to the same byte", plain, {7, none}, edited, 9,  9, MergeStep::Write,    9,    false},
        {"a box out of range, state moved",  plain, {7, none}, edited, none, 9, MergeStep::Conflict, none, false},
        // A meter box over a byte above 48 shows 48: that is no edit, and never a conflict.
        {"a meter held at 48: its 48 is written", meter, {60, none}, false, 48, 60, MergeStep::HeldWrite, 48, true},
        {"a held meter, the state moved below 48", meter, {60, none}, false, 48, 30, MergeStep::Follow, none, true},
        {"a held meter, the state moved above 48", meter, {60, none}, false, 48, 100, MergeStep::HeldWrite, 48, true},
        {"a meter within its range",         meter, {40, none}, false,  40, 40, MergeStep::Nothing, none, true},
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
        const bool follows =
            std::find(plan.follows.begin(), plan.follows.end(), row.field) != plan.follows.end();
        CHECK(follows == row.follows);
        CHECK(plan.follows.size() == fieldCount - 1 + (row.follows ? 1U : 0U));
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

TEST_CASE("a Yes covers the two values its question named, and nothing else")
{
    const Conflict asked{plain, 12, 9};
    const struct {
        const char* name;
        int boxByte;
        int onDisk;
        MergeStep step;
    } rows[] = {
        {"both still hold what was asked about", 12, 9, MergeStep::Write},
        {"the state moved again: asked again", 12, 10, MergeStep::Conflict},
        {"the state now holds the box's byte", 12, 12, MergeStep::Write},
        {"the box changed since: asked again", 200, 9, MergeStep::Conflict},
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        const MergePlan plan =
            planOne(plain, {7, std::nullopt}, {true, static_cast<std::uint8_t>(row.boxByte)},
                    row.onDisk, {asked});
        CHECK(plan.steps[plain] == row.step);
    }
    // An answer about another field changes nothing here.
    const MergePlan other = planOne(plain, {7, std::nullopt}, {true, 12}, 9, {{0, 5, 6}});
    CHECK(other.steps[plain] == MergeStep::Conflict);
}
