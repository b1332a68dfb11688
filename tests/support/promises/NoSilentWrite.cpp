/*
 * Checks at two points of a Save that the editor writes only what it may. planned rejects a plan
 * whose last read could not have come from the file at any single moment between the read's clock
 * readings. writeMade checks each written byte against its box, the byte read in that open, and
 * the Save's Yes answers. Each reports through run.fail and returns.
 */
#include "support/promises/NoSilentWrite.h"

#include "support/HandWorked.h"

using namespace handworked;

void NoSilentWrite::planned(const OpenAccount& open)
{
    // An open with no read yet has nothing to judge.
    if (open.lastRead && !oneMoment(*open.lastRead))
        run.fail("invariant 3: the save planned from a read that the state never held at one "
                 "moment: another program's bytes landed while it read, and it holds a later "
                 "one without an earlier one");
}

// Replays the disk's landing record from clockBefore up to clockAfter, keeping a count of span
// bytes that differ from the read. The read is one moment as soon as that count reaches zero.
// Example: the read holds 5 at k, the span began with 3 there, and one landing writes 5 at k;
// differing drops from 1 to 0, the loop stops, and the result is true.
bool NoSilentWrite::oneMoment(const Record& read) const
{
    // The span as it stood when the read began (beyond the file's end, as a later lengthening
    // would leave it), then as each byte landed on that file while it ran.
    const Bytes file = run.disk.contentAt(read.identity.file, read.clockBefore);
    // Bytes past the file's end start as zero.
    Bytes span(spanLength, 0);
    for (std::size_t k = 0; k < spanLength && spanStart + k < file.size(); ++k)
        span[k] = file[spanStart + k];
    std::size_t differing = 0;
    for (std::size_t k = 0; k < spanLength; ++k)
        differing += span[k] != read.data[k] ? 1 : 0;
    // Keeps the count in step with one byte: the old byte's mismatch is removed before the new
    // one's is added.
    const auto set = [&](std::size_t k, std::uint8_t byte) {
        differing -= span[k] != read.data[k] ? 1 : 0;
        span[k] = byte;
        differing += span[k] != read.data[k] ? 1 : 0;
    };
    const auto& landings = run.disk.landings();
    // Each index names one landing in order; the loop stops early once the span matches.
    for (std::size_t i = read.clockBefore; differing > 0 && i < read.clockAfter; ++i) {
        const SimulatedDisk::Landing& landing = landings[i];
        if (landing.file != read.identity.file)
            continue;
        // A resize zeroes every span byte at or past its offset, as a later lengthening would
        // leave them.
        if (landing.resize) {
            for (std::size_t k = 0; k < spanLength; ++k) {
                if (spanStart + k >= landing.offset)
                    set(k, 0);
            }
        } else if (landing.offset >= spanStart && landing.offset < spanStart + spanLength) {
            set(landing.offset - spanStart, landing.byte);
        }
    }
    // True when the span matched the read at its start or after any landing within the read's
    // window.
    return differing == 0;
}

void NoSilentWrite::writeMade(const OpenAccount& open, const Record& write)
{
    // Any write must come in a read-write open of a running Save.
    if (!run.running(Activity::Save) || open.access != SeamFile::Access::ReadWrite) {
        run.fail("invariant 3: a write outside a save");
        return;
    }
    if (!open.span) {
        run.fail("invariant 3: a write in an open that did not first read the span");
        return;
    }
    const SaveAccount& save = run.now.save;
    for (std::size_t k = 0; k < write.data.size(); ++k) {
        const std::optional<std::size_t> field = fieldAt(write.offset + k);
        if (!field)
            continue; // no field: the rules' promise says so
        const std::size_t f = *field;
        const FieldAccount& account = run.fields[f];
        const std::optional<std::uint8_t> box = byteOf(account.text);
        if (!box)
            continue; // no byte: the rules' promise says so
        const std::uint8_t written = write.data[k];
        const std::uint8_t read = fieldByte(*open.span, f);
        const bool edited = account.edited();
        // The person's value: the box is edited, the written byte equals the box's byte, and the
        // byte read is one the field's account holds or already equals the write.
        const bool personsValue =
            edited && written == *box && (account.holds(read) || read == written);
        // A Yes answer covers the write only while both the box's byte and the byte read still
        // match the pair its question named.
        const bool answeredYes =
            written == *box && std::any_of(save.answeredYes.begin(), save.answeredYes.end(),
                                           [&](const zorvak::Conflict& c) {
                                               return c.field == f && c.boxByte == *box &&
                                                      c.stateByte == read;
                                           });
        // An unedited meter read above meterTop may be brought down to exactly meterTop, and to
        // nothing else.
        const bool heldWrite = !edited && meterField(f) && read > meterTop && written == meterTop;
        // Stops at the first byte no case allows, so one message names it.
        if (!personsValue && !answeredYes && !heldWrite) {
            run.fail("invariant 3: " + std::to_string(written) + " written into " + nameOf(f) +
                     " over " + std::to_string(read) + " (box \"" + account.text + "\", " +
                     (edited ? "edited" : "not edited") + ")");
            return;
        }
    }
}
