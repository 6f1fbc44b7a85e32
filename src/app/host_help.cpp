// SPDX-License-Identifier: GPL-2.0-or-later
// The text of --help.
#include <algorithm>
#include <string>
#include <string_view>

#include "app/host_options.h"
#include "platform/host/host_kind.h"

namespace app {
namespace {

// What an add-on folder's file may set, in the options' order.
std::string FolderNames() {
  std::string names;
  for (const std::string_view name : FolderSettableNames())
    names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

// `text` in lines of at most 78 columns, each indented by four blanks.
std::string Wrapped(const std::string& text) {
  constexpr size_t kWidth = 78;
  constexpr std::string_view kIndent = "    ";
  std::string wrapped;
  std::string line(kIndent);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = std::string_view(text).substr(at, end - at);
    if (line.size() > kIndent.size() && line.size() + 1 + word.size() > kWidth) {
      wrapped += line + "\n";
      line = kIndent;
    }
    if (line.size() > kIndent.size()) line += ' ';
    line += word;
    at = end + 1;
  }
  return wrapped + line;
}

}  // namespace

const HelpPlatform& HelpPlatformOf(vpc::host::HostKind host) {
  static const HelpPlatform posix{
      "vkstrt/vkstrt.conf in each folder of $XDG_CONFIG_DIRS (default /etc/xdg),\n"
      "  the machine's; $XDG_CONFIG_HOME/vkstrt/vkstrt.conf (default\n"
      "  ~/.config/vkstrt/vkstrt.conf), yours;",
      "~/games/game",
      "",
      "\"/usr/bin/dosbox -fullscreen\" (default:\n"
      "                       dosbox when it is on the path, else none)",
      "                       sees only the mapped drives, the system's files read-\n"
      "                       only, no network, no terminal, and in a window run the\n"
      "                       display and the sound server (Linux: bubblewrap);",
      "(default: window when DISPLAY or WAYLAND_DISPLAY is set,\n"
      "                       else headless).",
  };
  static const HelpPlatform windows{
      "%PROGRAMDATA%\\vkstrt\\vkstrt.conf, the machine's;\n"
      "  %APPDATA%\\vkstrt\\vkstrt.conf, yours;",
      "C:\\Games\\game",
      "\nDragging a folder (or its vkstrt.ini) onto vkstrt.exe runs it the same way.",
      "\"D:\\DOSBox\\DOSBox.exe -fullscreen\"\n"
      "                       (default: DOSBox.exe beside vkstrt.exe, else dosbox on\n"
      "                       the PATH, else the newest DOSBox in the Program\n"
      "                       Files folders, else none)",
      "                       runs them in a job kept from other programs' windows,\n"
      "                       the clipboard and the desktop's settings, without\n"
      "                       your privileges (they can still read and write your\n"
      "                       files and use the network);",
      "(default: window).",
  };
  return host == vpc::host::HostKind::Windows ? windows : posix;
}

std::string ConfigTemplate() {
  struct Entry {
    const char* line;  // the setting as a player would write it
    const char* what;
  };
  static constexpr Entry kEntries[] = {
      {"drive = D=~/games/game", "map a DOS drive to a host folder; once for each drive"},
      {"start = C:\\", "the current DOS drive and folder at start"},
      {"time = 1995-06-01T12:00:00", "the local date and time at start (default: the host's)"},
      {"clock = real", "real or virtual (default: virtual headless, real in a window)"},
      {"vbe = 2.0", "the VESA BIOS Extensions answered: none, 1.2, 2.0 or 3.0"},
      {"video = window", "window or headless (default: a window where there is a display)"},
      {"input = tour.txt", "an input script of keystrokes, waits and shots"},
      {"max-ticks = 200000", "end a headless run past this many timer ticks"},
      {"dos-runner = dosbox", "the DOSBox that starts DOS programs (default: the one found)"},
      {"programs = sandboxed", "what an add-on starts: sandboxed, trusted or refused"},
      {"trace-frames = frames.txt", "diagnostics: a line for each frame and key"},
      {"record = session.txt", "write what is typed in the window as an input script"},
      {"watch = off", "on: start the launcher again when its files change"},
      {"library = on", "off: play the current folder, never the add-on library"},
      {"aspect = on", "on: 4:3 as the monitors of the time; off: square pixels"},
      {"integer-scaling = off", "on: scale the picture by whole multiples only"},
      {"scale = 3", "the window at this many times 320x200 (1 to 8)"},
      {"opengl = auto", "on: the graphics card applies the palette and scales; off: never"},
      {"fullscreen = off", "on: start in full screen"},
      {"screenshot-dir = screenshots", "where screenshots go, from the folder the run starts in"},
  };
  std::string text =
      "# vkstrt's settings: uncomment a line to set it. # starts a comment outside\n"
      "# double quotes; a path is from this file's folder, ~ is the home folder.\n"
      "# Lines after a section \"[addon PATH]\" are for the add-on in PATH (or\n"
      "# below it) only. vkstrt --print-config shows what is in force.\n";
  for (const Entry& entry : kEntries)
    text += std::string("\n# ") + entry.what + "\n# " + entry.line + "\n";
  text += "\n# [addon ~/games/pack]\n# drive = D=~/games/pack-cd\n";
  return text;
}

std::string HelpText() {
  return HelpText(vpc::host::ThisHost());
}

std::string HelpText(vpc::host::HostKind host) {
  const HelpPlatform& platform = HelpPlatformOf(host);
  return R"(Usage: vkstrt [OPTION]... [FOLDER]
Runs the add-on launcher on a virtual PC. The launcher reads vkstrt.ini from
its current DOS folder (by default drive C:, the host's current folder).
FOLDER: the add-on folder to run, or its vkstrt.ini: drive C: is mapped to it
and the launcher starts in C:\ (or where --start says); --drive C=DIR cannot
go with it.)" +
         platform.folder_drop + R"(

Configuration files, read before the command line, which overrides them:
  )" + platform.config_file +
         R"(
  then the lines of its sections "[addon PATH]" whose PATH is the add-on's
  folder or holds it (any option; ~ and relative paths allowed), each
  --conf FILE, and vkstrt.conf in the host folder the run starts in; each
  overrides the ones before, and --no-config reads none of them.
  One "name = value" a line, the names of the long options below without
  their dashes ("drive = D=)" +
         platform.example_folder + R"(", "scale = 4", "fullscreen = on");
  # starts a comment outside double quotes, and a value wholly in double
  quotes is what they hold ("a path #1"); paths are from the file's
  folder, ~ is the home folder. A switch (--fullscreen...) is on
  or off there, and --SWITCH=on|off on the command line. An add-on folder's
  own file may set nothing that maps folders, starts host programs or reads
  or writes host files; it may set only:
)" + Wrapped(FolderNames()) +
         R"(

The virtual PC:
  --drive X=DIR        map DOS drive X: (A to Z) to the host folder DIR, which
                       must exist; may be given once for each drive. Drive C:
                       is the host's current folder unless mapped here or
                       by FOLDER.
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
                       group, e.g. )" +
         platform.dos_runner + R"(
  --programs sandboxed|trusted|refused
                       how the programs an add-on starts run, DOS programs
                       through the runner and host programs alike: sandboxed
)" + platform.sandbox +
         R"(
                       trusted runs them with your own rights, for a game you
                       installed yourself; refused starts none (default:
                       sandboxed; not taken from an add-on folder's file)

The front-end:
  --video window|headless
                       show the screen in a window, or run without one
                       )" +
         platform.video_default + R"( A window that cannot open ends the run
                       (exit code 2), but for a run with --input and no
                       --video, which goes on headless.
  --input FILE         input script, UTF-8, one step a line (in a window run
                       its steps come on top of the window's own input);
                       a line whose first non-blank character is # is a comment:
                         key NAME   one keystroke: a character as typed (H, Д)
                                    or Enter, Esc, Space, Tab, Backspace, Up,
                                    Down, Left, Right, Home, End, PgUp, PgDn,
                                    Ins, Del, F1 to F12; Ctrl+, Alt+ or
                                    Shift+ before it holds that key down, as
                                    in Ctrl+C, Alt+X, Shift+Tab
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
                       to the host's current folder and must lie below the
                       script's own folder or the screenshot folder.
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
  --library            a window run with no FOLDER, in a folder without
                       vkstrt.ini, shows the add-on library: the folders
                       played before, the demo, and a folder browser; Escape
                       in an add-on comes back to it (default: on; with
                       --library=off, or "library = off" in your vkstrt.conf,
                       the current folder is played as it is)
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
  --opengl auto|on|off on: draw through OpenGL, the graphics card applying the
                       palette and the scale (no window opens without it);
                       off: never; auto (the default): on Wayland and Windows
                       where a graphics card, not the CPU, carries OpenGL out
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

  --conf FILE          read FILE as well, after your own file (may be given
                       more than once, each after the one before)
  --no-config          read no configuration file
  --print-config       show the options in force, each with where it came
                       from (default, FILE:LINE or command line), and exit:
                       a configuration file that, kept as yours, sets the
                       same (the defaults commented out), after the files
                       looked for and whether each was there
  --write-config       write your configuration file with every option
                       commented out, its default and what it does (an
                       existing file is left as it is)
  -h, --help           show this text and exit
  --version            show the program name and version and exit

Exit codes:
  0    normal end
  1    vkstrt.ini cannot be opened
  2    a malformed option, configuration file or input script, an input
       script that cannot be read, a window that cannot open (see --video),
       or an output that cannot be written: this text or the version
       on standard output, a shot, text or gif file of the input script, or
       the frame trace or recording (which leave any other exit code of the
       run as it is)
  124  the tick limit of --max-ticks was reached
  125  the input script has ended and the program waits for a key
  217  the launcher's fatal input/output error stop (with its report)
  other codes are those the launcher ends with
)";
}

}  // namespace app
