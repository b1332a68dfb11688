#pragma once

#include "support/promises/Promise.h"

// 11. Once the last report is taken, the boxes show the state. With no save of another
// program's under way, nothing new on the state since the watch's last report, and no report
// lost since the state was last read, every box the person did not change shows the state.
class BoxesShowState final : public Promise {
public:
    using Promise::Promise;

    void stepEnded() override;
};
