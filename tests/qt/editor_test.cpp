/*
 * Drives the Qt editor window through EditorFixture and checks its layout at 96 dpi, its fixed
 * size, font, captions, tab order, menus and shortcuts, and its load, save, conflict and
 * return-to-app behaviour against state files in a temporary folder. Before each test, init
 * rewrites first.zs1 with the sample field bytes and second.zst with every field byte set to 42.
 * Pixel checks grab widgets and use inkColumns to compare where text was drawn with the same text
 * drawn freely. Tests that need the real Open dialog or question box do not use the fixture's
 * recorded dialogs: ModalDialogWatcher notes what the modal dialog showed and closes it.
 */
#include "presentation/FieldDisplay.h"
#include "presentation/OutcomeWords.h"
#include "qt/EditorFixture.h"
#include "support/StateFixture.h"
#include "window-qt/MeterProgressBar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using zorvak::BoxName;

class EditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so each test starts from the same two files,
    // whatever an earlier test saved into them.
    void init();

    void startsEmpty();
    void geometry_data();
    void geometry();
    void clientAreaIsFixed();
    void fontIsArial();
    void everyCaptionFitsItsLabel();
    void focusRunsThroughTheBoxesInOrder();
    void boxesAreNamedByTheirLabels();
    void menus();
    void shortcuts();
    void threeDigitValuesAreShownWhole();
    void busyPointerIsGoneBeforeAMessageShows();
    void theBoxAMessageIsAboutTakesTheCaret();
    void about();
    void dialogsArePlainTextInTheDesktopsFont();
    void saveIsGreyedUntilALoadSucceeds();
    void conflictAsksWithNoAsTheDefault();
    void comingBackFollowsTheState();
    void thePersonsChangeFromAnySourceIsSaved_data();
    void thePersonsChangeFromAnySourceIsSaved();
    void exitClosesTheWindow();

private:
    QString stateA() const { return m_dir.filePath(QStringLiteral("first.zs1")); }
    QString stateB() const { return m_dir.filePath(QStringLiteral("second.zst")); }
    // The model and its messages hold paths with native separators (on Windows "/" becomes "\"),
    // so expected paths are converted the same way before being compared.
    QString native(const QString& path) const { return QDir::toNativeSeparators(path); }

    QTemporaryDir m_dir;
};

namespace {

// Each byte becomes its decimal text, in field order; bytes {5, 208} give "5" and "208". This
// matches what texts() returns after a load.
QStringList shownTexts(const FieldBytes& bytes)
{
    QStringList texts;
    for (std::uint8_t byte : bytes)
        texts << QString::number(byte);
    return texts;
}

// The box texts for typedFieldBytes, built once; setTexts puts them into the boxes as if the
// person had typed them.
const QStringList typed = shownTexts(typedFieldBytes());

} // namespace

void EditorTest::init()
{
    QVERIFY(m_dir.isValid());
    writeWholeFile(stateA(), makeState(sampleFieldBytes()));
    FieldBytes other{};
    other.fill(42);
    writeWholeFile(stateB(), makeState(other));
}

void EditorTest::startsEmpty()
{
    EditorFixture editor;
    // All 17 boxes are blank, and neither meter shows anything, until a state is loaded.
    QCOMPARE(editor.texts(), QStringList(17, QString()));
    QCOMPARE(editor.window->pbLife()->meterValue(), 0.0F);
    QCOMPARE(editor.window->pbPower()->meterValue(), 0.0F);
    QCOMPARE(editor.stateFileName(), QString());
    QCOMPARE(editor.window->windowTitle(), QStringLiteral("Zorvak Save State Editor v1.0"));
    // The window icon must offer a 32 by 32 image.
    QVERIFY(editor.window->windowIcon().availableSizes().contains(QSize(32, 32)));
}

void EditorTest::geometry_data()
{
    // Pixels at 96 dpi, from the top-left corner of the area under the menu bar.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");

    QTest::addRow("Label1(0)") << "Label1(0)" << QRect(8, 16, 84, 14);
    QTest::addRow("txtRA(0)") << "txtRA(0)" << QRect(104, 16, 33, 17);
    QTest::addRow("Label1(6)") << "Label1(6)" << QRect(160, 16, 68, 14);
    QTest::addRow("txtA(0)") << "txtA(0)" << QRect(240, 16, 33, 17);
    QTest::addRow("txtRA(1)") << "txtRA(1)" << QRect(104, 40, 33, 17);
    QTest::addRow("txtA(2)") << "txtA(2)" << QRect(240, 64, 33, 17);
    QTest::addRow("txtRA(3)") << "txtRA(3)" << QRect(104, 88, 33, 17);
    QTest::addRow("Label1(10)") << "Label1(10)" << QRect(160, 112, 68, 14);
    QTest::addRow("txtRA(5)") << "txtRA(5)" << QRect(104, 136, 33, 17);
    QTest::addRow("txtA(5)") << "txtA(5)" << QRect(240, 136, 33, 17);
    QTest::addRow("Label1(12)") << "Label1(12)" << QRect(8, 168, 58, 14);
    QTest::addRow("pbLife") << "pbLife" << QRect(72, 168, 169, 17);
    QTest::addRow("txtLife") << "txtLife" << QRect(248, 168, 25, 17);
    QTest::addRow("Label1(14)") << "Label1(14)" << QRect(8, 192, 35, 14);
    QTest::addRow("pbPower") << "pbPower" << QRect(72, 192, 169, 17);
    QTest::addRow("txtPower") << "txtPower" << QRect(248, 192, 25, 17);
    QTest::addRow("Label1(13)") << "Label1(13)" << QRect(8, 216, 29, 14);
    QTest::addRow("txtLives") << "txtLives" << QRect(72, 216, 33, 17);
    QTest::addRow("Label1(15)") << "Label1(15)" << QRect(128, 216, 40, 14);
    QTest::addRow("txtMin") << "txtMin" << QRect(176, 216, 25, 17);
    QTest::addRow("Label1(16)") << "Label1(16)" << QRect(216, 216, 25, 14);
    QTest::addRow("txtSec") << "txtSec" << QRect(248, 216, 25, 17);
}

void EditorTest::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    EditorFixture editor;
    editor.window->show();
    auto* widget = editor.window->centralWidget()->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // geometry() is relative to the widget's parent, so each expected rectangle also requires the
    // control to sit directly in the central widget.
    QCOMPARE(widget->geometry(), expected);
    QVERIFY(widget->isVisible());
}

void EditorTest::clientAreaIsFixed()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    QWidget* client = editor.window->centralWidget();
    // The client area is exactly 281 by 241 and starts right under the menu bar. The window is
    // only the bar plus that area, and its minimum size equals its maximum size, so it cannot be
    // resized.
    QCOMPARE(client->size(), QSize(281, 241));
    QCOMPARE(client->y(), editor.window->menuBar()->height());
    QCOMPARE(editor.window->height(), editor.window->menuBar()->height() + 241);
    QCOMPARE(editor.window->minimumSize(), editor.window->maximumSize());
    // One label and one box for each of the 17 fields.
    QCOMPARE(editor.window->findChildren<QLabel*>().size(), 17);
    QCOMPARE(editor.window->findChildren<QLineEdit*>().size(), 17);
}

void EditorTest::fontIsArial()
{
    EditorFixture editor;
    QCOMPARE(editor.window->font().family(), QStringLiteral("Arial"));
    // 8.25 points, set on the window; every control in the client area must inherit that font,
    // with no control setting its own.
    QCOMPARE(editor.window->font().pointSizeF(), 8.25);
    for (const QWidget* widget : editor.window->centralWidget()->findChildren<QWidget*>())
        QCOMPARE(widget->font(), editor.window->font());
}

namespace {

// The first and last columns of an image that hold ink: any pixel not of the background.
QPair<int, int> inkColumns(const QImage& image, QRgb background)
{
    // Columns are scanned from left to right, and each column stops at its first ink pixel. Ink in
    // columns 3 through 10 gives {3, 10}; an image with no ink gives {-1, -1}.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

// A caption that was cut off or wrapped by its label ends its ink at a different column than the
// same caption drawn on a wide, single-line canvas. The label is assumed to paint over its
// palette's Window colour.
void EditorTest::everyCaptionFitsItsLabel()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    for (QLabel* label : editor.window->findChildren<QLabel*>()) {
        const QRgb background = label->palette().color(QPalette::Window).rgb();
        // The label as it draws itself, and its caption drawn on one line with room to spare.
        const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Three times the label's width leaves room, so the freely drawn caption is never clipped.
        QImage whole(label->width() * 3, label->height(), QImage::Format_RGB32);
        whole.fill(background);
        {
            QPainter painter(&whole);
            painter.setFont(label->font());
            painter.setPen(label->palette().color(QPalette::WindowText));
            painter.drawText(QRect(0, 0, whole.width(), whole.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label->text());
        }
        const QPair<int, int> drawnInk = inkColumns(drawn, background);
        const QPair<int, int> wholeInk = inkColumns(whole, background);
        // The free drawing must have ink; otherwise an empty caption would match trivially.
        QVERIFY2(wholeInk.first >= 0, qPrintable(label->text()));
        QVERIFY2(drawnInk == wholeInk, qPrintable(label->text())); // nothing cut off
    }
}

void EditorTest::focusRunsThroughTheBoxesInOrder()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    // 18 entries: the 17 boxes, then txtRA(0) again, which shows that Tab wraps around. Each pass
    // records the focus before pressing Tab.
    const QStringList expected{"txtRA(0)", "txtRA(1)", "txtRA(2)", "txtRA(3)", "txtRA(4)",
                               "txtRA(5)", "txtA(0)",  "txtA(1)",  "txtA(2)",  "txtA(3)",
                               "txtA(4)",  "txtA(5)",  "txtLives", "txtMin",   "txtSec",
                               "txtLife",  "txtPower", "txtRA(0)"};
    editor.edit({BoxName::RA, 0})->setFocus();
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);
    // The meters take no focus, so Tab never stops on them.
    for (const char* name : {"pbLife", "pbPower"})
        QCOMPARE(editor.window->findChild<QWidget*>(name)->focusPolicy(), Qt::NoFocus);
}

void EditorTest::boxesAreNamedByTheirLabels()
{
    EditorFixture editor;
    // For each field index, the box's accessible name is the field's caption. The label showing
    // that caption has the box as its buddy, so a screen reader names the box by its label.
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const zorvak::FieldDisplay& field = zorvak::fieldDisplays[i];
        const QString caption = QString::fromUtf8(field.caption.data(), field.caption.size());
        QLineEdit* edit = editor.edit(i);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), caption);
        const auto labels = editor.window->findChildren<QLabel*>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel* l) { return l->text() == caption; });
        QVERIFY(label != labels.end());
        QCOMPARE((*label)->buddy(), edit);
    }
}

void EditorTest::menus()
{
    EditorFixture editor;
    const QList<QAction*> bar = editor.window->menuBar()->actions();
    // Exactly two entries on the bar. About is a plain action that runs when chosen; File opens a
    // menu of Load, Save, a separator and Exit, and Exit has no shortcut.
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
    QVERIFY(bar[0]->menu());
    QCOMPARE(bar[1]->text(), QStringLiteral("&About"));
    QVERIFY(!bar[1]->menu());

    const QList<QAction*> file = bar[0]->menu()->actions();
    QCOMPARE(file.size(), 4);
    QCOMPARE(file[0]->text(), QStringLiteral("&Load"));
    QCOMPARE(file[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(file[1]->text(), QStringLiteral("&Save"));
    QCOMPARE(file[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QVERIFY(file[2]->isSeparator());
    QCOMPARE(file[3]->text(), QStringLiteral("&Exit"));
    QVERIFY(file[3]->shortcut().isEmpty());
}

void EditorTest::shortcuts()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));

    editor.answers << stateA();
    QTest::keyClick(editor.window.get(), Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O asked for a file name once, and the boxes show the sample bytes.
    QCOMPARE(editor.questions.size(), 1);
    QCOMPARE(editor.texts(), shownTexts(sampleFieldBytes()));

    editor.edit({BoxName::A, 2})->setText(QStringLiteral("99"));
    QTest::keyClick(editor.window.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor.questions.size(), 1); // no dialog for Save
    // Box A(2) maps to byte 8, because the six RA fields come before the A fields, so 6 + 2 = 8.
    QCOMPARE(int(fieldBytesOf(readWholeFile(stateA()))[8]), 99);
    QVERIFY(editor.messages.isEmpty());
}

void EditorTest::threeDigitValuesAreShownWhole()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    for (std::size_t field = 0; field < zorvak::fieldCount; ++field) {
        QLineEdit* edit = editor.edit(field);
        // "208" is three digits, the widest text a box holds.
        edit->setText(QStringLiteral("208")); // the meter boxes hold it to 48
        const QString text = edit->text();
        QVERIFY(!text.isEmpty());
        // The box drawn with its text and without: what differs is the text as drawn. A caret
        // after the text, as after a load, must not push its first digit out of view.
        const QImage drawn = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
        edit->clear();
        const QImage empty = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
        edit->setText(text);
        // The changed pixels are black on white, so inkColumns with a white background finds
        // exactly the columns where the text was drawn.
        QImage difference(drawn.size(), QImage::Format_RGB32);
        difference.fill(Qt::white);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) != empty.pixel(x, y))
                    difference.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        // The same text drawn on one line with room to spare, in the box's font.
        QImage whole(edit->width() * 3, edit->height(), QImage::Format_RGB32);
        whole.fill(Qt::white);
        {
            QPainter painter(&whole);
            painter.setFont(edit->font());
            painter.setPen(Qt::black);
            painter.drawText(whole.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             text);
        }
        const QPair<int, int> drawnInk = inkColumns(difference, qRgb(255, 255, 255));
        const QPair<int, int> wholeInk = inkColumns(whole, qRgb(255, 255, 255));
        const std::string_view caption = zorvak::fieldDisplays[field].caption;
        const QString where = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
        // Ink must start after column 0 and end before the last column; otherwise digits were
        // clipped at an edge.
        QVERIFY2(drawnInk.first > 0, qPrintable(where)); // nothing cut at the left
        QVERIFY2(drawnInk.second < edit->width() - 1, qPrintable(where));
        // As wide as the whole text, give or take the pixel anti-aliasing may add.
        QVERIFY2(qAbs((drawnInk.second - drawnInk.first) - (wholeInk.second - wholeInk.first)) <= 1,
                 qPrintable(QStringLiteral("%1: %2 columns drawn, %3 whole")
                                .arg(where)
                                .arg(drawnInk.second - drawnInk.first + 1)
                                .arg(wholeInk.second - wholeInk.first + 1)));
    }
}

void EditorTest::busyPointerIsGoneBeforeAMessageShows()
{
    EditorFixture editor;
    // A good load leaves no override cursor behind.
    editor.load(stateA());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The second argument makes a 100-byte file, which the load rejects as too short, as the
    // dialog test's message text shows.
    writeWholeFile(stateB(), makeState(sampleFieldBytes(), 100));

    editor.load(stateB()); // too short: a message
    editor.setTexts(typed);
    QVERIFY(QFile::remove(stateA()));
    // Save targets first.zs1, the last file that loaded; stateB's failed load does not change that
    // target.
    editor.save(); // gone: a message

    QCOMPARE(editor.messages.size(), 2);
    // The fixture notes for each message whether the busy pointer had already been taken away when
    // it showed; both errors must have done that.
    QVERIFY(editor.messages[0].pointerRestored);
    QVERIFY(editor.messages[1].pointerRestored);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void EditorTest::theBoxAMessageIsAboutTakesTheCaret()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    editor.load(stateA());
    editor.edit({BoxName::RA, 0})->setFocus();
    // "256" is one more than a byte can hold, so Save stops with one message about this box.
    editor.edit({BoxName::A, 2})->setText(QStringLiteral("256"));

    editor.save();

    QCOMPARE(editor.messages.size(), 1);
    // The caret moves from RA(0), where it was, to the box the message is about, and that box's
    // whole text is selected so the person can retype it.
    QCOMPARE(QApplication::focusWidget(), editor.edit({BoxName::A, 2}));
    QCOMPARE(editor.edit({BoxName::A, 2})->selectedText(), QStringLiteral("256"));
}

void EditorTest::about()
{
    EditorFixture editor;
    // The second menu bar action is About.
    editor.window->menuBar()->actions().at(1)->trigger();
    QCOMPARE(editor.messages.size(), 1);
    QCOMPARE(editor.messages[0].icon, zorvak::MessageIcon::Information);
    QCOMPARE(editor.messages[0].title, QStringLiteral("About Zorvak Editor"));
}

namespace {

// Puts the application's font back when it goes, whatever a check did meanwhile.
class ApplicationFontGuard {
public:
    ApplicationFontGuard() = default;
    ~ApplicationFontGuard() { QApplication::setFont(m_saved); }
    ApplicationFontGuard(const ApplicationFontGuard&) = delete;
    ApplicationFontGuard& operator=(const ApplicationFontGuard&) = delete;

private:
    const QFont m_saved = QApplication::font();
};

// What a modal dialog looked like while it was shown. The watcher looks for the dialog from a
// timer, notes what it shows, and closes it, so the dialog the editor really shows returns.
struct ShownDialog {
    QString className;
    qreal pointSize = 0;
    Qt::TextFormat textFormat = Qt::AutoText;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The timer fires only while an event loop runs, which the modal dialog's own exec() provides, so
// a dialog opened by a synchronous trigger is still seen. The connection captures this, and the
// timer stops when the watcher is destroyed.
class ModalDialogWatcher {
public:
    // `close` closes the dialog once it has been looked at; it is rejected where none is given.
    explicit ModalDialogWatcher(std::function<void(QDialog*)> close = {})
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, close = std::move(close)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Nothing modal is open, or it is not shown yet: try again on the next tick.
            if (!dialog || !dialog->isVisible())
                return;
            ShownDialog seen;
            seen.className = QString::fromLatin1(dialog->metaObject()->className());
            seen.pointSize = dialog->font().pointSizeF();
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                seen.textFormat = box->textFormat();
                seen.text = box->text();
                seen.icon = box->icon();
                seen.buttons = box->standardButtons();
                // With no default button, defaultButton stays NoButton.
                if (box->defaultButton())
                    seen.defaultButton = box->standardButton(box->defaultButton());
            }
            shown.append(seen);
            if (close)
                close(dialog);
            else
                dialog->reject();
        });
        m_timer.start();
    }

    QList<ShownDialog> shown;

private:
    QTimer m_timer;
};

} // namespace

void EditorTest::dialogsArePlainTextInTheDesktopsFont()
{
    const ApplicationFontGuard restoreFont;
    QFont largeText = QApplication::font();
    largeText.setPointSizeF(16);
    // A larger desktop font must reach the dialogs but not the editor window.
    QApplication::setFont(largeText); // a person who set larger text
    // With the real Open dialog and message box.
    zorvak::StateFile disk;
    frmEditor window;
    // The window's own dialogs are used, so the real QFileDialog and QMessageBox appear instead of
    // the fixture's replacements.
    zorvak::EditorModel model(window, disk, window.dialogs());
    window.attach(model);
    // Markup characters in the file name would change the message text if the box read it as rich
    // text.
    const QString markup = m_dir.filePath(QStringLiteral("<b>bold<b> & <i>co.zst"));
    writeWholeFile(markup, makeState(sampleFieldBytes(), 100));
    ModalDialogWatcher watcher;

    window.menuAction(zorvak::Command::Load)->trigger(); // the Open dialog, cancelled
    // From here on, Load gets its name without a file dialog. That is why exactly two dialogs are
    // seen: the cancelled Open dialog and the too-short message.
    model.dialogs().askFileName = [&](const zorvak::FileQuestion&) {
        return native(markup).toStdString();
    };
    window.menuAction(zorvak::Command::Load)->trigger(); // the file is too short

    QCOMPARE(watcher.shown.size(), 2);
    QCOMPARE(watcher.shown[0].className, QStringLiteral("QFileDialog"));
    QCOMPARE(watcher.shown[0].pointSize, 16.0);
    const ShownDialog& message = watcher.shown[1];
    QCOMPARE(message.className, QStringLiteral("QMessageBox"));
    QCOMPARE(message.pointSize, 16.0);
    QCOMPARE(message.textFormat, Qt::PlainText);
    QVERIFY2(
        message.text.startsWith("Cannot read file " + native(markup) + ":\nIt is only 100 bytes"),
        qPrintable(message.text));
    QCOMPARE(window.font().pointSizeF(), 8.25); // the window keeps its own font
}

void EditorTest::saveIsGreyedUntilALoadSucceeds()
{
    EditorFixture editor;
    // Found by object name, the same action that Ctrl+S triggers.
    auto* save = editor.window->findChild<QAction*>(QStringLiteral("mnuFileSave"));
    QVERIFY(save);
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    QVERIFY(!save->isEnabled());
    editor.setTexts(typed);
    // While Save is disabled, the shortcut triggers nothing, so no message appears even though the
    // boxes hold typed values.
    QTest::keyClick(editor.window.get(), Qt::Key_S, Qt::ControlModifier); // does nothing
    QVERIFY(editor.messages.isEmpty());

    editor.load(stateA());
    QVERIFY(save->isEnabled());
    writeWholeFile(stateB(), makeState(sampleFieldBytes(), 100));
    editor.load(stateB()); // fails: Save still writes the first
    QVERIFY(save->isEnabled());
}

void EditorTest::conflictAsksWithNoAsTheDefault()
{
    // Only the Open dialog and messages are replaced, so the conflict question appears as a real
    // QMessageBox, and the watcher below sees and answers it.
    EditorFixture editor; // the real question
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    editor.load(stateA());
    editor.setTexts(typed);
    // The file on disk now differs from what was loaded in field 14, so Save must ask before
    // writing over it.
    std::string changed = readWholeFile(stateA());
    changed[zorvak::fields[14].offset] = 99; // the emulator saved another Minutes
    writeWholeFile(stateA(), changed);
    // Return presses the default button; because the default is No, nothing may be written.
    ModalDialogWatcher watcher([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });

    editor.save();

    QCOMPARE(watcher.shown.size(), 1);
    const ShownDialog& question = watcher.shown[0];
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QCOMPARE(question.textFormat, Qt::PlainText);
    // The question's own words are the wording's; the window shows them whole.
    QCOMPARE(question.text, QString::fromStdString(zorvak::conflictQuestionText({{14, 15, 99}})));
    QVERIFY(readWholeFile(stateA()) == changed); // Enter answered No
    // After No, the boxes keep the person's values instead of taking the disk's.
    QCOMPARE(editor.texts(), typed);
    QVERIFY(editor.messages.isEmpty());
}

void EditorTest::comingBackFollowsTheState()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    editor.load(stateA());
    editor.edit({BoxName::RA, 0})->setText(QStringLiteral("9"));
    editor.edit({BoxName::RA, 1})->setFocus();
    std::string changed = readWholeFile(stateA());
    // Fields 0 and 1 are the first two RA boxes, and field 12 is Life, as the checks below show.
    changed[zorvak::fields[0].offset] = 50;
    changed[zorvak::fields[1].offset] = 60;
    changed[zorvak::fields[12].offset] = 30;
    writeWholeFile(stateA(), changed); // the emulator saved meanwhile

    // Emitting the application's state change stands in for the person leaving and returning,
    // without real window switching.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    // Nothing is reread while the application is inactive; RA(1) still shows the loaded "1".
    QCOMPARE(editor.edit({BoxName::RA, 1})->text(), QStringLiteral("1"));
    emit qApp->applicationStateChanged(Qt::ApplicationActive); // the person came back

    // RA(0) keeps the person's "9" over the disk's 50. RA(1) and Life, which the person did not
    // edit, follow the disk, and the Life meter follows its box.
    QCOMPARE(editor.edit({BoxName::RA, 0})->text(), QStringLiteral("9"));
    QCOMPARE(editor.edit({BoxName::RA, 1})->text(), QStringLiteral("60"));
    QCOMPARE(editor.edit({BoxName::Life})->text(), QStringLiteral("30"));
    QCOMPARE(editor.window->pbLife()->meterValue(), 30.0F);
    // The caret's box took a value the person did not type: typing replaces it.
    QCOMPARE(editor.edit({BoxName::RA, 1})->selectedText(), QStringLiteral("60"));
    QTest::keyClick(editor.edit({BoxName::RA, 1}), Qt::Key_7);
    QCOMPARE(editor.edit({BoxName::RA, 1})->text(), QStringLiteral("7"));
    QVERIFY(editor.messages.isEmpty());
}

void EditorTest::thePersonsChangeFromAnySourceIsSaved_data()
{
    // 0 types, 1 pastes from the clipboard, and 2 replaces the text through the accessibility
    // editable-text interface. Each must count as the person's own change.
    QTest::addColumn<int>("source");
    QTest::addRow("typed") << 0;
    QTest::addRow("pasted") << 1;
    QTest::addRow("a screen reader's editable text") << 2;
}

void EditorTest::thePersonsChangeFromAnySourceIsSaved()
{
    QFETCH(int, source);
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowActive(editor.window.get()));
    editor.load(stateA());
    QLineEdit* lives = editor.edit({BoxName::Lives});
    QCOMPARE(lives->text(), QStringLiteral("5"));
    lives->setFocus();
    // Selecting everything first means each source replaces the "5" instead of adding to it.
    lives->selectAll();

    switch (source) {
    case 0:
        QTest::keyClicks(lives, QStringLiteral("9"));
        break;
    case 1:
        QGuiApplication::clipboard()->setText(QStringLiteral("9"));
        lives->paste();
        break;
    default: {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(lives);
        QVERIFY(accessible);
        QAccessibleEditableTextInterface* text = accessible->editableTextInterface();
        QVERIFY(text);
        // Replacing from 0 to the end of the text is the accessible equivalent of select-all then
        // type.
        text->replaceText(0, int(lives->text().size()), QStringLiteral("9"));
        break;
    }
    }
    QCOMPARE(lives->text(), QStringLiteral("9"));
    std::string changed = readWholeFile(stateA());
    changed[zorvak::fields[0].offset] = 50; // the emulator saved another Remote Ammo #1
    writeWholeFile(stateA(), changed);

    // Save finds RA(0) changed on disk and Lives changed by the person. The disk's value is taken
    // where the person made no edit, and the person's edit is written.
    editor.save();

    QCOMPARE(editor.edit({BoxName::RA, 0})->text(), QStringLiteral("50"));
    QCOMPARE(lives->text(), QStringLiteral("9"));
    // Byte 16 is the Lives field; no conflict question or message was needed.
    QCOMPARE(int(fieldBytesOf(readWholeFile(stateA()))[16]), 9);
    QVERIFY(editor.messages.isEmpty());
}

void EditorTest::exitClosesTheWindow()
{
    EditorFixture editor;
    editor.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.window.get()));
    // Exit only closes the window; the check is that it is no longer visible.
    editor.window->menuAction(zorvak::Command::Exit)->trigger();
    QVERIFY(!editor.window->isVisible());
}

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
