/*
 * Drives Process::LimitBox through a FakeBox whose onChange handler calls it with a limit of 48,
 * as a window's change handler would. Typing sets the text and fires the handler. When LimitBox
 * rewrites the text, that rewrite fires the handler again, nested inside the first run. The tests
 * check the final text, how many texts were written into the box, and the order in which nested
 * and outer runs read the box.
 */
#include "FakeBoxSet.h"
#include "Process.h"
#include "TextRules.h"

#include <QTest>

using zorvak::Process;

class LimitBoxTest : public QObject {
    Q_OBJECT

private slots:
    void holdsTheTextWithinTheRange_data();
    void holdsTheTextWithinTheRange();
    void rewriteRunsTheHandlerNestedAtOnce();
};

void LimitBoxTest::holdsTheTextWithinTheRange_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("expected");
    // The number of texts written into the box, not counting what was typed: 0 when the typed text
    // stands.
    QTest::addColumn<int>("rewrites");

    QTest::addRow("48 stays") << QByteArray("48") << QByteArray("48") << 0;
    QTest::addRow("49") << QByteArray("49") << QByteArray("48") << 1;
    QTest::addRow("48.01") << QByteArray("48.01") << QByteArray("48") << 1;
    QTest::addRow("100") << QByteArray("100") << QByteArray("48") << 1;
    QTest::addRow("1e9") << QByteArray("1e9") << QByteArray("48") << 1;
    // The row name gives &H31 as 49, which is above 48, so it is held at 48.
    QTest::addRow("&H31 reads as 49") << QByteArray("&H31") << QByteArray("48") << 1;
    QTest::addRow("1e999") << QByteArray("1e999") << QByteArray("48") << 1;
    QTest::addRow("-1") << QByteArray("-1") << QByteArray("0") << 1;
    QTest::addRow("-0.2") << QByteArray("-0.2") << QByteArray("0") << 1;
    // The blanks around the minus still leave a negative number, so the text is held at 0.
    QTest::addRow("minus blank five") << QByteArray(" - 5") << QByteArray("0") << 1;
    QTest::addRow("-1e999") << QByteArray("-1e999") << QByteArray("0") << 1;
    QTest::addRow("47.9 stays") << QByteArray("47.9") << QByteArray("47.9") << 0;
    QTest::addRow("0 stays") << QByteArray("0") << QByteArray("0") << 0;
    // A lone minus, empty text, letters, and 12abc all stand, while 60abc is replaced whole by 48.
    QTest::addRow("lone minus stays") << QByteArray("-") << QByteArray("-") << 0;
    QTest::addRow("empty stays") << QByteArray("") << QByteArray("") << 0;
    QTest::addRow("abc stays") << QByteArray("abc") << QByteArray("abc") << 0;
    QTest::addRow("12abc stays") << QByteArray("12abc") << QByteArray("12abc") << 0;
    QTest::addRow("60abc is rewritten whole") << QByteArray("60abc") << QByteArray("48") << 1;
}

void LimitBoxTest::holdsTheTextWithinTheRange()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, expected);
    QFETCH(int, rewrites);

    FakeBox box;
    // The handler captures box by reference and runs inside box.type.
    box.onChange = [&box] { Process::LimitBox(box, 48); };
    box.type(typed.toStdString());

    QCOMPARE(QByteArray::fromStdString(box.text()), expected);
    // given records each text written into the box, so its size is the rewrite count.
    QCOMPARE(int(box.given.size()), rewrites);
}

void LimitBoxTest::rewriteRunsTheHandlerNestedAtOnce()
{
    // A handler like the window's: limit the box, then move its bar.
    FakeBox box;
    QStringList events;
    box.onChange = [&] {
        events << "enter " + QString::fromStdString(box.text());
        Process::LimitBox(box, 48);
        events << "bar " + QString::number(zorvak::textToBarValue(box.text()));
    };

    // -3 is below 0, so LimitBox writes "0". That write fires the handler again before the first
    // run reaches its bar line.
    box.type("-3");

    // The nested run for "0" finishes before the outer run reads the box again.
    QCOMPARE(events, QStringList({"enter -3", "enter 0", "bar 0", "bar 0"}));

    events.clear();
    box.type("480");
    // The same nesting above the range: 480 is held at 48, and both runs then read 48.
    QCOMPARE(events, QStringList({"enter 480", "enter 48", "bar 48", "bar 48"}));
}

QTEST_APPLESS_MAIN(LimitBoxTest)
#include "limitbox_test.moc"
