/*
 * Builds the one window a start-up child shows, then runs Qt's event loop until that window first
 * paints, so the process's lifetime spans start to first frame. The bare mode is a main window
 * with seventeen empty line edits. The controls mode copies the editor's menu, captions, boxes and
 * bars without its model. The editor mode creates the real frmEditor with an EditorModel and loads
 * the state named in argv[2]. FirstFrameWatcher, installed on the window, schedules the quit.
 */
#include "bench/StartupWindows.h"

#include "editor/EditorModel.h"
#include "presentation/FieldDisplay.h"
#include "statefile/StateFile.h"
#include "window-qt/frmEditor.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

#include <memory>

namespace {

// Quits at the window's first frame.
class FirstFrameWatcher : public QObject {
public:
    // A zero-delay singleShot quits only after the paint has returned, so the frame completes
    // before the loop stops. Returning false lets the paint still reach the window.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

// The editor's controls with the same captions and font, but none of its code: what a
// window showing the same things costs Qt.
std::unique_ptr<QMainWindow> makeControlsWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setFont(frmEditor::editorFont());
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Load"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(QStringLiteral("&Save"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    file->addAction(QStringLiteral("&Exit"));
    window->menuBar()->addAction(QStringLiteral("&About"));
    auto* client = new QWidget(window.get());
    client->setFixedSize(281, 241);
    int row = 0;
    for (const zorvak::FieldDisplay& field : zorvak::fieldDisplays) {
        auto* label = new QLabel(
            QString::fromUtf8(field.caption.data(), qsizetype(field.caption.size())), client);
        // Captions fill a column of nine rows, then move 150 pixels right: index 9 lands at x 158,
        // y 16, and index 8 at x 8, y 208.
        label->setGeometry(8 + 150 * (row / 9), 16 + 24 * (row % 9), 84, 14);
        auto* edit = new QLineEdit(QString::number(20), client);
        edit->setGeometry(104 + 150 * (row / 9), 16 + 24 * (row % 9), 33, 17);
        ++row;
    }
    for (int i = 0; i < 2; ++i) {
        auto* bar = new QProgressBar(client);
        bar->setGeometry(72, 168 + 24 * i, 169, 17);
        bar->setRange(0, 48000);
        bar->setValue(20000);
        bar->setTextVisible(false);
    }
    window->setCentralWidget(client);
    return window;
}

} // namespace

int runChildWindow(int argc, char** argv, const std::string& mode)
{
    QApplication app(argc, argv);
    FirstFrameWatcher watcher;
    std::unique_ptr<QMainWindow> window;
    zorvak::StateFile disk;
    std::unique_ptr<zorvak::EditorModel> model; // goes before its window
    if (mode == "controls") {
        window = makeControlsWindow();
    } else if (mode == "editor") {
        // As the program's start makes them.
        auto editorWindow = std::make_unique<frmEditor>();
        model = std::make_unique<zorvak::EditorModel>(*editorWindow, disk, editorWindow->dialogs());
        const std::string state = argv[2];
        // The lambda captures state by reference, and state lives until runChildWindow returns, so
        // it outlasts the Load that asks for it and the event loop run inside exec.
        model->dialogs().askFileName = [&](const zorvak::FileQuestion&) { return state; };
        editorWindow->attach(*model);
        model->commandChosen(zorvak::Command::Load);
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
