// SPDX-License-Identifier: GPL-2.0-or-later
// vkbench: the measurements of bench/run.sh that a shell cannot take itself.
//
//   vkbench idle SETTLE_S SECONDS [--also PID] -- CMD...
//       CPU time (user + system, every thread) that CMD uses over SECONDS,
//       from SETTLE_S after its start, as a share of one core; with --also,
//       that of process PID (the X server) over the same time too. Waits for
//       CMD to end.
//   vkbench startup RUNS TRACE FILELIST -- CMD...
//       Runs CMD (which writes the frame trace TRACE) RUNS times: the wall
//       time from the launch to the first frame that shows the finished menu,
//       i.e. the picture it shows until the first key. Then `cat` of the
//       files listed in FILELIST (one a line) as often. Min / median / max of
//       both.
//   vkbench keys TRACE
//       For every key in TRACE: milliseconds until the first frame whose
//       picture differs from the one shown when the key came; min / median /
//       max.
//   vkbench press COUNT MIN_MS MAX_MS SENDLOG -- CMD...
//       Runs CMD (which sends a key) COUNT times, each after a pause drawn
//       evenly from MIN_MS..MAX_MS, so that the keys fall at random phases
//       of the tick; SENDLOG gets the monotonic time of each start.
//   vkbench sent SENDLOG TRACE
//       For every key sent (SENDLOG): milliseconds from the send to the first
//       frame in TRACE whose picture differs from the one shown then, and to
//       the front-end's receipt of the key (the first key line after it),
//       and from that receipt to the frame. Min / median / max of each.
//
// Each prints lines of the form "NAME<TAB>VALUE" for run.sh to lay out.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct TraceLine {
  bool is_frame = false;
  long long monotonic_us = 0;
  std::string last;  // the digest of a frame, the name of a key
};

int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "vkbench: %s\n", message.c_str());
  std::exit(1);
}

std::vector<TraceLine> ReadTrace(const std::string& file) {
  std::ifstream in(file);
  if (!in) Fail("cannot read the trace " + file);
  std::vector<TraceLine> lines;
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    std::string kind;
    long long number = 0;
    long long since_start = 0;
    TraceLine line;
    fields >> kind >> number >> since_start >> line.monotonic_us >> line.last;
    if (!fields) Fail("a malformed trace line in " + file + ": " + text);
    line.is_frame = kind == "frame";
    lines.push_back(line);
  }
  return lines;
}

// Starts `args` with stdin from /dev/null and, when `quiet`, stdout to
// /dev/null as well.
pid_t Spawn(const std::vector<std::string>& args, bool quiet) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Fail("cannot start " + args[0]);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// CPU time of a running process in seconds: utime + stime of /proc/PID/stat,
// which count every thread of it, the ended ones too (its schedstat counts
// the main thread alone).
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold blanks: the fields after it start past ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos)
    Fail("cannot read the CPU time of process " + std::to_string(pid));
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> field(13);
  for (std::string& f : field)
    fields >> f;  // fields 3 to 15: state ... utime stime
  return static_cast<double>(std::stoll(field[11]) + std::stoll(field[12])) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintSpread(const char* name, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%s_min_ms\t%.2f\n%s_median_ms\t%.2f\n%s_max_ms\t%.2f\n", name, ms.front(), name,
              Median(ms), name, ms.back());
}

std::vector<std::string> CommandAfterDashes(int argc, char** argv, int first) {
  for (int i = first; i < argc; ++i) {
    if (std::string(argv[i]) == "--") return std::vector<std::string>(argv + i + 1, argv + argc);
  }
  Fail("expected -- CMD...");
}

int Idle(int argc, char** argv) {
  if (argc < 6) Fail("usage: vkbench idle SETTLE_S SECONDS [--also PID] -- CMD...");
  const double settle_s = std::stod(argv[2]);
  const double seconds = std::stod(argv[3]);
  std::optional<pid_t> also;
  if (std::string(argv[4]) == "--also" && argc > 5) also = std::stoi(argv[5]);
  const pid_t pid = Spawn(CommandAfterDashes(argc, argv, 4), true);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle_s));
  const double before = CpuSeconds(pid);
  const double also_before = also ? CpuSeconds(*also) : 0;
  const int64_t start_us = MonotonicMicroseconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double cpu_s = CpuSeconds(pid) - before;
  const double also_s = also ? CpuSeconds(*also) - also_before : 0;
  const double wall_s = (MonotonicMicroseconds() - start_us) / 1e6;
  const int code = Wait(pid);
  std::printf("cpu_ms\t%.1f\nwall_s\t%.2f\nshare_percent\t%.3f\nexit\t%d\n", cpu_s * 1e3, wall_s,
              100.0 * cpu_s / wall_s, code);
  if (also) {
    std::printf("also_cpu_ms\t%.1f\nalso_share_percent\t%.3f\ntotal_share_percent\t%.3f\n",
                also_s * 1e3, 100.0 * also_s / wall_s, 100.0 * (cpu_s + also_s) / wall_s);
  }
  return 0;
}

// The frame that shows the finished menu: the first with the picture that
// stands when the first key comes (the pulse changes colours only).
std::optional<long long> FirstMenuFrameUs(const std::vector<TraceLine>& trace) {
  std::string menu;
  for (const TraceLine& line : trace) {
    if (!line.is_frame) break;
    menu = line.last;
  }
  for (const TraceLine& line : trace) {
    if (line.is_frame && line.last == menu) return line.monotonic_us;
  }
  return std::nullopt;
}

int Startup(int argc, char** argv) {
  if (argc < 7) Fail("usage: vkbench startup RUNS TRACE FILELIST -- CMD...");
  const int runs = std::stoi(argv[2]);
  const std::string trace_file = argv[3];
  const std::vector<std::string> command = CommandAfterDashes(argc, argv, 5);
  std::vector<std::string> cat{"cat"};
  std::ifstream list(argv[4]);
  for (std::string file; std::getline(list, file);) {
    if (!file.empty()) cat.push_back(file);
  }
  if (cat.size() == 1) Fail(std::string("no files listed in ") + argv[4]);

  std::vector<double> launcher_ms;
  std::vector<double> cat_ms;
  for (int run = 0; run < runs; ++run) {
    const int64_t launched_us = MonotonicMicroseconds();
    const int code = Wait(Spawn(command, true));
    if (code != 0) Fail("the launcher ended with exit code " + std::to_string(code));
    const std::optional<long long> menu_us = FirstMenuFrameUs(ReadTrace(trace_file));
    if (!menu_us) Fail("no menu frame in " + trace_file);
    launcher_ms.push_back((*menu_us - launched_us) / 1e3);

    const int64_t cat_start_us = MonotonicMicroseconds();
    if (Wait(Spawn(cat, true)) != 0) Fail("cat failed");
    cat_ms.push_back((MonotonicMicroseconds() - cat_start_us) / 1e3);
  }
  std::printf("files\t%zu\n", cat.size() - 1);
  PrintSpread("menu", launcher_ms);
  PrintSpread("cat", cat_ms);
  return 0;
}

int Keys(int argc, char** argv) {
  if (argc != 3) Fail("usage: vkbench keys TRACE");
  const std::vector<TraceLine> trace = ReadTrace(argv[2]);
  int keys = 0;
  int unanswered = 0;
  std::vector<double> key_ms;
  std::string shown;  // the digest of the frame last presented
  for (size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].is_frame) {
      shown = trace[i].last;
      continue;
    }
    ++keys;
    bool answered = false;
    for (size_t j = i + 1; j < trace.size() && !answered; ++j) {
      if (!trace[j].is_frame || trace[j].last == shown) continue;
      answered = true;
      key_ms.push_back((trace[j].monotonic_us - trace[i].monotonic_us) / 1e3);
    }
    if (!answered) ++unanswered;
  }
  if (keys == 0) Fail(std::string("no keys in ") + argv[2]);
  std::printf("keys\t%d\nunanswered\t%d\n", keys, unanswered);
  PrintSpread("key", key_ms);
  return 0;
}

int Press(int argc, char** argv) {
  if (argc < 8) Fail("usage: vkbench press COUNT MIN_MS MAX_MS SENDLOG -- CMD...");
  const int count = std::stoi(argv[2]);
  std::uniform_real_distribution<double> pause_ms(std::stod(argv[3]), std::stod(argv[4]));
  std::ofstream log(argv[5]);
  if (!log) Fail(std::string("cannot write ") + argv[5]);
  const std::vector<std::string> command = CommandAfterDashes(argc, argv, 6);
  std::mt19937 random(std::random_device{}());
  for (int key = 0; key < count; ++key) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pause_ms(random)));
    log << MonotonicMicroseconds() << '\n';
    if (Wait(Spawn(command, true)) != 0) Fail("cannot send a key with " + command[0]);
  }
  return 0;
}

int Sent(int argc, char** argv) {
  if (argc != 4) Fail("usage: vkbench sent SENDLOG TRACE");
  std::ifstream log(argv[2]);
  if (!log) Fail(std::string("cannot read ") + argv[2]);
  std::vector<long long> sends;
  for (long long us = 0; log >> us;)
    sends.push_back(us);
  if (sends.empty()) Fail(std::string("no keys in ") + argv[2]);
  const std::vector<TraceLine> trace = ReadTrace(argv[3]);
  std::vector<double> screen_ms;
  std::vector<double> delivery_ms;
  std::vector<double> after_delivery_ms;
  int unanswered = 0;
  for (const long long sent_us : sends) {
    std::string shown;  // the digest of the frame presented when the key was sent
    size_t i = 0;
    for (; i < trace.size() && trace[i].monotonic_us <= sent_us; ++i) {
      if (trace[i].is_frame) shown = trace[i].last;
    }
    std::optional<double> delivered;
    bool answered = false;
    for (; i < trace.size() && !answered; ++i) {
      const double ms = (trace[i].monotonic_us - sent_us) / 1e3;
      if (!trace[i].is_frame && !delivered) {
        delivered = ms;
        delivery_ms.push_back(ms);
      } else if (trace[i].is_frame && trace[i].last != shown) {
        answered = true;
        screen_ms.push_back(ms);
        if (delivered) after_delivery_ms.push_back(ms - *delivered);
      }
    }
    if (!answered) ++unanswered;
  }
  std::printf("keys\t%zu\nunanswered\t%d\n", sends.size(), unanswered);
  PrintSpread("screen", screen_ms);
  PrintSpread("delivery", delivery_ms);
  PrintSpread("after_delivery", after_delivery_ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "idle") return Idle(argc, argv);
  if (command == "startup") return Startup(argc, argv);
  if (command == "keys") return Keys(argc, argv);
  if (command == "press") return Press(argc, argv);
  if (command == "sent") return Sent(argc, argv);
  Fail("usage: vkbench idle|startup|keys|press|sent ...");
}
