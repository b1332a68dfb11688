/*
 * Builds a frmEditor window and an EditorModel for GUI tests, with the file-name question and the
 * message box replaced by recorders. Each question is appended to questions and answered from the
 * queued answers, and each message is appended to messages. texts and setTexts read and fill the
 * field edits, and load queues a name and then triggers the Load menu action.
 */
#include "qt/EditorFixture.h"

#include "statefile/StateWatcher.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>

// A null file makes the model use the fixture's own disk.
EditorFixture::EditorFixture(zorvak::ByteFile* file)
    : window(std::make_unique<frmEditor>())
    , model(std::make_unique<zorvak::EditorModel>(*window, file ? *file : disk, window->dialogs()))
{
    zorvak::Dialogs& dialogs = model->dialogs();
    dialogs.askFileName = [this](const zorvak::FileQuestion& question) {
        const auto text = [](std::string_view view) {
            return QString::fromUtf8(view.data(), qsizetype(view.size()));
        };
        questions.append({text(question.title), text(question.folder), text(question.filterName)});
        // An empty name is returned when no answer is queued.
        return answers.isEmpty() ? std::string() : answers.takeFirst().toStdString();
    };
    dialogs.showMessage = [this](const zorvak::Message& message) {
        // The last value records whether no override cursor was active when the message appeared.
        messages.append({message.icon, QString::fromStdString(message.title),
                         QString::fromStdString(message.text),
                         QGuiApplication::overrideCursor() == nullptr});
    };
    model->followWith([] { return std::make_unique<zorvak::StateWatcher>(); });
    window->attach(*model);
}

QStringList EditorFixture::texts() const
{
    QStringList result;
    for (std::size_t field = 0; field < zorvak::fieldCount; ++field)
        result << edit(field)->text();
    return result;
}

void EditorFixture::setTexts(const QStringList& texts)
{
    // Texts beyond fieldCount are ignored, and fields without a text keep their contents.
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(zorvak::fieldCount); ++i)
        edit(std::size_t(i))->setText(texts[i]);
}

void EditorFixture::load(const QString& fileName)
{
    // The name is queued before the trigger so any file-name question the action raises can take
    // it.
    answers.append(fileName);
    window->menuAction(zorvak::Command::Load)->trigger();
}
