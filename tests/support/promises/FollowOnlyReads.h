#pragma once

#include "support/promises/Promise.h"

// 10. A follow only reads. A report of the watch that the window takes between commands makes at
// most one open of the state, for reading, with one read in it: it writes nothing, and no
// dialog shows.
class FollowOnlyReads final : public Promise {
public:
    using Promise::Promise;

    void watchReported(bool reads) override;
    void fileCalled(const Record& call) override;
    void dialogShowing(const char* when) override;
    void stepEnded() override;

private:
    bool m_following = false; // the step is a report taken between commands
    int m_opens = 0;
    int m_reads = 0;
};
