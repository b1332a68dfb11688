#pragma once

#include "Dialogs.h"
#include "EditorCommands.h"
#include "EditorWindow.h"
#include "FieldTable.h"
#include "LineEditBox.h"
#include "MenuTable.h"
#include "MeterBox.h"
#include "StateFile.h"

#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QLineEdit;
class MeterProgressBar;

// The editor's only window, in Qt: the controls of the control table and the menus of the menu
// table, wired to the shared commands and meter boxes.
class frmEditor : public QMainWindow, public zorvak::EditorWindow, public zorvak::MenuHandlers {
    Q_OBJECT

public:
    // The window reaches files through `file` when one is given, else through the disk.
    explicit frmEditor(zorvak::ByteFile* file = nullptr, QWidget* parent = nullptr);
    ~frmEditor() override;

    // Tests put answers in place of the Open dialog and the message box.
    void setFileNameAsker(decltype(zorvak::Dialogs::askFileName) asker);
    void setMessageShower(decltype(zorvak::Dialogs::showMessage) shower);
    void setQuestionAsker(decltype(zorvak::Dialogs::askYesNo) asker);

    // The file that Save writes: the one whose load last succeeded, empty before that.
    QString stateFileName() const;

    QLineEdit* lineEdit(zorvak::BoxId id) const;
    MeterProgressBar* pbLife() const { return m_pbLife; }
    MeterProgressBar* pbPower() const { return m_pbPower; }

    // Arial 8.25 pt, the font of the whole window, narrowed where a caption would not fit.
    static QFont editorFont();
    // A message box that shows its text as plain text, in the desktop's font.
    static std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, const zorvak::Message&);
    // A yes-or-no question with No the default button, in the desktop's font.
    static std::unique_ptr<QMessageBox> createQuestionBox(QWidget* parent, const zorvak::Question&);

    zorvak::TextBox& box(zorvak::BoxId id) override;
    void showBusyPointer() override;
    void restorePointer() override;
    void setMenuItemEnabled(std::string_view menuItem, bool enabled) override;
    std::optional<zorvak::BoxId> caretBox() const override;

public slots:
    void mnuFileLoad_Click() override;
    void mnuFileSave_Click() override;
    void mnuFileExit_Click() override;
    void mnuFileAbout_Click() override;
    void txtLife_Change();
    void txtPower_Change();
    // The application became active: the person came back from another program.
    void Application_Activate();

private:
    void createControls();
    void createMenus();
    zorvak::Dialogs realDialogs();

    std::unique_ptr<zorvak::StateFile> m_diskFile;
    // By field, in the order of the field table.
    std::array<QLineEdit*, zorvak::fieldCount> m_lineEdits{};
    MeterProgressBar* m_pbLife = nullptr;
    MeterProgressBar* m_pbPower = nullptr;
    std::vector<LineEditBox> m_boxes;
    std::optional<zorvak::MeterBox> m_lifeMeter;
    std::optional<zorvak::MeterBox> m_powerMeter;
    zorvak::EditorCommands m_commands;
};
