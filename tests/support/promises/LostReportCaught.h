#pragma once

#include "support/promises/Promise.h"

// 12. A lost report is caught up at the next return. Where a report was lost (the system lost
// it, or a save of the editor's drained another program's write, or the read that followed a
// report failed), the next return to the editor, or the next read of the state before it,
// leaves every box the person did not change showing the state, where nothing new is on it.
class LostReportCaught final : public Promise {
public:
    using Promise::Promise;

    void stepEnded() override;
};
