// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh empty folder of the running test's own below the test temporary
// folder (gtest's TempDir(), $TEST_TMPDIR when set), removed with everything
// in it when the object goes. Its name carries the test's name and a random
// part, so that tests running at once under `ctest -j` never share one.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A fresh empty folder `name` inside this one (a "/" separated path).
  std::filesystem::path Folder(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
