// Measures what the editor costs against the floor the system sets, in the same run:
//   load and save of a 270 KB state against raw open, positioned transfers and close;
//   the same on a sparse 4 GiB state;
//   start-up to the first frame, against a bare window of the same size and boxes;
//   peak resident memory with a state loaded, against that bare window;
//   the follow of another program's save, from just before its close() to the view's last
//   shown text, against a blocking read of a bare inotify descriptor and one read of the state.
// scripts/bench.sh builds it in Release and prints the ratios.

#include "bench/Die.h"
#include "bench/SavingChild.h"
#include "bench/StartupWindows.h"
#include "cli/CommandLine.h"
#include "editor/EditorModel.h"
#include "editor/EditorView.h"
#include "layout/BoxId.h"
#include "statefile/FieldTable.h"
#include "statefile/StateFile.h"
#include "statefile/StateWatcher.h"
#include "window-qt/frmEditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string g_self;        // this executable, for the start-up children
std::string g_smallState;  // 270 KB
std::string g_sparseState; // 4 GiB, sparse

void makeState(const std::string& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        die("open");
    std::array<char, 8192> head{};
    std::snprintf(head.data(), head.size(), "ZSNES Save State File V0.6");
    for (std::size_t i = 32; i < head.size(); ++i)
        head[i] = static_cast<char>((i * 2654435761u) >> 24);
    for (const zorvak::Field& field : zorvak::fields)
        head[field.offset] = 20;
    if (::pwrite(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
        die("pwrite");
    if (::ftruncate(fd, size) != 0)
        die("ftruncate");
    ::close(fd);
}

// A view that only stores what it is shown, so a command's figure is the file path's and the
// editor model's own cost.
class TextOnlyView final : public zorvak::EditorView {
public:
    void showText(std::size_t field, const std::string& text) override { m_texts[field] = text; }
    void showMeter(std::size_t, int) override {}
    void enableCommand(zorvak::Command, bool) override {}
    void selectText(std::size_t, bool) override {}
    std::optional<std::size_t> caretField() const override { return std::nullopt; }
    void showBusyPointer() override {}
    void restorePointer() override {}
    void waitOn(const zorvak::StateWatch* watch) override { m_watch = watch; }
    void wakeAt(std::optional<zorvak::StateWatch::Clock::time_point>) override {}
    void closeWindow() override {}

    const std::string& text(std::size_t field) const { return m_texts[field]; }
    const zorvak::StateWatch* watch() const { return m_watch; }

private:
    std::array<std::string, zorvak::fieldCount> m_texts;
    const zorvak::StateWatch* m_watch = nullptr;
};

// The editor model over that view, reaching the disk.
class TextOnlyEditor {
public:
    zorvak::EditorModel& model() { return m_model; }
    void type(std::size_t field, const std::string& text) { m_model.textChanged(field, text); }
    const TextOnlyView& view() const { return m_view; }

private:
    TextOnlyView m_view;
    zorvak::StateFile m_file;
    zorvak::EditorModel m_model{m_view, m_file, {}};
};

// The real window handed its model, as the program's start makes them; the person types into
// its boxes.
class WindowEditor {
public:
    WindowEditor() { m_window.attach(m_model); }
    zorvak::EditorModel& model() { return m_model; }
    void type(std::size_t field, const std::string& text)
    {
        m_window.lineEdit(zorvak::boxOf(field))->setText(QString::fromStdString(text));
    }

private:
    zorvak::StateFile m_disk;
    frmEditor m_window;
    zorvak::EditorModel m_model{m_window, m_disk, m_window.dialogs()};
};

// The editor's dialogs answering at once: the Open dialog with `path`; a message is the failure
// of the command that showed it.
class Answers {
public:
    Answers(zorvak::EditorModel& model, const std::string& path)
        : m_model(model)
    {
        model.dialogs().askFileName = [&path](const zorvak::FileQuestion&) { return path; };
        model.dialogs().showMessage = [this](const zorvak::Message& message) {
            m_failure = message.text;
        };
    }

    void run(zorvak::Command command, benchmark::State& state)
    {
        m_model.commandChosen(command);
        if (!m_failure.empty())
            state.SkipWithError(m_failure.c_str());
    }

private:
    zorvak::EditorModel& m_model;
    std::string m_failure;
};

// The floor: the system's own calls, nothing else. The fields lie in one span of the state, and
// in five runs of adjacent bytes, which the editor reads and writes as the floor does.
constexpr off_t spanStart = 0x0E1C;
constexpr std::size_t spanLength = 0x1B55 - 0x0E1C + 1;
constexpr struct {
    off_t offset;
    std::size_t length;
} runs[] = {{0x0E1C, 6}, {0x0E49, 6}, {0x0E34, 2}, {0x1B54, 2}, {0x0E40, 1}};

// Each open asks for the file's type, size and inode, as the editor's must: a state that is no
// regular file, or too short, is refused before it is read, and the save's read-back tells by
// the inode that it found the same file.
int rawOpen(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        die("open");
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_INO, &status) != 0)
        die("statx");
    benchmark::DoNotOptimize(status);
    return fd;
}

void rawLoad(const std::string& path)
{
    const int fd = rawOpen(path, O_RDONLY);
    std::array<unsigned char, spanLength> span{};
    if (::pread(fd, span.data(), span.size(), spanStart) != static_cast<ssize_t>(span.size()))
        die("pread");
    benchmark::DoNotOptimize(span);
    ::close(fd);
}

void rawSave(const std::string& path)
{
    const int fd = rawOpen(path, O_RDWR);
    // The save first reads the fields, to merge them with the boxes.
    std::array<unsigned char, spanLength> before{};
    if (::pread(fd, before.data(), before.size(), spanStart) != static_cast<ssize_t>(before.size()))
        die("pread");
    benchmark::DoNotOptimize(before);
    const std::array<unsigned char, 6> bytes{20, 20, 20, 20, 20, 20};
    for (const auto& run : runs) {
        if (::pwrite(fd, bytes.data(), run.length, run.offset) != static_cast<ssize_t>(run.length))
            die("pwrite");
    }
    if (::fsync(fd) != 0)
        die("fsync");
    ::close(fd);
    rawLoad(path); // the save's read-back
}

const std::string& stateFor(const benchmark::State& state)
{
    return state.range(0) == 0 ? g_smallState : g_sparseState;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Function>
double secondsOf(Function&& function)
{
    const auto start = std::chrono::steady_clock::now();
    function();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor and the routine take turns, so the disk's changing pace touches both alike.
// Reports the medians of both; the benchmark's own time is the routine's. `prepare` runs
// before each turn of the routine, untimed.
template <class Floor, class Routine, class Prepare = void (*)()>
void againstFloor(
    benchmark::State& state, Floor&& floor, Routine&& routine, Prepare&& prepare = [] {})
{
    std::vector<double> floorSeconds, routineSeconds;
    for (auto _ : state) {
        floorSeconds.push_back(secondsOf(floor));
        prepare();
        routineSeconds.push_back(secondsOf(routine));
        state.SetIterationTime(routineSeconds.back());
    }
    state.counters["floor_s"] = median(floorSeconds);
    state.counters["routine_s"] = median(routineSeconds);
}

// Editor: TextOnlyEditor for the file path's and the model's own cost, WindowEditor for the
// real window's.
template <class Editor>
void BM_LoadState(benchmark::State& state)
{
    Editor editor;
    const std::string& path = stateFor(state);
    Answers answers(editor.model(), path);
    againstFloor(
        state, [&] { rawLoad(path); }, [&] { answers.run(zorvak::Command::Load, state); });
}

template <class Editor>
void BM_SaveState(benchmark::State& state)
{
    Editor editor;
    const std::string& path = stateFor(state);
    Answers answers(editor.model(), path);
    answers.run(zorvak::Command::Load, state);
    // Every box edited before each save, as a person would, so that every field is written
    // and read back: 21 where the last save left 20, and back.
    bool odd = false;
    const auto typeIntoEveryBox = [&] {
        odd = !odd;
        for (std::size_t i = 0; i < zorvak::fieldCount; ++i)
            editor.type(i, odd ? "21" : "20");
    };
    againstFloor(
        state, [&] { rawSave(path); }, [&] { answers.run(zorvak::Command::Save, state); },
        typeIntoEveryBox);
}

// zorvak-state in process, as a script runs it: `show` of one state against the floor of a load,
// `set` of one value against open, the read, one write, the flush, the read-back and close.
void rawSetOne(const std::string& path, unsigned char value)
{
    const int fd = rawOpen(path, O_RDWR);
    std::array<unsigned char, spanLength> before{};
    if (::pread(fd, before.data(), before.size(), spanStart) != static_cast<ssize_t>(before.size()))
        die("pread");
    benchmark::DoNotOptimize(before);
    if (::pwrite(fd, &value, 1, 0x0E40) != 1)
        die("pwrite");
    if (::fsync(fd) != 0)
        die("fsync");
    ::close(fd);
    rawLoad(path);
}

void runStateCommand(const std::vector<std::string>& arguments, benchmark::State& state)
{
    zorvak::StateFile file;
    std::ostringstream out;
    std::ostringstream err;
    if (zorvak::runCommandLine(arguments, file, out, err) != zorvak::ExitCode::Done)
        state.SkipWithError(err.str().c_str());
}

void BM_StateShow(benchmark::State& state)
{
    const std::string& path = stateFor(state);
    againstFloor(
        state, [&] { rawLoad(path); },
        [&] {
            runStateCommand({"show", path}, state);
        });
}

void BM_StateSet(benchmark::State& state)
{
    const std::string& path = stateFor(state);
    bool odd = false;
    againstFloor(
        state, [&] { rawSetOne(path, odd ? 21 : 20); },
        [&] {
            runStateCommand({"set", path, odd ? "lives=21" : "lives=20"}, state);
        },
        [&] { odd = !odd; });
}

void waitReadable(int fd)
{
    pollfd waiting{fd, POLLIN, 0};
    while (::poll(&waiting, 1, -1) < 0) {
        if (errno != EINTR)
            die("poll");
    }
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// The follow of another program's save: the real watcher and the model, waited on with poll as
// the windows wait, to the view's last shown text; against a blocking read() of a bare inotify
// descriptor, then an open, one read of the span and a close. Saves and floors take turns.
void BM_Follow(benchmark::State& state)
{
    const std::string& path = g_smallState;
    TextOnlyEditor editor;
    editor.model().followWith([] { return std::make_unique<zorvak::StateWatcher>(); });
    Answers answers(editor.model(), path);
    answers.run(zorvak::Command::Load, state);
    const zorvak::StateWatch* watch = editor.view().watch();
    if (!watch) {
        state.SkipWithError("no watch of the state");
        return;
    }
    const int bare = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (bare < 0 || ::inotify_add_watch(bare, path.c_str(), IN_CLOSE_WRITE) < 0)
        die("inotify");
    const auto drainBare = [bare] {
        std::array<char, 4096> events{};
        while (::read(bare, events.data(), events.size()) > 0) {
        }
    };
    SavingChild child(path);
    constexpr std::size_t lives = 16;
    std::vector<double> floorSeconds, routineSeconds;
    unsigned char value = 0;
    for (auto _ : state) {
        // The floor: what any follower must do.
        drainBare();
        value = static_cast<unsigned char>(value % 200 + 1);
        const auto floorSaved = child.save(value);
        waitReadable(bare);
        drainBare();
        rawLoad(path);
        floorSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - floorSaved).count());

        // The editor: what the floor's save left is taken first, untimed.
        editor.model().watchReported();
        value = static_cast<unsigned char>(value % 200 + 1);
        const std::string expected = std::to_string(value);
        const auto saved = child.save(value);
        while (editor.view().text(lives) != expected) {
            waitReadable(watch->descriptor());
            editor.model().watchReported();
        }
        routineSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - saved).count());
        state.SetIterationTime(routineSeconds.back());
    }
    ::close(bare);
    state.counters["floor_s"] = median(floorSeconds);
    state.counters["routine_s"] = median(routineSeconds);
    state.counters["floor_p99_s"] = percentile(floorSeconds, 0.99);
    state.counters["routine_p99_s"] = percentile(routineSeconds, 0.99);
}

// Start-up and memory are measured in fresh processes of this executable.
struct ChildFigures {
    double seconds = 0;
    long peakKilobytes = 0;
};

ChildFigures runChild(const char* mode)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        die("fork");
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(g_self.c_str(), g_self.c_str(), mode, g_smallState.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("child");
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// Bare window and editor take turns, so a drift of the machine's speed touches both alike.
void BM_Startup(benchmark::State& state)
{
    const char* const modes[] = {"bare", "controls", "editor"};
    std::array<std::vector<double>, 3> seconds, kilobytes;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 3; ++i) {
            const ChildFigures figures = runChild((std::string("--child-") + modes[i]).c_str());
            seconds[i].push_back(figures.seconds);
            kilobytes[i].push_back(static_cast<double>(figures.peakKilobytes));
        }
        state.SetIterationTime(seconds[2].back());
    }
    for (std::size_t i = 0; i < 3; ++i) {
        state.counters[std::string(modes[i]) + "_s"] = median(seconds[i]);
        state.counters[std::string(modes[i]) + "_peak_kB"] = median(kilobytes[i]);
    }
}

} // namespace

// Argument 0: the 270 KB state; 1: the sparse 4 GiB state.
BENCHMARK_TEMPLATE(BM_LoadState, TextOnlyEditor)->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK_TEMPLATE(BM_LoadState, WindowEditor)->Arg(0)->UseManualTime();
BENCHMARK_TEMPLATE(BM_SaveState, TextOnlyEditor)->Arg(0)->Arg(1)->UseManualTime();
BENCHMARK_TEMPLATE(BM_SaveState, WindowEditor)->Arg(0)->UseManualTime();
BENCHMARK(BM_StateShow)->Arg(0)->UseManualTime();
BENCHMARK(BM_StateSet)->Arg(0)->UseManualTime();
BENCHMARK(BM_Follow)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_Startup)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (const char* mode : {"bare", "controls", "editor"}) {
        if (argc >= 3 && argv[1] == std::string("--child-") + mode)
            return runChildWindow(argc, argv, mode);
    }

    g_self = std::filesystem::canonical("/proc/self/exe").string();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zorvak-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    g_smallState = (folder / "small.zs1").string();
    g_sparseState = (folder / "sparse.zs1").string();
    makeState(g_smallState, 270 * 1024);
    makeState(g_sparseState, off_t(4) << 30);

    // The window benchmarks need an application; offscreen, so no display is needed.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
