// SPDX-License-Identifier: GPL-2.0-or-later
// How a run ends from outside: a signal from the host, a program started by
// the script that outlives its welcome, the tick limit while a program runs;
// and the terminal a started program gets.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::LauncherFolder;
using namespace std::chrono_literals;

// The copy's source: sparse, so that it takes no time to make, and large
// enough that the copy is still going when the signal comes.
constexpr uintmax_t kLargeFileBytes = 3000ull * 1024 * 1024;

// A vkstrt started in the background; killed if the test leaves it running.
class Launch {
 public:
  Launch(const LauncherFolder& folder, const std::string& input,
         const std::vector<std::string>& extra = {})
      : out_(folder.root().parent_path() / (folder.root().filename().string() + ".out")) {
    const fs::path script =
        folder.root().parent_path() / (folder.root().filename().string() + ".in");
    e2e::WriteFile(script, input);
    std::vector<std::string> args{VK_BINARY_DIR "/vkstrt", "--video", "headless", "--input",
                                  script.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (!freopen("/dev/null", "r", stdin) || !freopen(out_.c_str(), "w", stdout) ||
          !freopen(out_.c_str(), "a", stderr) || chdir(folder.root().c_str()) != 0) {
        _exit(127);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Launch() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  void Signal(int signal) const { kill(pid_, signal); }
  // The exit code, or -1 when it did not end by itself in time.
  int Wait(std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const { return e2e::ReadFile(out_); }

 private:
  fs::path out_;
  pid_t pid_ = -1;
};

// Waits up to 30 s for `done`.
bool Eventually(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Whether the process is still there to do anything (a zombie is not).
bool Running(const std::string& pid_text) {
  const std::string stat = e2e::ReadFile("/proc/" + pid_text + "/stat");
  const size_t end_of_name = stat.rfind(')');
  return end_of_name != std::string::npos && end_of_name + 2 < stat.size() &&
         stat[end_of_name + 2] != 'Z';
}

// A host program in the drive that starts a grandchild and waits for it;
// `prefix` comes first in the script. It runs in the sandbox, whose process
// ids are its own, so the two are found by their working folder.
void WriteFamily(const LauncherFolder& folder, const std::string& prefix = "") {
  folder.Write("family.sh",
               "#!/bin/sh\n" + prefix + "sleep 300 &\necho started > started.txt\nwait\n");
  fs::permissions(folder.root() / "family.sh", fs::perms::owner_all);
}

// The live processes whose working folder is `folder`.
int ProcessesIn(const fs::path& folder) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    if (fs::read_symlink(entry.path() / "cwd", error) == folder && Running(pid)) ++count;
  }
  return count;
}

bool FamilyStarted(const LauncherFolder& folder) {
  return fs::exists(folder.root() / "started.txt") && ProcessesIn(folder.root()) >= 2;
}

// The kernel takes a sandbox's processes down when its first process ends,
// a moment after vkstrt has: they are given that moment.
void ExpectFamilyGone(const LauncherFolder& folder) {
  const auto until = Clock::now() + std::chrono::seconds(3);
  while (ProcessesIn(folder.root()) > 0 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ProcessesIn(folder.root()), 0) << "the started program or its child survived";
}

TEST(Signals, EachStopSignalMidCopyEndsTheRunWithNoPartialFileAndTheLogKept) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    const LauncherFolder folder("signal_copy_" + std::to_string(signal));
    e2e::MenuFolder(folder, "logs\r\n");
    folder.Write("big.dat", "");
    fs::resize_file(folder.root() / "big.dat", kLargeFileBytes);
    folder.Script("a.txt", "copy big.dat dest.dat\r\nmkdir after\r\n");
    Launch run(folder, "wait 3\nkey Enter\nwait 100000\n");
    const fs::path destination = folder.root() / "dest.dat";
    ASSERT_TRUE(Eventually([&] {
      std::error_code error;
      return fs::file_size(destination, error) > 0 && !error;
    }));
    run.Signal(signal);
    EXPECT_EQ(run.Wait(), 128 + signal) << run.Output();
    EXPECT_FALSE(fs::exists(destination)) << "a partial copy stayed behind";
    EXPECT_FALSE(fs::exists(folder.root() / "after")) << "the script went on";
    EXPECT_NE(folder.Read("Vkstartr.log").find("[script]: copying file big.dat to dest.dat\r\n"),
              std::string::npos)
        << folder.Read("Vkstartr.log");
  }
}

TEST(Signals, AWaitOnTheRealClockEndsWithinATickOrSo) {
  const LauncherFolder folder("signal_real_clock");
  e2e::MenuFolder(folder, "logs\r\n");
  // The menu waits in real time for a key that comes in an hour.
  Launch run(folder, "wait 65000\nkey Esc\n", {"--clock", "real"});
  ASSERT_TRUE(Eventually([&] { return fs::exists(folder.root() / "Vkstartr.log"); }));
  std::this_thread::sleep_for(500ms);
  const auto start = Clock::now();
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(), 128 + SIGTERM) << run.Output();
  EXPECT_LT(Clock::now() - start, 200ms);
}

TEST(Signals, ASignalWhileAProgramRunsEndsItAndWhatItStarted) {
  const LauncherFolder folder("signal_exec");
  e2e::MenuFolder(folder);
  WriteFamily(folder);
  folder.Script("a.txt", "exec family.sh -\r\nmkdir after\r\n");
  Launch run(folder, "wait 3\nkey Enter\nwait 100000\n");
  ASSERT_TRUE(Eventually([&] { return FamilyStarted(folder); }));
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(), 128 + SIGTERM) << run.Output();
  ExpectFamilyGone(folder);
  EXPECT_FALSE(fs::exists(folder.root() / "after"));
}

TEST(Signals, AProgramThatIgnoresSigtermIsKilledAfterTheGrace) {
  const LauncherFolder folder("signal_exec_stubborn");
  e2e::MenuFolder(folder);
  WriteFamily(folder, "trap '' TERM\n");
  folder.Script("a.txt", "exec family.sh -\r\n");
  Launch run(folder, "wait 3\nkey Enter\nwait 100000\n");
  ASSERT_TRUE(Eventually([&] { return FamilyStarted(folder); }));
  const auto start = Clock::now();
  run.Signal(SIGINT);
  EXPECT_EQ(run.Wait(), 128 + SIGINT) << run.Output();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  ExpectFamilyGone(folder);
}

TEST(Signals, AProgramThatNeverEndsMeetsTheTickLimitInRealTime) {
  const LauncherFolder folder("tick_limit_exec");
  e2e::MenuFolder(folder);
  WriteFamily(folder);
  folder.Script("a.txt", "exec family.sh -\r\n");
  // The menu is up after a few ticks; the rest of the limit, some 30 ticks
  // (1.6 s), goes by in real time while the program runs.
  constexpr int kMaxTicks = 36;
  const auto start = Clock::now();
  Launch run(folder, "wait 3\nkey Enter\n", {"--max-ticks", std::to_string(kMaxTicks)});
  EXPECT_EQ(run.Wait(), 124) << run.Output();
  const auto took = Clock::now() - start;
  EXPECT_GT(took, std::chrono::milliseconds(1000));
  EXPECT_LT(took, std::chrono::seconds(6));
  EXPECT_NE(run.Output().find("tick limit of 36 ticks"), std::string::npos) << run.Output();
  ExpectFamilyGone(folder);
}

// vkstrt in a terminal of its own (a pseudo-terminal, as a user's shell would
// start it): the program it starts reads a line typed there.
TEST(Signals, AStartedProgramHasTheTerminalWhileItRuns) {
  const LauncherFolder folder("terminal_exec");
  e2e::MenuFolder(folder);
  folder.Write("ask.sh",
               "#!/bin/sh\necho asking > asking.txt\nread line\necho \"$line\" > got.txt\n");
  fs::permissions(folder.root() / "ask.sh", fs::perms::owner_all);
  folder.Script("a.txt", "exec ask.sh -\r\nmkdir after\r\n");
  const fs::path input = folder.root().parent_path() / "terminal_exec.in";
  e2e::WriteFile(input, "wait 3\nkey Enter\nwait 5\nkey Esc\n");

  int terminal = -1;
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(folder.root().c_str()) != 0) _exit(127);
    execl(VK_BINARY_DIR "/vkstrt", "vkstrt", "--video", "headless", "--input", input.c_str(),
          "--max-ticks", "2000", static_cast<char*>(nullptr));
    _exit(127);
  }
  // What vkstrt writes to the terminal is read away so that it never blocks.
  bool typed = false;
  bool ended = false;
  int status = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!ended && Clock::now() < deadline) {
    char buffer[4096];
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(terminal, &readable);
    timeval wait{0, 2000};
    if (select(terminal + 1, &readable, nullptr, nullptr, &wait) > 0) {
      // The end of the terminal (EIO) comes as vkstrt ends.
      if (read(terminal, buffer, sizeof buffer) <= 0) std::this_thread::sleep_for(2ms);
    }
    if (!typed && fs::exists(folder.root() / "asking.txt")) {
      typed = write(terminal, "typed\n", 6) == 6;
    }
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(terminal);
  EXPECT_TRUE(typed);
  EXPECT_EQ(folder.Read("got.txt"), "typed\n");
  EXPECT_TRUE(fs::is_directory(folder.root() / "after"));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Until the run has its input it has nothing to clean up: a signal while an
// input script from a pipe is awaited ends the program at once, as usual.
TEST(Signals, ASignalWhileAPipedInputScriptIsAwaitedEndsTheProgramAtOnce) {
  const LauncherFolder folder("signal_fifo_input");
  e2e::MenuFolder(folder);
  const fs::path fifo = folder.root().parent_path() / "signal_fifo_input.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "r", stdin) || chdir(folder.root().c_str()) != 0) _exit(127);
    execl(VK_BINARY_DIR "/vkstrt", "vkstrt", "--video", "headless", "--input", fifo.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(300ms);  // vkstrt now waits for a writer of the pipe
  kill(pid, SIGINT);
  int status = 0;
  const auto deadline = Clock::now() + 5s;
  while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  if (Clock::now() >= deadline) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "vkstrt went on waiting for its input script after SIGINT";
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

}  // namespace
