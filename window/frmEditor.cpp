/*
 * Builds the Qt main window from the control table: labels, line edits and two meter bars at their
 * twip positions, then the File menu and About. Each line edit is wrapped in a LineEditBox that
 * Process reaches through box() of the BoxSet interface. Load and Save go through Process, either
 * on the ByteFile given or on a StateFile the window owns, and a refused or failed result is shown
 * as a warning. Typing in the Life or Power box limits its text and moves the matching bar. The
 * file dialog and the message box are stored as replaceable functions.
 */
#include "frmEditor.h"

#include "ControlTable.h"
#include "MeterBar.h"
#include "MeterBarAccessible.h"
#include "TextRules.h"
#include "Version.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>

#include <algorithm>

#include "zorvak-editor.xpm"

using zorvak::BoxId;
using zorvak::BoxName;
using zorvak::fieldCount;
using zorvak::fieldIndex;
using zorvak::fields;

namespace {

const QString messageTitle = QStringLiteral("Zorvak Save State Editor");
const QString stateFilter = QStringLiteral("Zsnes States (*.zs*)");

// The default asker. Qt's dialog returns an empty string on cancel, which mnuFileLoad_Click takes
// as no choice.
QString askOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

// The default shower: a plain-text box, run modally until it is closed.
void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                    const QString& text)
{
    frmEditor::createMessageBox(parent, icon, title, text)->exec();
}

} // namespace

// m_diskFile is declared before m_process, so it already exists when m_process binds to it. It
// stays null when a file is given, and m_process then uses that file.
frmEditor::frmEditor(zorvak::ByteFile* file, QWidget* parent)
    : QMainWindow(parent)
    , m_diskFile(file ? nullptr : std::make_unique<zorvak::StateFile>())
    , m_process(*this, file ? *file : *m_diskFile)
    , m_askFileName(askOpenFileName)
    , m_showMessage(showMessageBox)
{
    // The function-local static installs the factory once per process, however many windows are
    // built.
    static const bool accessibleBars = [] {
        QAccessible::installFactory(MeterBarAccessible::create);
        return true;
    }();
    Q_UNUSED(accessibleBars);

    setObjectName(QStringLiteral("frmEditor"));
    setWindowIcon(QIcon(QPixmap(zorvak_editor_xpm)));
    setWindowTitle(QStringLiteral("Zorvak Save State Editor v" ZORVAK_VERSION_SHORT));
    setFont(editorFont());

    // The fixed-size constraint is set last, so the size it pins covers the client area and the
    // menu bar just added.
    createControls();
    createMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmEditor::~frmEditor() = default;

void frmEditor::createControls()
{
    auto* client = new QWidget(this);
    // Children are placed by absolute geometry, not by a layout, so the client area needs a fixed
    // size of its own.
    client->setFixedSize(twipsToPixels(clientWidthTwips), twipsToPixels(clientHeightTwips));
    setCentralWidget(client);

    // Boxes are kept with their tab index, so that Tab follows the table's indices rather than its
    // row order.
    std::vector<std::pair<int, QLineEdit*>> focusOrder;
    // Buddies are set after the loop, so a label can name a box whose row comes later in the
    // table.
    std::vector<std::pair<QLabel*, BoxId>> labels;
    for (const ControlRow& row : controlTable) {
        QWidget* widget = nullptr;
        switch (row.kind) {
        case ControlKind::Label: {
            const std::string_view caption = row.caption();
            auto* label =
                new QLabel(QString::fromUtf8(caption.data(), qsizetype(caption.size())), client);
            // With plain text, a caption holding markup characters is not read as rich text.
            label->setTextFormat(Qt::PlainText);
            labels.emplace_back(label, row.box);
            widget = label;
            break;
        }
        case ControlKind::Box: {
            auto* edit = new QLineEdit(client);
            // Each box row fills the slot of its field, so the array ends up in field order
            // whatever the row order.
            m_lineEdits[fieldIndex(row.box)] = edit;
            focusOrder.emplace_back(row.tabIndex, edit);
            widget = edit;
            break;
        }
        case ControlKind::Bar: {
            // A bar row named pbLife becomes the Life bar; any other bar row becomes the Power
            // bar.
            auto* bar = new MeterBar(zorvak::meterLimit, client);
            // Bars take no focus, so Tab moves only among the boxes.
            bar->setFocusPolicy(Qt::NoFocus);
            (std::string_view(row.name) == "pbLife" ? m_pbLife : m_pbPower) = bar;
            widget = bar;
            break;
        }
        }
        widget->setObjectName(QString::fromUtf8(row.name));
        widget->setGeometry(twipsToPixels(row));
    }

    // Each label names the box of its field, for screen readers and for the label's tooltip.
    for (const auto& [label, boxId] : labels) {
        QLineEdit* edit = lineEdit(boxId);
        label->setBuddy(edit);
        edit->setAccessibleName(label->text());
    }

    // Sorting by tab index and then chaining neighbours turns indices 3, 1, 2 into the order 1, 2,
    // 3.
    std::sort(focusOrder.begin(), focusOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Starting at one links each box to the one before it; with fewer than two boxes no link is
    // made.
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);

    // Wrappers are added in field order from m_lineEdits, so box() finds each one at the same
    // index as its line edit.
    m_boxes.reserve(fieldCount);
    for (QLineEdit* edit : m_lineEdits)
        m_boxes.emplace_back(*edit);

    m_pbLife->setAccessibleName(QStringLiteral("Life Energy"));
    m_pbPower->setAccessibleName(QStringLiteral("Power"));
    // Only Life and Power are watched. textChanged also fires when Process sets the text, so every
    // change reruns holdMeter.
    connect(lineEdit({BoxName::Life}), &QLineEdit::textChanged, this, &frmEditor::txtLife_Change);
    connect(lineEdit({BoxName::Power}), &QLineEdit::textChanged, this, &frmEditor::txtPower_Change);
}

void frmEditor::createMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));

    QAction* mnuFileLoad =
        mnuFile->addAction(QStringLiteral("&Load"), this, &frmEditor::mnuFileLoad_Click);
    mnuFileLoad->setObjectName(QStringLiteral("mnuFileLoad"));
    mnuFileLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    QAction* mnuFileSave =
        mnuFile->addAction(QStringLiteral("&Save"), this, &frmEditor::mnuFileSave_Click);
    mnuFileSave->setObjectName(QStringLiteral("mnuFileSave"));
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    QAction* mnuFileSep = mnuFile->addSeparator();
    mnuFileSep->setObjectName(QStringLiteral("mnuFileSep"));

    QAction* mnuFileExit =
        mnuFile->addAction(QStringLiteral("&Exit"), this, &frmEditor::mnuFileExit_Click);
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));

    // About sits on the menu bar itself, not inside File.
    QAction* mnuFileAbout =
        menuBar()->addAction(QStringLiteral("&About"), this, &frmEditor::mnuFileAbout_Click);
    mnuFileAbout->setObjectName(QStringLiteral("mnuFileAbout"));
}

QLineEdit* frmEditor::lineEdit(BoxId id) const
{
    // at() throws std::out_of_range for an index past fieldCount instead of reading outside the
    // array.
    return m_lineEdits.at(fieldIndex(id));
}

zorvak::TextBox& frmEditor::box(BoxId id)
{
    return m_boxes.at(fieldIndex(id));
}

void frmEditor::showBusyPointer()
{
    // Qt stacks override cursors, so each showBusyPointer needs exactly one matching
    // restorePointer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void frmEditor::restorePointer()
{
    QApplication::restoreOverrideCursor();
}

QFont frmEditor::editorFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    // Glyphs drawn with fractional advances run a few percent wider than the hinted ones the
    // label widths were made for, which would cut off "Remote Ammo #1" before its number.
    font.setLetterSpacing(QFont::PercentageSpacing, 95);
    return font;
}

std::unique_ptr<QMessageBox> frmEditor::createMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                                         const QString& title, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, QMessageBox::Ok, parent);
    // File names and typed texts are shown as they are, never taken for markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

QString frmEditor::aboutText()
{
    return QStringLiteral("This program can edit ZSNES states only.\n"
                          "\n"
                          "Written by the Zorvak Save State Editor developers.\n" ZORVAK_HOMEPAGE);
}

void frmEditor::mnuFileLoad_Click()
{
    // The dialog opens in the folder of the last successful load; that folder is empty at first,
    // which leaves the starting folder to Qt.
    const QString chosen = m_askFileName(this, QStringLiteral("Load"), m_lastFolder, stateFilter);
    if (chosen.isEmpty())
        return;
    // The name gets the platform's separators before Process sees it and before it is kept for
    // Save.
    const QString fileName = QDir::toNativeSeparators(chosen);
    const zorvak::Result result = m_process.LoadState(fileName.toStdString());
    // The name and the folder change only on success, so a failed load leaves Save aimed at the
    // previous file.
    if (result.succeeded()) {
        m_stateFileName = fileName;
        m_lastFolder = QFileInfo(chosen).absolutePath();
    }
    // report runs for every outcome but shows a box only for Refused or Failed.
    report(result);
}

void frmEditor::mnuFileSave_Click()
{
    // Passes the name of the last successful load, which is empty before any load, and reports
    // what Process returns.
    report(m_process.SaveState(m_stateFileName.toStdString()));
}

void frmEditor::mnuFileExit_Click()
{
    close();
}

void frmEditor::mnuFileAbout_Click()
{
    m_showMessage(this, QMessageBox::Information, QStringLiteral("About Zorvak Editor"),
                  aboutText());
}

void frmEditor::report(const zorvak::Result& result)
{
    using Outcome = zorvak::Result::Outcome;
    // Any other outcome passes silently, so a success is not announced.
    if (result.outcome == Outcome::Refused || result.outcome == Outcome::Failed)
        m_showMessage(this, QMessageBox::Warning, messageTitle,
                      QString::fromStdString(result.message));
}

void frmEditor::holdMeter(BoxId id, MeterBar& bar)
{
    // LimitBox rewrites the box's text within meterLimit before the bar reads it, so the bar shows
    // the limited value.
    zorvak::TextBox& meterBox = box(id);
    zorvak::Process::LimitBox(meterBox, zorvak::meterLimit);
    bar.setMeterValue(zorvak::textToBarValue(meterBox.text()));
}

void frmEditor::txtLife_Change()
{
    holdMeter({BoxName::Life}, *m_pbLife);
}

void frmEditor::txtPower_Change()
{
    holdMeter({BoxName::Power}, *m_pbPower);
}
