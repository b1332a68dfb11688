#include "EditorFixture.h"
#include "MeterProgressBar.h"
#include "StateFixture.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using zorvak::BoxId;
using zorvak::BoxName;

class MeterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void typingKeepsTheBoxWithinRange_data();
    void typingKeepsTheBoxWithinRange();
    void rewriteLeavesTheCursorAtTheEnd_data();
    void rewriteLeavesTheCursorAtTheEnd();
    void typedLettersAreSavedAsZero();
    void loadedBytesAboveTheLimitShowAsFull();
    void barsFollowEveryLoad();

private:
    QString statePath() const { return m_dir.filePath(QStringLiteral("meter.zs2")); }
    QTemporaryDir m_dir;
};

namespace {

struct Meter {
    QLineEdit* edit;
    MeterProgressBar* bar;
};

Meter meter(const EditorFixture& editor, const QString& which)
{
    if (which == QLatin1String("life"))
        return {editor.edit({BoxName::Life}), editor.window->pbLife()};
    return {editor.edit({BoxName::Power}), editor.window->pbPower()};
}

void addMeterRows(const char* name)
{
    QTest::addRow("%s, life", name) << QStringLiteral("life");
    QTest::addRow("%s, power", name) << QStringLiteral("power");
}

} // namespace

void MeterTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void MeterTest::typingKeepsTheBoxWithinRange_data()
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
        {"48 then 7", "487", "48", 48.0F},
        {"lone minus", "-", "-", 0.0F},
        {"minus 3", "-3", "0", 0.0F},
        {"47.6", "47.6", "47.6", 47.6F},
        {"abc", "abc", "abc", 0.0F},
        {"12abc", "12abc", "12abc", 12.0F},
        {"&H31", "&H31", "48", 48.0F},
    };
    for (const auto& row : rows) {
        for (const char* which : {"life", "power"}) {
            QTest::addRow("%s, %s", row.name, which)
                << QString::fromLatin1(which) << QString::fromLatin1(row.keys)
                << QString::fromLatin1(row.text) << row.bar;
        }
    }
}

void MeterTest::typingKeepsTheBoxWithinRange()
{
    QFETCH(QString, which);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(float, bar);

    EditorFixture editor;
    const Meter m = meter(editor, which);
    QTest::keyClicks(m.edit, keys);

    QCOMPARE(m.edit->text(), text);
    QCOMPARE(m.bar->meterValue(), bar);
    QCOMPARE(m.bar->value(), qRound(bar * 1000)); // what the bar draws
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

    QTest::keyClicks(m.edit, QStringLiteral("9"));
    m.edit->setCursorPosition(0);
    QTest::keyClicks(m.edit, QStringLiteral("9")); // "99" becomes "48"
    QCOMPARE(m.edit->text(), QStringLiteral("48"));
    QCOMPARE(m.edit->cursorPosition(), 2);

    QTest::keyClick(m.edit, Qt::Key_Backspace);
    QTest::keyClick(m.edit, Qt::Key_Backspace);
    QCOMPARE(m.edit->text(), QString());
    QCOMPARE(m.bar->meterValue(), 0.0F);

    QTest::keyClicks(m.edit, QStringLiteral("-"));
    QTest::keyClicks(m.edit, QStringLiteral("7")); // "-7" becomes "0"
    QCOMPARE(m.edit->cursorPosition(), 1);
    QTest::keyClicks(m.edit, QStringLiteral("5")); // typing goes on after the "0"
    QCOMPARE(m.edit->text(), QStringLiteral("05"));
    QCOMPARE(m.bar->meterValue(), 5.0F);
}

void MeterTest::typedLettersAreSavedAsZero()
{
    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    EditorFixture editor;
    editor.load(statePath());
    for (QLineEdit* edit : {editor.edit({BoxName::Life}), editor.edit({BoxName::Power})}) {
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }
    QCOMPARE(editor.window->pbLife()->meterValue(), 0.0F);

    editor.save();

    QVERIFY(editor.messages.isEmpty());
    const FieldBytes saved = fieldBytesOf(readWholeFile(statePath()));
    QCOMPARE(int(saved[12]), 0);
    QCOMPARE(int(saved[13]), 0);
    QCOMPARE(editor.edit({BoxName::Life})->text(), QStringLiteral("0"));
}

void MeterTest::loadedBytesAboveTheLimitShowAsFull()
{
    FieldBytes bytes = sampleFieldBytes();
    bytes[12] = 60;
    bytes[13] = 200;
    writeWholeFile(statePath(), makeState(bytes));
    EditorFixture editor;

    editor.load(statePath());

    QCOMPARE(editor.edit({BoxName::Life})->text(), QStringLiteral("48"));
    QCOMPARE(editor.edit({BoxName::Power})->text(), QStringLiteral("48"));
    QCOMPARE(editor.window->pbLife()->meterValue(), 48.0F);
    QCOMPARE(editor.window->pbPower()->meterValue(), 48.0F);
    QCOMPARE(editor.window->pbLife()->value(), editor.window->pbLife()->maximum());

    editor.save();

    FieldBytes expected = bytes;
    expected[12] = expected[13] = 48;
    QVERIFY(readWholeFile(statePath()) == makeState(expected));
}

void MeterTest::barsFollowEveryLoad()
{
    FieldBytes bytes = sampleFieldBytes();
    bytes[12] = 17;
    bytes[13] = 0;
    writeWholeFile(statePath(), makeState(bytes));
    EditorFixture editor;
    editor.edit({BoxName::Power})->setText(QStringLiteral("30"));

    editor.load(statePath());

    QCOMPARE(editor.window->pbLife()->meterValue(), 17.0F);
    QCOMPARE(editor.window->pbPower()->meterValue(), 0.0F);
}

QTEST_MAIN(MeterTest)
#include "meter_test.moc"
