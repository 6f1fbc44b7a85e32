// SPDX-License-Identifier: GPL-2.0-or-later
// vkcheck --watch: a report at once, and a new one after each edit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const fs::path kVkcheck = fs::path(VK_BINARY_DIR) / "tools" / "vkcheck" / "vkcheck";

// vkcheck --watch FOLDER with its standard output in `out`, killed when this
// goes.
class Watcher {
 public:
  Watcher(const fs::path& folder, const fs::path& out) {
    pid_ = fork();
    if (pid_ == 0) {
      const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0 || dup2(file, 1) < 0) _exit(127);
      execl(kVkcheck.c_str(), "vkcheck", "--watch", folder.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Watcher() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

 private:
  pid_t pid_ = -1;
};

// Waits up to five seconds for the output to hold `wanted`; the output.
std::string WaitFor(const e2e::LauncherFolder& folder, const std::string& wanted) {
  std::string text;
  for (int i = 0; i < 500 && text.find(wanted) == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    text = folder.Read("../watch.out");
  }
  return text;
}

TEST(VkcheckWatch, ChecksAgainWhenTheConfigurationChanges) {
  const e2e::LauncherFolder folder("vkcheck_watch");
  e2e::MenuFolder(folder, "", {"quit"});
  const Watcher watcher(folder.root(), folder.root().parent_path() / "watch.out");
  EXPECT_EQ(WaitFor(folder, "-- "), "-- 0 findings\n");

  const auto edited = std::chrono::steady_clock::now();
  folder.Ini("debg\r\nmenu 10 20 16 One quit\r\n");
  const std::string text = WaitFor(folder, "-- 1 finding\n");
  // An author sees the edit within a second, and the half-written file is
  // not checked.
  EXPECT_LT(std::chrono::steady_clock::now() - edited, std::chrono::seconds(1));
  EXPECT_EQ(text.substr(text.find('\n') + 1).find("vkstrt.ini:2:1: warning: "), 0u) << text;
}

}  // namespace
