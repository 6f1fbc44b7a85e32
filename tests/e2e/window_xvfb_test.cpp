// SPDX-License-Identifier: GPL-2.0-or-later
// The window front-end on a virtual X display (Xvfb): vkstrt opens its
// window on the demo's Russian menu, and the test drives it as a user would,
// with keys sent by xdotool and the window manager's close request. Skipped
// where Xvfb or xdotool is missing.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/folder_builder.h"
#include "e2e/gif_file.h"
#include "e2e/menu_fixture.h"
#include "support/scratch_folder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

const fs::path kMkdemo = fs::path(VK_BINARY_DIR) / "tools" / "mkdemo" / "mkdemo";
const fs::path kHostProgram = fs::path(VK_BINARY_DIR) / "tools" / "mkdemo" / "demo-hello";

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The output of a shell command, trailing newline removed.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
      text += buffer;
    pclose(pipe);
  }
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& folder, const fs::path& err) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (std::string& arg : copy)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int null = open("/dev/null", O_RDWR);
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null < 0 || error < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(error, 2) < 0 ||
        (!folder.empty() && chdir(folder.c_str()) != 0)) {
      _exit(127);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// The exit code, or nullopt when the process has not ended within `timeout`.
std::optional<int> WaitFor(pid_t pid, milliseconds timeout) {
  const auto deadline = steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::optional<int>(-1);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// In a sanitizer build, the X, D-Bus and GL libraries that SDL loads (and
// partly unloads again) leave allocations that the leak checker reports as
// ours; a window run leaves leak checking to the headless tests. Other builds
// ignore the variable.
void StopLeakChecksOfDisplayRuns() {
  const char* options = getenv("ASAN_OPTIONS");
  std::string value = options != nullptr ? options : "";
  if (value.find("detect_leaks=0") != std::string::npos) return;
  if (!value.empty()) value += ":";
  setenv("ASAN_OPTIONS", (value + "detect_leaks=0").c_str(), 1);
}

// A virtual X display of 1280x1024 for the test's processes (DISPLAY is set
// in the test's own environment, which its children inherit).
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    StopLeakChecksOfDisplayRuns();
  }
  ~VirtualDisplay() {
    Stop(wm_);
    Stop(pid_);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return !display_.empty(); }

  // A window manager, for what only one does (full screen).
  bool StartWindowManager() {
    if (!OnPath("openbox")) return false;
    // Ready once it has taken in the windows already there and waits for
    // new ones, which is when it runs its start-up command: a window mapped
    // before then may be left unmapped for good.
    const test_support::ScratchFolder scratch;
    const fs::path ready = scratch.path() / "ready";
    wm_ = Spawn({"openbox", "--startup", "touch " + ready.string()}, {}, "/dev/null");
    bool started = false;
    for (int i = 0; i < 500 && !started; ++i) {
      started = fs::exists(ready);
      if (!started) std::this_thread::sleep_for(milliseconds(10));
    }
    return started;
  }

 private:
  pid_t pid_ = -1;
  pid_t wm_ = -1;
  std::string display_;
};

// What a window manager sends when the user closes the window: a
// WM_DELETE_WINDOW client message. Xlib is loaded at run time, and its event
// spelt out here, so that the suite neither links it nor takes in its
// macros.
struct ClientMessageEvent {
  int type = 33;  // ClientMessage
  unsigned long serial = 0;
  int send_event = 0;
  void* display = nullptr;
  unsigned long window = 0;
  unsigned long message_type = 0;
  int format = 32;
  long data[5] = {};
};
union XEventBuffer {
  ClientMessageEvent client;
  long pad[24];  // the size of Xlib's XEvent
};

// A recording says where the window's program saw time pass while it was
// busy, which the replay's clock cannot show it: nothing to compare after.
bool FellBehind(const std::string& recording) {
  return recording.find("# the window fell behind the clock") != std::string::npos;
}

bool RequestClose(unsigned long window) {
  void* xlib = dlopen("libX11.so.6", RTLD_NOW);
  if (xlib == nullptr) return false;
  using OpenDisplay = void* (*)(const char*);
  using InternAtom = unsigned long (*)(void*, const char*, int);
  using SendEvent = int (*)(void*, unsigned long, int, long, XEventBuffer*);
  using CloseDisplay = int (*)(void*);
  const auto open_display = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  const auto intern = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
  const auto send = reinterpret_cast<SendEvent>(dlsym(xlib, "XSendEvent"));
  const auto close_display = reinterpret_cast<CloseDisplay>(dlsym(xlib, "XCloseDisplay"));
  bool sent = false;
  if (open_display && intern && send && close_display) {
    if (void* display = open_display(nullptr)) {
      XEventBuffer event{};
      event.client = ClientMessageEvent{};
      event.client.window = window;
      event.client.message_type = intern(display, "WM_PROTOCOLS", 0);
      event.client.data[0] = static_cast<long>(intern(display, "WM_DELETE_WINDOW", 0));
      sent = send(display, window, 0, 0, &event) != 0;
      close_display(display);  // flushes the request
    }
  }
  dlclose(xlib);
  return sent;
}

struct Geometry {
  int x = -1;
  int y = -1;
  int width = 0;
  int height = 0;
};

Geometry WindowGeometry(const std::string& window) {
  Geometry g;
  const std::string text = Output("xdotool getwindowgeometry --shell " + window);
  std::sscanf(text.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &g.x, &g.y, &g.width,
              &g.height);
  return g;
}

// Waits until the window has the given size (a window manager acts
// asynchronously).
Geometry WaitForSize(const std::string& window, int width, int height) {
  Geometry g;
  for (int i = 0; i < 200; ++i) {
    g = WindowGeometry(window);
    if (g.width == width && g.height == height) break;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return g;
}

// The demo folder, made once for the suite.
class WindowDemo : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<test_support::ScratchFolder>();
    demo_ = scratch_->path() / "demo";
    demo_made_ = std::system(("'" + kMkdemo.string() + "' '" + demo_.string() + "' '" +
                              kHostProgram.string() + "' 2>/dev/null")
                                 .c_str()) == 0;
  }
  static void TearDownTestSuite() { scratch_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(demo_made_) << "build the mkdemo and demo-hello targets first";
  }

  static inline std::unique_ptr<test_support::ScratchFolder> scratch_;
  static inline fs::path demo_;
  static inline bool demo_made_ = false;
};

TEST_F(WindowDemo, RunsHeadlessWhenNoWindowOpens) {
  const fs::path script = demo_.parent_path() / ("vk-window-script-" + std::to_string(getpid()));
  // The quit entry, once the menu is surely there: keys that come while it is
  // being loaded are thrown away, and the run then stays in the menu.
  WriteFile(script, "wait 40\nkey Up\nkey Enter\n");
  setenv("DISPLAY", ":59999", 1);  // no X server there
  StopLeakChecksOfDisplayRuns();
  const RunResult run = RunVkstrt({"--start", "C:\\RU", "--input", script.string()}, demo_);
  unsetenv("DISPLAY");
  fs::remove(script);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("vkstrt: cannot open a window on DISPLAY=:59999 ("), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("); running headless\n"), std::string::npos) << run.err;
}

// A frame trace is written beside its name until the run ends (a dot file
// of that name's): what it holds so far.
std::string TraceSoFar(const fs::path& trace) {
  const std::string prefix = "." + trace.filename().string() + ".";
  for (const fs::directory_entry& entry : fs::directory_iterator(trace.parent_path())) {
    if (entry.path().filename().string().starts_with(prefix)) return ReadFile(entry.path());
  }
  return ReadFile(trace);
}

class WindowTest : public WindowDemo {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    WindowDemo::SetUp();
    ASSERT_TRUE(display_.ok()) << "Xvfb did not start";
    err_ = demo_.parent_path() / ("vk-window-err-" + std::to_string(getpid()));
  }
  void TearDown() override {
    Stop(pid_);
    fs::remove(err_);
  }

  // Starts vkstrt (the built one, or `program`) on the demo's Russian menu
  // (which has no intro) and waits for its window; the window's id, or ""
  // when none came.
  std::string Launch(std::vector<std::string> args,
                     const std::string& program = VK_BINARY_DIR "/vkstrt") {
    args.insert(args.begin(), {program, "--start", "C:\\RU"});
    pid_ = Spawn(args, demo_, err_);
    return Output("timeout 10 xdotool search --sync --name '^vkstrt$' | head -1");
  }

  // Closes the window as the user would; vkstrt's exit code.
  std::optional<int> Close(const std::string& window) {
    EXPECT_TRUE(RequestClose(std::stoul(window)));
    const std::optional<int> code = WaitFor(pid_, milliseconds(5000));
    if (code) pid_ = -1;
    return code;
  }

  // A window session recorded, with its screenshots, for a headless replay
  // whose screenshots go to a folder of their own.
  struct Recording {
    fs::path shots, replayed, script;
    std::string window;  // "" when none came
  };
  // Starts a recorded session (files named after `name`) and waits for its
  // first frame.
  Recording Record(const std::string& name) {
    Recording r{demo_ / ("shots-" + name),
                demo_ / ("shots-" + name + "-replayed"),
                demo_.parent_path() / (name + ".input"),
                {}};
    fs::remove_all(r.shots);
    fs::remove_all(r.replayed);
    fs::create_directories(r.replayed);
    const fs::path frames = demo_ / ("frames-" + name + ".txt");
    fs::remove(frames);
    r.window = Launch({"--screenshot-dir", r.shots.string(), "--record", r.script.string(),
                       "--trace-frames", frames.string()});
    for (int i = 0;
         !r.window.empty() && i < 500 && TraceSoFar(frames).find("frame ") == std::string::npos;
         ++i)
      std::this_thread::sleep_for(milliseconds(10));
    return r;
  }
  // Replays it headless; it ends waiting for a key, since the session ended
  // by closing.
  // `exit_code`: 124 where the window was closed (the replay runs on to its
  // tick limit), the program's own where it ended of itself.
  void Replay(const Recording& r, int exit_code = 124) const {
    const RunResult run =
        RunVkstrt({"--video", "headless", "--drive", "C=" + demo_.string(), "--start", "C:\\RU",
                   "--input", r.script.string(), "--max-ticks", "500"},
                  r.replayed);
    EXPECT_EQ(run.exit_code, exit_code) << run.err;
  }

  VirtualDisplay display_;
  pid_t pid_ = -1;
  fs::path err_;
};

TEST_F(WindowTest, OpensAtFourToThreeTakesScreenshotsAndEndsWithZeroWhenClosed) {
  const fs::path shots = demo_ / "shots-by-key";
  fs::remove_all(shots);
  const fs::path frames = demo_ / "frames-by-key.txt";
  fs::remove(frames);
  const std::string window =
      Launch({"--screenshot-dir", shots.string(), "--trace-frames", frames.string()});
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  // 320x200 three times over, pixels 1.2 times as tall as wide.
  const Geometry opened = WindowGeometry(window);
  EXPECT_EQ(opened.width, 960);
  EXPECT_EQ(opened.height, 720);

  // The window may be up before the launcher has drawn anything: the first
  // frame it presents is the menu.
  for (int i = 0; i < 500 && TraceSoFar(frames).find("frame ") == std::string::npos; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_NE(TraceSoFar(frames).find("frame "), std::string::npos) << ReadFile(err_);
  // The screenshot key writes the shot as the headless runner does, under
  // the next number, and says where.
  Output("xdotool key --window " + window + " ctrl+F12");
  const fs::path first = shots / "vkstrt-0001.png";
  for (int i = 0; i < 300 && !fs::exists(first); ++i)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_TRUE(fs::exists(first)) << ReadFile(err_);
  EXPECT_EQ(Output("identify -format '%wx%h %r' '" + first.string() + "' 2>/dev/null"),
            "320x200 PseudoClass sRGB ");

  // Closing the window ends the run at once, without a word.
  EXPECT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
  EXPECT_EQ(ReadFile(err_), "vkstrt: screenshot written to " + first.string() + "\n");
}

// While a script copies a large file, the window still answers: the
// screenshot key writes its shot, the title says what takes so long, and
// closing the window ends the run at once, the copy's unfinished
// destination removed.
TEST_F(WindowTest, DuringALongCopyTheWindowTakesAShotAndClosesAtOnce) {
  const e2e::LauncherFolder folder("window_busy_copy");
  MenuFolder(folder);
  folder.Write("big.dat", "");
  fs::resize_file(folder.root() / "big.dat", 3000ull * 1024 * 1024);  // sparse: made at once
  folder.Script("a.txt", "copy big.dat dest.dat\r\n");
  const fs::path input = folder.root().parent_path() / "window_busy_copy.input";
  WriteFile(input, "wait 3\nkey Enter\n");
  pid_ = Spawn({VK_BINARY_DIR "/vkstrt", "--video", "window", "--input", input.string()},
               folder.root(), err_);
  const std::string window = Output("timeout 10 xdotool search --sync --name '^vkstrt$' | head -1");
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  const fs::path destination = folder.root() / "dest.dat";
  for (int i = 0; i < 1000 && !fs::exists(destination); ++i)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_TRUE(fs::exists(destination)) << "the copy did not begin: " << ReadFile(err_);

  const auto key = steady_clock::now();
  Output("xdotool key --window " + window + " ctrl+F12");
  const fs::path shot = folder.root() / "screenshots" / "vkstrt-0001.png";
  for (int i = 0; i < 1000 && !fs::exists(shot); ++i)
    std::this_thread::sleep_for(milliseconds(5));
  EXPECT_LT(steady_clock::now() - key, milliseconds(500)) << "the shot waited for the copy";
  EXPECT_LT(fs::file_size(destination), fs::file_size(folder.root() / "big.dat"))
      << "the copy ended before the shot; a larger file would show it";

  // A second into the copy the title says what the launcher is doing.
  std::string title;
  for (int i = 0; i < 300 && (title = Output("xdotool getwindowname " + window)) == "vkstrt"; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_EQ(title, "vkstrt - copying BIG.DAT...");

  const auto close = steady_clock::now();
  EXPECT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
  EXPECT_LT(steady_clock::now() - close, milliseconds(500)) << "the close waited for the copy";
  EXPECT_FALSE(fs::exists(destination)) << "the unfinished copy was left";
}

TEST_F(WindowTest, ARecordedSessionReplaysHeadlessToTheSameShots) {
  const Recording session = Record("session");
  const std::string& window = session.window;
  const fs::path& shots = session.shots;
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  // Shots between the keys, at moments of the pulse that the replay must hit.
  constexpr int kShots = 4;
  for (const char* key : {"Down", "Down", "Up", ""}) {
    std::this_thread::sleep_for(milliseconds(230));
    Output("xdotool key --window " + window + " ctrl+F12");
    std::this_thread::sleep_for(milliseconds(170));
    if (*key != '\0') Output("xdotool key --window " + window + " " + key);
  }
  const fs::path last = shots / ("vkstrt-000" + std::to_string(kShots) + ".png");
  for (int i = 0; i < 300 && !fs::exists(last); ++i)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
  const std::string recorded = ReadFile(session.script);
  EXPECT_NE(recorded.find("key Down\n"), std::string::npos) << recorded;

  Replay(session);
  if (FellBehind(recorded)) GTEST_SKIP() << "the window fell behind the clock:\n" << recorded;
  for (int i = 1; i <= kShots; ++i) {
    const std::string name = "vkstrt-000" + std::to_string(i) + ".png";
    SCOPED_TRACE(name + " of\n" + recorded);
    ASSERT_TRUE(fs::exists(shots / name));
    // Byte for byte; where not, whether the picture or the pulse is off.
    const Shot in_window = ReadShot(shots / name);
    const Shot in_replay = ReadShot(session.replayed / name);
    EXPECT_TRUE(in_window.pixels == in_replay.pixels);
    EXPECT_TRUE(in_window.palette == in_replay.palette);
    EXPECT_TRUE(ReadFile(shots / name) == ReadFile(session.replayed / name));
  }
  fs::remove(session.script);
}

TEST_F(WindowTest, TheCaptureKeyWritesFiveSecondsThatTheRecordingReplays) {
  const Recording session = Record("capture");
  const std::string& window = session.window;
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  std::this_thread::sleep_for(milliseconds(300));
  Output("xdotool key --window " + window + " ctrl+F11");
  std::this_thread::sleep_for(milliseconds(1500));
  Output("xdotool key --window " + window + " Down");
  for (int i = 0; i < 800 && ReadFile(err_).find("capture written") == std::string::npos; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
  const fs::path gif = session.shots / "vkstrt-0001.gif";
  EXPECT_NE(ReadFile(err_).find("capture written to " + gif.string()), std::string::npos)
      << ReadFile(err_);
  const GifMovie in_window = ReadGif(gif);
  ASSERT_TRUE(in_window.ok);
  EXPECT_EQ(in_window.total_ticks, 91);
  // The pulse moves at every tick.
  EXPECT_GE(in_window.frames.size(), 80u);

  const std::string recorded = ReadFile(session.script);
  Replay(session);
  const GifMovie in_replay = ReadGif(session.replayed / "vkstrt-0001.gif");
  ASSERT_TRUE(in_replay.ok) << recorded;
  if (FellBehind(recorded)) GTEST_SKIP() << "the window fell behind the clock:\n" << recorded;
  for (int tick = 0; tick < 91; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick) + " of\n" + recorded);
    const GifFrame* a = in_window.At(tick);
    const GifFrame* b = in_replay.At(tick);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_TRUE(a->picture.pixels == b->picture.pixels);
    EXPECT_TRUE(a->picture.palette == b->picture.palette);
  }
  fs::remove(session.script);
}

// A capture that the run's end cuts short is written: its last picture
// stands for the ticks that are left, as in the recording's replay.
TEST_F(WindowTest, ACaptureThatTheRunsEndCutsShortIsWrittenAsTheReplayWritesIt) {
  const Recording session = Record("capture-cut");
  const std::string& window = session.window;
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  std::this_thread::sleep_for(milliseconds(300));
  Output("xdotool key --window " + window + " ctrl+F11");
  std::this_thread::sleep_for(milliseconds(600));
  Output("xdotool key --window " + window + " Escape");
  const std::optional<int> code = WaitFor(pid_, milliseconds(5000));
  ASSERT_EQ(code, std::optional<int>(0)) << ReadFile(err_);
  pid_ = -1;
  const fs::path gif = session.shots / "vkstrt-0001.gif";
  EXPECT_NE(ReadFile(err_).find("capture written to " + gif.string()), std::string::npos)
      << ReadFile(err_);
  const GifMovie in_window = ReadGif(gif);
  ASSERT_TRUE(in_window.ok);
  EXPECT_EQ(in_window.total_ticks, 91);

  const std::string recorded = ReadFile(session.script);
  Replay(session, 0);
  if (FellBehind(recorded)) GTEST_SKIP() << "the window fell behind the clock:\n" << recorded;
  EXPECT_TRUE(ReadFile(gif) == ReadFile(session.replayed / "vkstrt-0001.gif")) << recorded;
  fs::remove(session.script);
}

// The ticks that an input script's waits add up to.
uint64_t TicksOf(const std::string& script) {
  uint64_t ticks = 0;
  size_t at = 0;
  while ((at = script.find("wait ", at)) != std::string::npos) {
    if (at == 0 || script[at - 1] == '\n') ticks += std::stoull(script.substr(at + 5));
    at += 5;
  }
  return ticks;
}

// A session through the menu and each kind of script, recorded in a window
// and replayed headless, gives the same shots byte for byte, palette and
// all, on either clock. VK_REPLAY_RUNS runs it that many times, each of
// which must replay: scripts/check-replay.sh does so under load.
class WindowReplayTest : public WindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(WindowReplayTest, EveryKindOfRunReplaysToTheSameShots) {
  const LauncherFolder folder(std::string("window_replay_") + GetParam());
  MenuFolder(folder);
  folder.Write("res/pic.bmp", MakeBmp(
                                  [](int i) {
                                    return Rgb{uint8_t(i), 0, uint8_t(255 - i)};
                                  },
                                  [](int x, int y) { return uint8_t(x + y); }));
  folder.Script("a.txt", "readkey\r\n");
  folder.Script("b.txt", "wait 1\r\n");
  folder.Script("c.txt", "logo pic.bmp\r\nwait 1\r\n");
  const char* runs_asked = std::getenv("VK_REPLAY_RUNS");
  const int runs = runs_asked != nullptr ? std::max(1, std::atoi(runs_asked)) : 1;
  for (int run = 1; run <= runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const fs::path shots = folder.root() / "shots";
    const fs::path replayed = folder.root() / "replayed";
    const fs::path script =
        folder.root().parent_path() / (folder.root().filename().string() + ".input");
    fs::remove_all(shots);
    fs::remove_all(replayed);
    fs::create_directories(replayed);
    pid_ =
        Spawn({VK_BINARY_DIR "/vkstrt", "--video", "window", "--clock", GetParam(), "--max-ticks",
               "100000000", "--screenshot-dir", shots.string(), "--record", script.string()},
              folder.root(), err_);
    const std::string window =
        Output("timeout 10 xdotool search --sync --name '^vkstrt$' | head -1");
    ASSERT_FALSE(window.empty()) << ReadFile(err_);
    int taken = 0;
    const auto act = [&](const std::string& keys, int pause_ms) {
      std::this_thread::sleep_for(milliseconds(pause_ms));
      Output("xdotool key --window " + window + " " + keys);
      for (size_t at = keys.find("ctrl+F12"); at != std::string::npos;
           at = keys.find("ctrl+F12", at + 1))
        ++taken;
    };
    const auto shot = [&](int pause_ms) { act("ctrl+F12", pause_ms); };
    // The menu: shots between keys, at moments of the pulse.
    shot(400);
    act("Down", 120);
    shot(90);
    act("Up", 150);
    // readkey: a shot while it waits, the key it takes with a shot right
    // behind it, a shot after.
    act("Return", 110);
    shot(130);
    act("space ctrl+F12", 100);
    shot(70);
    // wait 1: Enter and a shot in the same few ticks.
    act("Down", 150);
    act("Return", 100);
    shot(20);
    shot(140);
    // A picture, then the menu again.
    act("Down", 120);
    act("Return", 100);
    shot(30);
    shot(250);
    const fs::path last = shots / ("vkstrt-" + std::string(taken < 10 ? "000" : "00") +
                                   std::to_string(taken) + ".png");
    for (int i = 0; i < 300 && !fs::exists(last); ++i)
      std::this_thread::sleep_for(milliseconds(10));
    ASSERT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
    const std::string recorded = ReadFile(script);
    ASSERT_NE(recorded.find("key Space\n"), std::string::npos) << recorded;

    const RunResult replay =
        RunVkstrt({"--video", "headless", "--drive", "C=" + folder.root().string(), "--input",
                   script.string(), "--max-ticks", std::to_string(TicksOf(recorded) + 500)},
                  replayed);
    EXPECT_EQ(replay.exit_code, 124) << replay.err;
    if (FellBehind(recorded)) {
      // Once, it may be the host's doing; asked for many runs, none may.
      if (runs_asked == nullptr) GTEST_SKIP() << "the window fell behind the clock:\n" << recorded;
      ADD_FAILURE() << "the window fell behind the clock:\n" << recorded;
      continue;
    }
    for (int i = 1; i <= taken; ++i) {
      const std::string name =
          "vkstrt-" + std::string(i < 10 ? "000" : "00") + std::to_string(i) + ".png";
      SCOPED_TRACE(name + " of\n" + recorded);
      const Shot in_window = ReadShot(shots / name);
      const Shot in_replay = ReadShot(replayed / name);
      ASSERT_TRUE(in_window.ok && in_replay.ok);
      EXPECT_TRUE(in_window.pixels == in_replay.pixels);
      EXPECT_TRUE(in_window.palette == in_replay.palette);
      EXPECT_TRUE(ReadFile(shots / name) == ReadFile(replayed / name));
    }
    fs::remove(script);
  }
}

INSTANTIATE_TEST_SUITE_P(BothClocks, WindowReplayTest, testing::Values("real", "virtual"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "real" ? "RealClock" : "VirtualClock";
                         });

TEST_F(WindowTest, WatchStartsAgainOnAnEditedConfigurationKeepingTheHighlight) {
  const LauncherFolder folder("watched_menu");
  MenuFolder(folder);
  const fs::path shots = folder.root() / "shots";
  // The trace outside the folder, since it changes at every frame.
  const fs::path frames = folder.root().parent_path() / "watched-frames.txt";
  pid_ = Spawn({VK_BINARY_DIR "/vkstrt", "--watch", "--screenshot-dir", shots.string(),
                "--trace-frames", frames.string()},
               folder.root(), err_);
  const std::string window = Output("timeout 10 xdotool search --sync --name '^vkstrt$' | head -1");
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  for (int i = 0; i < 500 && TraceSoFar(frames).find("frame ") == std::string::npos; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  std::this_thread::sleep_for(milliseconds(300));
  Output("xdotool key --window " + window + " Down");
  std::this_thread::sleep_for(milliseconds(200));

  // The entries in another colour: shown within a second, the second entry
  // still highlighted.
  const auto edited = steady_clock::now();
  std::string ini = ReadFile(folder.root() / "vkstrt.ini");
  for (size_t at; (at = ini.find(" 16 ")) != std::string::npos;)
    ini.replace(at, 4, " 32 ");
  WriteFile(folder.root() / "vkstrt.ini", ini);
  for (int i = 0;
       i < 300 && ReadFile(err_).find("starting the launcher again") == std::string::npos; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  EXPECT_LT(steady_clock::now() - edited, std::chrono::seconds(1)) << ReadFile(err_);
  std::this_thread::sleep_for(milliseconds(300));
  Output("xdotool key --window " + window + " ctrl+F12");
  const fs::path shot = shots / "vkstrt-0001.png";
  for (int i = 0; i < 300 && !fs::exists(shot); ++i)
    std::this_thread::sleep_for(milliseconds(10));
  const Shot after = ReadShot(shot);
  ASSERT_TRUE(after.ok) << ReadFile(err_);
  EXPECT_EQ(Highlighted(after), 1);
  EXPECT_EQ(after.At(kEntryX, kEntryY[0]), 32 + kGlyphValue);
  EXPECT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
}

// In a window run the sandbox lets what the add-on starts show itself:
// DOSBox opens its window on the display (it ends at once where it cannot),
// and the demo's host program runs.
TEST_F(WindowTest, DosboxAndAHostProgramRunInTheSandboxOnTheDisplay) {
  if (!OnPath("dosbox")) GTEST_SKIP() << "dosbox is not installed";
  const LauncherFolder folder("window_sandbox");
  MenuFolder(folder);
  fs::copy_file(kHostProgram, folder.root() / "HELLO");
  folder.Write("RUN.BAT", "@echo off\r\nmkdir C:\\RAN\r\n");
  folder.Script("a.txt", "exec1 RUN.BAT -\r\nexec HELLO \"x\"\r\nmkdir after\r\n");
  const fs::path script = folder.root().parent_path() / "window_sandbox.input";
  WriteFile(script, "wait 10\nkey Enter\nwait 100\nkey Esc\n");
  pid_ = Spawn({VK_BINARY_DIR "/vkstrt", "--video", "window", "--input", script.string()},
               folder.root(), err_);
  const std::optional<int> code = WaitFor(pid_, milliseconds(30000));
  if (code) pid_ = -1;
  EXPECT_EQ(code, std::optional<int>(0)) << ReadFile(err_);
  EXPECT_TRUE(fs::is_directory(folder.root() / "RAN")) << ReadFile(err_);
  EXPECT_TRUE(fs::is_directory(folder.root() / "after")) << ReadFile(err_);
}

// The library: a window run with no add-on folder, in a folder without
// vkstrt.ini. Its text screen is compared line for line.
class LibraryTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    here_ = scratch_.Folder("here");
    state_ = scratch_.Folder("state");
  }
  // Runs vkstrt in `here_` with `input`, the desktop's chooser looked for
  // on `path` only; its exit code. On the virtual clock, so that the same
  // steps show the same screens (the cursor's blink too).
  std::optional<int> Play(const std::string& input, const fs::path& path) {
    const fs::path script = scratch_.path() / "library.input";
    WriteFile(script, input);
    // No session bus, so no desktop portal: the chooser is a program on
    // `path`, or none.
    const std::string command =
        "DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR='" + scratch_.Folder("runtime").string() +
        "' PATH='" + path.string() + "' XDG_STATE_HOME='" + state_.string() + "' XDG_DATA_HOME='" +
        (scratch_.path() / "data").string() +
        "' exec '" VK_BINARY_DIR "/vkstrt' --video window --clock virtual --input '" +
        script.string() + "'";
    pid_ = Spawn({"/bin/sh", "-c", command}, here_, err_);
    const std::optional<int> code = WaitFor(pid_, milliseconds(30000));
    if (code) pid_ = -1;
    return code;
  }
  // The first rows of a text dump, the blank ones left out.
  std::vector<std::string> Rows(const std::string& file, size_t count) const {
    std::vector<std::string> rows;
    const std::string text = ReadFile(here_ / file);
    for (size_t at = 0, end; rows.size() < count && at < text.size(); at = end + 1) {
      end = std::min(text.find('\n', at), text.size());
      std::string row = text.substr(at, end - at);
      row.erase(row.find_last_not_of(' ') + 1);
      if (!row.empty()) rows.push_back(row);
    }
    return rows;
  }

  // A row as the 79 columns show it: a long one keeps its end.
  static std::string Shown(const std::string& row) {
    return row.size() > 79 ? "..." + row.substr(row.size() - 76) : row;
  }

  test_support::ScratchFolder scratch_;
  fs::path here_, state_;
};

TEST_F(LibraryTest, ListsWhatWasPlayedPlaysItAndComesBackOnEscape) {
  const LauncherFolder addon("library_addon");
  MenuFolder(addon);
  fs::create_directories(state_ / "vkstrt");
  WriteFile(state_ / "vkstrt" / "library",
            addon.root().string() + "\n" + (scratch_.path() / "gone").string() + "\n");
  const std::optional<int> code = Play(
      "wait 10\ntext before.txt\nkey Enter\nwait 40\nshot menu.png\nkey Esc\nwait 40\n"
      "text after.txt\nkey Esc\n",
      scratch_.Folder("no-programs"));
  EXPECT_EQ(code, std::optional<int>(0)) << ReadFile(err_);
  std::vector<std::string> rows = Rows("before.txt", 6);
  ASSERT_EQ(rows.size(), 6u) << ReadFile(here_ / "before.txt");
  EXPECT_EQ(rows[0], "vkstrt: the add-on library");
  EXPECT_EQ(rows[2], Shown(" " + addon.root().string()));
  EXPECT_EQ(rows[3], Shown(" " + (scratch_.path() / "gone").string()));
  EXPECT_EQ(rows[4], " The demo");
  EXPECT_EQ(rows[5], " Open a folder...");
  EXPECT_EQ(Rows("after.txt", 6), rows) << "Escape in the add-on comes back to the library";
  const Shot menu = ReadShot(here_ / "menu.png");
  ASSERT_TRUE(menu.ok) << ReadFile(err_);
  EXPECT_EQ(Highlighted(menu), 0);
}

// Nothing played yet: the screen as kept in the tests, pixel for pixel;
// Enter plays the demo, Escape in it comes back.
TEST_F(LibraryTest, LooksAsKeptAndPlaysTheDemo) {
  const std::optional<int> code = Play(
      "wait 11\nshot library.png\nkey Enter\nwait 270\nshot demo.png\nkey Esc\nwait 40\n"
      "text after.txt\nkey Esc\n",
      scratch_.Folder("no-programs"));
  EXPECT_EQ(code, std::optional<int>(0)) << ReadFile(err_);
  EXPECT_EQ(ReadFile(err_), "") << "a run of the library says nothing of the current folder";
  const Shot shown = ReadShot(here_ / "library.png");
  const Shot kept = ReadShot(VK_SOURCE_DIR "/tests/e2e/library.png");
  ASSERT_TRUE(shown.ok && kept.ok);
  ASSERT_EQ(shown.width, kept.width);
  ASSERT_EQ(shown.height, kept.height);
  size_t differing = 0;
  for (size_t i = 0; i < kept.pixels.size(); ++i) {
    if (shown.palette.at(shown.pixels[i]) != kept.palette.at(kept.pixels[i])) ++differing;
  }
  EXPECT_EQ(differing, 0u) << "pixels unlike tests/e2e/library.png";
  const Shot demo = ReadShot(here_ / "demo.png");
  ASSERT_TRUE(demo.ok);
  EXPECT_EQ(demo.width, 320u) << "the demo's menu, in mode 13h";
  EXPECT_EQ(Rows("after.txt", 1), std::vector<std::string>{"vkstrt: the add-on library"});
}

TEST_F(LibraryTest, TheFolderBrowserOpensAnAddOnWhichThenHeadsTheList) {
  const fs::path chosen = here_ / "addon2";
  fs::create_directories(chosen);
  fs::create_directories(here_ / "other");
  {
    const LauncherFolder made("library_browsed");
    MenuFolder(made);
    fs::copy(made.root(), chosen, fs::copy_options::recursive);
  }
  // The demo, then "Open a folder..."; in the browser "..", addon2/,
  // other/; in addon2 "[Play this add-on]".
  const std::optional<int> code = Play(
      "wait 10\nkey Down\nkey Enter\nwait 5\ntext browser.txt\nkey Down\nkey Enter\nwait 5\n"
      "key Enter\nwait 40\nkey Esc\nwait 40\ntext after.txt\nkey Esc\n",
      scratch_.Folder("no-chooser"));
  EXPECT_EQ(code, std::optional<int>(0)) << ReadFile(err_);
  const std::vector<std::string> browser = Rows("browser.txt", 5);
  ASSERT_EQ(browser.size(), 5u) << ReadFile(here_ / "browser.txt");
  EXPECT_EQ(browser[0], Shown("Open a folder: " + here_.string()));
  EXPECT_EQ(browser[2], " ..");
  EXPECT_EQ(browser[3], " addon2/");
  EXPECT_EQ(browser[4], " other/");
  const std::vector<std::string> after = Rows("after.txt", 3);
  ASSERT_EQ(after.size(), 3u) << ReadFile(here_ / "after.txt");
  EXPECT_EQ(after[2], Shown(" " + fs::canonical(chosen).string()));
  EXPECT_EQ(ReadFile(state_ / "vkstrt" / "library"), chosen.string() + "\n");
}

// Where the desktop has a folder chooser (zenity here, a stand-in that
// answers with a folder), "Open a folder..." asks it and plays its answer.
TEST_F(LibraryTest, TheDesktopsChooserIsAskedWhereThereIsOne) {
  const LauncherFolder addon("library_chosen");
  MenuFolder(addon);
  const fs::path programs = scratch_.Folder("chooser");
  WriteFile(programs / "zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                                     (scratch_.path() / "asked.txt").string() + "'\necho '" +
                                     addon.root().string() + "'\n");
  fs::permissions(programs / "zenity", fs::perms::owner_all);
  const std::optional<int> code =
      Play("wait 10\nkey Down\nkey Enter\nwait 40\nkey Esc\nwait 40\nkey Esc\n", programs);
  EXPECT_EQ(code, std::optional<int>(0)) << ReadFile(err_);
  EXPECT_NE(ReadFile(scratch_.path() / "asked.txt").find("--directory\n"), std::string::npos);
  EXPECT_EQ(ReadFile(state_ / "vkstrt" / "library"), addon.root().string() + "\n");
}

// What the window shows on the X display, grabbed as 8-bit RGB.
testing_png::DecodedPng GrabWindow(const std::string& window, const fs::path& file) {
  Output("import -window " + window + " PNG24:'" + file.string() + "'");
  return testing_png::ReadPng(file);
}

// Through OpenGL (Mesa's software rasteriser under Xvfb) the palette and the
// sharp scale are the shader's: the window shows what our own scaler shows
// on the window's surface, but for rounding.
TEST_F(WindowTest, ThroughOpenGlTheWindowShowsWhatItsSurfaceShows) {
  if (!OnPath("import")) GTEST_SKIP() << "needs ImageMagick's import";
  const LauncherFolder folder("window_opengl");
  MenuFolder(folder);
  // Every palette entry a colour of its own, every pixel a neighbour of
  // other colours: a wrong lookup or blend shows.
  folder.Write("res/pic.bmp", MakeBmp(
                                  [](int i) {
                                    return Rgb{uint8_t(i), uint8_t(i * 7), uint8_t(255 - i)};
                                  },
                                  [](int x, int y) { return uint8_t(x * 3 + y * 5); }));
  folder.Script("a.txt", "logo pic.bmp\r\nreadkey\r\n");
  std::vector<testing_png::DecodedPng> shown;
  for (const std::string opengl : {"off", "on"}) {
    SCOPED_TRACE("--opengl " + opengl);
    const fs::path shots = folder.root() / ("shots-" + opengl);
    pid_ = Spawn({VK_BINARY_DIR "/vkstrt", "--video", "window", "--opengl", opengl,
                  "--screenshot-dir", shots.string()},
                 folder.root(), err_);
    const std::string window =
        Output("timeout 10 xdotool search --sync --name '^vkstrt$' | head -1");
    ASSERT_FALSE(window.empty()) << ReadFile(err_);
    // The picture, and a shot once the launcher waits with it shown.
    std::this_thread::sleep_for(milliseconds(400));
    Output("xdotool key --window " + window + " Return ctrl+F12");
    for (int i = 0; i < 300 && !fs::exists(shots / "vkstrt-0001.png"); ++i)
      std::this_thread::sleep_for(milliseconds(10));
    ASSERT_TRUE(fs::exists(shots / "vkstrt-0001.png")) << ReadFile(err_);
    std::this_thread::sleep_for(milliseconds(200));
    shown.push_back(GrabWindow(window, folder.root() / ("shown-" + opengl + ".png")));
    ASSERT_TRUE(shown.back().ok);
    ASSERT_EQ(shown.back().width, 960u);
    ASSERT_EQ(shown.back().height, 720u);
    ASSERT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
  }
  const std::vector<uint8_t>& surface = shown[0].pixels;
  const std::vector<uint8_t>& opengl = shown[1].pixels;
  ASSERT_EQ(surface.size(), opengl.size());
  size_t differ = 0;
  size_t first = 0;
  for (size_t i = 0; i < surface.size(); ++i) {
    if (std::abs(int(surface[i]) - int(opengl[i])) <= 2) continue;
    if (differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << "first at pixel " << first / 3 % 960 << "," << first / 3 / 960 << ": "
                        << int(surface[first]) << " on the surface, " << int(opengl[first])
                        << " through OpenGL";
  // The picture itself, not two black windows.
  const testing_png::DecodedPng shot =
      testing_png::ReadPng(folder.root() / "shots-on" / "vkstrt-0001.png");
  ASSERT_TRUE(shot.ok);
  const png_color top_left = shot.palette.at(shot.pixels.at(0));
  EXPECT_EQ(opengl[0], top_left.red);
  EXPECT_EQ(opengl[1], top_left.green);
  EXPECT_EQ(opengl[2], top_left.blue);
}

TEST_F(WindowTest, OpensWithSquarePixelsAtTheGivenScale) {
  const std::string window = Launch({"--aspect", "off", "--scale", "2"});
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  const Geometry opened = WindowGeometry(window);
  EXPECT_EQ(opened.width, 640);
  EXPECT_EQ(opened.height, 400);
  EXPECT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
}

TEST_F(WindowTest, InstalledFindsItsModuleInLib) {
  // An installed tree: games/vkstrt, and its module in lib/games/vkstrt/.
  const test_support::ScratchFolder scratch;
  const fs::path program = scratch.path() / "games" / "vkstrt";
  const fs::path module = scratch.path() / "lib" / "games" / "vkstrt" / "vkstrt-window.so";
  fs::create_directories(program.parent_path());
  fs::create_directories(module.parent_path());
  fs::copy_file(VK_BINARY_DIR "/vkstrt", program);
  fs::copy_file(VK_BINARY_DIR "/vkstrt-window.so", module);
  const std::string window = Launch({}, program.string());
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  EXPECT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
}

TEST_F(WindowTest, AltEnterTogglesFullScreen) {
  if (!display_.StartWindowManager()) GTEST_SKIP() << "full screen needs openbox";
  const std::string window = Launch({});
  ASSERT_FALSE(window.empty()) << ReadFile(err_);
  ASSERT_EQ(WaitForSize(window, 960, 720).width, 960);

  Output("xdotool key --window " + window + " alt+Return");
  const Geometry full = WaitForSize(window, 1280, 1024);
  EXPECT_EQ(full.width, 1280);
  EXPECT_EQ(full.height, 1024);
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(full.y, 0);

  Output("xdotool key --window " + window + " alt+Return");
  const Geometry back = WaitForSize(window, 960, 720);
  EXPECT_EQ(back.width, 960);
  EXPECT_EQ(back.height, 720);
  EXPECT_EQ(Close(window), std::optional<int>(0)) << ReadFile(err_);
}

}  // namespace
}  // namespace e2e
