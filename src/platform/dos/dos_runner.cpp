// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_runner.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/host/dosbox_place.h"
#include "platform/host/host_folder.h"
#include "platform/host/process.h"

namespace vpc {
namespace fs = std::filesystem;

namespace {

std::string AsciiUpper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return s;
}

void DropTrailingDot(std::string& name) {
  if (!name.empty() && name.back() == '.') name.pop_back();
}

struct Alias {
  std::string short_name;
  int number = 0;
};

// How DOSBox matches a new name against an alias it made: up to the "~",
// widened when the new name's part before its first dot (at most 8) leaves
// less room for the number.
int CompareWithAlias(const std::string& name, const std::string& alias) {
  const size_t tilde = alias.find('~');
  if (tilde == std::string::npos) return name.compare(alias);
  size_t count = tilde;
  const size_t alias_dot = alias.find('.', tilde);
  const size_t number_size = (alias_dot == std::string::npos ? alias.size() : alias_dot) - tilde;
  const size_t name_part = std::min<size_t>(std::min(name.find('.'), name.size()), 8);
  if (name_part > count + number_size) count = name_part - number_size;
  return name.substr(0, count).compare(alias.substr(0, count));
}

// The alias number DOSBox gives a name: one more than the number of the last
// matching alias that a binary search of the sorted aliases meets. The search
// is what DOSBox does, quirks included (the order it searches is not the
// order it compares in), so that the numbers come out as DOSBox's.
int NextAliasNumber(const std::vector<Alias>& aliases, const std::string& name) {
  int found = 0;
  long low = 0;
  long high = static_cast<long>(aliases.size()) - 1;
  while (low <= high) {
    long mid = (low + high) / 2;
    const int res = CompareWithAlias(name, aliases[static_cast<size_t>(mid)].short_name);
    if (res > 0) {
      low = mid + 1;
    } else if (res < 0) {
      high = mid - 1;
    } else {
      do {
        found = aliases[static_cast<size_t>(mid)].number;
        ++mid;
      } while (static_cast<size_t>(mid) < aliases.size() &&
               CompareWithAlias(name, aliases[static_cast<size_t>(mid)].short_name) == 0);
      break;
    }
  }
  return found + 1;
}

// DOSBox 0.74 puts each "-c" command on a line of a batch file that its shell
// reads: a line feed there ends the command and starts another, and the other
// bytes below 20h, save tab, backspace and escape, are dropped unseen.
bool DosboxCarries(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 || c == '\t' || c == '\b' || c == '\x1b';
}

bool DosboxCarriesAll(std::string_view text) {
  return std::all_of(text.begin(), text.end(), DosboxCarries);
}

// Quotes a word for DOSBox's shell; a word with a quote of its own cannot be.
bool Quote(const std::string& word, std::string& quoted) {
  if (word.find('"') != std::string::npos || !DosboxCarriesAll(word)) return false;
  quoted = "\"" + word + "\"";
  return true;
}

}  // namespace

bool IsDosProgram(const fs::path& program) {
  const std::string extension = AsciiUpper(program.extension().string());
  return extension == ".EXE" || extension == ".COM" || extension == ".BAT";
}

std::vector<std::string> ReadFolderOrder(const fs::path& folder) {
  std::vector<std::string> names;
  host::Folder open;
  if (!host::Folder::Open(folder, open)) open.List(names);
  return names;
}

std::vector<std::string> DosboxShortNames(const std::vector<std::string>& host_names) {
  std::vector<std::string> result;
  result.reserve(host_names.size());
  std::set<std::string> given{".", ".."};
  std::vector<Alias> aliases;  // sorted by short name
  for (const std::string& host_name : host_names) {
    std::string name = AsciiUpper(host_name);
    const auto blanks = std::remove(name.begin(), name.end(), ' ');
    bool make_alias = blanks != name.end();
    name.erase(blanks, name.end());

    size_t dot = name.find('.');
    if (dot != std::string::npos && name.size() - dot > 4) {
      // An extension longer than three: leading dots do not count.
      name.erase(0, std::min(name.find_first_not_of('.'), name.size()));
      make_alias = true;
      dot = name.find('.');
    }
    const size_t base_length = dot == std::string::npos ? name.size() : dot;
    make_alias = make_alias || base_length > 8;
    if (!make_alias) {
      // A name that another entry's DOS name already is, or only dots.
      std::string plain = name;
      DropTrailingDot(plain);
      make_alias = given.contains(plain);
    }

    std::string short_name;
    if (make_alias) {
      const int number = NextAliasNumber(aliases, name);
      const std::string digits = std::to_string(number);
      const size_t keep = base_length + digits.size() + 1 > 8 ? 8 - digits.size() - 1 : base_length;
      short_name = name.substr(0, keep) + "~" + digits;
      if (dot != std::string::npos) short_name += name.substr(name.rfind('.'), 4);
      if (short_name.size() > 12) short_name.resize(12);
      const auto at = std::find_if(aliases.begin(), aliases.end(),
                                   [&](const Alias& a) { return short_name < a.short_name; });
      aliases.insert(at, Alias{short_name, number});
    } else {
      short_name = name;
    }
    DropTrailingDot(short_name);
    given.insert(short_name);
    result.push_back(std::move(short_name));
  }
  return result;
}

std::string DefaultDosRunner() {
  const std::optional<host::FoundDosbox> dosbox = host::FindDosbox();
  if (!dosbox) return "";
  // On the PATH it is named so; elsewhere by its path, quoted for the
  // runner's command line (blanks in "Program Files").
  if (dosbox->on_path) return "dosbox";
  return '"' + dosbox->program.string() + '"';
}

namespace {

// "X:\ALIAS\ALIAS" for names from the root of a drive, each as DOSBox
// shows it in its folder.
DosError DosboxPath(const DosStart& start, char letter, const std::vector<std::string>& names,
                    std::string& path) {
  const auto drive = start.drives.find(letter);
  if (drive == start.drives.end()) return DosError::InvalidDrive;
  path = std::string(1, letter) + ":";
  fs::path folder = drive->second;
  for (const std::string& name : names) {
    const std::vector<std::string> host = ReadFolderOrder(folder);
    const auto at = std::find(host.begin(), host.end(), name);
    if (at == host.end()) return DosError::PathNotFound;
    const std::string dos_name = DosboxShortNames(host)[static_cast<size_t>(at - host.begin())];
    if (!DosboxCarriesAll(dos_name)) return DosError::AccessDenied;
    path += "\\" + dos_name;
    folder /= name;
  }
  if (names.empty()) path += "\\";
  return DosError::None;
}

}  // namespace

DosError DosboxArguments(const DosStart& start, const fs::path& config_file,
                         std::vector<std::string>& args) {
  args = {"-conf", config_file.string()};
  const auto command = [&](std::string text) {
    args.push_back("-c");
    args.push_back(std::move(text));
  };
  for (const auto& [letter, root] : start.drives) {
    std::string quoted;
    if (!Quote(root.string(), quoted)) return DosError::AccessDenied;
    command(std::string("mount ") + letter + " " + quoted);
  }
  // From here on MOUNT, IMGMOUNT, BOOT and CONFIG's file switches are
  // refused: what runs inside cannot reach host folders beyond the drives.
  command("config -securemode");
  for (const auto& [letter, names] : start.current_folders) {
    if (names.empty()) continue;
    std::string folder;
    if (const DosError e = DosboxPath(start, letter, names, folder); e != DosError::None) return e;
    command("cd " + folder);  // sets that drive's folder, not the current drive
  }
  command(std::string(1, start.current_drive) + ":");

  std::string program;
  if (const DosError e = DosboxPath(start, start.program_drive, start.program, program);
      e != DosError::None) {
    return e;
  }
  // The tail as a program's PSP holds it. A byte that DOSBox would not hand
  // on as it is refuses the start: the program would get another tail, and a
  // line feed would make the rest commands of DOSBox's own.
  std::string tail = start.tail.substr(0, start.tail.find('\r')).substr(0, kMaxDosTail);
  if (!DosboxCarriesAll(tail)) return DosError::AccessDenied;
  // A new string rather than insert(0, ...), which g++ 12 misreads as an
  // overlapping copy (-Wrestrict) when optimising.
  if (!tail.empty() && tail.front() != ' ' && tail.front() != '\t') tail = " " + tail;
  const bool batch =
      AsciiUpper(
          fs::path(start.program.empty() ? "" : start.program.back()).extension().string()) ==
      ".BAT";
  command((batch ? "call " : "") + program + tail);
  command("exit");
  // DOSBox drops the commands past its limit without a word, and then
  // waits at its prompt for ever.
  if ((args.size() - 2) / 2 > kMaxDosboxCommands) return DosError::AccessDenied;
  return DosError::None;
}

std::string DosboxConfig(bool headless) {
  // No serial line, modem or IPX network: nothing an add-on's program could
  // reach the host's devices or network by (the sandbox has neither either).
  std::string config =
      "# One start of a DOS program; removed when it ends.\n"
      "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
      "[ipx]\nipx=false\n";
  if (headless) {
    // Nothing to probe for without a display or a sound device.
    config +=
        "[sdl]\nfullresolution=1024x768\n"
        "[midi]\nmpu401=none\nmididevice=none\n";
  }
  return config;
}

}  // namespace vpc
