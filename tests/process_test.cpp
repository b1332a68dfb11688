/*
 * Tests Process's LoadState and SaveState against a state file in a temporary folder. A FakeBoxSet
 * stands in for the edit boxes, and the file is reached through either the real StateFile or a
 * FailingByteFile that fails at a chosen step and records its calls. Each test builds a file with
 * makeState from a set of field bytes, runs a load, a save or both, and then checks several
 * things: the Result outcome and message, the box texts, the bytes left on disk, busyDepth back at
 * 0 and the file closed. A successful save is checked to write every field, flush, close, and then
 * read the file back into the boxes.
 */
#include "FailingByteFile.h"
#include "FakeBoxSet.h"
#include "Process.h"
#include "StateFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

using namespace zorvak;
using Outcome = Result::Outcome;
using Step = FailingByteFile::Step;

// Lets Step be used as a QTest data column and fetched with QFETCH in the failure tables.
Q_DECLARE_METATYPE(Step)

namespace {

// Built once at start-up and used as the texts the user has typed into the boxes before a save.
const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

} // namespace

class ProcessTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void loadShowsEveryFieldInOrder();
    void saveStoresEachText_data();
    void saveStoresEachText();
    void loadThenSaveKeepsTheFileByteForByte();
    void saveChangesOnlyTheSeventeenBytes();
    void emptyNameIsTurnedAwaySilently();
    void outOfRangeTextSavesNothing_data();
    void outOfRangeTextSavesNothing();
    void unreadableFilesChangeNothing_data();
    void unreadableFilesChangeNothing();
    void shortFilesAreRefused_data();
    void shortFilesAreRefused();
    void fileOfExactlyTheLeastSizeLoads();
    void saveNeverCreatesOrLengthensAFile_data();
    void saveNeverCreatesOrLengthensAFile();
    void failedLoadLeavesEveryBox_data();
    void failedLoadLeavesEveryBox();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void saveFlushesBeforeItCloses();
    void failedReadBackSaysTheValuesWereSaved();

private:
    // The state file lives inside the temporary folder, so runs never touch a real file.
    QString statePath() const { return m_dir.filePath(QStringLiteral("zorvak.zs1")); }
    // Process gets the name with native separators, and the expected messages embed this same
    // native form of the path.
    std::string stateName() const { return QDir::toNativeSeparators(statePath()).toStdString(); }

    // Created once for the whole test object. init only clears the state file inside it.
    QTemporaryDir m_dir;
    FakeBoxSet m_boxes;
    // The real file shared by tests that do not pass a FailingByteFile, so they must leave it
    // closed.
    StateFile m_disk;
};

// QtTest calls this before each test function, so no test sees a state file or box texts left
// behind by an earlier one.
void ProcessTest::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(statePath());
    m_boxes = FakeBoxSet();
}

// The onChange hooks record each box's index when it changes. An order equal to 0..fieldCount-1
// proves each box is filled exactly once, in field order.
void ProcessTest::loadShowsEveryFieldInOrder()
{
    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < fieldCount; ++i)
        m_boxes.fake(fields[i].box).onChange = [&order, i] { order.push_back(i); };

    const Result result = Process(m_boxes, m_disk).LoadState(stateName());

    QVERIFY(result.succeeded());
    QCOMPARE(m_boxes.texts(), textsOf(sampleFieldBytes()));
    std::vector<std::size_t> fieldOrder(fieldCount);
    std::iota(fieldOrder.begin(), fieldOrder.end(), 0);
    QCOMPARE(order, fieldOrder);
    // Any busy state the load entered must have been left again, even though no error happened.
    QCOMPARE(m_boxes.busyDepth, 0);
    QVERIFY(!m_disk.isOpen());
}

// Each row gives a typed text, the byte it must store and the text the box shows after the save
// reads it back. Blanks are ignored, parsing stops at letters, no digits gives 0, halves round to
// even (7.5 to 8, 6.5 to 6) and &H1F reads as hex 31.
void ProcessTest::saveStoresEachText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QByteArray>("shownAfter");

    QTest::addRow("blanks around") << QByteArray(" 12 ") << 12 << QByteArray("12");
    QTest::addRow("letters after") << QByteArray("12abc") << 12 << QByteArray("12");
    QTest::addRow("letters") << QByteArray("abc") << 0 << QByteArray("0");
    QTest::addRow("empty") << QByteArray("") << 0 << QByteArray("0");
    QTest::addRow("half up to even") << QByteArray("7.5") << 8 << QByteArray("8");
    QTest::addRow("half down to even") << QByteArray("6.5") << 6 << QByteArray("6");
    QTest::addRow("hexadecimal") << QByteArray("&H1F") << 31 << QByteArray("31");
    QTest::addRow("leading zeros") << QByteArray("007") << 7 << QByteArray("7");
    QTest::addRow("255") << QByteArray("255") << 255 << QByteArray("255");
}

void ProcessTest::saveStoresEachText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, stored);
    QFETCH(QByteArray, shownAfter);

    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    Process process(m_boxes, m_disk);
    QVERIFY(process.LoadState(stateName()).succeeded());

    // Each field in turn, so every position is written with the text's byte.
    for (std::size_t i = 0; i < fieldCount; ++i) {
        // Only field i gets the new text. The other boxes keep what the previous save showed, so
        // each pass checks one position.
        m_boxes.fake(fields[i].box).type(text.toStdString());
        QVERIFY(process.SaveState(stateName()).succeeded());
        // shownAfter shows the box now holds the value read back, so " 12 " turns into "12".
        QCOMPARE(int(fieldBytesOf(readWholeFile(statePath()))[i]), stored);
        QCOMPARE(m_boxes.fake(fields[i].box).text(), shownAfter.toStdString());
    }
    QCOMPARE(m_boxes.busyDepth, 0);
}

// With no edits, a save must rewrite exactly the bytes it loaded, leaving the header and all other
// bytes as they were.
void ProcessTest::loadThenSaveKeepsTheFileByteForByte()
{
    const QByteArray original = makeState(sampleFieldBytes());
    writeWholeFile(statePath(), original);
    Process process(m_boxes, m_disk);
    QVERIFY(process.LoadState(stateName()).succeeded());
    QVERIFY(process.SaveState(stateName()).succeeded());
    QVERIFY(readWholeFile(statePath()) == original);
}

// The saved file must equal the original with only the field bytes replaced, at the same size.
void ProcessTest::saveChangesOnlyTheSeventeenBytes()
{
    const QByteArray original = makeState(sampleFieldBytes());
    writeWholeFile(statePath(), original);
    Process process(m_boxes, m_disk);
    QVERIFY(process.LoadState(stateName()).succeeded());
    m_boxes.setTexts(typedTexts);

    QVERIFY(process.SaveState(stateName()).succeeded());

    const QByteArray saved = readWholeFile(statePath());
    QCOMPARE(saved.size(), original.size());
    QVERIFY(saved == makeState(typedFieldBytes()));
    QCOMPARE(m_boxes.texts(), typedTexts);
}

// An empty name is Skipped for both load and save. No box is given any text and no busy state is
// left open.
void ProcessTest::emptyNameIsTurnedAwaySilently()
{
    m_boxes.setTexts(typedTexts);
    Process process(m_boxes, m_disk);
    QCOMPARE(process.LoadState("").outcome, Outcome::Skipped);
    QCOMPARE(process.SaveState("").outcome, Outcome::Skipped);
    QCOMPARE(m_boxes.texts(), typedTexts);
    QCOMPARE(m_boxes.busyDepth, 0);
    for (std::size_t i = 0; i < fieldCount; ++i)
        QVERIFY(m_boxes.fake(fields[i].box).given.empty());
}

// Each row gives a field index, the text typed there and the exact refusal message, which begins
// with the box caption. 255.5 rounds to even, giving 256, so it is out of range. The caption
// "Sec.:" gets no second colon. A 60-digit text is cut to 40 characters plus "...".
void ProcessTest::outOfRangeTextSavesNothing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    QTest::addRow("256")
        << 8 << QByteArray("256")
        << R"(Gun Ammo #3: "256" is not a value from 0 to 255. Nothing was saved.)";
    QTest::addRow("negative in the last field")
        << 16 << QByteArray("-1")
        << R"(Lives: "-1" is not a value from 0 to 255. Nothing was saved.)";
    QTest::addRow("too large to hold")
        << 0 << QByteArray("1e999")
        << R"(Remote Ammo #1: "1e999" is not a value from 0 to 255. Nothing was saved.)";
    QTest::addRow("caption ending in a colon")
        << 15 << QByteArray("255.5")
        << R"(Sec.: "255.5" is not a value from 0 to 255. Nothing was saved.)";
    QTest::addRow("twenty F")
        << 3 << QByteArray("&H" + QByteArray(20, 'F'))
        << R"(Remote Ammo #4: "&HFFFFFFFFFFFFFFFFFFFF" is not a value from 0 to 255. Nothing was saved.)";
    QTest::addRow("long text is shortened")
        << 12 << QByteArray(60, '9')
        << R"(Life Energy: ")" + QString(40, QLatin1Char('9')) +
               R"(..." is not a value from 0 to 255. Nothing was saved.)";
}

// FailingByteFile counts writes, so zero writes proves every box is checked before anything is
// written. The boxes keep the bad text because nothing is read back.
void ProcessTest::outOfRangeTextSavesNothing()
{
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    QFETCH(QString, message);

    const QByteArray original = makeState(sampleFieldBytes());
    writeWholeFile(statePath(), original);
    FailingByteFile file;
    Process process(m_boxes, file);
    QVERIFY(process.LoadState(stateName()).succeeded());
    std::vector<std::string> typed = typedTexts;
    typed[static_cast<std::size_t>(field)] = text.toStdString();
    m_boxes.setTexts(typed);

    const Result result = process.SaveState(stateName());

    QCOMPARE(result.outcome, Outcome::Refused);
    QCOMPARE(QString::fromStdString(result.message), message);
    QCOMPARE(file.count("write"), 0);
    QVERIFY(readWholeFile(statePath()) == original);
    QCOMPARE(m_boxes.texts(), typed);
}

// Two unreadable names: a file that does not exist and a folder. Each message must name the path
// and the reason.
void ProcessTest::unreadableFilesChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::addRow("missing") << "missing.zs1"
                             << "No such file or directory";
    QTest::addRow("folder") << "folder.zst"
                            << "It is a folder";
}

void ProcessTest::unreadableFilesChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // The folder exists for both rows, so the missing row still runs next to it.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.zst")));
    const QString path = QDir::toNativeSeparators(m_dir.filePath(name));
    m_boxes.setTexts(typedTexts);
    Process process(m_boxes, m_disk);

    // Elements of a braced list are evaluated in order, so the load runs before the save, and both
    // must fail the same way.
    for (const Result& result :
         {process.LoadState(path.toStdString()), process.SaveState(path.toStdString())}) {
        QCOMPARE(result.outcome, Outcome::Failed);
        QVERIFY2(QString::fromStdString(result.message).contains(path), result.message.c_str());
        QVERIFY2(QString::fromStdString(result.message).contains(reason), result.message.c_str());
    }
    // The failed save must not have created the missing file.
    QCOMPARE(QFileInfo::exists(m_dir.filePath(QStringLiteral("missing.zs1"))), false);
    QCOMPARE(m_boxes.texts(), typedTexts);
    QCOMPARE(m_boxes.busyDepth, 0);
}

// Sizes below the least accepted length of 6998 bytes. The one-byte row checks the singular
// "byte".
void ProcessTest::shortFilesAreRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("sizeText");

    QTest::addRow("empty") << 0 << "only 0 bytes long";
    QTest::addRow("one byte") << 1 << "only 1 byte long";
    QTest::addRow("header only") << 28 << "only 28 bytes long";
    QTest::addRow("one byte short") << 6997 << "only 6997 bytes long";
}

// A short file is Refused before any box changes, and the load leaves the file untouched.
void ProcessTest::shortFilesAreRefused()
{
    QFETCH(int, size);
    QFETCH(QString, sizeText);
    const QByteArray original = makeState(sampleFieldBytes(), size);
    writeWholeFile(statePath(), original);
    m_boxes.setTexts(typedTexts);

    const Result result = Process(m_boxes, m_disk).LoadState(stateName());

    QCOMPARE(result.outcome, Outcome::Refused);
    const QString message = QString::fromStdString(result.message);
    QVERIFY2(message.contains(sizeText), result.message.c_str());
    QVERIFY2(message.contains(QDir::toNativeSeparators(statePath())), result.message.c_str());
    QCOMPARE(m_boxes.texts(), typedTexts);
    QVERIFY(readWholeFile(statePath()) == original);
}

// 6998 bytes is the least size that loads, and saving into it must not pad the file.
void ProcessTest::fileOfExactlyTheLeastSizeLoads()
{
    const QByteArray original = makeState(sampleFieldBytes(), 6998);
    writeWholeFile(statePath(), original);
    Process process(m_boxes, m_disk);
    QVERIFY(process.LoadState(stateName()).succeeded());
    QCOMPARE(m_boxes.texts(), textsOf(sampleFieldBytes()));
    m_boxes.setTexts(typedTexts);
    QVERIFY(process.SaveState(stateName()).succeeded());
    QCOMPARE(readWholeFile(statePath()).size(), 6998);
}

// Each row changes the file between a successful load and the save: it is deleted, emptied, or cut
// to 3700 bytes.
void ProcessTest::saveNeverCreatesOrLengthensAFile_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("truncatedTo");

    QTest::addRow("deleted since the load") << true << 0;
    QTest::addRow("emptied since the load") << false << 0;
    QTest::addRow("truncated since the load") << false << 3700;
}

// The save must fail with "Nothing was saved.", must not recreate a deleted file, and must leave a
// shortened one exactly as it was.
void ProcessTest::saveNeverCreatesOrLengthensAFile()
{
    QFETCH(bool, deleted);
    QFETCH(int, truncatedTo);
    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    Process process(m_boxes, m_disk);
    QVERIFY(process.LoadState(stateName()).succeeded());
    m_boxes.setTexts(typedTexts);

    const QByteArray shortened = makeState(sampleFieldBytes(), truncatedTo);
    if (deleted)
        QVERIFY(QFile::remove(statePath()));
    else
        writeWholeFile(statePath(), shortened);

    const Result result = process.SaveState(stateName());

    QVERIFY(!result.succeeded());
    QVERIFY2(QString::fromStdString(result.message).contains("Nothing was saved."),
             result.message.c_str());
    QCOMPARE(QFileInfo::exists(statePath()), !deleted);
    if (!deleted)
        QVERIFY(readWholeFile(statePath()) == shortened);
    QCOMPARE(m_boxes.texts(), typedTexts);
}

// One row per step that can fail during a load, including a read for each field, so every possible
// point of failure is covered.
void ProcessTest::failedLoadLeavesEveryBox_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("transfer");

    QTest::addRow("open") << Step::Open << 0;
    QTest::addRow("size") << Step::Size << 0;
    for (int i = 0; i < int(fieldCount); ++i)
        QTest::addRow("read %d", i + 1) << Step::Transfer << i;
    QTest::addRow("close") << Step::Close << 0;
}

// Every injected failure gives the same message. Because the boxes still hold the typed texts even
// when the last read or the close fails, the boxes are only filled after the whole load succeeds.
void ProcessTest::failedLoadLeavesEveryBox()
{
    QFETCH(Step, step);
    QFETCH(int, transfer);
    const QByteArray original = makeState(sampleFieldBytes());
    writeWholeFile(statePath(), original);
    m_boxes.setTexts(typedTexts);
    FailingByteFile file;
    file.failAt(step, transfer);

    const Result result = Process(m_boxes, file).LoadState(stateName());

    QCOMPARE(result.outcome, Outcome::Failed);
    QCOMPARE(QString::fromStdString(result.message), "Cannot read file " +
                                                         QDir::toNativeSeparators(statePath()) +
                                                         ":\nInput/output error (injected).");
    QCOMPARE(m_boxes.texts(), typedTexts);
    QCOMPARE(m_boxes.busyDepth, 0);
    QVERIFY(!file.isOpen());
    QVERIFY(readWholeFile(statePath()) == original);
}

// anyWritten is false when the open, the size or the first write fails, so nothing reached the
// file. A failure at write i after the first, or at the flush or close, means earlier bytes may
// already be on disk.
void ProcessTest::failedSaveIsReported_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("transfer");
    QTest::addColumn<bool>("anyWritten");

    QTest::addRow("open") << Step::Open << 0 << false;
    QTest::addRow("size") << Step::Size << 0 << false;
    for (int i = 0; i < int(fieldCount); ++i)
        QTest::addRow("write %d", i + 1) << Step::Transfer << i << (i > 0);
    QTest::addRow("flush") << Step::Flush << 0 << true;
    QTest::addRow("close") << Step::Close << 0 << true;
}

// The open count is taken after the load, so the check below sees exactly the save's own open.
void ProcessTest::failedSaveIsReported()
{
    QFETCH(Step, step);
    QFETCH(int, transfer);
    QFETCH(bool, anyWritten);
    const QByteArray original = makeState(sampleFieldBytes());
    writeWholeFile(statePath(), original);
    FailingByteFile file;
    Process process(m_boxes, file);
    QVERIFY(process.LoadState(stateName()).succeeded());
    m_boxes.setTexts(typedTexts);
    const int opensBefore = file.count("open");
    file.failAt(step, transfer);

    const Result result = process.SaveState(stateName());

    QCOMPARE(result.outcome, Outcome::Failed);
    QCOMPARE(QString::fromStdString(result.message),
             "Cannot write file " + QDir::toNativeSeparators(statePath()) +
                 ":\nInput/output error (injected). " +
                 (anyWritten ? "The file may be partly written." : "Nothing was saved."));
    QCOMPARE(file.count("open"), opensBefore + 1); // no reload after a failure
    QCOMPARE(m_boxes.texts(), typedTexts);
    QCOMPARE(m_boxes.busyDepth, 0);
    QVERIFY(!file.isOpen());
    // The file is only compared when nothing can have been written, because otherwise its bytes
    // are uncertain.
    if (!anyWritten)
        QVERIFY(readWholeFile(statePath()) == original);
}

// The calls are cleared after the load, so only the save's sequence is compared. That sequence is
// open, size, one write per field, flush, close, then a reload of open, size, one read per field
// and close.
void ProcessTest::saveFlushesBeforeItCloses()
{
    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    FailingByteFile file;
    Process process(m_boxes, file);
    QVERIFY(process.LoadState(stateName()).succeeded());
    file.calls.clear();

    QVERIFY(process.SaveState(stateName()).succeeded());

    std::vector<std::string> expected{"open", "size"};
    expected.insert(expected.end(), fieldCount, "write");
    expected.insert(expected.end(), {"flush", "close", "open", "size"});
    expected.insert(expected.end(), fieldCount, "read");
    expected.emplace_back("close");
    QCOMPARE(file.calls, expected);
}

// Here the write succeeds and only the read back fails. The file holds the typed bytes, while the
// boxes keep the typed texts and the message says the values were saved.
void ProcessTest::failedReadBackSaysTheValuesWereSaved()
{
    writeWholeFile(statePath(), makeState(sampleFieldBytes()));
    FailingByteFile file;
    Process process(m_boxes, file);
    QVERIFY(process.LoadState(stateName()).succeeded());
    m_boxes.setTexts(typedTexts);
    file.failAt(Step::Open, 1); // the save's own open works, the reload's fails

    const Result result = process.SaveState(stateName());

    QCOMPARE(result.outcome, Outcome::Failed);
    QCOMPARE(QString::fromStdString(result.message),
             "The values were saved. Only reading them back failed, so the boxes show them as "
             "typed.\nCannot read file " +
                 QDir::toNativeSeparators(statePath()) + ":\nInput/output error (injected).");
    QVERIFY(readWholeFile(statePath()) == makeState(typedFieldBytes()));
    QCOMPARE(m_boxes.texts(), typedTexts);
    QCOMPARE(m_boxes.busyDepth, 0);
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(ProcessTest)
#include "process_test.moc"
