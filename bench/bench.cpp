// Measures what the editor costs against the floor the system sets, in the same run:
//   load and save of a 270 KB state against raw open, positioned transfers and close;
//   the same on a sparse 4 GiB state;
//   start-up to the first frame, against a bare window of the same size and boxes;
//   peak resident memory with a state loaded, against that bare window.
// scripts/bench.sh builds it in Release and prints the ratios.

#include "FieldTable.h"
#include "Process.h"
#include "StateFile.h"
#include "frmEditor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string g_self;       // this executable, for the start-up children
std::string g_smallState; // 270 KB
std::string g_sparseState; // 4 GiB, sparse

void die(const char* what)
{
    std::perror(what);
    std::exit(1);
}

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

// Boxes that only store their text, so a routine's figure is the file path's own cost.
class TextOnlyBox final : public zorvak::TextBox {
public:
    std::string text() const override { return m_text; }
    void setText(const std::string& text) override { m_text = text; }

private:
    std::string m_text;
};

class TextOnlyBoxes final : public zorvak::BoxSet {
public:
    zorvak::TextBox& box(zorvak::BoxId id) override { return m_boxes[zorvak::fieldIndex(id)]; }
    void showBusyPointer() override {}
    void restorePointer() override {}

private:
    std::array<TextOnlyBox, zorvak::fieldCount> m_boxes;
};

// The floor: the system's own calls, nothing else.
void rawLoad(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        die("open");
    std::array<unsigned char, zorvak::fieldCount> bytes{};
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        if (::pread(fd, &bytes[i], 1, static_cast<off_t>(zorvak::fields[i].offset)) != 1)
            die("pread");
    }
    benchmark::DoNotOptimize(bytes);
    ::close(fd);
}

void rawSave(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0)
        die("open");
    const unsigned char byte = 20;
    for (const zorvak::Field& field : zorvak::fields) {
        if (::pwrite(fd, &byte, 1, static_cast<off_t>(field.offset)) != 1)
            die("pwrite");
    }
    if (::fsync(fd) != 0)
        die("fsync");
    ::close(fd);
    rawLoad(path); // the save's reload
}

void requireSuccess(const zorvak::Result& result, benchmark::State& state)
{
    if (!result.succeeded())
        state.SkipWithError(result.message.c_str());
}

const std::string& stateFor(const benchmark::State& state)
{
    return state.range(0) == 0 ? g_smallState : g_sparseState;
}

void BM_FloorLoad(benchmark::State& state)
{
    for (auto _ : state)
        rawLoad(stateFor(state));
}

void BM_FloorSave(benchmark::State& state)
{
    for (auto _ : state)
        rawSave(stateFor(state));
}

// Boxes: TextOnlyBoxes for the file path's own cost, frmEditor for the real window's boxes.
template <class Boxes>
void BM_LoadState(benchmark::State& state)
{
    Boxes boxes;
    zorvak::StateFile file;
    zorvak::Process process(boxes, file);
    for (auto _ : state)
        requireSuccess(process.LoadState(stateFor(state)), state);
}

template <class Boxes>
void BM_SaveState(benchmark::State& state)
{
    Boxes boxes;
    zorvak::StateFile file;
    zorvak::Process process(boxes, file);
    requireSuccess(process.LoadState(stateFor(state)), state);
    for (auto _ : state)
        requireSuccess(process.SaveState(stateFor(state)), state);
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Bare window and editor take turns, so a drift of the machine's speed touches both alike.
void BM_Startup(benchmark::State& state)
{
    std::vector<double> bareSeconds, editorSeconds, bareKilobytes, editorKilobytes;
    for (auto _ : state) {
        const ChildFigures bare = runChild("--child-bare");
        const ChildFigures editor = runChild("--child-editor");
        state.SetIterationTime(editor.seconds);
        bareSeconds.push_back(bare.seconds);
        editorSeconds.push_back(editor.seconds);
        bareKilobytes.push_back(static_cast<double>(bare.peakKilobytes));
        editorKilobytes.push_back(static_cast<double>(editor.peakKilobytes));
    }
    state.counters["bare_s"] = median(bareSeconds);
    state.counters["editor_s"] = median(editorSeconds);
    state.counters["bare_peak_kB"] = median(bareKilobytes);
    state.counters["editor_peak_kB"] = median(editorKilobytes);
}

// A child: shows its window, waits for the first frame, and quits.
class FirstFrameWatcher : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

int runChildWindow(int argc, char** argv, bool editor)
{
    QApplication app(argc, argv);
    FirstFrameWatcher watcher;
    std::unique_ptr<QMainWindow> window;
    if (editor) {
        QApplication::setFont(frmEditor::editorFont()); // as main() does
        auto editorWindow = std::make_unique<frmEditor>();
        const std::string state = argv[2];
        editorWindow->setFileNameAsker([&](QWidget*, const QString&, const QString&,
                                           const QString&) { return QString::fromStdString(state); });
        editorWindow->mnuFileLoad_Click();
        window = std::move(editorWindow);
    } else {
        window = std::make_unique<QMainWindow>();
        auto* client = new QWidget(window.get());
        client->setFixedSize(281, 241);
        for (int i = 0; i < 17; ++i)
            new QLineEdit(client);
        window->setCentralWidget(client);
    }
    window->installEventFilter(&watcher);
    window->show();
    return QApplication::exec();
}

} // namespace

BENCHMARK(BM_FloorLoad)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_LoadState, TextOnlyBoxes)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_LoadState, frmEditor)->Arg(0)->Arg(1);
BENCHMARK(BM_FloorSave)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_SaveState, TextOnlyBoxes)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_SaveState, frmEditor)->Arg(0)->Arg(1);
BENCHMARK(BM_Startup)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--child-bare") == 0)
        return runChildWindow(argc, argv, false);
    if (argc >= 3 && std::strcmp(argv[1], "--child-editor") == 0)
        return runChildWindow(argc, argv, true);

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
