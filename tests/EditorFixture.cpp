/*
 * Builds an editor window whose file-name dialog and message boxes are replaced by lambdas that
 * capture the fixture. Each dialog call records its question and takes the next queued answer;
 * each message is recorded. Tests queue names in answers, then call the menu handlers through load
 * and save.
 */
#include "EditorFixture.h"

#include <QGuiApplication>
#include <QLineEdit>

EditorFixture::EditorFixture(zorvak::ByteFile* file)
    : window(std::make_unique<frmEditor>(file))
{
    window->setFileNameAsker(
        [this](QWidget*, const QString& title, const QString& folder, const QString& filter) {
            questions.append({title, folder, filter});
            // An empty queue answers with an empty name, which cancels the dialog.
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    window->setMessageShower(
        [this](QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text) {
            // The last field is true only when no override cursor is set at the moment the message
            // is shown.
            messages.append({icon, title, text, QGuiApplication::overrideCursor() == nullptr});
        });
}

QStringList EditorFixture::texts() const
{
    QStringList result;
    for (const zorvak::Field& field : zorvak::fields)
        result << edit(field.box)->text();
    return result;
}

void EditorFixture::setTexts(const QStringList& texts)
{
    // Texts beyond fieldCount are ignored, and boxes past the end of a shorter list keep their
    // text.
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(zorvak::fieldCount); ++i)
        edit(zorvak::fields[std::size_t(i)].box)->setText(texts[i]);
}

void EditorFixture::load(const QString& fileName)
{
    // The name is queued before the click, so the dialog the handler opens takes it as its answer.
    answers.append(fileName);
    window->mnuFileLoad_Click();
}
