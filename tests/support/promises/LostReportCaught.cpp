/*
 * Once a loss has been caught, each step end must find the run at rest and showing the state, as
 * boxNotShowingState judges it.
 */
#include "support/promises/LostReportCaught.h"

#include "support/promises/StateShown.h"

void LostReportCaught::stepEnded()
{
    if (!run.lossCaught)
        return;
    if (const auto box = boxNotShowingState(run))
        run.fail("invariant 12: a report was lost, the state was read again or the person came "
                 "back since, and at rest, " +
                 *box);
}
