/*
 * Unit tests for the text rules, run with Qt Test and no application object. Each data-driven test
 * pairs a _data function, which adds named rows, with a test that fetches one row at a time.
 * leadingNumber is checked for what it reads from the start of a text, textToByte for turning a
 * text into a byte or nothing, and roundHalfToEven for sending ties to the even neighbour. Two
 * plain tests check that every byte round-trips through byteToText and textToByte, and that the
 * bar value keeps its fraction.
 */
#include "TextRules.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace zorvak;

class TextRulesTest : public QObject {
    Q_OBJECT

private slots:
    void leadingNumber_data();
    void leadingNumber();
    void tooLargeNumbersReadAsInfinity_data();
    void tooLargeNumbersReadAsInfinity();
    void roundHalfToEven_data();
    void roundHalfToEven();
    void textToByte_data();
    void textToByte();
    void byteToTextIsPlainDecimal();
    void barValueKeepsTheFraction();
};

void TextRulesTest::leadingNumber_data()
{
    // Rows give the text as raw bytes, so the non-ASCII rows hold exact byte sequences.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    QTest::addRow("plain") << QByteArray("42") << 42.0;
    QTest::addRow("zero") << QByteArray("0") << 0.0;
    QTest::addRow("leading zeros") << QByteArray("007") << 7.0;
    // Blanks, tabs and line feeds between digits are skipped, so "1 2" reads as 12 rather than
    // stopping at 1.
    QTest::addRow("blank inside") << QByteArray("1 2") << 12.0;
    QTest::addRow("blanks around") << QByteArray("  12  ") << 12.0;
    QTest::addRow("tab and line feed") << QByteArray("\t1\n2") << 12.0;
    QTest::addRow("plus sign") << QByteArray("+5") << 5.0;
    QTest::addRow("minus sign") << QByteArray("-5") << -5.0;
    // A sign may be followed by blanks too.
    QTest::addRow("minus blank five") << QByteArray("- 5") << -5.0;
    QTest::addRow("fraction") << QByteArray("47.6") << 47.6;
    QTest::addRow("leading period") << QByteArray(".5") << 0.5;
    QTest::addRow("trailing period") << QByteArray("5.") << 5.0;
    // The read stops at a character that cannot continue the number and keeps what came before:
    // "1.2.3" gives 1.2 and "1,5" gives 1.
    QTest::addRow("second period stops") << QByteArray("1.2.3") << 1.2;
    QTest::addRow("comma stops") << QByteArray("1,5") << 1.0;
    QTest::addRow("exponent") << QByteArray("1e3") << 1000.0;
    QTest::addRow("capital exponent") << QByteArray("2E2") << 200.0;
    QTest::addRow("negative exponent") << QByteArray("25e-1") << 2.5;
    QTest::addRow("plus exponent") << QByteArray("1e+2") << 100.0;
    // An exponent letter with no digits after it is dropped, leaving the mantissa.
    QTest::addRow("exponent without digits") << QByteArray("1e") << 1.0;
    QTest::addRow("exponent sign without digits") << QByteArray("3e-x") << 3.0;
    // Blanks are skipped inside the exponent as well, so "1 e 2" reads as 1e2, which is 100.
    QTest::addRow("blank in exponent") << QByteArray("1 e 2") << 100.0;
    // An ampersand prefix reads hexadecimal (H) or octal (O) in either case: "&H1F" is 1*16+15 =
    // 31, and "&O17" is 1*8+7 = 15.
    QTest::addRow("hexadecimal") << QByteArray("&H1F") << 31.0;
    QTest::addRow("hexadecimal 49") << QByteArray("&H31") << 49.0;
    QTest::addRow("hexadecimal small letters") << QByteArray("&hff") << 255.0;
    // A digit outside the base stops the read, so "&H1G" and "&O18" both keep only the 1.
    QTest::addRow("hexadecimal stops") << QByteArray("&H1G") << 1.0;
    QTest::addRow("octal") << QByteArray("&O17") << 15.0;
    QTest::addRow("octal stops at 8") << QByteArray("&O18") << 1.0;
    // A prefix or sign with no digits reads 0, just like text with no number.
    QTest::addRow("prefix without digits") << QByteArray("&H") << 0.0;
    QTest::addRow("ampersand alone") << QByteArray("&") << 0.0;
    QTest::addRow("letters after digits") << QByteArray("12abc") << 12.0;
    QTest::addRow("empty") << QByteArray("") << 0.0;
    QTest::addRow("letters") << QByteArray("abc") << 0.0;
    QTest::addRow("lone minus") << QByteArray("-") << 0.0;
    QTest::addRow("lone period") << QByteArray(".") << 0.0;
    QTest::addRow("sign then period") << QByteArray("-.") << 0.0;
    QTest::addRow("two signs") << QByteArray("+-3") << 0.0;
    // The literal is split after the escape so that the following 2, itself a hex digit, is not
    // swallowed into the escape.
    QTest::addRow("non-breaking space stops") << QByteArray("1\xc2\xa0"
                                                            "2")
                                              << 1.0;
    QTest::addRow("full-width digits") << QByteArray("\xef\xbc\x91\xef\xbc\x92") << 0.0;
    // Spelled-out NaN and infinity are not numbers here, so they read 0.
    QTest::addRow("NaN spelled out") << QByteArray("NaN") << 0.0;
    QTest::addRow("Inf spelled out") << QByteArray("Inf") << 0.0;
    // Underflow reads 0, as does any exponent on a zero mantissa, however long.
    QTest::addRow("tiny") << QByteArray("1e-999") << 0.0;
    QTest::addRow("huge exponent of zero") << QByteArray("0e99999999999999999999") << 0.0;
    // Any number of leading zeros leaves the value unchanged.
    QTest::addRow("many zeros then one") << QByteArray("0000000000000000000000000000001") << 1.0;
}

void TextRulesTest::leadingNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    QCOMPARE(zorvak::leadingNumber(text.toStdString()), expected);
}

void TextRulesTest::tooLargeNumbersReadAsInfinity_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("negative");

    // Overflow reads as infinity with the text's sign. Mantissa and exponent count together, so
    // "0.000001e400" is 1e394 and still overflows a double.
    QTest::addRow("1e999") << QByteArray("1e999") << false;
    QTest::addRow("-1e999") << QByteArray("-1e999") << true;
    // A thousand nines exceed the double range with no exponent at all.
    QTest::addRow("thousand digits") << QByteArray(1000, '9') << false;
    QTest::addRow("long exponent") << QByteArray("1e99999999999999999999999") << false;
    QTest::addRow("small mantissa, large exponent") << QByteArray("0.000001e400") << false;
}

void TextRulesTest::tooLargeNumbersReadAsInfinity()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, negative);
    const double value = zorvak::leadingNumber(text.toStdString());
    // Only infinity and its sign are checked, since there is no finite value to compare.
    QVERIFY(std::isinf(value));
    QCOMPARE(value < 0, negative);
}

void TextRulesTest::roundHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    // Ties go to the even neighbour (46.5 to 46, 47.5 to 48), and non-ties go to the nearest whole
    // number.
    QTest::addRow("46.5") << 46.5 << 46.0;
    QTest::addRow("47.5") << 47.5 << 48.0;
    QTest::addRow("0.5") << 0.5 << 0.0;
    QTest::addRow("1.5") << 1.5 << 2.0;
    QTest::addRow("254.5") << 254.5 << 254.0;
    QTest::addRow("255.5") << 255.5 << 256.0;
    // -0.5 ties between -1 and 0 and goes to even 0, while -1.5 goes to -2.
    QTest::addRow("-0.5") << -0.5 << 0.0;
    QTest::addRow("-1.5") << -1.5 << -2.0;
    QTest::addRow("7.49") << 7.49 << 7.0;
    QTest::addRow("7.51") << 7.51 << 8.0;
    QTest::addRow("whole") << 12.0 << 12.0;
}

void TextRulesTest::roundHalfToEven()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(zorvak::roundHalfToEven(value), expected);
}

void TextRulesTest::textToByte_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected"); // -1: outside 0 to 255

    QTest::addRow("zero") << QByteArray("0") << 0;
    QTest::addRow("255") << QByteArray("255") << 255;
    QTest::addRow("blanks around 12") << QByteArray(" 12 ") << 12;
    QTest::addRow("12abc") << QByteArray("12abc") << 12;
    QTest::addRow("abc") << QByteArray("abc") << 0;
    QTest::addRow("empty") << QByteArray("") << 0;
    // The byte is the rounded number: 7.5 goes to 8 and 6.5 to 6, both even.
    QTest::addRow("7.5 to even") << QByteArray("7.5") << 8;
    QTest::addRow("6.5 to even") << QByteArray("6.5") << 6;
    QTest::addRow("hexadecimal") << QByteArray("&H1F") << 31;
    QTest::addRow("255.4") << QByteArray("255.4") << 255;
    // Rounding comes before the range check. So -0.5 rounds to 0 and is a byte, while -0.6 rounds
    // to -1 and 255.5 to 256, and neither is.
    QTest::addRow("-0.4 rounds to 0") << QByteArray("-0.4") << 0;
    QTest::addRow("-0.5 rounds to 0") << QByteArray("-0.5") << 0;
    QTest::addRow("255.5 rounds to 256") << QByteArray("255.5") << -1;
    QTest::addRow("256") << QByteArray("256") << -1;
    QTest::addRow("-1") << QByteArray("-1") << -1;
    QTest::addRow("-0.6") << QByteArray("-0.6") << -1;
    QTest::addRow("1e999") << QByteArray("1e999") << -1;
    QTest::addRow("-1e999") << QByteArray("-1e999") << -1;
    // Large hexadecimal values and long digit strings fall outside 0 to 255 and give no byte.
    QTest::addRow("&HFFFF") << QByteArray("&HFFFF") << -1;
    QTest::addRow("twenty F") << QByteArray("&H" + QByteArray(20, 'F')) << -1;
    QTest::addRow("thousand digits") << QByteArray(1000, '1') << -1;
}

void TextRulesTest::textToByte()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    const auto byte = zorvak::textToByte(text.toStdString());
    // A negative expected value means no byte; otherwise the byte must exist and equal it.
    if (expected < 0) {
        QVERIFY(!byte.has_value());
    } else {
        QVERIFY(byte.has_value());
        QCOMPARE(int(*byte), expected);
    }
}

void TextRulesTest::byteToTextIsPlainDecimal()
{
    // Covers all 256 bytes: each prints as the same digits QString::number gives, and reads back
    // to itself.
    for (int value = 0; value <= 255; ++value) {
        const std::string text = zorvak::byteToText(static_cast<std::uint8_t>(value));
        QCOMPARE(QString::fromStdString(text), QString::number(value));
        QCOMPARE(zorvak::textToByte(text), std::optional<std::uint8_t>(value));
    }
}

void TextRulesTest::barValueKeepsTheFraction()
{
    // Unlike textToByte, the bar value is not rounded: "47.6" stays 47.6, and non-numeric text
    // gives 0.
    QCOMPARE(zorvak::textToBarValue("47.6"), 47.6F);
    QCOMPARE(zorvak::textToBarValue("abc"), 0.0F);
    QCOMPARE(zorvak::textToBarValue("48"), 48.0F);
}

// Builds main for the test class without a QApplication; the included .moc file supplies the
// meta-object code for a Q_OBJECT class declared in this .cpp.
QTEST_APPLESS_MAIN(TextRulesTest)
#include "textrules_test.moc"
