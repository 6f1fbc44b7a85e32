// SPDX-License-Identifier: GPL-2.0-or-later
// The text of --help.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "app/host_options.h"
#include "platform/host/host_kind.h"

namespace app {
namespace {

// What an add-on folder's file may set, in the options' order.
std::string FolderNames() {
  // The names come from the option table by way of FolderSettableNames, so a row whose
  // folder_may_set changes alters this part of the help without an edit here.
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
    // The last word has no blank after it: find gives npos, and the minimum turns that into the
    // end of the text.
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = std::string_view(text).substr(at, end - at);
    // The blank before the word counts too: a line of 70 columns takes a word of 7 (70 + 1 + 7 =
    // 78), but one of 8 goes to the next line. A line that holds only the indent takes its word
    // whatever the length, so a very long word overruns the width instead of leaving an empty line
    // before it.
    if (line.size() > kIndent.size() && line.size() + 1 + word.size() > kWidth) {
      wrapped += line + "\n";
      line = kIndent;
    }
    if (line.size() > kIndent.size()) line += ' ';
    line += word;
    // Steps over the blank as well. After the last word this lands one past the end of the text,
    // which ends the loop.
    at = end + 1;
  }
  // The last line gets no line feed; the help text that follows it supplies one.
  return wrapped + line;
}

// The options' lines of one section of --help, each host's passages in place.
std::string Options(HelpSection section, const HelpPlatform& platform) {
  std::string text;
  for (const OptionHelp& help : OptionHelps()) {
    // The passages are put in for each option's text on its own, and the order of the table is
    // kept within a section.
    if (help.section == section) text += WithPassages(help.text, platform);
  }
  return text;
}

}  // namespace

std::string WithPassages(std::string_view text, const HelpPlatform& platform) {
  // Pairs each placeholder with a pointer to the host's text, so the passages are not copied; they
  // need to live only as long as this call.
  const std::pair<std::string_view, const std::string*> passages[] = {
      {"{dos_runner}", &platform.dos_runner},
      {"{sandbox}", &platform.sandbox},
      {"{video_default}", &platform.video_default},
  };
  std::string lines(text);
  for (const auto& [name, passage] : passages) {
    // Each search starts again from the beginning, so a passage must not contain its own
    // placeholder, or the loop would never end. A placeholder of a later row inside a passage
    // would still be replaced, since the rows are handled in turn.
    for (size_t at = lines.find(name); at != std::string::npos; at = lines.find(name))
      lines.replace(at, name.size(), *passage);
  }
  return lines;
}

const HelpPlatform& HelpPlatformOf(vpc::host::HostKind host) {
  // The fields are set by position, so their order must match the struct. Lines after the first
  // carry their own indent, because each passage is dropped into text that is already laid out.
  // The object is static, so the reference returned stays valid.
  static const HelpPlatform posix{
      "vkstrt/vkstrt.conf in each folder of $XDG_CONFIG_DIRS (default /etc/xdg),\n"
      "  the machine's; $XDG_CONFIG_HOME/vkstrt/vkstrt.conf (default\n"
      "  ~/.config/vkstrt/vkstrt.conf), yours;",
      "~/games/game",
      "",
      "\"/usr/bin/dosbox -fullscreen\" (default:\n"
      "                       dosbox when it is on the path, else none)",
      "                       sees only the mapped drives, the system's files read-\n"
      "                       only, a private empty home and /tmp, no network, no\n"
      "                       terminal, and in a window run the display and the\n"
      "                       sound server (Linux: bubblewrap);",
      "(default: window when DISPLAY or WAYLAND_DISPLAY is set,\n"
      "                       else headless).",
  };
  // The sentence on dragging a folder brings its own leading line feed. The other host's is empty,
  // so the help shows no gap there.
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
  std::string text =
      "# vkstrt's settings: uncomment a line to set it. # starts a comment outside\n"
      "# double quotes; a path is from this file's folder, ~ is the home folder.\n"
      "# Lines after a section \"[addon PATH]\" are for the add-on in PATH (or\n"
      "# below it) only. vkstrt --print-config shows what is in force.\n";
  // Each option gives an empty line, what it does, and its example line behind "# ". Taking the "#
  // " off the example line alone sets the option, while the description stays a comment.
  for (const OptionExample& example : OptionExamples())
    text += "\n# " + std::string(example.what) + "\n# " + std::string(example.line) + "\n";
  // The section example must come last: a section runs until the next heading, so any option
  // uncommented below it would count for that add-on only.
  text += "\n# [addon ~/games/pack]\n# drive = D=~/games/pack-cd\n";
  return text;
}

std::string HelpText() {
  // The host is a parameter of the other overload, so the text for either kind of host can be
  // produced on any machine.
  return HelpText(vpc::host::ThisHost());
}

std::string HelpText(vpc::host::HostKind host) {
  const HelpPlatform& platform = HelpPlatformOf(host);
  // The literals break off where text depends on the host or on the option table: the
  // configuration paths, the example folder, the names an add-on may set, and the options of each
  // section. Everything else here is fixed, including the exit codes and the window's keys, and
  // must be kept in step with the program by hand.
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
)" + Options(HelpSection::VirtualPc, platform) +
         R"(
The front-end:
)" + Options(HelpSection::FrontEnd, platform) +
         R"(
The window:
)" + Options(HelpSection::Window, platform) +
         R"(  Keys typed in the window reach the program as BIOS keystrokes, except:
    Alt+Enter               toggle full screen
    Ctrl+F12, Print Screen  write a screenshot (vkstrt-0001.png, ...; F12
                            alone belongs to the program)
    Ctrl+F11                write an animated GIF of the next five seconds
                            (vkstrt-0002.gif, ..., numbered with the shots)
  A game controller drives the menu: D-pad or left stick up and down, A for
  Enter, B for Escape. Closing the window ends vkstrt at once (exit code 0).

)" + Options(HelpSection::Answers, platform) +
         R"(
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
