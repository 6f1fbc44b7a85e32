// Whole host files that the user names on a command line, read and written
// with the reason of every failure, so that a program can say in one line
// what went wrong with which file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vpc::host {

// Reads all of `file`: a plain file, or a FIFO or pipe given on purpose
// (such as the /dev/fd/N of a shell's process substitution), which is read
// to its end. False with `error` set to the reason ("no such file", "a
// folder, not a file", ...) when it cannot be read or holds more than
// `max_bytes`.
bool ReadWholeFile(const std::filesystem::path& file, size_t max_bytes, std::string& contents,
                   std::string& error);

// Makes or truncates `file` and writes `bytes` as all of it; false with
// `error` set to the reason when any of it cannot be written.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace vpc::host
