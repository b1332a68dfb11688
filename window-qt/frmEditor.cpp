#include "frmEditor.h"

#include "CaptionFit.h"
#include "ControlTable.h"
#include "MeterProgressBar.h"
#include "MeterProgressBarAccessible.h"
#include "QtCaptionMeasure.h"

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
    m_commands.showMenuState();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    Application_Activate();
            });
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
            [this](const zorvak::Message& message) { createMessageBox(this, message)->exec(); },
            [this](const zorvak::Question& question) {
                return createQuestionBox(this, question)->exec() == QMessageBox::Yes;
            }};
}

void frmEditor::setFileNameAsker(decltype(zorvak::Dialogs::askFileName) asker)
{
    m_commands.setFileNameAsker(std::move(asker));
}

void frmEditor::setMessageShower(decltype(zorvak::Dialogs::showMessage) shower)
{
    m_commands.setMessageShower(std::move(shower));
}

void frmEditor::setQuestionAsker(decltype(zorvak::Dialogs::askYesNo) asker)
{
    m_commands.setQuestionAsker(std::move(asker));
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
    std::array<QLabel*, fieldCount> labels{};
    QLineEdit* previous = nullptr;
    for (const ControlRow* row : zorvak::creationOrder()) {
        QWidget* widget = nullptr;
        switch (row->kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(fromUtf8(row->caption()), client);
            label->setTextFormat(Qt::PlainText);
            labels[row->field()] = label;
            widget = label;
            break;
        }
        case ControlKind::Box: {
            auto* edit = new QLineEdit(client);
            m_lineEdits[row->field()] = edit;
            if (previous)
                setTabOrder(previous, edit);
            previous = edit;
            widget = edit;
            break;
        }
        case ControlKind::Bar: {
            auto* bar = new MeterProgressBar(client);
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setAccessibleName(fromUtf8(row->caption()));
            (row->box.name == BoxName::Life ? m_pbLife : m_pbPower) = bar;
            widget = bar;
            break;
        }
        }
        widget->setObjectName(QString::fromUtf8(row->name));
        widget->setGeometry(pixelsOf(*row));
    }

    // Each label names the box of its field, for screen readers and for the label's buddy.
    for (std::size_t field = 0; field < fieldCount; ++field) {
        labels[field]->setBuddy(m_lineEdits[field]);
        m_lineEdits[field]->setAccessibleName(labels[field]->text());
    }

    m_boxes.reserve(fieldCount);
    for (QLineEdit* edit : m_lineEdits)
        m_boxes.emplace_back(*edit);

    // Every change of every box reaches the commands, whoever made it: typing, pasting, undo,
    // dropped text or a screen reader's editable text. The meter rule runs after that report.
    for (std::size_t field = 0; field < fieldCount; ++field) {
        const BoxId id = zorvak::fields[field].box;
        connect(m_lineEdits[field], &QLineEdit::textChanged, this,
                [this, id] { m_commands.boxChanged(id); });
    }
    m_lifeMeter.emplace(box({BoxName::Life}), *pbLife());
    m_powerMeter.emplace(box({BoxName::Power}), *pbPower());
    connect(lineEdit({BoxName::Life}), &QLineEdit::textChanged, this, &frmEditor::txtLife_Change);
    connect(lineEdit({BoxName::Power}), &QLineEdit::textChanged, this, &frmEditor::txtPower_Change);
}

void frmEditor::createMenus()
{
    QMenu* menu = nullptr;
    for (const zorvak::MenuItem& item : zorvak::menuTable) {
        const QString caption = fromUtf8(item.caption);
        QAction* action = nullptr;
        switch (item.kind) {
        case zorvak::MenuItemKind::Menu:
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(QString::fromUtf8(item.name));
            continue;
        case zorvak::MenuItemKind::Separator:
            action = menu->addSeparator();
            break;
        case zorvak::MenuItemKind::Command: {
            const auto handler = item.handler;
            const auto run = [this, handler] { (static_cast<MenuHandlers*>(this)->*handler)(); };
            action = item.inMenu ? menu->addAction(caption, this, run)
                                 : menuBar()->addAction(caption, this, run);
            if (item.controlKey != 0)
                action->setShortcut(
                    QKeySequence(QString::fromStdString(zorvak::shortcutText(item))));
            break;
        }
        }
        action->setObjectName(QString::fromUtf8(item.name));
    }
}

QLineEdit* frmEditor::lineEdit(BoxId id) const
{
    return m_lineEdits.at(fieldIndex(id));
}

zorvak::TextBox& frmEditor::box(BoxId id)
{
    return m_boxes.at(fieldIndex(id));
}

void frmEditor::setMenuItemEnabled(std::string_view menuItem, bool enabled)
{
    if (auto* action = findChild<QAction*>(fromUtf8(menuItem)))
        action->setEnabled(enabled);
}

std::optional<BoxId> frmEditor::caretBox() const
{
    // The window's focus widget is kept while another program is active.
    const auto found = std::find(m_lineEdits.begin(), m_lineEdits.end(), focusWidget());
    if (found == m_lineEdits.end())
        return std::nullopt;
    return zorvak::fields[std::size_t(found - m_lineEdits.begin())].box;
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
    QtCaptionMeasure measure(font);
    const int stretch = zorvak::fittingStretch(measure, logicalDpi);
    if (stretch != zorvak::fullStretch)
        font.setLetterSpacing(QFont::PercentageSpacing, stretch);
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

std::unique_ptr<QMessageBox> frmEditor::createQuestionBox(QWidget* parent,
                                                          const zorvak::Question& question)
{
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Warning, QString::fromStdString(question.title),
        QString::fromStdString(question.text), QMessageBox::Yes | QMessageBox::No, parent);
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::No); // Enter keeps the file as it is
    box->setEscapeButton(QMessageBox::No);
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

void frmEditor::Application_Activate()
{
    m_commands.cameBack();
}
