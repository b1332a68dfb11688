#pragma once

#include "FieldTable.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using FieldBytes = std::array<std::uint8_t, zorvak::fieldCount>;

// A save state the tests make: the ZSNES header text, then noise, with chosen bytes in the
// seventeen fields. Real states are about 270 KB.
QByteArray makeState(const FieldBytes& fieldBytes, qsizetype size = 270 * 1024);

// The bytes of the seventeen fields of a state, in field order.
FieldBytes fieldBytesOf(const QByteArray& state);

QByteArray readWholeFile(const QString& path);
void writeWholeFile(const QString& path, const QByteArray& bytes);

// The decimal texts of field bytes, as the boxes show them.
std::vector<std::string> textsOf(const FieldBytes& bytes);

// Byte values that show every digit count and both ends of the range.
FieldBytes sampleFieldBytes();

// Values a person types over a loaded sample state: each differs from the sample's.
FieldBytes typedFieldBytes();
