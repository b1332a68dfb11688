/*
 * Runs Process::LoadState and SaveState against files that are not plain state files, or that the
 * system refuses in unusual ways, and checks that each gives a clear Result and changes nothing it
 * should not. Before each test, init makes a fresh temporary folder and a FakeBoxSet holding
 * typedTexts. Each test then builds a Process over those boxes and either the real StateFile or a
 * FailingByteFile that can be made to fail. It checks the outcome and the message, the bytes left
 * on disk and the texts left in the boxes. On Linux a replacement statx reads two globals that
 * init resets, so one test's refusal never reaches the next.
 */
#include "FailingByteFile.h"
#include "FakeBoxSet.h"
#include "Process.h"
#include "StateFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <cerrno>
#include <sys/syscall.h>
#endif

using namespace zorvak;
using Outcome = Result::Outcome;

namespace {

// Box texts for typedFieldBytes, computed once. After a failed call, comparing the boxes with
// these shows they were left as init set them; after a save, comparing the file with these shows
// what was written.
const std::vector<std::string> typedTexts = textsOf(typedFieldBytes());

// Turns a Qt path into the string Process takes and quotes in its messages: native separators,
// converted by QString::toStdString, which gives UTF-8.
std::string nameOf(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace

#ifdef __linux__
namespace {
// When this is nonzero, the replacement statx sets errno to it and returns -1.
// refusedStatxFallsBackToFstat sets it from its data row after init has cleared it.
int refuseStatxWith = 0; // an errno, or 0 to let statx through
// Counts every call that reaches the replacement, refused or not.
int statxCalls = 0;
} // namespace

// Takes the place of the C library's statx in this executable, so a test can refuse it the
// way some sandboxes and old kernels do.
extern "C" int statx(int dirfd, const char* path, int flags, unsigned int mask,
                     struct statx* buffer) noexcept
{
    // Counted before the refusal check, so statxCalls > 0 shows that statx was asked even when
    // every call was refused.
    ++statxCalls;
    if (refuseStatxWith != 0) {
        errno = refuseStatxWith;
        return -1;
    }
    // Otherwise the call goes straight to the kernel by syscall number. Calling statx by name here
    // would reach this same definition again.
    return static_cast<int>(::syscall(SYS_statx, dirfd, path, flags, mask, buffer));
}
#endif

// Files that are not what a state should be, or that change under the editor: each gives a
// clear message and changes nothing.
class HostileFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function: a new folder, the boxes reset to typedTexts, and on Linux
    // statx let through with its count set to zero.
    void init();

    void fifoIsRefusedWithoutWaiting();
    void danglingLinkIsNotFollowedIntoANewFile();
    void linkToAStateLoadsAndSavesThroughTheLink();
    void nameWithSpacesAndNonAsciiCharacters();
    void readOnlySinceTheLoadSavesNothing();
    void readOnlyFileForAnOrdinaryUser();
    void sparseFourGibibyteState();
    void refusedStatxFallsBackToFstat_data();
    void refusedStatxFallsBackToFstat();

private:
    // Full path of name inside this test's temporary folder.
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Replaced in init, so each test starts with an empty folder; replacing the unique_ptr
    // destroys the previous QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeBoxSet m_boxes;
    // The real file access; readOnlySinceTheLoadSavesNothing hands Process a FailingByteFile
    // instead.
    StateFile m_disk;
};

void HostileFilesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_boxes = FakeBoxSet();
    m_boxes.setTexts(typedTexts);
#ifdef __linux__
    refuseStatxWith = 0;
    statxCalls = 0;
#endif
}

// Opening a FIFO for reading waits for a writer. Both the load and the save must fail with "It is
// not a regular file" within 5 seconds, so the file's type has to be judged without an open that
// waits.
void HostileFilesTest::fifoIsRefusedWithoutWaiting()
{
#ifdef Q_OS_WIN
    QSKIP("Named pipes live outside the file system on Windows");
#else
    const QString fifo = path(QStringLiteral("pipe.zst"));
    // The .zst name gives the pipe a state's extension, so only its type can refuse it. 0600 lets
    // the owner read and write it.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Process process(m_boxes, m_disk);
    QElapsedTimer timer;
    timer.start();

    for (const Result& result :
         {process.LoadState(nameOf(fifo)), process.SaveState(nameOf(fifo))}) {
        QCOMPARE(result.outcome, Outcome::Failed);
        QVERIFY2(result.message.find("It is not a regular file") != std::string::npos,
                 result.message.c_str());
    }
    // The 5000 ms bound covers both calls together.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(m_boxes.texts(), typedTexts);
#endif
}

// The link points at gone.zs1, which does not exist. Both calls must fail and name the link's own
// path, and a save must not create the target by writing through the link.
void HostileFilesTest::danglingLinkIsNotFollowedIntoANewFile()
{
    const QString target = path(QStringLiteral("gone.zs1"));
    const QString link = path(QStringLiteral("link.zs1"));
    // Where a symbolic link cannot be made, the test is skipped rather than failed.
    if (!QFile::link(target, link))
        QSKIP("This system cannot make symbolic links here");
    Process process(m_boxes, m_disk);

    for (const Result& result :
         {process.LoadState(nameOf(link)), process.SaveState(nameOf(link))}) {
        QCOMPARE(result.outcome, Outcome::Failed);
        QVERIFY2(result.message.find(nameOf(link)) != std::string::npos, result.message.c_str());
    }
    // Only the link exists afterwards, so nothing was created at the place it points to.
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(m_boxes.texts(), typedTexts);
}

// A link to a real state works like the state itself. The load reads real.zs1 through the link,
// the save writes into real.zs1, and the link stays a link.
void HostileFilesTest::linkToAStateLoadsAndSavesThroughTheLink()
{
    const QString target = path(QStringLiteral("real.zs1"));
    const QString link = path(QStringLiteral("link.zs1"));
    writeWholeFile(target, makeState(sampleFieldBytes()));
    if (!QFile::link(target, link))
        QSKIP("This system cannot make symbolic links here");
    Process process(m_boxes, m_disk);

    QVERIFY(process.LoadState(nameOf(link)).succeeded());
    // Field 4 of the sample state shows 255, so the load read the target's bytes.
    QCOMPARE(m_boxes.fake(fields[4].box).text(), std::string("255"));
    m_boxes.setTexts(typedTexts);
    QVERIFY(process.SaveState(nameOf(link)).succeeded());

    // A save that wrote a new file and moved it onto the name would have left a regular file here
    // in place of the link.
    QVERIFY(QFileInfo(link).isSymLink());
    // The target now holds the typed values, so the write reached the file behind the link.
    QVERIFY(readWholeFile(target) == makeState(typedFieldBytes()));
}

void HostileFilesTest::nameWithSpacesAndNonAsciiCharacters()
{
    const QString state =
        path(QStringLiteral("Zorvak Stand \u00fc\u00df \u65e5\u672c \u2013 1.zs1"));
    writeWholeFile(state, makeState(sampleFieldBytes()));
    QVERIFY(QFileInfo::exists(state));
    Process process(m_boxes, m_disk);

    QVERIFY(process.LoadState(nameOf(state)).succeeded());
    m_boxes.setTexts(typedTexts);
    QVERIFY(process.SaveState(nameOf(state)).succeeded());

    // The file reads back as the typed texts, so the save wrote to this same file.
    QCOMPARE(textsOf(fieldBytesOf(readWholeFile(state))), typedTexts);
    // The folder still holds exactly one file: the save left no second file under another name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
}

void HostileFilesTest::readOnlySinceTheLoadSavesNothing()
{
    // As root, permission bits do not stop a write, so the refusal comes through the seam.
    const QString state = path(QStringLiteral("state.zs1"));
    const QByteArray original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);
    // FailingByteFile takes the place of StateFile, so the open can be refused whatever rights the
    // user running the test has.
    FailingByteFile file;
    Process process(m_boxes, file);
    // The load passes through file before any failure is armed.
    QVERIFY(process.LoadState(nameOf(state)).succeeded());
    m_boxes.setTexts(typedTexts);
    // Arms the save's open step to fail with the text "Permission denied"; the expected message
    // shows that text quoted after the path line.
    file.failAt(FailingByteFile::Step::Open, 0, "Permission denied");

    const Result result = process.SaveState(nameOf(state));

    QCOMPARE(result.outcome, Outcome::Failed);
    // The whole message is compared: the path line, the refusal text, then "Nothing was saved."
    QCOMPARE(result.message,
             "Cannot write file " + nameOf(state) + ":\nPermission denied. Nothing was saved.");
    // Both the file and the boxes are exactly as they were before the save.
    QVERIFY(readWholeFile(state) == original);
    QCOMPARE(m_boxes.texts(), typedTexts);
}

void HostileFilesTest::readOnlyFileForAnOrdinaryUser()
{
#ifdef Q_OS_WIN
    QSKIP("Covered through the fault seam");
#else
    // Root is not stopped by mode bits, so the test runs only for an ordinary user; the fault seam
    // above covers root.
    if (::geteuid() == 0)
        QSKIP("Permission bits do not stop root; covered through the fault seam");
    const QString state = path(QStringLiteral("state.zs1"));
    const QByteArray original = makeState(sampleFieldBytes());
    writeWholeFile(state, original);
    // Only the owner may read, and no one may write.
    QVERIFY(QFile::setPermissions(state, QFile::ReadOwner));
    Process process(m_boxes, m_disk);
    QVERIFY(process.LoadState(nameOf(state)).succeeded()); // reading needs no write access
    m_boxes.setTexts(typedTexts);

    const Result result = process.SaveState(nameOf(state));

    QCOMPARE(result.outcome, Outcome::Failed);
    QVERIFY2(result.message.find("Permission denied") != std::string::npos, result.message.c_str());
    // The refused save left the file's bytes unchanged.
    QVERIFY(readWholeFile(state) == original);
#endif
}

// The state is 4 GiB long, but only its first 8192 bytes are written; the rest is a hole. The load
// and the save must finish quickly, keep the size, write the typed values into the head, and leave
// the holes unfilled.
void HostileFilesTest::sparseFourGibibyteState()
{
    const QString state = path(QStringLiteral("huge.zs1"));
    // 4 << 30 = 4294967296 bytes. The shift is done in qint64 because the value does not fit in an
    // int.
    const qint64 fourGibibytes = qint64(4) << 30;
    {
        QFile file(state);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second argument sets the state's length, as the 100-byte case in
        // refusedStatxFallsBackToFstat shows, so the head is 8192 bytes.
        const QByteArray head = makeState(sampleFieldBytes(), 8192);
        QCOMPARE(file.write(head), head.size());
        // Growing the file past its 8192 written bytes leaves a hole. If the file system will not
        // take a 4 GiB file, the test is skipped.
        if (!file.resize(fourGibibytes))
            QSKIP("No room for a sparse file of 4 GiB here");
    }
    Process process(m_boxes, m_disk);
    QElapsedTimer timer;
    timer.start();

    QVERIFY(process.LoadState(nameOf(state)).succeeded());
    QCOMPARE(m_boxes.texts(), textsOf(sampleFieldBytes()));
    m_boxes.setTexts(typedTexts);
    QVERIFY(process.SaveState(nameOf(state)).succeeded());

    // The load and the save together must finish within 2000 ms; on failure the elapsed time is
    // printed.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(QFileInfo(state).size(), fourGibibytes);
    QFile file(state);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The typed values sit within the first 8192 bytes.
    QCOMPARE(textsOf(fieldBytesOf(file.read(8192))), typedTexts);
#ifndef Q_OS_WIN
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(state).constData(), &status), 0);
    // st_blocks counts 512-byte units, so this allows under 1 MiB of allocated space. The
    // 8192-byte head needs about 16 units; a save that wrote zeros through the 4 GiB would
    // allocate far more.
    QVERIFY2(status.st_blocks * 512 < 1024 * 1024, "the save filled in the sparse file");
#endif
}

// Two rows: EPERM, as a sandbox may answer, and ENOSYS, as a kernel without statx does.
void HostileFilesTest::refusedStatxFallsBackToFstat_data()
{
    QTest::addColumn<int>("error");
    QTest::addRow("refused by a sandbox") << EPERM;
    QTest::addRow("unknown to an old kernel") << ENOSYS;
}

// With every statx call refused, the same work must still come out right: a normal load and save,
// a 100-byte file refused as too short with its size stated, and a folder named as a folder.
void HostileFilesTest::refusedStatxFallsBackToFstat()
{
#ifndef __linux__
    QSKIP("statx is Linux's own");
#else
    QFETCH(int, error);
    const QString state = path(QStringLiteral("state.zs1"));
    const QString shortState = path(QStringLiteral("short.zs1"));
    const QString folder = path(QStringLiteral("folder.zst"));
    writeWholeFile(state, makeState(sampleFieldBytes()));
    writeWholeFile(shortState, makeState(sampleFieldBytes(), 100));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("folder.zst")));
    // Set after init has cleared it and before the Process exists, so every statx call in this
    // test is refused.
    refuseStatxWith = error;
    Process process(m_boxes, m_disk);

    QVERIFY(process.LoadState(nameOf(state)).succeeded());
    QCOMPARE(m_boxes.texts(), textsOf(sampleFieldBytes()));
    m_boxes.setTexts(typedTexts);
    QVERIFY(process.SaveState(nameOf(state)).succeeded());
    QVERIFY(readWholeFile(state) == makeState(typedFieldBytes()));

    const Result tooShort = process.LoadState(nameOf(shortState));
    // Refused, not Failed: the file was reachable but too short to be a state.
    QCOMPARE(tooShort.outcome, Outcome::Refused);
    QVERIFY2(tooShort.message.find("only 100 bytes long") != std::string::npos,
             tooShort.message.c_str());
    const Result ofFolder = process.LoadState(nameOf(folder));
    QVERIFY2(ofFolder.message.find("It is a folder") != std::string::npos,
             ofFolder.message.c_str());
    // The replacement was reached, so statx was tried and the refusal, not some other path, led to
    // the results above.
    QVERIFY(statxCalls > 0);
#endif
}

QTEST_GUILESS_MAIN(HostileFilesTest)
#include "hostilefiles_test.moc"
