#pragma once

#include "editor/Dialogs.h"
#include "editor/EditorModel.h"
#include "editor/EditorView.h"
#include "layout/BoxId.h"
#include "statefile/FieldTable.h"
#include "statefile/StateFile.h"

#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class MeterProgressBar;

// The editor's only window, in Qt: the controls of the control table and the menus of the menu
// table, showing what the editor model gives them and reporting the person's events to it.
class frmEditor : public QMainWindow, public zorvak::EditorView {
    Q_OBJECT

public:
    // The window reaches files through `file` when one is given, else through the disk.
    explicit frmEditor(zorvak::ByteFile* file = nullptr, QWidget* parent = nullptr);
    ~frmEditor() override;
    frmEditor(const frmEditor&) = delete;
    frmEditor& operator=(const frmEditor&) = delete;

    zorvak::EditorModel& model() { return m_model; }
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
    void closeWindow() override;

private:
    void createControls();
    void createMenus();
    zorvak::Dialogs realDialogs();

    std::unique_ptr<zorvak::StateFile> m_diskFile;
    // By field, in the order of the field table.
    std::array<QLineEdit*, zorvak::fieldCount> m_lineEdits{};
    std::array<QAction*, zorvak::commands.size()> m_actions{};
    std::array<MeterProgressBar*, zorvak::fieldCount> m_bars{}; // the meters', by field
    bool m_showing = false; // the model is setting a box: its change is not the person's
    zorvak::EditorModel m_model;
};
