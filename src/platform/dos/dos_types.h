// SPDX-License-Identifier: GPL-2.0-or-later
// What the DOS services and their helpers share: how much of a name counts,
// the open modes and attributes, a search's entries, and the keeping alive
// of the front-end while a started program runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vpc {

// A name or path handed to a service counts with its first 255 bytes only:
// the launcher's strings hold no more, so DOS never sees the rest. This is
// the part that counts, for a message that shows what DOS was given.
constexpr size_t kMaxDosName = 255;
constexpr std::string_view DosName(std::string_view path) {
  return path.substr(0, kMaxDosName);
}

enum class OpenAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

// DOS file attributes.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrVolume = 0x08;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;
constexpr uint8_t kAttrAll = 0x3F;

// One entry that a search lists. Folders have kAttrDirectory; files
// kAttrArchive, plus kAttrReadOnly for a host file without owner write
// permission.
struct DosFoundEntry {
  std::string name;  // bare name, CP866
  uint8_t attributes = 0;
  uint32_t size = 0;  // bytes; 0FFFFFFFFh for larger files
};

// One find-first/find-next search.
struct DosSearch {
  // Result of the last successful step.
  std::string name;  // bare name, CP866
  uint8_t attributes = 0;
  uint32_t size = 0;
  // Internal state: every entry of the search in listing order, and the
  // index of the next one to give.
  std::vector<DosFoundEntry> entries;
  size_t next = 0;
};

// What program execution needs from the machine: a way to keep the front-end
// alive while a started program runs.
using WhileWaiting = std::function<void()>;

}  // namespace vpc
