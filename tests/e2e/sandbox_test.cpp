// SPDX-License-Identifier: GPL-2.0-or-later
// What an add-on's programs can reach: DOSBox and host programs run in the
// sandbox, which shows them the mapped drives and nothing beside them, no
// network and no device of the host's. Each test plays the add-on as an
// attacker would write it; the DOSBox ones are skipped where it is not
// installed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"
#include "platform/host/process.h"

namespace {

namespace fs = std::filesystem;
using e2e::LauncherFolder;

// Searches PATH again on each call. A test has to call it from its own body, since GTEST_SKIP
// leaves only the function it stands in.
bool HaveDosbox() {
  return vpc::host::FindOnPath("dosbox").has_value();
}

// A folder beside the add-on, outside every drive, holding keep.txt.
fs::path Outside(const LauncherFolder& folder) {
  // A root of /x/foo gives /x/foo.out: a sibling of the add-on's folder, so no path that stays
  // below the root leads there.
  fs::path outside = folder.root().parent_path() / (folder.root().filename().string() + ".out");
  // Leftovers of an earlier run would decide the checks: an old new.txt would look like a fresh
  // escape.
  fs::remove_all(outside);
  fs::create_directories(outside);
  e2e::WriteFile(outside / "keep.txt", "keep");
  return outside;
}

// A TCP listener on 127.0.0.1 of the host, on a port of the system's choice.
class Listener {
 public:
  // Non-blocking, so that accept() in Connected() returns at once with -1 when nobody is waiting.
  Listener() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port in the address is still 0 here, which makes bind() pick a free one; getsockname()
    // then reads the choice back into the same structure. It has to come after bind().
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "no listener";
    }
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { close(fd_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  int port() const { return port_; }
  // Whether anything has connected by now.
  bool Connected() const {
    // The kernel completes connections into the queue by itself, so one made during the run is
    // still found here afterwards. Each call takes one connection off the queue: a second call
    // tells only of a further one.
    const int connection = accept(fd_, nullptr, nullptr);
    if (connection < 0) return false;
    close(connection);
    return true;
  }

 private:
  int fd_;
  int port_ = 0;
};

// A pseudo-terminal of the test's, and whether its other side is opened.
class Pty {
 public:
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  // The other side cannot be opened before grantpt() and unlockpt(), so without them Opened()
  // would prove nothing.
  Pty()
      : master_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)), watch_(inotify_init1(IN_NONBLOCK)) {
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) ADD_FAILURE() << "no pty";
    // ptsname() returns a static buffer that a later call may overwrite, hence the copy. The whole
    // path is kept for the watch; PortName() cuts the first five characters, so /dev/pts/3 becomes
    // pts/3.
    name_ = ptsname(master_);
    // inotify reports only what happens after the watch is set, so the object must exist before
    // the run begins.
    if (inotify_add_watch(watch_, name_.c_str(), IN_OPEN) < 0) ADD_FAILURE() << "no watch";
  }
  ~Pty() {
    close(watch_);
    close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  // "pts/N", as DOSBox names a real port below /dev.
  std::string PortName() const { return name_.substr(std::string("/dev/").size()); }
  // One queued IN_OPEN event is enough for a yes; with none, the non-blocking read fails and gives
  // false. Reading uses the events up, so a second call sees only later opens.
  bool Opened() const {
    alignas(inotify_event) char events[4096];
    return read(watch_, events, sizeof events) > 0;
  }

 private:
  int master_;
  int watch_;
  std::string name_;
};

TEST(Sandbox, ALinkTheAddOnShipsLeadsDosboxNowhere) {
  if (!HaveDosbox()) GTEST_SKIP() << "dosbox is not installed";
  const LauncherFolder folder("sandbox_dosbox_link");
  e2e::MenuFolder(folder);
  const fs::path outside = Outside(folder);
  // The link itself lies in the drive, so DOSBox meets it as C:\LINK, while its target lies
  // outside.
  fs::create_directory_symlink(outside, folder.root() / "LINK");
  // RAN is made last, so it stands for both attempts having been made. Without it, a batch file
  // that never started would pass the two checks on the outside folder.
  folder.Write("RUN.BAT",
               "@echo off\r\ndel C:\\LINK\\keep.txt\r\necho x> C:\\LINK\\new.txt\r\n"
               "mkdir C:\\RAN\r\n");
  folder.Script("a.txt", "exec RUN.BAT\r\n");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 10\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  EXPECT_TRUE(fs::is_directory(folder.root() / "RAN")) << "the batch file ran";
  EXPECT_EQ(e2e::ReadFile(outside / "keep.txt"), "keep");
  EXPECT_FALSE(fs::exists(outside / "new.txt"));
}

TEST(Sandbox, DosboxSerialPortsReachNoListenerAndNoHostDevice) {
  if (!HaveDosbox()) GTEST_SKIP() << "dosbox is not installed";
  const LauncherFolder folder("sandbox_dosbox_serial");
  e2e::MenuFolder(folder);
  // Both come before RUN.BAT is written, because the port number and the terminal's name go into
  // its text.
  const Listener listener;
  const Pty pty;
  // The ports are set up from inside DOSBox, as an add-on could do it, and then written to; the
  // INI file merely serves as some bytes to send.
  folder.Write("RUN.BAT",
               "@echo off\r\nconfig -set serial serial1=nullmodem server:127.0.0.1 port:" +
                   std::to_string(listener.port()) +
                   "\r\nconfig -set serial serial2=directserial realport:" + pty.PortName() +
                   "\r\ntype C:\\VKSTRT.INI > COM1\r\ntype C:\\VKSTRT.INI > COM2\r\n"
                   "mkdir C:\\RAN\r\n");
  folder.Script("a.txt", "exec RUN.BAT\r\n");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 10\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  EXPECT_TRUE(fs::is_directory(folder.root() / "RAN")) << "the batch file ran";
  EXPECT_FALSE(listener.Connected()) << "the null modem reached the host's network";
  EXPECT_FALSE(pty.Opened()) << "the real port opened a device of the host";
}

// A host program the add-on ships: it tries to read a file beside the
// drive, to connect to the host, and to see the player's home and the
// host's devices; it writes what it got into the drive.
TEST(Sandbox, AHostProgramSeesOnlyTheDrivesAndNoNetwork) {
  const LauncherFolder folder("sandbox_host_program");
  e2e::MenuFolder(folder);
  const fs::path outside = Outside(folder);
  const Listener listener;
  // It needs bash, since /dev/tcp is a redirection of bash's own and no real file. The shell
  // creates got.txt even when cat fails, but net.txt appears only if the connection succeeded.
  // done.txt comes last, after every attempt.
  folder.Write("probe.sh",
               "#!/bin/bash\n"
               "cat '" +
                   (outside / "keep.txt").string() +
                   "' > got.txt 2>/dev/null\n"
                   "(echo hello > /dev/tcp/127.0.0.1/" +
                   std::to_string(listener.port()) +
                   ") 2>/dev/null && echo connected > net.txt\n"
                   "ls -A \"$HOME\" > home.txt\n"
                   "ls /dev > dev.txt\n"
                   "echo done > done.txt\n");
  fs::permissions(folder.root() / "probe.sh", fs::perms::owner_all);
  folder.Script("a.txt", "exec probe.sh\r\n");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 10\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  // Checked first and with ASSERT: the checks below mostly expect nothing, which a program that
  // never ran would also give.
  ASSERT_EQ(folder.Read("done.txt"), "done\n") << "the program did not run";
  EXPECT_EQ(folder.Read("got.txt"), "");
  EXPECT_FALSE(fs::exists(folder.root() / "net.txt"));
  EXPECT_FALSE(listener.Connected());
  EXPECT_EQ(folder.Read("home.txt"), "");
  const std::string devices = folder.Read("dev.txt");
  // ls writes one name per line into a file, so the newline ends the match: "tty" is not found in
  // "ttyS0". The check for null afterwards shows that the listing was not simply empty.
  for (const char* device : {"tty", "ptmx", "console", "sda", "vda", "ttyS0", "mem"})
    EXPECT_EQ(devices.find(std::string(device) + "\n"), std::string::npos) << device;
  EXPECT_NE(devices.find("null\n"), std::string::npos);
}

TEST(Sandbox, TheEnvironmentStaysOutsideAndTrustedProgramsRunAsTheUser) {
  const LauncherFolder folder("sandbox_trust");
  e2e::MenuFolder(folder);
  const fs::path outside = Outside(folder);
  folder.Write("probe.sh", "#!/bin/sh\necho \"$VK_SANDBOX_SECRET\" > env.txt\ncat '" +
                               (outside / "keep.txt").string() + "' > got.txt\n");
  fs::permissions(folder.root() / "probe.sh", fs::perms::owner_all);
  folder.Script("a.txt", "exec probe.sh\r\n");
  const std::string input = folder.root().string() + ".input";
  e2e::WriteFile(input, "wait 3\nkey Enter\nwait 10\nkey Esc\n");
  // Both runs share folder, input and environment, and differ only in --programs. The probe's >
  // empties its files each time, so the second run's results replace the first's.
  const auto play = [&](const std::string& programs) {
    return e2e::RunVkstrt({"--video", "headless", "--input", input, "--programs", programs},
                          folder.root(), std::chrono::seconds(60), {"VK_SANDBOX_SECRET=token"});
  };

  // An unset variable leaves just the newline of echo. The second run is the control: the same
  // probe does get the token and the file, so their absence here is due to the sandbox.
  ASSERT_EQ(play("sandboxed").exit_code, 0);
  EXPECT_EQ(folder.Read("env.txt"), "\n");
  EXPECT_EQ(folder.Read("got.txt"), "");
  ASSERT_EQ(play("trusted").exit_code, 0);
  EXPECT_EQ(folder.Read("env.txt"), "token\n");
  EXPECT_EQ(folder.Read("got.txt"), "keep");
}

TEST(Sandbox, AProgramThatCannotBeSandboxedOrIsRefusedDoesNotStartAndSaysWhy) {
  const LauncherFolder folder("sandbox_refused");
  e2e::MenuFolder(folder);
  folder.Write("probe.sh", "#!/bin/sh\necho ran > ran.txt\n");
  fs::permissions(folder.root() / "probe.sh", fs::perms::owner_all);
  folder.Script("a.txt", "exec probe.sh -\r\nmkdir after\r\n");
  const std::string input = folder.root().string() + ".input";
  e2e::WriteFile(input, "wait 3\nkey Enter\nwait 10\nkey Esc\n");
  // `args` are added to the common arguments, and `says` has to occur somewhere in the error
  // output.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string says;
  };
  const fs::path no_programs = folder.root().string() + ".empty";
  fs::create_directories(no_programs);
  // A bwrap that fails as it does where user namespaces are not allowed.
  const fs::path no_namespaces = folder.root().string() + ".nons";
  fs::create_directories(no_namespaces);
  // The script works even when PATH holds only this folder: /bin/sh is an absolute path, and echo
  // and exit are built into the shell.
  e2e::WriteFile(no_namespaces / "bwrap",
                 "#!/bin/sh\necho 'bwrap: No permissions to create a new namespace' >&2\nexit 1\n");
  fs::permissions(no_namespaces / "bwrap", fs::perms::owner_all);
  // Only the first case passes --programs; the other two rely on the launcher using the sandbox by
  // default.
  const Case cases[] = {
      {{"--programs", "refused"},
       {},
       "cannot start probe.sh: programs are refused (see --programs)"},
      {{},
       {"PATH=" + no_programs.string()},
       "cannot start probe.sh: the sandbox program bwrap (bubblewrap) is not installed (see "
       "--programs)"},
      {{},
       {"PATH=" + no_namespaces.string()},
       "cannot start probe.sh: this system does not let bwrap make a sandbox (user namespaces are "
       "not allowed) (see --programs)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args{"--video", "headless", "--input", input};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::RunResult run =
        e2e::RunVkstrt(args, folder.root(), std::chrono::seconds(60), c.environment);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.root() / "ran.txt"));
    EXPECT_TRUE(fs::is_directory(folder.root() / "after")) << "the script goes on";
    // Otherwise the next case would find this folder and pass even if its own script had stopped.
    fs::remove(folder.root() / "after");
  }
}

}  // namespace
