/*
 * Checks the Life and Power boxes of the window from EditorFixture together with their
 * MeterProgressBar. meter() picks the box and bar for a row's "life" or "power" name, so each test
 * body runs once for each meter. Keys go through QTest into the QLineEdit. The tests then read the
 * box's text, the bar's meterValue, and the bar's integer value and maximum, or follow where the
 * cursor goes when the text is replaced.
 */
#include "qt/EditorFixture.h"
#include "window-qt/MeterProgressBar.h"

#include <QLineEdit>
#include <QTest>

using zorvak::BoxId;
using zorvak::BoxName;

class MeterTest : public QObject {
    Q_OBJECT

private slots:
    void typingReachesTheMeterAndItsBar_data();
    void typingReachesTheMeterAndItsBar();
    void rewriteLeavesTheCursorAtTheEnd_data();
    void rewriteLeavesTheCursorAtTheEnd();
};

namespace {

// Pairs a meter box with its bar, so one test body serves both meters.
struct Meter {
    QLineEdit* edit;
    MeterProgressBar* bar;
};

// Any name other than "life" gives the Power pair.
Meter meter(const EditorFixture& editor, const QString& which)
{
    if (which == QLatin1String("life"))
        return {editor.edit({BoxName::Life}), editor.window->pbLife()};
    return {editor.edit({BoxName::Power}), editor.window->pbPower()};
}

// Adds one row for each meter, named like "rewrite, life", for tests whose only column is which.
void addMeterRows(const char* name)
{
    QTest::addRow("%s, life", name) << QStringLiteral("life");
    QTest::addRow("%s, power", name) << QStringLiteral("power");
}

} // namespace

// Which texts a meter box keeps is the editor model's (its suite runs them all); here, that
// typing reaches it, and that the window's bar draws what it is given.
void MeterTest::typingReachesTheMeterAndItsBar_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("bar");

    const struct {
        const char* name;
        const char* keys;
        const char* text;
        float bar;
    } rows[] = {
        {"5", "5", "5", 5.0F},
        {"5 then 0", "50", "48", 48.0F},
        {"47.6", "47.6", "47.6", 47.6F},
    };
    // Crosses each case with both meters: three cases give six rows, such as "5 then 0, power".
    for (const auto& row : rows) {
        for (const char* which : {"life", "power"}) {
            QTest::addRow("%s, %s", row.name, which)
                << QString::fromLatin1(which) << QString::fromLatin1(row.keys)
                << QString::fromLatin1(row.text) << row.bar;
        }
    }
}

void MeterTest::typingReachesTheMeterAndItsBar()
{
    QFETCH(QString, which);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(float, bar);

    EditorFixture editor;
    const Meter m = meter(editor, which);
    QTest::keyClicks(m.edit, keys);

    // Typing "5" then "0" makes "50", which the box holds at "48"; "47.6" stays as typed.
    QCOMPARE(m.edit->text(), text);
    // meterValue is the float the bar was given; its integer value is that times 1000, rounded, so
    // 47.6 draws as 47600.
    QCOMPARE(m.bar->meterValue(), bar);
    QCOMPARE(m.bar->value(), qRound(bar * 1000)); // what the bar draws
    QCOMPARE(m.bar->maximum(), 48000);            // full at 48
}

void MeterTest::rewriteLeavesTheCursorAtTheEnd_data()
{
    QTest::addColumn<QString>("which");
    addMeterRows("rewrite");
}

void MeterTest::rewriteLeavesTheCursorAtTheEnd()
{
    QFETCH(QString, which);
    EditorFixture editor;
    const Meter m = meter(editor, which);

    // With the cursor at 0, the second "9" makes "99"; the check on position 2 shows the rewrite
    // leaves the cursor after the new text, not where the typing was.
    QTest::keyClicks(m.edit, QStringLiteral("9"));
    m.edit->setCursorPosition(0);
    QTest::keyClicks(m.edit, QStringLiteral("9")); // "99" becomes "48"
    QCOMPARE(m.edit->text(), QStringLiteral("48"));
    QCOMPARE(m.edit->cursorPosition(), 2);

    // Two backspaces empty "48", and an empty box gives the bar 0.
    QTest::keyClick(m.edit, Qt::Key_Backspace);
    QTest::keyClick(m.edit, Qt::Key_Backspace);
    QCOMPARE(m.edit->text(), QString());
    QCOMPARE(m.bar->meterValue(), 0.0F);

    // A lone "-" stays as typed; only the "7" after it makes a number below 0.
    QTest::keyClicks(m.edit, QStringLiteral("-"));
    QTest::keyClicks(m.edit, QStringLiteral("7")); // "-7" becomes "0"
    QCOMPARE(m.edit->cursorPosition(), 1);
    QTest::keyClicks(m.edit, QStringLiteral("5")); // typing goes on after the "0"
    QCOMPARE(m.edit->text(), QStringLiteral("05"));
    QCOMPARE(m.bar->meterValue(), 5.0F);
}

QTEST_MAIN(MeterTest)
#include "meter_test.moc"
