#include "app/host_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>
#include <system_error>

#include "platform/cp866.h"
#include "platform/dos_files.h"

namespace app {
namespace {

namespace fs = std::filesystem;

enum class Option {
  Drive,
  Start,
  Time,
  Clock,
  Vbe,
  Video,
  Input,
  MaxTicks,
  DosRunner,
  TraceFrames,
  Record,
  Watch,
  Aspect,
  IntegerScaling,
  Scale,
  Fullscreen,
  ScreenshotDir,
  Help,
  Version
};

struct OptionInfo {
  std::string_view name;
  Option option;
  bool takes_value;
};

// clang-format off
constexpr auto kOptions = std::to_array<OptionInfo>({
    {"--drive", Option::Drive, true},
    {"--start", Option::Start, true},
    {"--time", Option::Time, true},
    {"--clock", Option::Clock, true},
    {"--vbe", Option::Vbe, true},
    {"--video", Option::Video, true},
    {"--input", Option::Input, true},
    {"--max-ticks", Option::MaxTicks, true},
    {"--dos-runner", Option::DosRunner, true},
    {"--trace-frames", Option::TraceFrames, true},
    {"--record", Option::Record, true},
    {"--watch", Option::Watch, false},
    {"--aspect", Option::Aspect, true},
    {"--integer-scaling", Option::IntegerScaling, false},
    {"--scale", Option::Scale, true},
    {"--fullscreen", Option::Fullscreen, false},
    {"--screenshot-dir", Option::ScreenshotDir, true},
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
    {"--version", Option::Version, false},
});
// clang-format on
static_assert(kOptions.size() == 20);

const OptionInfo* FindOption(std::string_view name) {
  for (const OptionInfo& info : kOptions) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Thrown inside the parser only: the one line that names the bad option.
struct BadOption {
  std::string message;
};

[[noreturn]] void Bad(std::string_view option, std::string_view value, std::string_view why) {
  throw BadOption{std::string(option) + " " + std::string(value) + ": " + std::string(why)};
}

fs::path HostPath(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::optional<char> DriveLetter(char c) {
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  return upper;
}

std::optional<int> Digits(std::string_view text) {
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// YYYY-MM-DDTHH:MM:SS, within the years a DOS date can hold.
std::optional<vpc::DateTime> ParseDateTime(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto year = Digits(text.substr(0, 4));
  const auto month = Digits(text.substr(5, 2));
  const auto day = Digits(text.substr(8, 2));
  const auto hour = Digits(text.substr(11, 2));
  const auto minute = Digits(text.substr(14, 2));
  const auto second = Digits(text.substr(17, 2));
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year < 1980 || *year > 2107 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return vpc::DateTime{*year, *month, *day, *hour, *minute, *second};
}

class Parser {
 public:
  explicit Parser(const HostEnvironment& env) : env_(env) {}

  ParsedOptions Parse(const std::vector<std::string>& args) {
    ParsedOptions result;
    try {
      for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!arg.starts_with('-') || arg == "-") {
          throw BadOption{"unexpected argument '" + std::string(arg) +
                          "' (vkstrt takes options only)"};
        }
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionInfo* info = FindOption(name);
        if (info == nullptr) throw BadOption{"unknown option '" + std::string(name) + "'"};
        std::string_view value;
        if (equals != std::string_view::npos) {
          if (!info->takes_value) throw BadOption{std::string(name) + " takes no value"};
          value = arg.substr(equals + 1);
        } else if (info->takes_value) {
          if (i + 1 == args.size()) throw BadOption{std::string(name) + " needs a value"};
          value = args[++i];
        }
        if (info->option == Option::Help) result.request = Request::Help;
        if (info->option == Option::Version && result.request != Request::Help) {
          result.request = Request::Version;
        }
        Apply(info->option, name, value);
      }
      Finish();
    } catch (const BadOption& bad) {
      result.request = Request::Error;
      result.error = bad.message;
      return result;
    }
    result.options = std::move(options_);
    return result;
  }

 private:
  void Apply(Option option, std::string_view name, std::string_view value) {
    switch (option) {
      case Option::Drive:
        AddDrive(name, value);
        break;
      case Option::Start:
        start_ = value;
        break;
      case Option::Time:
        options_.machine.start_time = ParseDateTime(value);
        if (!options_.machine.start_time) {
          Bad(name, value, "not a local time of the form YYYY-MM-DDTHH:MM:SS (years 1980 to 2107)");
        }
        break;
      case Option::Clock:
        if (value == "real") {
          options_.clock = vpc::ClockKind::Real;
        } else if (value == "virtual") {
          options_.clock = vpc::ClockKind::Virtual;
        } else {
          Bad(name, value, "the clock is real or virtual");
        }
        break;
      case Option::Vbe:
        if (value == "none") {
          options_.machine.vbe = vpc::VbeLevel::None;
        } else if (value == "1.2") {
          options_.machine.vbe = vpc::VbeLevel::V12;
        } else if (value == "2.0") {
          options_.machine.vbe = vpc::VbeLevel::V20;
        } else if (value == "3.0") {
          options_.machine.vbe = vpc::VbeLevel::V30;
        } else {
          Bad(name, value, "the VBE level is none, 1.2, 2.0 or 3.0");
        }
        break;
      case Option::Video:
        if (value == "window") {
          options_.video = VideoKind::Window;
        } else if (value == "headless") {
          options_.video = VideoKind::Headless;
        } else {
          Bad(name, value, "the video is window or headless");
        }
        video_given_ = true;
        break;
      case Option::Input:
        if (value.empty()) Bad(name, value, "needs a file name");
        options_.input = HostPath(value);  // main reads it before the run starts
        break;
      case Option::MaxTicks: {
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, options_.max_ticks);
        if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front())) ||
            error != std::errc() || stop != end) {
          Bad(name, value, "not a whole number of ticks");
        }
        break;
      }
      case Option::DosRunner:
        options_.machine.dos_runner = value;
        break;
      case Option::TraceFrames:
        if (value.empty()) Bad(name, value, "needs a file name");
        options_.trace_frames = HostPath(value);
        break;
      case Option::Record:
        if (value.empty()) Bad(name, value, "needs a file name");
        options_.record = HostPath(value);
        break;
      case Option::Watch:
        options_.watch = true;
        break;
      case Option::Aspect:
        if (value == "on") {
          options_.window.aspect = true;
        } else if (value == "off") {
          options_.window.aspect = false;
        } else {
          Bad(name, value, "the aspect correction is on or off");
        }
        break;
      case Option::IntegerScaling:
        options_.window.integer_scaling = true;
        break;
      case Option::Scale: {
        const std::optional<int> scale = value.size() <= 2 ? Digits(value) : std::nullopt;
        if (!scale || *scale < 1 || *scale > kMaxWindowScale) {
          Bad(name, value,
              "the scale is a whole number from 1 to " + std::to_string(kMaxWindowScale));
        }
        options_.window.scale = *scale;
        break;
      }
      case Option::Fullscreen:
        options_.window.fullscreen = true;
        break;
      case Option::ScreenshotDir:
        if (value.empty()) Bad(name, value, "needs a folder name");
        options_.window.screenshot_folder = env_.current_folder / HostPath(value);
        break;
      case Option::Help:
      case Option::Version:
        break;
    }
  }

  void AddDrive(std::string_view name, std::string_view value) {
    const size_t equals = value.find('=');
    const std::optional<char> letter = equals == 1 ? DriveLetter(value[0]) : std::optional<char>();
    if (!letter || value.size() == 2)
      Bad(name, value, "expected X=DIR, a drive letter A to Z and a host folder");
    if (options_.machine.drives.contains(*letter)) {
      Bad(name, value, std::string("drive ") + *letter + ": is mapped twice");
    }
    const fs::path folder = env_.current_folder / HostPath(value.substr(2));
    std::error_code error;
    if (!fs::is_directory(folder, error)) Bad(name, value, "no such host folder");
    fs::path canonical = fs::canonical(folder, error);
    options_.machine.drives[*letter] = error ? folder.lexically_normal() : canonical;
  }

  // What depends on several options: the default drive C: and the start folder.
  void Finish() {
    vpc::MachineConfig& machine = options_.machine;
    if (!machine.drives.contains('C')) machine.drives['C'] = env_.current_folder;
    if (options_.window.screenshot_folder.empty())
      options_.window.screenshot_folder = env_.current_folder / "screenshots";
    if (!video_given_)
      options_.video = env_.display_available ? VideoKind::Window : VideoKind::Headless;
    // Each restart begins the ticks anew, which no replay can follow.
    if (options_.record && options_.watch)
      throw BadOption{"--record and --watch do not go together: a replay cannot follow restarts"};
    if (!start_) return;

    const std::string_view start = *start_;
    const std::optional<char> letter = start.empty() ? std::nullopt : DriveLetter(start[0]);
    if (!letter || start.size() < 3 || start[1] != ':' || (start[2] != '\\' && start[2] != '/')) {
      Bad("--start", start, "expected a drive and a folder from its root, such as C:\\GAME");
    }
    if (!machine.drives.contains(*letter)) {
      Bad("--start", start, std::string("drive ") + *letter + ": is not mapped (see --drive)");
    }
    const std::optional<std::string> cp866 = vpc::Utf8ToCp866(start);
    if (!cp866) Bad("--start", start, "the path has characters outside code page 866");
    std::string dos_path = *cp866;
    dos_path[0] = *letter;
    const vpc::Dos dos(machine.drives, std::string(1, *letter) + ":\\");
    const std::optional<fs::path> host = dos.HostPath(dos_path);
    std::error_code error;
    if (!host || !fs::is_directory(*host, error)) Bad("--start", start, "no such folder");
    machine.start = std::move(dos_path);
  }

  const HostEnvironment& env_;
  HostOptions options_;
  std::optional<std::string> start_;
  bool video_given_ = false;
};

}  // namespace

ParsedOptions ParseHostOptions(const std::vector<std::string>& args, const HostEnvironment& env) {
  return Parser(env).Parse(args);
}

vpc::ClockKind ClockFor(const HostOptions& options, VideoKind video) {
  if (options.clock) return *options.clock;
  return video == VideoKind::Headless ? vpc::ClockKind::Virtual : vpc::ClockKind::Real;
}

std::string HelpText() {
  return R"(Usage: vkstrt [OPTION]...
Runs the add-on launcher on a virtual PC. The launcher reads vkstrt.ini from
its current DOS folder (by default drive C:, the host's current folder).

The virtual PC:
  --drive X=DIR        map DOS drive X: (A to Z) to the host folder DIR, which
                       must exist; may be given once for each drive. Drive C:
                       is the host's current folder unless mapped here.
  --start X:\PATH      current drive and folder at start (default C:\)
  --time YYYY-MM-DDTHH:MM:SS
                       the local date and time at start (default: the host's)
  --clock real|virtual the timer: real time, or virtual time that moves only
                       while the program waits, so that runs are repeatable
                       (default: virtual when headless, real in a window)
  --vbe none|1.2|2.0|3.0
                       the VESA BIOS Extensions the video BIOS answers
                       (default 2.0, with 4 MB of video memory; none: no VBE)
  --dos-runner CMD     host command that starts DOS programs (.EXE, .COM, .BAT)
                       that scripts run, a DOSBox 0.74 command line split into
                       words without a shell: blanks separate, double quotes
                       group, e.g. "/usr/bin/dosbox -fullscreen" (default:
                       dosbox when it is on the path, else none)

The front-end:
  --video window|headless
                       show the screen in a window, or run without one
                       (default: window when DISPLAY or WAYLAND_DISPLAY is set
                       and a window opens there, else headless)
  --input FILE         input script, UTF-8, one step a line (in a window run
                       its steps come on top of the window's own input);
                       a line whose first non-blank character is # is a comment:
                         key NAME   one keystroke: a character as typed (H, Д)
                                    or Enter, Esc, Space, Tab, Backspace, Up,
                                    Down, Left, Right, Home, End, PgUp, PgDn,
                                    Ins, Del, F1 to F12
                         type TEXT  one keystroke per character of the rest of
                                    the line after one blank
                         wait N     let N timer ticks pass (18.2 a second)
                         shot FILE  write the screen as PNG
                         text FILE  write the 80x25 text screen as UTF-8 lines
                         gif FILE N write an animated GIF of the next N ticks,
                                    one frame a tick that changed the screen
                                    (the steps after it go on meanwhile)
                       A shot or dump shows the screen once the program has
                       answered the steps before it; those that end the script
                       are written when the program ends. Files are relative
                       to the host's current folder.
  --max-ticks N        end a headless run that goes on past N ticks (default
                       200000, about three hours of virtual time)
  --record FILE        write what is typed in the window to FILE as an input
                       script (keys, the waits between them, screenshots and
                       captures), which --input replays headless to the
                       same screens
  --watch              live preview: start the launcher again whenever a .ini,
                       .txt, .bmp or .tga file below drive C:'s folder changes
                       (the configuration, scripts, fonts, pictures), on the
                       entry highlighted before (the same number; the last
                       when there are fewer); not with --record
  --trace-frames FILE  diagnostics: write a line to FILE for every frame the
                       front-end presents and every key it receives, with
                       the time in microseconds (for latency measurements)

The window:
  --scale N            open the window at N times 320x200 as shown (1 to 8,
                       default 3: 960x720 with the aspect correction), smaller
                       when the screen is too small; the window is resizable
  --aspect on|off      on: show every mode at 4:3 as the monitors of the time
                       did, 320x200 with pixels 1.2 times as tall as wide
                       (the default); off: square pixels
  --integer-scaling    scale the picture by whole multiples only
  --fullscreen         start in full screen
  --screenshot-dir DIR where screenshots go (default: the folder "screenshots"
                       in the host's current folder, made when the first is
                       taken)
  Keys typed in the window reach the program as BIOS keystrokes, except:
    Alt+Enter               toggle full screen
    Ctrl+F12, Print Screen  write a screenshot (vkstrt-0001.png, ...; F12
                            alone belongs to the program)
    Ctrl+F11                write an animated GIF of the next five seconds
                            (vkstrt-0002.gif, ..., numbered with the shots)
  A game controller drives the menu: D-pad or left stick up and down, A for
  Enter, B for Escape. Closing the window ends vkstrt at once (exit code 0).

  -h, --help           show this text and exit
  --version            show the program name and version and exit

Exit codes:
  0    normal end
  1    vkstrt.ini cannot be opened
  2    a malformed option or input script, an input script that cannot be
       read, or an output that cannot be written: this text or the version
       on standard output, a shot, text or gif file of the input script, or
       the frame trace or recording (which leave any other exit code of the
       run as it is)
  124  the tick limit of --max-ticks was reached
  125  the input script has ended and the program waits for a key
  217  the launcher's fatal input/output error stop (with its report)
  other codes are those the launcher ends with
)";
}

std::vector<std::string_view> OptionNames() {
  std::vector<std::string_view> names;
  for (const OptionInfo& info : kOptions)
    names.push_back(info.name);
  return names;
}

}  // namespace app
