#pragma once

#include "BoxSet.h"
#include "FieldTable.h"
#include "LineEditBox.h"
#include "Process.h"
#include "StateFile.h"

#include <QMainWindow>
#include <QMessageBox>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class MeterBar;

// The editor's only window: seventeen boxes with their labels, the Life Energy and Power
// bars, and the File menu with Load, Save and Exit beside About.
class frmEditor : public QMainWindow, public zorvak::BoxSet {
    Q_OBJECT

public:
    // Asks for the name of a state file to open; returns the empty string when cancelled.
    using FileNameAsker = std::function<QString(QWidget* parent, const QString& title,
                                                const QString& folder, const QString& filter)>;
    using MessageShower = std::function<void(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text)>;

    // The window reaches files through `file` when one is given, else through the disk.
    explicit frmEditor(zorvak::ByteFile* file = nullptr, QWidget* parent = nullptr);
    ~frmEditor() override;

    void setFileNameAsker(FileNameAsker asker) { m_askFileName = std::move(asker); }
    void setMessageShower(MessageShower shower) { m_showMessage = std::move(shower); }

    // The file that Save writes: the one whose load last succeeded, empty before that.
    QString stateFileName() const { return m_stateFileName; }

    QLineEdit* lineEdit(zorvak::BoxId id) const;
    MeterBar* pbLife() const { return m_pbLife; }
    MeterBar* pbPower() const { return m_pbPower; }

    static QString aboutText();
    // A message box that shows its text as plain text, in the desktop's font.
    static std::unique_ptr<QMessageBox> createMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                                         const QString& title, const QString& text);
    // Arial 8.25 pt, the font of the whole window.
    static QFont editorFont();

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
    void report(const zorvak::Result& result);
    void holdMeter(zorvak::BoxId id, MeterBar& bar);

    std::unique_ptr<zorvak::StateFile> m_diskFile;
    zorvak::Process m_process;
    std::array<QLineEdit*, zorvak::fieldCount> m_lineEdits{};
    std::vector<LineEditBox> m_boxes;
    MeterBar* m_pbLife = nullptr;
    MeterBar* m_pbPower = nullptr;
    QString m_stateFileName;
    QString m_lastFolder;
    FileNameAsker m_askFileName;
    MessageShower m_showMessage;
};
