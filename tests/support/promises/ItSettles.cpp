/*
 * Judges the closing promise in two calls. starting runs before the last Save: it notes each box's
 * byte and which boxes are edited, and returns whether that Save should be made at all. settled
 * then checks three things: that the Save reported Done, that every noted edit landed on disk at
 * its field's offset, and that every box now shows the disk's byte, unedited, with no meter above
 * meterTop. settled reads the loaded path and the disk's state without checking them, so it relies
 * on starting having returned true.
 */
#include "support/promises/ItSettles.h"

#include "support/HandWorked.h"

using namespace handworked;

bool ItSettles::starting()
{
    // A failed run, a closed window or no loaded state means no last Save is owed.
    if (run.failed() || run.windowClosed || !run.loadedPath)
        return false;
    const Bytes* state = run.disk.peek(*run.loadedPath);
    // A missing or short state file gives no last Save, since settled indexes into it by field
    // offsets.
    if (!state || state->size() < leastStateSize)
        return false;
    m_edited.clear();
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        m_bytes[i] = byteOf(run.fields[i].text);
        // One box that is not a byte means the Save would be refused, so the promise is not
        // judged.
        if (!m_bytes[i])
            return false;
        if (run.fields[i].edited())
            m_edited.push_back(i);
    }
    return true;
}

void ItSettles::settled()
{
    if (run.failed())
        return;
    // An unset result counts as not Done.
    if (!run.lastSaveDone.value_or(false)) {
        run.fail("invariant 8: the last Save, with nothing in its way, is not Done");
        return;
    }
    const Bytes& state = *run.disk.peek(*run.loadedPath);
    for (const std::size_t i : m_edited) {
        if (state[zorvak::fields[i].offset] != *m_bytes[i]) {
            run.fail("invariant 8: the person's " + std::to_string(*m_bytes[i]) + " in " +
                     nameOf(i) + " is not on disk, which holds " +
                     std::to_string(state[zorvak::fields[i].offset]));
            return;
        }
    }
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const std::uint8_t onDisk = state[zorvak::fields[i].offset];
        if (meterField(i) && onDisk > meterTop) {
            run.fail("invariant 8: " + nameOf(i) + " is " + std::to_string(onDisk) +
                     " on disk after the last Save");
            return;
        }
        // After the Save, no box may still be edited, and each must show heldText of the disk's
        // byte.
        if (run.fields[i].edited() || run.view.texts[i] != heldText(i, onDisk)) {
            run.fail("invariant 8: after the last Save, the box of " + nameOf(i) + " shows \"" +
                     run.view.texts[i] + "\" over " + std::to_string(onDisk));
            return;
        }
    }
}
