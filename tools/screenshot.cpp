// Renders the editor with a sample state loaded into a PNG, for the README:
// zorvak-screenshot OUTPUT.png (run on the offscreen platform; scripts/screenshot.sh does).

#include "frmEditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray sampleState()
{
    QByteArray state(270 * 1024, '\0');
    const QByteArray header("ZSNES Save State File V0.6\x1a\x3c");
    state.replace(0, header.size(), header);
    const unsigned char values[zorvak::fieldCount] = {12, 30, 5, 0,  99, 3, 250, 64, 18,
                                                      40, 7,  1, 36, 48, 9, 41,  3};
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i)
        state[qsizetype(zorvak::fields[i].offset)] = char(values[i]);
    return state;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvak-screenshot OUTPUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString statePath = dir.filePath(QStringLiteral("zorvak.zs1"));
    QFile state(statePath);
    if (!dir.isValid() || !state.open(QIODevice::WriteOnly) || state.write(sampleState()) < 0) {
        std::fprintf(stderr, "cannot make the sample state\n");
        return 1;
    }
    state.close();

    frmEditor editor;
    QString failure;
    editor.setFileNameAsker([&](const zorvak::FileQuestion&) {
        return QDir::toNativeSeparators(statePath).toStdString();
    });
    editor.setMessageShower(
        [&](const zorvak::Message& message) { failure = QString::fromStdString(message.text); });
    editor.show();
    editor.mnuFileLoad_Click();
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
