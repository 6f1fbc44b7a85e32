// SPDX-License-Identifier: GPL-2.0-or-later
#include <stdlib.h>

#include <string>
#include <system_error>

#include "platform/host/scratch_folder.h"

namespace vpc::host {
namespace fs = std::filesystem;

// Makes a uniquely named folder under the temporary folder and removes it with its contents on
// destruction.
std::unique_ptr<ScratchFolder> ScratchFolder::Make(std::string_view prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return nullptr;
  std::string templ = (base / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so templ holds the real path afterwards.
  if (::mkdtemp(templ.data()) == nullptr) return nullptr;
  return std::unique_ptr<ScratchFolder>(new ScratchFolder(templ));
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace vpc::host
