// Another program that saves a state, once, in one of the ways a real one does, for the tests
// of the watcher: a process of its own, a Windows program under Wine.
//   saving_program WAY FILE [HOLD_MS]
// WAY: in-place (one write), pages (4,096 bytes at a time), cut (cut to nothing, then written),
// rename (a new file renamed over FILE), create (a new file of that name), delete. HOLD_MS: how
// long the file is held open after its writes before it is closed.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool save(const fs::path& path, std::ios::openmode mode, std::size_t piece, int holdMs)
{
    const std::vector<char> bytes(7000, 'x');
    std::fstream file(path, mode | std::ios::out | std::ios::binary);
    if (!file)
        return false;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        file.write(bytes.data() + at,
                   static_cast<std::streamsize>(std::min(piece, bytes.size() - at)));
        file.flush(); // each piece its own write
    }
    if (holdMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    file.close();
    return !file.fail();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: saving_program WAY FILE [HOLD_MS]\n");
        return 2;
    }
    const std::string way = argv[1];
    const fs::path path = fs::u8path(argv[2]);
    const int holdMs = argc > 3 ? std::stoi(argv[3]) : 0;
    std::error_code error;
    if (way == "in-place")
        return save(path, std::ios::in, 7000, holdMs) ? 0 : 1;
    if (way == "pages")
        return save(path, std::ios::in, 4096, holdMs) ? 0 : 1;
    if (way == "cut")
        return save(path, std::ios::trunc, 7000, holdMs) ? 0 : 1;
    if (way == "create")
        return save(path, std::ios::trunc, 7000, holdMs) ? 0 : 1;
    if (way == "rename") {
        const fs::path fresh = path.string() + ".new";
        if (!save(fresh, std::ios::trunc, 7000, holdMs))
            return 1;
        fs::rename(fresh, path, error);
        return error ? 1 : 0;
    }
    if (way == "delete")
        return fs::remove(path, error) ? 0 : 1;
    std::fprintf(stderr, "saving_program: no way '%s'\n", way.c_str());
    return 2;
}
