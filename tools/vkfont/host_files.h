// SPDX-License-Identifier: GPL-2.0-or-later
// Host files for the virtual PC: each distinct folder of the files a command
// names becomes one drive (C:, D:, ...), so that the launcher's code reaches
// those folders and nothing else of the host.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vkfont {

// Why the machine cannot read `host_file` ("no such file", "a folder, not a
// file", ...), or empty when it is a plain file it can open.
std::string InputFileProblem(const std::filesystem::path& host_file);

class DriveMap {
 public:
  // The DOS name (CP866) by which the machine reaches `host_file`, mapping
  // its folder if no drive holds it yet; false with `error` set when the
  // folder does not exist or the name cannot be given to DOS.
  bool Add(const std::filesystem::path& host_file, std::string& dos_name, std::string& error);
  const std::map<char, std::filesystem::path>& drives() const { return drives_; }

 private:
  std::map<char, std::filesystem::path> drives_;
};

}  // namespace vkfont
