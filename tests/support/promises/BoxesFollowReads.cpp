/*
 * Checks how the boxes follow reads of the state. The run calls returnSettled when a deferred
 * return is settled, opened and readMade for file calls, returnEnded after a return and boxesShown
 * whenever the view is redrawn. Each check fails the run against the accounts kept in run.
 */
#include "support/promises/BoxesFollowReads.h"

#include "support/HandWorked.h"

using namespace handworked;

void BoxesFollowReads::returnSettled(bool owed, bool read, const std::string& what)
{
    // Owed and read must agree: a read not owed fails, and so does an owed read that never
    // happened.
    if (read && !owed)
        run.fail("invariant 5: the person came back during a command that read the state after "
                 "its last dialog, and the state was read again (" +
                 what + ")");
    else if (!read && owed)
        run.fail("invariant 5: the person came back during a command, and the state was not "
                 "read when it ended" +
                 (what.empty() ? std::string() : " (" + what + ")"));
}

void BoxesFollowReads::opened(const std::string& path)
{
    // With no loaded path, any open during a return fails.
    if (run.running(Activity::Follow) && (!run.loadedPath || path != *run.loadedPath))
        run.fail("invariant 5: a return read " + path + ", not the state loaded");
}

void BoxesFollowReads::readMade(const OpenAccount& open)
{
    // Only read-only opens are checked, so a save's read-write open may read more than once.
    if (open.access == SeamFile::Access::Read && open.reads > 1)
        run.fail("invariant 5: one open for reading read the state " + std::to_string(open.reads) +
                 " times");
}

void BoxesFollowReads::returnEnded(const RunningAccount& back)
{
    // Only a read lets the boxes not edited follow what the emulator saved meanwhile.
    if (run.loadedPath && !run.windowClosed && !back.open) {
        run.fail("invariant 5: the person came back, and the state was not read");
        return;
    }
    // What the person types next replaces a value they did not type, as after Tab; and a box
    // whose value stayed keeps its selection as it was.
    if (back.caretTookValue && run.view.selected != back.caret)
        run.fail("invariant 5: the box of " + nameOf(*back.caret) +
                 " has the caret and took a new value on a return, and its text is not selected");
    else if (!back.caretTookValue && run.view.selected != back.selectedBefore)
        run.fail("invariant 5: a return that gave the caret's box no new value changed which "
                 "box's text is selected");
}

void BoxesFollowReads::boxesShown(const char* when)
{
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const FieldAccount& account = run.fields[i];
        // Only the first mismatch is reported, so each call fails the run at most once.
        if (!account.edited() && run.view.texts[i] != account.text) {
            run.fail(std::string("invariant 5: ") + when + ", the box of " + nameOf(i) +
                     " shows \"" + run.view.texts[i] + "\", not \"" + account.text + "\"");
            return;
        }
    }
}
