#pragma once

#include "editor/EditorModel.h"
#include "statefile/StateFile.h"
#include "support/StateFixture.h"
#include "window-qt/frmEditor.h"

#include <QAction>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>

// An editor window handed its model, as the program's start hands it (following the state it
// loads with the system's watches), but with its Open dialog
// and message boxes replaced: the dialog answers with the names queued in `answers` (the empty
// name cancels), and messages are recorded. Commands are chosen through the window's own menu
// actions. The model reaches files through `file` where one is given, else through the disk.
struct EditorFixture {
    struct Message {
        zorvak::MessageIcon icon;
        QString title;
        QString text;
        bool pointerRestored; // no busy pointer while the message shows
    };
    struct Question {
        QString title;
        QString folder;
        QString filter;
    };

    explicit EditorFixture(zorvak::ByteFile* file = nullptr);

    QLineEdit* edit(zorvak::BoxId id) const { return window->lineEdit(id); }
    QLineEdit* edit(std::size_t field) const { return edit(zorvak::boxOf(field)); }
    // The file that Save writes, as the window's tests hold names.
    QString stateFileName() const { return QString::fromStdString(model->stateFileName()); }
    QStringList texts() const;
    void setTexts(const QStringList& texts);

    // File, Load with the dialog answering `fileName`.
    void load(const QString& fileName);
    void save() { window->menuAction(zorvak::Command::Save)->trigger(); }

    zorvak::StateFile disk;
    std::unique_ptr<frmEditor> window;
    std::unique_ptr<zorvak::EditorModel> model;
    QStringList answers;
    QList<Question> questions;
    QList<Message> messages;
};

// The shared state fixture, for the paths the window's tests hold as QStrings.
inline std::filesystem::path pathOf(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}
inline std::string readWholeFile(const QString& path)
{
    return readWholeFile(pathOf(path));
}
inline void writeWholeFile(const QString& path, const std::string& bytes)
{
    writeWholeFile(pathOf(path), bytes);
}
