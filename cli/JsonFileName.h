#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace zorvak {

// A file's name in the JSON: "file", the name as text, with U+FFFD for what is not UTF-8; and
// where the name is not valid UTF-8, its exact form beside it, so that a script can map each
// entry back to its file: "file_bytes", its bytes in base64, or on Windows "file_utf16", its
// UTF-16 code units (a name there may hold a lone surrogate).
void addFileName(nlohmann::ordered_json& state, const std::string& name);

// The bytes in base64 (RFC 4648, with padding).
std::string base64(const std::string& bytes);

} // namespace zorvak
