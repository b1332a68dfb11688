/*
 * After each step, unless a report was lost or a loss was caught, fails on any box
 * boxNotShowingState names.
 */
#include "support/promises/BoxesShowState.h"

#include "support/promises/StateShown.h"

void BoxesShowState::stepEnded()
{
    if (run.reportLost || run.lossCaught)
        return; // promise 12's
    if (const auto box = boxNotShowingState(run))
        run.fail("invariant 11: at rest, " + *box);
}
