#pragma once

#include "presentation/Conflict.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the simulation's checker knows of the state and of texts, worked out by hand from the
// editor's rules, never from its code.
namespace handworked {

// From the field table: the fields lie from offset 3612 (0x0E1C) to 6997 (0x1B55), so one read
// of 3,386 bytes holds them all, and a state holds at least 6,998 bytes.
inline constexpr std::uint64_t spanStart = 3612;
inline constexpr std::size_t spanLength = 3386;
inline constexpr std::uint64_t leastStateSize = 6998;
inline constexpr int meterTop = 48;

// The two meters, by their names, as the game has them.
bool meterField(std::size_t field);
// What a box shows of the state's byte: the byte, or 48 for a meter above it.
std::string heldText(std::size_t field, std::uint8_t byte);
// A field's name, for a failure's words.
std::string nameOf(std::size_t field);
// The field at `offset`, where one is.
std::optional<std::size_t> fieldAt(std::uint64_t offset);
// A field's byte in a read of the span.
std::uint8_t fieldByte(const std::vector<std::uint8_t>& span, std::size_t field);

// Whether the run may type `text`: it is in the table of typed texts, or plain decimal.
bool known(const std::string& text);
// The byte a Save writes for a box's text; nothing where it refuses it.
std::optional<std::uint8_t> byteOf(const std::string& text);
// What a meter box shows once it holds `text`, and its bar, in thousandths.
std::string meterTextOf(const std::string& text);
int barOf(const std::string& text);

// Conflicts in a failure's words, in the order of the field table.
std::string conflictsText(std::vector<zorvak::Conflict> conflicts);

} // namespace handworked
