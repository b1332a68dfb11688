/*
 * Decides, from the run's account alone, whether the run is at rest and, if so, whether each
 * unchanged box shows the state's byte. LostReportCaught calls it after a caught loss. It returns
 * a message for the first fault found, or nothing when all is well or there is nothing to judge.
 */
#include "support/promises/StateShown.h"

#include "support/HandWorked.h"
#include "support/SimulatedWatch.h"

using namespace handworked;

std::optional<std::string> boxNotShowingState(const RunAccount& run)
{
    // A missing state, a closed window, an open dialog or a running command means the run is not
    // at rest.
    if (!run.loadedPath || run.windowClosed || run.dialogDepth > 0 ||
        run.now.activity != Activity::None)
        return std::nullopt;
    // The simulated system never refuses a watch.
    const auto* watch = dynamic_cast<const SimulatedWatch*>(run.view.waitedOn);
    if (!watch || !watch->watching() || watch->path() != *run.loadedPath)
        return "nothing watches " + *run.loadedPath;
    // Another program mid-save, or a report still pending, leaves the boxes owed, so nothing is
    // judged.
    if (run.disk.otherSaving() || watch->pending())
        return std::nullopt;
    const SimulatedDisk::Bytes* state = run.disk.peek(*run.loadedPath);
    if (!state || state->size() < leastStateSize)
        return std::nullopt; // it cannot be read: the boxes keep what they had
    // Copies just the span that fieldByte reads each field from.
    const std::vector<std::uint8_t> span(state->begin() + spanStart,
                                         state->begin() + spanStart + spanLength);
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const std::string shown = heldText(i, fieldByte(span, i));
        const FieldAccount& account = run.fields[i];
        // Boxes the person edited, or typed in since a read last showed them, are skipped.
        if (!account.edited() && !account.typedSinceShown && run.view.texts[i] != shown)
            return "the watch has nothing more to report, and the box of " + nameOf(i) +
                   " shows \"" + run.view.texts[i] + "\", and the state holds \"" + shown + "\"";
    }
    return std::nullopt;
}
