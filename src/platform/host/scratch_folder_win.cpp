// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <random>
#include <string>
#include <system_error>

#include "platform/host/scratch_folder.h"

namespace vpc::host {
namespace fs = std::filesystem;

// Makes a folder with a random name under the temporary folder, trying new names while they are
// taken, and removes it with its contents on destruction.
std::unique_ptr<ScratchFolder> ScratchFolder::Make(std::string_view prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return nullptr;
  std::mt19937_64 random(std::random_device{}() ^ GetCurrentProcessId() ^ GetTickCount64());
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // CreateDirectoryW fails on a name that exists: a new name is the
  // folder's own, as mkdtemp's is.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    // Eight picks from 36 characters; the subtraction leaves out the array's terminating zero.
    for (int i = 0; i < 8; ++i)
      name += kLetters[random() % (sizeof(kLetters) - 1)];
    const fs::path folder = base / name;
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
      return std::unique_ptr<ScratchFolder>(new ScratchFolder(folder));
    }
    // Another name helps only against a collision; other errors would just repeat.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}

ScratchFolder::~ScratchFolder() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace vpc::host
