// The three-way merge of one field: what the editor does with it, from whether its box is
// edited, whether the state changed it since its base, and what the box would write.

#include "Merge.h"

#include <doctest/doctest.h>

#include <optional>
#include <string>

using zorvak::FieldBase;
using zorvak::MergeStep;
using zorvak::TrackedField;

TEST_CASE("each field is merged from its box, its base and the state")
{
    constexpr auto none = std::nullopt;
    constexpr bool typed = true; // the person changed the box since the editor set it
    constexpr bool meter = true; // held within 0 to 48
    const struct {
        const char* name;
        std::string reference; // what the editor last showed in the box
        FieldBase base;
        bool personChanged;
        std::string boxText; // what the box holds now
        int onDisk;          // what the state holds now
        MergeStep step;
        bool isMeter = false;
    } rows[] = {
        // clang-format off
        {"neither side changed it",            "7", {7, none}, false, "7",   7, MergeStep::Nothing},
        {"only the state changed it",          "7", {7, none}, false, "7",   9, MergeStep::Follow},
        {"only the box changed it",            "7", {7, none}, typed, "12",  7, MergeStep::Write},
        {"both changed it, differently",       "7", {7, none}, typed, "12",  9, MergeStep::Conflict},
        {"both changed it, to the same byte",  "7", {7, none}, typed, "9",   9, MergeStep::Write},
        {"the same byte in another text",      "7", {7, none}, typed, "9.4", 9, MergeStep::Write},
        {"an emptied box is edited",           "7", {7, none}, typed, "",    7, MergeStep::Write},
        {"03 typed over 3 is an edit",         "3", {3, none}, typed, "03",  3, MergeStep::Write},
        {"03 typed over 3, the state moved",   "3", {3, none}, typed, "03",  4, MergeStep::Conflict},
        {"typed back to the text that was there", "7", {7, none}, typed, "7", 9, MergeStep::Follow},
        {"a text the editor set itself is no edit", "7", {7, none}, false, "12", 9, MergeStep::Follow},
        // A meter box over a byte above 48 shows 48: that is no edit, and never a conflict.
        {"a meter held at 48: its 48 is written", "48", {60, none}, false, "48", 60, MergeStep::HeldWrite, meter},
        {"a held meter, the state moved below 48", "48", {60, none}, false, "48", 30, MergeStep::Follow, meter},
        {"a held meter, the state moved above 48", "48", {60, none}, false, "48", 100, MergeStep::HeldWrite, meter},
        {"60 typed over a held 48 turns into 48: no edit", "48", {200, none}, typed, "48", 30, MergeStep::Follow, meter},
        {"a held meter typed to 30, the state moved", "48", {200, none}, typed, "30", 100, MergeStep::Conflict, meter},
        {"a meter within its range",           "40", {40, none}, false, "40", 40, MergeStep::Nothing, meter},
        {"a meter typed within its range",     "40", {40, none}, typed, "12", 40, MergeStep::Write, meter},
        // After a write whose outcome is unknown, the state may hold the old byte or the
        // written one: neither is another program's change, and the box stays edited,
        // whatever it shows, until a save confirms it.
        {"unknown write: the old byte",        "7", {7, 12}, typed, "12", 7,  MergeStep::Write},
        {"unknown write: the written byte",    "7", {7, 12}, typed, "12", 12, MergeStep::Write},
        {"unknown write, typed again",         "7", {7, 12}, typed, "15", 12, MergeStep::Write},
        {"unknown write: a third byte",        "7", {7, 12}, typed, "15", 30, MergeStep::Conflict},
        {"unknown write, typed back: the old byte", "7", {7, 12}, typed, "7", 7, MergeStep::Write},
        {"unknown write, typed back: the written byte", "7", {7, 12}, typed, "7", 12, MergeStep::Write},
        {"unknown write, typed back: a third byte", "7", {7, 12}, typed, "7", 30, MergeStep::Conflict},
        {"a held meter's unknown write stays edited", "48", {200, 48}, false, "48", 200, MergeStep::Write, meter},
        // clang-format on
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        const TrackedField field{row.base, row.reference, row.personChanged};
        const std::optional<std::uint8_t> limit =
            row.isMeter ? std::optional<std::uint8_t>(48) : std::nullopt;
        CHECK(zorvak::mergeField(field, row.boxText, static_cast<std::uint8_t>(row.onDisk),
                                 limit) == row.step);
    }
}
