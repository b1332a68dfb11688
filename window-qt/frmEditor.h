#pragma once

#include "editor/Dialogs.h"
#include "editor/EditorModel.h"
#include "editor/EditorView.h"
#include "layout/BoxId.h"
#include "statefile/FieldTable.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QSocketNotifier;
class MeterProgressBar;

// The editor's only window, in Qt: the controls of the control table and the menus of the menu
// table, showing what the editor model it is handed gives them and reporting the person's
// events to it. The program's start makes the window, then the model over it, and hands it.
class frmEditor : public QMainWindow, public zorvak::EditorView {
    Q_OBJECT

public:
    explicit frmEditor(QWidget* parent = nullptr);
    ~frmEditor() override;
    frmEditor(const frmEditor&) = delete;
    frmEditor& operator=(const frmEditor&) = delete;

    // The dialogs the window shows its model's questions in: the Open dialog, message boxes and
    // questions over it.
    zorvak::Dialogs dialogs();
    // From here on the window shows `model` and tells it the person's events; it greys what the
    // model greys.
    void attach(zorvak::EditorModel& model);
    QLineEdit* lineEdit(zorvak::BoxId id) const;
    QAction* menuAction(zorvak::Command command) const;
    // A meter field's bar; pbLife and pbPower by the controls' names.
    MeterProgressBar* bar(std::size_t field) const { return m_bars.at(field); }
    MeterProgressBar* pbLife() const { return bar(zorvak::fieldOf({zorvak::BoxName::Life})); }
    MeterProgressBar* pbPower() const { return bar(zorvak::fieldOf({zorvak::BoxName::Power})); }

    // Arial 8.25 pt, the font of the whole window, narrowed where a caption would not fit.
    static QFont editorFont();
    // A message box that shows its text as plain text, in the desktop's font.
    static std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, const zorvak::Message&);
    // A yes-or-no question with No the default button, in the desktop's font.
    static std::unique_ptr<QMessageBox> createQuestionBox(QWidget* parent, const zorvak::Question&);

    void showText(std::size_t field, const std::string& text) override;
    void showMeter(std::size_t field, int position) override;
    void enableCommand(zorvak::Command command, bool enabled) override;
    void selectText(std::size_t field, bool caret) override;
    std::optional<std::size_t> caretField() const override;
    void showBusyPointer() override;
    void restorePointer() override;
    void waitOn(const zorvak::StateWatch* watch) override;
    void wakeAt(std::optional<zorvak::StateWatch::Clock::time_point> when) override;
    void closeWindow() override;

private:
    void createControls();
    void createMenus();

    // By field, in the order of the field table.
    std::array<QLineEdit*, zorvak::fieldCount> m_lineEdits{};
    std::array<QAction*, zorvak::commands.size()> m_actions{};
    std::array<MeterProgressBar*, zorvak::fieldCount> m_bars{}; // the meters', by field
    bool m_showing = false; // the model is setting a box: its change is not the person's
    zorvak::EditorModel* m_model = nullptr;
    // The watch of the state, waited on with the event loop: its descriptor, and the end of a
    // burst it waits for (set only while one is pending).
    std::unique_ptr<QSocketNotifier> m_watchNotifier;
    QTimer m_quietTimer;
};
