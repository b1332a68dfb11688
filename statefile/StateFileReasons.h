#pragma once

// Why a file could not be used, as both systems' file classes tell the user.
namespace zorvak::reasons {

inline constexpr const char* notRegularFile = "It is not a regular file";
inline constexpr const char* folder = "It is a folder";
inline constexpr const char* endOfFile = "The file ended before the byte that was to be read";
inline constexpr const char* notOpen = "The file is not open";
inline constexpr const char* notWritten = "The byte could not be written";

} // namespace zorvak::reasons
