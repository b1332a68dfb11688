/*
 * Builds save states for tests and reads them back. makeState fills a buffer with seeded noise,
 * lays the header text over its start, and puts one byte at each field's offset from the field
 * table; fieldBytesOf reads those offsets back. The whole-file helpers and the two sample sets
 * feed both the states and the texts the tests expect.
 */
#include "StateFixture.h"

#include <QFile>
#include <QRandomGenerator>

QByteArray makeState(const FieldBytes& fieldBytes, qsizetype size)
{
    QByteArray state(size, '\0');
    // A fixed seed gives every state of a given size the same noise, so two states differ only in
    // their field bytes.
    QRandomGenerator noise(20261212);
    for (qsizetype i = 0; i < size; ++i)
        state[i] = static_cast<char>(noise.bounded(256));
    const QByteArray header("ZSNES Save State File V0.6\x1a\x3c");
    // A state shorter than the header gets only its first size bytes, so replace never runs past
    // the buffer's end.
    state.replace(0, std::min(header.size(), size), header.left(size));
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const auto offset = static_cast<qsizetype>(zorvak::fields[i].offset);
        // A short state skips each field whose offset lies at or past its end, so a 100-byte state
        // holds only the fields below offset 100.
        if (offset < size)
            state[offset] = static_cast<char>(fieldBytes[i]);
    }
    return state;
}

FieldBytes fieldBytesOf(const QByteArray& state)
{
    FieldBytes bytes{};
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i)
        bytes[i] =
            static_cast<std::uint8_t>(state.at(static_cast<qsizetype>(zorvak::fields[i].offset)));
    return bytes;
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // If the file cannot be opened, nothing is written and nothing is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

FieldBytes sampleFieldBytes()
{
    return {0, 1, 99, 100, 255, 7, 12, 34, 56, 78, 90, 200, 48, 30, 59, 3, 5};
}

FieldBytes typedFieldBytes()
{
    return {9, 8, 7, 6, 5, 4, 3, 2, 1, 10, 11, 12, 13, 14, 15, 16, 17};
}

std::vector<std::string> textsOf(const FieldBytes& bytes)
{
    std::vector<std::string> texts;
    for (std::uint8_t byte : bytes)
        texts.push_back(std::to_string(byte));
    return texts;
}
