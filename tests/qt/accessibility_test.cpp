/*
 * Checks that the editor window can be used without a mouse or screen: the Life and Power meters
 * report their value and range to assistive technology as progress bars, and the access letters on
 * the menu bar reach Load, Save, Exit and About. Each test builds its own EditorFixture, so no
 * window state carries over between tests. The menu test writes, loads and saves a state file in a
 * temporary folder that belongs to the test object.
 */
#include "qt/EditorFixture.h"
#include "support/StateFixture.h"
#include "window-qt/MeterProgressBar.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

using zorvak::BoxName;

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void barsTellTheirValueAndRange_data();
    void barsTellTheirValueAndRange();
    void menusAnswerTheirAccessLetters();
    void aboutAnswersAltA();

private:
    // Made once for the whole test object and removed with it; only the menu test writes into it,
    // as keys.zs1.
    QTemporaryDir m_dir;
};

void AccessibilityTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Each row types one text into both meter boxes and gives the value both bars must then report.
// "60" is above the 48 maximum, so the bar is held at 48; the empty text reports 0.
void AccessibilityTest::barsTellTheirValueAndRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");

    QTest::addRow("empty") << QString() << 0.0;
    QTest::addRow("fraction") << QStringLiteral("47.6") << 47.6;
    QTest::addRow("held at the top") << QStringLiteral("60") << 48.0;
}

void AccessibilityTest::barsTellTheirValueAndRange()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    EditorFixture editor;
    editor.edit({BoxName::Life})->setText(typed);
    editor.edit({BoxName::Power})->setText(typed);

    for (MeterProgressBar* bar : {editor.window->pbLife(), editor.window->pbPower()}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::ProgressBar);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QAccessibleValueInterface* meter = accessible->valueInterface();
        QVERIFY(meter);
        QCOMPARE(meter->minimumValue().toDouble(), 0.0);
        QCOMPARE(meter->maximumValue().toDouble(), 48.0);
        // Both sides are rounded to float because 47.6 as a float and 47.6 as a double differ
        // slightly; the Value text must match QString::number of that float, which gives "47.6".
        QCOMPARE(float(meter->currentValue().toDouble()), float(value));
        QCOMPARE(accessible->text(QAccessible::Value), QString::number(float(value)));
    }
    QCOMPARE(
        QAccessible::queryAccessibleInterface(editor.window->pbLife())->text(QAccessible::Name),
        QStringLiteral("Life Energy"));
}

void AccessibilityTest::menusAnswerTheirAccessLetters()
{
    const QString state = m_dir.filePath(QStringLiteral("keys.zs1"));
    writeWholeFile(state, makeState(sampleFieldBytes()));
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    // The File menu is the menu of the first menu bar action, so its visibility can be awaited
    // after each Alt+F.
    QMenu* file = editor.window->menuBar()->actions().at(0)->menu();

    // Alt+F opens the File menu; L then chooses Load.
    editor.answers << state;
    QTest::keyClick(editor.window.get(), Qt::Key_F, Qt::AltModifier);
    // The menu opens through the event loop, so QTRY polls until it is shown before the access
    // letter is sent to it.
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_L);
    QTRY_COMPARE(editor.questions.size(), 1);
    // After the load, the model holds the state file's path with native separators, and Save
    // writes to that path.
    QCOMPARE(editor.stateFileName(), QDir::toNativeSeparators(state));

    // Alt+F, S saves.
    editor.edit({BoxName::RA, 0})->setText(QStringLiteral("77"));
    QTest::keyClick(editor.window.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_S);
    // Byte 0 is the first Remote Ammo field, the box just set to 77. QTRY polls until the save has
    // reached the disk.
    QTRY_COMPARE(int(fieldBytesOf(readWholeFile(state))[0]), 77);

    // Alt+F, E ends the program.
    QTest::keyClick(editor.window.get(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_E);
    QTRY_VERIFY(!editor.window->isVisible());
    // None of the three commands raised an error or notice.
    QVERIFY(editor.messages.isEmpty());
}

void AccessibilityTest::aboutAnswersAltA()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    // About is a menu bar action with no menu of its own, so Alt+A triggers it directly and
    // records one message.
    QTest::keyClick(editor.window.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(editor.messages.size(), 1);
    QCOMPARE(editor.messages[0].title, QStringLiteral("About Zorvak Editor"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
