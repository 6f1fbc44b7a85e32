// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh DOS over scratch host folders: drive C: and drive D: each map a
// temporary folder, and a sibling folder "outside" holds a file that no DOS
// path may reach.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/board/cp866.h"
#include "platform/dos/dos_files.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace vpc::testing {

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c_ = base_ / "c";
    d_ = base_ / "d";
    outside_ = base_ / "outside";
    for (const auto& dir : {c_, d_, outside_})
      std::filesystem::create_directory(dir);
    WriteHost(outside_ / "secret.txt", "secret");
    dos_ = std::make_unique<Dos>(Drives(), "C:\\");
  }

  void TearDown() override { dos_.reset(); }

  std::map<char, std::filesystem::path> Drives() const { return {{'C', c_}, {'D', d_}}; }
  void Restart(std::string_view start) { dos_ = std::make_unique<Dos>(Drives(), start); }

  static void WriteHost(const std::filesystem::path& path, const std::string& content) {
    ::WriteFile(path, content);
  }
  static std::string ReadHost(const std::filesystem::path& path) { return ::ReadFile(path); }
  // A UTF-8 text as the CP866 bytes a DOS program would use.
  static std::string Cp(std::string_view utf8) { return Utf8ToCp866(utf8).value(); }

  // Reads a whole file through DOS.
  std::string ReadDos(std::string_view path) {
    uint16_t handle = 0;
    EXPECT_EQ(dos().Open(path, OpenAccess::Read, handle), DosError::None) << path;
    std::string content(4096, '\0');
    uint32_t got = 0;
    EXPECT_EQ(dos().Read(handle, content.data(), content.size(), got), DosError::None);
    content.resize(got);
    EXPECT_EQ(dos().Close(handle), DosError::None);
    return content;
  }

  Dos& dos() { return *dos_; }

  test_support::ScratchFolder scratch_;
  const std::filesystem::path base_ = scratch_.path();
  std::filesystem::path c_, d_, outside_;
  std::unique_ptr<Dos> dos_;
};

}  // namespace vpc::testing
