// SPDX-License-Identifier: GPL-2.0-or-later
// Whole host files that the user names on a command line, read with the reason of every failure, so
// that a program can say in one line what went wrong with which file.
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

// Files are written by ReplaceWholeFile (replace_file.h).

}  // namespace vpc::host
