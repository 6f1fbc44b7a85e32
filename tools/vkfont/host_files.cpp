// SPDX-License-Identifier: GPL-2.0-or-later
#include "host_files.h"

#include <system_error>

#include "platform/board/cp866.h"
#include "platform/dos/dos_path.h"

namespace vkfont {

namespace fs = std::filesystem;

std::string InputFileProblem(const fs::path& host_file) {
  std::error_code ec;
  const fs::file_status status = fs::status(host_file, ec);
  if (status.type() == fs::file_type::not_found) return "no such file";
  if (ec) return "cannot read it: " + ec.message();
  if (status.type() == fs::file_type::directory) return "a folder, not a file";
  // The machine's DOS opens plain files only, as it would on its own drives.
  if (status.type() != fs::file_type::regular) return "not a plain file (a pipe or a device)";
  return {};
}

bool DriveMap::Add(const fs::path& host_file, std::string& dos_name, std::string& error) {
  std::error_code ec;
  // Links are followed here: the machine refuses a link that leads out of
  // its drive's folder.
  const fs::path file = fs::weakly_canonical(fs::absolute(host_file, ec), ec);
  if (ec || !file.has_filename()) {
    error = host_file.string() + ": not a file name";
    return false;
  }
  const fs::path folder = file.parent_path();
  if (!fs::is_directory(folder, ec)) {
    error = host_file.string() + ": no folder " + folder.string();
    return false;
  }
  const auto name = vpc::Utf8ToCp866(file.filename().string());
  if (!name || !vpc::dos_path::IsValidName(*name)) {
    error = host_file.string() + ": the name is no DOS name in code page 866";
    return false;
  }

  char letter = 0;
  for (const auto& [drive, mapped] : drives_) {
    if (mapped == folder) letter = drive;
  }
  if (letter == 0) {
    letter = static_cast<char>('C' + drives_.size());
    if (letter > 'Z') {
      error = "too many folders";
      return false;
    }
    drives_[letter] = folder;
  }
  // Drive C: is the current drive, at its root: its files go by bare name.
  dos_name = letter == 'C' ? *name : std::string{letter} + ":\\" + *name;
  return true;
}

}  // namespace vkfont
