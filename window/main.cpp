#include "Version.h"
#include "frmEditor.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvak Save State Editor"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVAK_VERSION));
    // The editor's dialogs share the window's font, and the system's default font is never
    // loaded: a second font family costs start-up time.
    QApplication::setFont(frmEditor::editorFont());
    frmEditor editor;
    editor.show();
    return QApplication::exec();
}
