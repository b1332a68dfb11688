#pragma once

#include <cstdlib>
#include <iostream>
#include <string>

// Ends a test program that cannot run its case here, with the code CTest counts as skipped
// (77), naming the reason: a case that cannot run never passes. Only for a case that has a
// CTest entry of its own, with SKIP_RETURN_CODE 77.
[[noreturn]] inline void skipThisRun(const std::string& reason)
{
    std::cout << "SKIPPED: " << reason << std::endl;
    std::exit(77);
}
