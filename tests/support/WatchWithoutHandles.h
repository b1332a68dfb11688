#pragma once

#include "statefile/StateWatch.h"

// A watch of the tests' own, which the system never wakes: it gives nothing to wait on and
// holds no folder open.
class WatchWithoutHandles : public zorvak::StateWatch {
public:
#ifdef _WIN32
    void* waitHandle() const override
    {
        return nullptr;
    }
    void* folderHandle() const override
    {
        return nullptr;
    }
#else
    int descriptor() const override
    {
        return -1;
    }
#endif
};
