// Writes the sample state, for trying the editor without the game:
//   zorvak-sample-state FILE      (FILE ends in .zst or .zs1 to .zs9, and does not exist yet)
// scripts/sample-state.sh builds and runs it.

#include "tools/SampleState.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zorvak-sample-state FILE.zst\n"
                             "Writes a sample state for the editor into a new file.\n");
        return 2;
    }
    const zorvak::SampleWrite result = zorvak::writeSampleState(argv[1]);
    std::fprintf(result.written ? stdout : stderr, "%s\n", result.message.c_str());
    return result.written ? 0 : 1;
}
