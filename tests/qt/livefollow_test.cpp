// The Qt window following a state as another real program saves it, on a real display: the
// boxes follow while another window is in front, without the editor taking the focus; an edited
// box stays, and nothing is asked.

#include "qt/EditorFixture.h"
#include "support/SavingProcess.h"
#include "support/SkipThisRun.h"
#include "support/StateFixture.h"
#include "window-qt/MeterProgressBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <vector>

using zorvak::BoxName;

class LiveFollowTest : public QObject {
    Q_OBJECT

private slots:
    void followsASaveBehindAnotherWindow_data();
    void followsASaveBehindAnotherWindow();
};

void LiveFollowTest::followsASaveBehindAnotherWindow_data()
{
    QTest::addColumn<int>("writes");
    QTest::newRow("one write") << int(SavingProcess::Writes::Whole);
    QTest::newRow("a page at a time") << int(SavingProcess::Writes::Pages);
}

void LiveFollowTest::followsASaveBehindAnotherWindow()
{
    QFETCH(int, writes);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Zorvak.zs1"));
    const std::string state = makeState(sampleFieldBytes(), 7000);
    writeWholeFile(path, state);
    // The emulator's save: Life Energy 30, the second remote ammo 60, the first 50.
    std::vector<std::uint8_t> saved(state.begin(), state.end());
    saved[zorvak::fields[0].offset] = 50;
    saved[zorvak::fields[1].offset] = 60;
    saved[zorvak::fields[12].offset] = 30;
    SavingProcess emulator(
        path.toStdString(), saved.size(),
        [saved](std::uint32_t, std::vector<std::uint8_t>& bytes) { bytes = saved; });

    EditorFixture editor;
    int asked = 0;
    editor.model->dialogs().askYesNo = [&](const zorvak::Question&) {
        ++asked;
        return false;
    };
    // With no window manager to give it the focus, each window asks for it.
    editor.window->show();
    editor.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    editor.load(path);
    QVERIFY(editor.messages.isEmpty());
    editor.edit({BoxName::RA, 0})->setText(QStringLiteral("9"));

    QWidget front;
    front.setWindowTitle(QStringLiteral("The emulator"));
    front.resize(300, 200);
    front.show();
    front.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&front));

    emulator.saveOnce(1, SavingProcess::Writes(writes));

    QTRY_COMPARE_WITH_TIMEOUT(editor.edit({BoxName::RA, 1})->text(), QStringLiteral("60"), 2000);
    QCOMPARE(editor.edit({BoxName::Life})->text(), QStringLiteral("30"));
    QCOMPARE(editor.window->pbLife()->meterValue(), 30.0F);
    QCOMPARE(editor.edit({BoxName::RA, 0})->text(), QStringLiteral("9")); // the person's
    QCOMPARE(QApplication::activeWindow(), &front);
    QVERIFY(!editor.window->isActiveWindow());
    QVERIFY(editor.messages.isEmpty());
    QCOMPARE(asked, 0);
}

int main(int argc, char* argv[])
{
    // A real display, where windows take and keep the focus as on a desktop.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        skipThisRun("the window's following is tried on a real display (Xvfb)");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    LiveFollowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "livefollow_test.moc"
