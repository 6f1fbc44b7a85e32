// SPDX-License-Identifier: GPL-2.0-or-later
// An add-on that a player opens as a .zip: its files unpacked below a folder
// of the page's file system, which the page then plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace frontend {

// Unpacks `zip` into `folder` (made if need be); a zip whose entries all lie
// in one folder of it gives that folder's files. Refused whole, with why and
// nothing written, for an entry whose name could lead outside (an absolute
// path, "..", a drive letter, a backslash), more than kMaxZipEntries entries,
// more than kMaxZipBytes unpacked or more than 64 times the zip's own size;
// an entry that unpacks to more than it said it holds is an error too.
bool UnpackAddon(const std::filesystem::path& zip, const std::filesystem::path& folder,
                 std::string& error);

inline constexpr size_t kMaxZipEntries = 65536;
inline constexpr uint64_t kMaxZipBytes = uint64_t{1} << 30;

}  // namespace frontend
