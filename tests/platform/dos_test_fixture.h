// A fresh DOS over scratch host folders: drive C: and drive D: each map a
// temporary folder, and a sibling folder "outside" holds a file that no DOS
// path may reach.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "file_contents.h"
#include "platform/cp866.h"
#include "platform/dos_files.h"

namespace vpc::testing {

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "vk-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    base_ = std::filesystem::canonical(templ);
    c_ = base_ / "c";
    d_ = base_ / "d";
    outside_ = base_ / "outside";
    for (const auto& dir : {c_, d_, outside_})
      std::filesystem::create_directory(dir);
    WriteHost(outside_ / "secret.txt", "secret");
    dos_ = std::make_unique<Dos>(Drives(), "C:\\");
  }

  void TearDown() override {
    dos_.reset();
    // Folders made read-only by a test must not keep their entries.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(base_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code kind;  // a link loop is no folder
      if (it->is_directory(kind) && !it->is_symlink(kind)) chmod(it->path().c_str(), 0755);
    }
    std::filesystem::remove_all(base_, ec);
  }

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

  std::filesystem::path base_, c_, d_, outside_;
  std::unique_ptr<Dos> dos_;
};

}  // namespace vpc::testing
