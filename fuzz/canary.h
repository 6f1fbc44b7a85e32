// SPDX-License-Identifier: GPL-2.0-or-later
// Host files beside the scratch drive that no input may change: a few files
// and a subfolder, and the folder that holds both. Any difference after an
// input means something reached outside the drive, and is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fuzz {

class Canary {
 public:
  // `parent` holds the drive folder and the canary folder and nothing else.
  explicit Canary(const std::filesystem::path& parent) : parent_(parent), root_(parent / "canary") {
    std::filesystem::create_directories(root_ / "sub");
    Put("keep.txt", "keep\r\n");
    Put("RUN.BAT", "@echo off\r\n");
    Put("sub/inner.dat", std::string(300, 'x'));
    expected_ = Snapshot();
  }

  // Aborts, naming the first difference, when the files are not as made.
  void Check() const {
    const auto now = Snapshot();
    if (now == expected_) return;
    auto a = expected_.begin();
    auto b = now.begin();
    while (a != expected_.end() && b != now.end() && *a == *b)
      ++a, ++b;
    const std::string& which = a != expected_.end() ? a->first : b->first;
    std::fprintf(stderr, "fuzz: outside the scratch drive, %s changed\n", which.c_str());
    std::abort();
  }

 private:
  void Put(const std::string& relative, const std::string& bytes) const {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

  // Path -> contents ("/" for a folder), the parent's own entries included.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(parent_))
      entries[entry.path().filename().string()] = "/";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      const std::string name = std::filesystem::relative(entry.path(), parent_).string();
      if (entry.is_directory() && !entry.is_symlink()) {
        entries[name] = "/";
      } else {
        std::ifstream in(entry.path(), std::ios::binary);
        entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    }
    return entries;
  }

  std::filesystem::path parent_;
  std::filesystem::path root_;
  std::map<std::string, std::string> expected_;
};

}  // namespace fuzz
