#include "editor/EditorModel.h"
#include "presentation/Version.h"
#include "statefile/StateFile.h"
#include "statefile/StateWatcher.h"
#include "window-qt/frmEditor.h"

#include <QApplication>

#include <memory>

// The program's start: the window, the model over it, the disk and the watches of the state it
// loads, and the window handed its model.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvak Save State Editor"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVAK_VERSION));
    zorvak::StateFile disk;
    frmEditor window;
    zorvak::EditorModel model(window, disk, window.dialogs());
    model.followWith([] { return std::make_unique<zorvak::StateWatcher>(); });
    window.attach(model);
    window.show();
    return QApplication::exec();
}
