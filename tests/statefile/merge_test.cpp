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
    const struct {
        const char* name;
        std::string textSet; // what the editor last put in the box
        FieldBase base;
        std::string boxText; // what the box holds now
        int onDisk;          // what the state holds now
        MergeStep step;
    } rows[] = {
        // clang-format off
        {"neither side changed it",            "7", {7, none}, "7",   7, MergeStep::Nothing},
        {"only the state changed it",          "7", {7, none}, "7",   9, MergeStep::Follow},
        {"only the box changed it",            "7", {7, none}, "12",  7, MergeStep::Write},
        {"both changed it, differently",       "7", {7, none}, "12",  9, MergeStep::Conflict},
        {"both changed it, to the same byte",  "7", {7, none}, "9",   9, MergeStep::Write},
        {"the same byte in another text",      "7", {7, none}, "9.4", 9, MergeStep::Write},
        {"an emptied box is edited",           "7", {7, none}, "",    7, MergeStep::Write},
        {"03 typed over 3 is an edit",         "3", {3, none}, "03",  3, MergeStep::Write},
        {"03 typed over 3, the state moved",   "3", {3, none}, "03",  4, MergeStep::Conflict},
        {"typed back to the text that was there", "7", {7, none}, "7", 9, MergeStep::Follow},
        {"a meter set to 60, held at 48, is edited", "60", {60, none}, "48", 60, MergeStep::Write},
        {"a meter held at 48, the state moved", "60", {60, none}, "48", 30, MergeStep::Conflict},
        // After a write whose outcome is unknown, the state may hold the old byte or the
        // written one: neither is another program's change.
        {"unknown write: the old byte",        "7", {7, 12}, "12", 7,  MergeStep::Write},
        {"unknown write: the written byte",    "7", {7, 12}, "12", 12, MergeStep::Write},
        {"unknown write, typed again",         "7", {7, 12}, "15", 12, MergeStep::Write},
        {"unknown write: a third byte",        "7", {7, 12}, "15", 30, MergeStep::Conflict},
        // A box not edited shows what the state holds, whatever the base.
        {"unknown write, typed back: the old byte", "7", {7, 12}, "7", 7, MergeStep::Nothing},
        {"unknown write, typed back: the written byte", "7", {7, 12}, "7", 12, MergeStep::Follow},
        {"a written byte, typed back",         "7", {12, none}, "7", 12, MergeStep::Follow},
        // clang-format on
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        const TrackedField field{row.base, row.textSet};
        CHECK(zorvak::mergeField(field, row.boxText, static_cast<std::uint8_t>(row.onDisk)) ==
              row.step);
    }
}
