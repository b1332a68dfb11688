#pragma once

#include <string>

// The start-up children: a fresh process of the bench shows one window, waits for its first
// frame, and quits. `mode` is "bare" (a main window with seventeen empty boxes), "controls"
// (the editor's controls, captions and font, and none of its code) or "editor" (the editor as
// the program's start makes it, loading argv[2]).
int runChildWindow(int argc, char** argv, const std::string& mode);
