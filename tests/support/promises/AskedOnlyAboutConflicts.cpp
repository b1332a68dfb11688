/*
 * Checks each question the editor shows against the conflicts worked out from the save's open and
 * the boxes. The question must come during a save, in a read-write open that has read the span and
 * not yet written. Its conflicts must match, through conflictsText, those recomputed field by
 * field, and there must be at least one.
 */
#include "support/promises/AskedOnlyAboutConflicts.h"

#include "support/HandWorked.h"

using namespace handworked;

void AskedOnlyAboutConflicts::questionShown(const zorvak::Question& question,
                                            const SaveAccount* save, const OpenAccount* open)
{
    if (!save || !open) {
        run.fail("invariant 4: a question outside a save that stopped to ask");
        return;
    }
    if (open->access != SeamFile::Access::ReadWrite || !open->span || !open->writes.empty()) {
        run.fail("invariant 4: a question that no read of the span in an open for writing led to");
        return;
    }
    std::vector<zorvak::Conflict> expected;
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const FieldAccount& account = run.fields[i];
        const std::optional<std::uint8_t> box = byteOf(account.text);
        if (!account.edited() || !box)
            continue; // a box that holds no byte: the rules' promise says so
        const std::uint8_t read = fieldByte(*open->span, i);
        // A Yes counts only for the same field with the same box byte and state byte. A new value
        // in either asks again.
        const bool answered = std::any_of(
            save->answeredYes.begin(), save->answeredYes.end(), [&](const zorvak::Conflict& c) {
                return c.field == i && c.boxByte == *box && c.stateByte == read;
            });
        if (!account.holds(read) && read != *box && !answered)
            expected.push_back({i, *box, read});
    }
    // Both checks run: a question naming conflicts where none exist fails twice.
    if (conflictsText(question.conflicts) != conflictsText(expected))
        run.fail("invariant 4: asked " + conflictsText(question.conflicts) +
                 ", where the conflicts are " + conflictsText(expected));
    if (expected.empty())
        run.fail("invariant 4: a question with no conflict");
}
