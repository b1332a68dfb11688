#pragma once

#include <cstdio>
#include <cstdlib>

// A benchmark that cannot measure stops the run, saying which call failed and why.
[[noreturn]] inline void die(const char* what)
{
    std::perror(what);
    std::exit(1);
}
