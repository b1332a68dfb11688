#include "EditorFixture.h"

#include <QGuiApplication>
#include <QLineEdit>

EditorFixture::EditorFixture(zorvak::ByteFile* file)
    : window(std::make_unique<frmEditor>(file))
{
    window->setFileNameAsker([this](const zorvak::FileQuestion& question) {
        questions.append({QString::fromStdString(question.title),
                          QString::fromStdString(question.folder),
                          QString::fromStdString(question.filterName)});
        return answers.isEmpty() ? std::string() : answers.takeFirst().toStdString();
    });
    window->setMessageShower([this](const zorvak::Message& message) {
        messages.append({message.icon, QString::fromStdString(message.title),
                         QString::fromStdString(message.text),
                         QGuiApplication::overrideCursor() == nullptr});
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
    for (qsizetype i = 0; i < texts.size() && i < qsizetype(zorvak::fieldCount); ++i)
        edit(zorvak::fields[std::size_t(i)].box)->setText(texts[i]);
}

void EditorFixture::load(const QString& fileName)
{
    answers.append(fileName);
    window->mnuFileLoad_Click();
}
