// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;

namespace {

// "Suite-Test" of the running test, or the suite's name in its set-up;
// characters a file name should not hold become '_'.
std::string TestName() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  std::string name = "suite";
  if (const testing::TestInfo* test = unit.current_test_info()) {
    name = std::string(test->test_suite_name()) + "-" + test->name();
  } else if (const testing::TestSuite* suite = unit.current_test_suite()) {
    name = suite->name();
  }
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (!plain) c = '_';  // parameterised tests carry '/' in their names
  }
  return name;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  const fs::path base = testing::TempDir();
  std::random_device seed;
  std::mt19937_64 random(seed());
  // create_directory makes the folder or fails as one step, so a name that
  // another process took first is simply tried anew.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        base / ("vk-" + TestName() + "-" + std::to_string(random() % 1000000));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = fs::canonical(candidate);
      return;
    }
    if (ec) throw fs::filesystem_error("cannot make a scratch folder", candidate, ec);
  }
  throw std::runtime_error("no free scratch folder name below " + base.string());
}

ScratchFolder::~ScratchFolder() {
  // Folders a test made read-only must not keep their entries.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code kind;  // a link loop is no folder
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, kind);
    }
  }
  fs::remove_all(path_, ec);
}

fs::path ScratchFolder::Folder(const std::string& name) const {
  fs::path folder = path_ / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace test_support
