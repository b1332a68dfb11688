/*
 * Fails the run if the simulated disk still has a file open when a dialog shows or a step ends.
 */
#include "support/promises/NothingLeftOpen.h"

void NothingLeftOpen::dialogShowing(const char* when)
{
    if (run.disk.isOpen())
        run.fail(std::string("invariant 7: a file is open while ") + when + " shows");
}

void NothingLeftOpen::stepEnded()
{
    if (run.disk.isOpen())
        run.fail("invariant 7: a file is still open when the commands have ended");
}
