// SPDX-License-Identifier: GPL-2.0-or-later
// A folder of the program's own under the host's temporary folder, for files
// that one task needs for a while (a runner's configuration, a check's
// copies), removed with everything in it when this is destroyed.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace vpc::host {

class ScratchFolder {
 public:
  // A new folder whose name starts with `prefix`, followed by characters
  // that make it unique; nullptr when the host cannot make one.
  static std::unique_ptr<ScratchFolder> Make(std::string_view prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace vpc::host
