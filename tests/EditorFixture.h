#pragma once

#include "frmEditor.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

// An editor window whose Open dialog and message boxes are replaced: the dialog answers
// with the names queued in `answers` (the empty name cancels), and messages are recorded.
struct EditorFixture {
    struct Message {
        QMessageBox::Icon icon;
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
