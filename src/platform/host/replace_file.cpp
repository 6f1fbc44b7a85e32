// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/replace_file.h"

namespace vpc::host {

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                      std::optional<std::filesystem::perms> mode) {
  const std::unique_ptr<NewFile> made = NewFile::Begin(file, error, mode);
  return made && made->Append(bytes, error) && made->Commit(error);
}

}  // namespace vpc::host
