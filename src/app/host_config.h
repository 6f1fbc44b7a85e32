// SPDX-License-Identifier: GPL-2.0-or-later
// The host configuration files, vkstrt.conf: one `name = value` line per host
// option, named as the long option without its dashes; # starts a comment
// anywhere outside double quotes, and a value wholly in double quotes is
// what they hold (a path with a # or with blanks at its ends). A player's
// file may have sections, "[addon PATH]", whose lines are for the add-on in
// that folder (or below it) only. Only the host reads them; the launcher
// never sees them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

constexpr const char* kConfigFileName = "vkstrt.conf";
// Far more than any set-up needs, and a limit to what an add-on folder's
// file can make the host hold.
constexpr size_t kMaxConfigFileBytes = size_t{64} << 10;

struct ConfigLine {
  std::string name;
  std::string value;
  int line = 0;
  bool quoted = false;  // the value stood wholly in double quotes, now taken off
  int name_column = 1;  // where the name and the value begin, from 1
  int value_column = 1;
  // The PATH of the "[addon PATH]" section it stands in; empty before the
  // first section.
  std::string section;
};

// `value` as a file holds it: in double quotes when a # or blanks at its
// ends would otherwise change it (and it holds no double quote itself).
std::string QuotedConfigValue(const std::string& value);

// A mistake and where it is: a line and column of a file (from 1), the
// file as a whole (line 0), or no file (the command line).
struct ConfigMistake {
  std::string file;
  int line = 0;
  int column = 0;
  std::string what;
  // "FILE:LINE:COLUMN: what", "FILE: what" or "what".
  std::string Said() const;
};

struct ConfigFile {
  std::string name;  // as messages name it
  std::vector<ConfigLine> lines;
  // Each line that is no "name = value".
  std::vector<ConfigMistake> errors;
};

// A file that cannot be read; what() reads "FILE: what".
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(ConfigMistake mistake)
      : std::runtime_error(mistake.Said()), mistake_(std::move(mistake)) {}
  const ConfigMistake& mistake() const { return mistake_; }

 private:
  ConfigMistake mistake_;
};

// The lines of `text`, for messages named `file_name`; a malformed line is
// one of its errors, and the rest are read all the same.
ConfigFile ParseConfigText(std::string_view text, std::string file_name);

// The file at `file`, or nullopt when there is none; throws ConfigError when
// it is there but is no regular file or cannot be read, or, with
// `confined`, when it is a link that leads out of its folder.
std::optional<ConfigFile> ReadConfigFile(const std::filesystem::path& file, bool confined = false);

}  // namespace app
