// Renders the editor with the sample state loaded into a PNG, for the README:
// zorvak-screenshot OUTPUT.png (run on the offscreen platform; scripts/screenshot.sh does).

#include "editor/EditorModel.h"
#include "statefile/StateFile.h"
#include "tools/SampleState.h"
#include "window-qt/frmEditor.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvak-screenshot OUTPUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString statePath = dir.filePath(QStringLiteral("sample.zst"));
    const zorvak::SampleWrite sample =
        zorvak::writeSampleState(QDir::toNativeSeparators(statePath).toStdString());
    if (!dir.isValid() || !sample.written) {
        std::fprintf(stderr, "cannot make the sample state: %s\n", sample.message.c_str());
        return 1;
    }

    zorvak::StateFile disk;
    frmEditor editor;
    zorvak::EditorModel model(editor, disk, editor.dialogs());
    QString failure;
    zorvak::Dialogs& dialogs = model.dialogs();
    dialogs.askFileName = [&](const zorvak::FileQuestion&) {
        return QDir::toNativeSeparators(statePath).toStdString();
    };
    dialogs.showMessage = [&](const zorvak::Message& message) {
        failure = QString::fromStdString(message.text);
    };
    editor.attach(model);
    editor.show();
    model.commandChosen(zorvak::Command::Load);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    if (!editor.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
