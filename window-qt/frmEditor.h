#pragma once

#include "BoxSet.h"
#include "Dialogs.h"
#include "EditorCommands.h"
#include "FieldTable.h"
#include "LineEditBox.h"
#include "MeterBox.h"
#include "StateFile.h"

#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class MeterProgressBar;

// The editor's only window: seventeen boxes with their labels, the Life Energy and Power
// bars, and the File menu with Load, Save and Exit beside About.
class frmEditor : public QMainWindow, public zorvak::BoxSet {
    Q_OBJECT

public:
    // The window reaches files through `file` when one is given, else through the disk.
    explicit frmEditor(zorvak::ByteFile* file = nullptr, QWidget* parent = nullptr);
    ~frmEditor() override;

    // Tests put answers in place of the Open dialog and the message box.
    void setFileNameAsker(decltype(zorvak::Dialogs::askFileName) asker);
    void setMessageShower(decltype(zorvak::Dialogs::showMessage) shower);

    // The file that Save writes: the one whose load last succeeded, empty before that.
    QString stateFileName() const;

    QLineEdit* lineEdit(zorvak::BoxId id) const;
    MeterProgressBar* pbLife() const { return m_pbLife; }
    MeterProgressBar* pbPower() const { return m_pbPower; }

    // Arial 8.25 pt, the font of the whole window.
    static QFont editorFont();
    // A message box that shows its text as plain text, in the desktop's font.
    static std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, const zorvak::Message&);

    zorvak::TextBox& box(zorvak::BoxId id) override;
    void showBusyPointer() override;
    void restorePointer() override;

public slots:
    void mnuFileLoad_Click();
    void mnuFileSave_Click();
    void mnuFileExit_Click();
    void mnuFileAbout_Click();
    void txtLife_Change();
    void txtPower_Change();

private:
    void createControls();
    void createMenus();
    zorvak::Dialogs realDialogs();

    std::unique_ptr<zorvak::StateFile> m_diskFile;
    std::array<QLineEdit*, zorvak::fieldCount> m_lineEdits{};
    std::vector<LineEditBox> m_boxes;
    MeterProgressBar* m_pbLife = nullptr;
    MeterProgressBar* m_pbPower = nullptr;
    std::optional<zorvak::MeterBox> m_lifeMeter;
    std::optional<zorvak::MeterBox> m_powerMeter;
    zorvak::EditorCommands m_commands;
};
