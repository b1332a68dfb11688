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
    const struct {
        const char* name;
        std::string textSet; // what the editor last put in the box
        FieldBase base;
        std::string boxText; // what the box holds now
        int onDisk;          // what the state holds now
        MergeStep step;
    } rows[] = {
        {"neither side changed it", "7", {7, std::nullopt}, "7", 7, MergeStep::Nothing},
        {"only the state changed it", "7", {7, std::nullopt}, "7", 9, MergeStep::Follow},
        {"only the box changed it", "7", {7, std::nullopt}, "12", 7, MergeStep::Write},
        {"both changed it, differently", "7", {7, std::nullopt}, "12", 9, MergeStep::Conflict},
        {"both changed it, to the same byte", "7", {7, std::nullopt}, "9", 9, MergeStep::Write},
        {"the same byte in another text", "7", {7, std::nullopt}, "9.4", 9, MergeStep::Write},
        {"03 typed over 3 is an edit", "3", {3, std::nullopt}, "03", 3, MergeStep::Write},
        {"03 typed over 3, the state changed",
         "3",
         {3, std::nullopt},
         "03",
         4,
         MergeStep::Conflict},
        {"typed back to the text that was there",
         "7",
         {7, std::nullopt},
         "7",
         9,
         MergeStep::Follow},
        {"a meter set to 60 and held at 48 is edited",
         "60",
         {60, std::nullopt},
         "48",
         60,
         MergeStep::Write},
        {"a meter held at 48, the state changed",
         "60",
         {60, std::nullopt},
         "48",
         30,
         MergeStep::Conflict},
        {"a write of unknown outcome: the old byte is unchanged",
         "7",
         {7, 12},
         "12",
         7,
         MergeStep::Write},
        {"a write of unknown outcome: the written byte is unchanged",
         "7",
         {7, 12},
         "12",
         12,
         MergeStep::Write},
        {"a write of unknown outcome: a third byte is a change",
         "7",
         {7, 12},
         "12",
         30,
         MergeStep::Conflict},
        {"a write of unknown outcome, box not edited: either byte is no change",
         "7",
         {7, 12},
         "7",
         12,
         MergeStep::Nothing},
        {"an emptied box is edited", "7", {7, std::nullopt}, "", 7, MergeStep::Write},
    };
    for (const auto& row : rows) {
        INFO(std::string(row.name));
        const TrackedField field{row.base, row.textSet};
        CHECK(zorvak::mergeField(field, row.boxText, static_cast<std::uint8_t>(row.onDisk)) ==
              row.step);
    }
}
