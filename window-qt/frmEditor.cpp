/*
 * Builds the editor's Qt window and serves as the model's view. The constructor lays out the
 * controls from the control table and the menus from the menu table. The model sets texts, meters,
 * enabled commands and selections through the view calls. The person's edits, menu commands,
 * returns to the application, watch readiness and the quiet timer are all passed back to the
 * model, but only once attach has set m_model. m_showing marks text the model sets, so its change
 * signal is not reported back as typing. The font is chosen once and narrowed by letter spacing
 * when captions would not fit.
 */
#include "window-qt/frmEditor.h"
#include "layout/MenuTable.h"
#include "presentation/FieldDisplay.h"

#include "layout/CaptionFit.h"
#include "layout/ControlTable.h"
#include "window-qt/MeterProgressBar.h"
#include "window-qt/MeterProgressBarAccessible.h"
#include "window-qt/QtCaptionMeasure.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QSocketNotifier>

#include <algorithm>
#include <chrono>

#include "resources/zorvak-editor.xpm"

using zorvak::BoxId;
using zorvak::BoxName;
using zorvak::ControlKind;
using zorvak::ControlRow;
using zorvak::fieldCount;

namespace {

QString fromUtf8(std::string_view text)
{
    // Converts with an explicit length, so a string_view that has no terminating null is read only
    // up to its size.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Qt works in device-independent pixels and scales them on high-density screens itself.
constexpr int logicalDpi = 96;

QRect pixelsOf(const ControlRow& row)
{
    // Each edge of the row goes through twipsToPixels at the fixed 96 dpi, so the geometry does
    // not depend on the screen; Qt does any scaling itself.
    return {zorvak::twipsToPixels(row.left, logicalDpi), zorvak::twipsToPixels(row.top, logicalDpi),
            zorvak::twipsToPixels(row.width, logicalDpi),
            zorvak::twipsToPixels(row.height, logicalDpi)};
}

} // namespace

frmEditor::frmEditor(QWidget* parent)
    : QMainWindow(parent)
{
    // A function-local static runs the lambda once per process, so the factory is installed only
    // once even if more windows are made.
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
    // Controls come before menus; the fixed-size constraint then sizes the window around the
    // client widget's fixed size and keeps it from being resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Single-shot: each wakeAt arms it for one deadline, and when it fires the model is asked to
    // look at the watch again.
    m_quietTimer.setSingleShot(true);
    connect(&m_quietTimer, &QTimer::timeout, this, [this] {
        if (m_model)
            m_model->watchReported();
    });
    // The person came back from another program; the editor's own dialogs leave the
    // application active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && m_model)
                    m_model->cameBack();
            });
}

void frmEditor::waitOn(const zorvak::StateWatch* watch)
{
    // The earlier notifier is destroyed first, so a replaced or dropped watch stops waking the
    // window; a null watch or a negative descriptor leaves no notifier at all.
    m_watchNotifier.reset();
    if (!watch || watch->descriptor() < 0)
        return;
    m_watchNotifier = std::make_unique<QSocketNotifier>(watch->descriptor(), QSocketNotifier::Read);
    connect(m_watchNotifier.get(), &QSocketNotifier::activated, this, [this] {
        if (m_model)
            m_model->watchReported();
    });
}

void frmEditor::wakeAt(std::optional<zorvak::StateWatch::Clock::time_point> when)
{
    if (!when) {
        m_quietTimer.stop();
        return;
    }
    using std::chrono::milliseconds;
    // Rounded up so the timer never fires before the deadline: a deadline 2.3 ms away waits 3 ms,
    // and one already past waits 0.
    const auto wait = std::chrono::ceil<milliseconds>(*when - zorvak::StateWatch::Clock::now());
    m_quietTimer.start(std::max(wait, milliseconds(0)));
}

void frmEditor::attach(zorvak::EditorModel& model)
{
    m_model = &model;
    // The model is asked at once, so the window greys its commands the way the model does before
    // the person sees it.
    m_model->refreshSaveEnabled();
}

frmEditor::~frmEditor()
{
    m_model = nullptr; // it tells the model nothing more
}

zorvak::Dialogs frmEditor::dialogs()
{
    // The callbacks come in the order Dialogs takes them: a file question, a message, then a
    // yes-or-no question. Each one captures this, so the Dialogs must not outlive the window.
    return {[this](const zorvak::FileQuestion& question) {
                // Qt reads the pattern from the parentheses of the filter's name.
                const QString chosen = QFileDialog::getOpenFileName(this, fromUtf8(question.title),
                                                                    fromUtf8(question.folder),
                                                                    fromUtf8(question.filterName));
                // A cancelled dialog gives an empty string, and it is passed on as an empty path.
                return QDir::toNativeSeparators(chosen).toStdString();
            },
            [this](const zorvak::Message& message) { createMessageBox(this, message)->exec(); },
            [this](const zorvak::Question& question) {
                // Only the Yes button counts as yes; No, Escape or closing the box all give false.
                return createQuestionBox(this, question)->exec() == QMessageBox::Yes;
            }};
}

void frmEditor::createControls()
{
    auto* client = new QWidget(this);
    // The fixed size comes from the table's client twips, and the fixed-size layout sizes the
    // whole window around it.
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
            // Each box is chained after the one made before it, so Tab follows the order of
            // creation.
            if (previous)
                setTabOrder(previous, edit);
            previous = edit;
            widget = edit;
            break;
        }
        case ControlKind::Bar: {
            auto* bar = new MeterProgressBar(client);
            // Bars take no focus, so Tab passes only through the boxes; their caption serves only
            // as an accessible name.
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setAccessibleName(fromUtf8(row->caption()));
            m_bars[row->field()] = bar;
            widget = bar;
            break;
        }
        }
        // Every widget carries its control-table name, so it can be found by that name.
        widget->setObjectName(QString::fromUtf8(row->name));
        widget->setGeometry(pixelsOf(*row));
    }

    // Each label names the box of its field, for screen readers and for the label's buddy.
    for (std::size_t field = 0; field < fieldCount; ++field) {
        // Every field needs both a label row and a box row, since both arrays are read here for
        // each field without a null check.
        labels[field]->setBuddy(m_lineEdits[field]);
        m_lineEdits[field]->setAccessibleName(labels[field]->text());
    }

    // Every change of every box that the model did not make is the person's: typing, pasting,
    // undo, dropped text or a screen reader's editable text.
    for (std::size_t field = 0; field < fieldCount; ++field) {
        connect(m_lineEdits[field], &QLineEdit::textChanged, this,
                [this, field](const QString& text) {
                    // Before attach m_model is null, so changes made then are dropped.
                    if (!m_showing && m_model)
                        m_model->textChanged(field, text.toStdString());
                });
    }
}

void frmEditor::createMenus()
{
    // menu holds the last Menu row seen, so Separator and in-menu Command rows go into the menu
    // above them; the table must open with a Menu row.
    QMenu* menu = nullptr;
    for (const zorvak::MenuItem& item : zorvak::menuTable) {
        const QString caption = fromUtf8(item.caption);
        QAction* action = nullptr;
        switch (item.kind) {
        case zorvak::MenuItemKind::Menu:
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(QString::fromUtf8(item.name));
            // continue skips the naming at the end of the loop, since a Menu row makes no QAction
            // here and its name already went on the QMenu.
            continue;
        case zorvak::MenuItemKind::Separator:
            action = menu->addSeparator();
            break;
        case zorvak::MenuItemKind::Command: {
            const zorvak::Command command = *item.command;
            const auto run = [this, command] {
                if (m_model)
                    m_model->commandChosen(command);
            };
            // A Command row that is not in a menu becomes an action directly on the menu bar.
            action = item.inMenu ? menu->addAction(caption, this, run)
                                 : menuBar()->addAction(caption, this, run);
            if (item.controlKey != 0)
                action->setShortcut(
                    QKeySequence(QString::fromStdString(zorvak::shortcutText(item))));
            // Actions are stored by the Command's numeric value, which must be below
            // commands.size().
            m_actions[static_cast<std::size_t>(command)] = action;
            break;
        }
        }
        action->setObjectName(QString::fromUtf8(item.name));
    }
}

QLineEdit* frmEditor::lineEdit(BoxId id) const
{
    // at() throws for a field outside the table rather than reading past it.
    return m_lineEdits.at(zorvak::fieldOf(id));
}

QAction* frmEditor::menuAction(zorvak::Command command) const
{
    return m_actions.at(static_cast<std::size_t>(command));
}

void frmEditor::showText(std::size_t field, const std::string& text)
{
    // textChanged fires before setText returns, so m_showing is raised around it and the handler
    // skips telling the model.
    m_showing = true;
    m_lineEdits.at(field)->setText(QString::fromStdString(text)); // the cursor goes to the end
    m_showing = false;
}

void frmEditor::showMeter(std::size_t field, int position)
{
    // Fields without a meter have a null entry, so showing a meter for them does nothing.
    if (MeterProgressBar* bar = m_bars.at(field))
        bar->setValue(position);
}

void frmEditor::enableCommand(zorvak::Command command, bool enabled)
{
    menuAction(command)->setEnabled(enabled);
}

void frmEditor::selectText(std::size_t field, bool caret)
{
    QLineEdit* edit = m_lineEdits.at(field);
    // Only with caret does the box take focus; otherwise its text is selected without moving
    // focus.
    if (caret)
        edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

std::optional<std::size_t> frmEditor::caretField() const
{
    // The window's focus widget is kept while another program is active.
    const auto found = std::find(m_lineEdits.begin(), m_lineEdits.end(), focusWidget());
    if (found == m_lineEdits.end())
        return std::nullopt;
    // The index into m_lineEdits is the field, because the array follows the field table's order.
    return static_cast<std::size_t>(found - m_lineEdits.begin());
}

void frmEditor::closeWindow()
{
    close();
}

void frmEditor::showBusyPointer()
{
    // Qt stacks override cursors, so each showBusyPointer needs exactly one restorePointer.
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
    // fittingStretch measures the captions in this font; any result other than fullStretch is
    // applied as percentage letter spacing.
    const int stretch = zorvak::fittingStretch(measure, logicalDpi);
    if (stretch != zorvak::fullStretch)
        font.setLetterSpacing(QFont::PercentageSpacing, stretch);
    return font;
}

std::unique_ptr<QMessageBox> frmEditor::createMessageBox(QWidget* parent,
                                                         const zorvak::Message& message)
{
    // Any icon other than Information is shown as a warning.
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
    // Escape answers No as well, so only a deliberate Yes gives true.
    box->setEscapeButton(QMessageBox::No);
    return box;
}
