/*
 * At each showing of the boxes, every edited field must show exactly the text its account holds;
 * the first mismatch fails the run and ends the scan.
 */
#include "support/promises/NothingTypedVanishes.h"

#include "support/HandWorked.h"

using namespace handworked;

void NothingTypedVanishes::boxesShown(const char* when)
{
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const FieldAccount& account = run.fields[i];
        if (account.edited() && run.view.texts[i] != account.text) {
            run.fail(std::string("invariant 2: ") + when + ", the box of " + nameOf(i) +
                     " shows \"" + run.view.texts[i] + "\", not \"" + account.text + "\"");
            return;
        }
    }
}
