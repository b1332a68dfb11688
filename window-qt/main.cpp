#include "editor/Version.h"
#include "window-qt/frmEditor.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvak Save State Editor"));
    QApplication::setApplicationVersion(QStringLiteral(ZORVAK_VERSION));
    frmEditor editor;
    editor.show();
    return QApplication::exec();
}
