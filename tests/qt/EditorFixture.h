#pragma once

#include "StateFixture.h"
#include "frmEditor.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>

// An editor window whose Open dialog and message boxes are replaced: the dialog answers
// with the names queued in `answers` (the empty name cancels), and messages are recorded.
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
    QStringList texts() const;
    void setTexts(const QStringList& texts);

    // File, Load with the dialog answering `fileName`.
    void load(const QString& fileName);
    void save() { window->mnuFileSave_Click(); }

    std::unique_ptr<frmEditor> window;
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
