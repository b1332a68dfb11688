#include "frmEditor.h"

#include "ControlTable.h"
#include "MeterProgressBar.h"
#include "MeterProgressBarAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>

#include <algorithm>

#include "zorvak-editor.xpm"

using zorvak::BoxId;
using zorvak::BoxName;
using zorvak::ControlKind;
using zorvak::ControlRow;
using zorvak::fieldCount;
using zorvak::fieldIndex;

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Qt works in device-independent pixels and scales them on high-density screens itself.
constexpr int logicalDpi = 96;

QRect pixelsOf(const ControlRow& row)
{
    return {zorvak::twipsToPixels(row.left, logicalDpi), zorvak::twipsToPixels(row.top, logicalDpi),
            zorvak::twipsToPixels(row.width, logicalDpi),
            zorvak::twipsToPixels(row.height, logicalDpi)};
}

} // namespace

frmEditor::frmEditor(zorvak::ByteFile* file, QWidget* parent)
    : QMainWindow(parent)
    , m_diskFile(file ? nullptr : std::make_unique<zorvak::StateFile>())
    , m_commands(*this, file ? *file : *m_diskFile, realDialogs())
{
    static const bool accessibleBars = [] {
        QAccessible::installFactory(MeterProgressBarAccessible::create);
        return true;
    }();
    Q_UNUSED(accessibleBars);

    setObjectName(QStringLiteral("frmEditor"));
    setWindowIcon(QIcon(QPixmap(zorvak_editor_xpm)));
    setWindowTitle(QString::fromUtf8(zorvak::windowCaption));
    setFont(editorFont());

    createControls();
    createMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

frmEditor::~frmEditor() = default;

zorvak::Dialogs frmEditor::realDialogs()
{
    return {[this](const zorvak::FileQuestion& question) {
                // Qt reads the pattern from the parentheses of the filter's name.
                const QString chosen = QFileDialog::getOpenFileName(this, fromUtf8(question.title),
                                                                    fromUtf8(question.folder),
                                                                    fromUtf8(question.filterName));
                return QDir::toNativeSeparators(chosen).toStdString();
            },
            [this](const zorvak::Message& message) { createMessageBox(this, message)->exec(); }};
}

void frmEditor::setFileNameAsker(decltype(zorvak::Dialogs::askFileName) asker)
{
    m_commands.setFileNameAsker(std::move(asker));
}

void frmEditor::setMessageShower(decltype(zorvak::Dialogs::showMessage) shower)
{
    m_commands.setMessageShower(std::move(shower));
}

QString frmEditor::stateFileName() const
{
    return QString::fromStdString(m_commands.stateFileName());
}

void frmEditor::createControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(zorvak::twipsToPixels(zorvak::clientWidthTwips, logicalDpi),
                         zorvak::twipsToPixels(zorvak::clientHeightTwips, logicalDpi));
    setCentralWidget(client);

    // Created in focus order, each label just before the box it names.
    QLineEdit* previous = nullptr;
    for (const ControlRow* row : zorvak::creationOrder()) {
        QWidget* widget = nullptr;
        switch (row->kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(fromUtf8(row->caption()), client);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlKind::Box: {
            auto* edit = new QLineEdit(client);
            m_lineEdits[fieldIndex(row->box)] = edit;
            if (previous)
                setTabOrder(previous, edit);
            previous = edit;
            widget = edit;
            break;
        }
        case ControlKind::Bar: {
            auto* bar = new MeterProgressBar(zorvak::meterLimit, client);
            bar->setFocusPolicy(Qt::NoFocus);
            (std::string_view(row->name) == "pbLife" ? m_pbLife : m_pbPower) = bar;
            widget = bar;
            break;
        }
        }
        widget->setObjectName(QString::fromUtf8(row->name));
        widget->setGeometry(pixelsOf(*row));
    }

    // Each label names the box of its field, for screen readers and for the label's buddy.
    for (QLabel* label : client->findChildren<QLabel*>()) {
        const auto row = std::find_if(
            zorvak::controlTable.begin(), zorvak::controlTable.end(),
            [&](const ControlRow& r) { return label->objectName() == QLatin1String(r.name); });
        QLineEdit* edit = lineEdit(row->box);
        label->setBuddy(edit);
        edit->setAccessibleName(label->text());
    }

    m_boxes.reserve(fieldCount);
    for (QLineEdit* edit : m_lineEdits)
        m_boxes.emplace_back(*edit);

    m_pbLife->setAccessibleName(QStringLiteral("Life Energy"));
    m_pbPower->setAccessibleName(QStringLiteral("Power"));
    m_lifeMeter.emplace(box({BoxName::Life}), *m_pbLife);
    m_powerMeter.emplace(box({BoxName::Power}), *m_pbPower);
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

    QAction* mnuFileAbout =
        menuBar()->addAction(QStringLiteral("&About"), this, &frmEditor::mnuFileAbout_Click);
    mnuFileAbout->setObjectName(QStringLiteral("mnuFileAbout"));
}

QLineEdit* frmEditor::lineEdit(BoxId id) const
{
    return m_lineEdits.at(fieldIndex(id));
}

zorvak::TextBox& frmEditor::box(BoxId id)
{
    return m_boxes.at(fieldIndex(id));
}

void frmEditor::showBusyPointer()
{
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

std::unique_ptr<QMessageBox> frmEditor::createMessageBox(QWidget* parent,
                                                         const zorvak::Message& message)
{
    const QMessageBox::Icon icon = message.icon == zorvak::MessageIcon::Information
                                       ? QMessageBox::Information
                                       : QMessageBox::Warning;
    auto box = std::make_unique<QMessageBox>(icon, QString::fromStdString(message.title),
                                             QString::fromStdString(message.text), QMessageBox::Ok,
                                             parent);
    // File names and typed texts are shown as they are, never taken for markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

void frmEditor::mnuFileLoad_Click()
{
    m_commands.load();
}

void frmEditor::mnuFileSave_Click()
{
    m_commands.save();
}

void frmEditor::mnuFileExit_Click()
{
    close();
}

void frmEditor::mnuFileAbout_Click()
{
    m_commands.about();
}

void frmEditor::txtLife_Change()
{
    m_lifeMeter->changed();
}

void frmEditor::txtPower_Change()
{
    m_powerMeter->changed();
}
