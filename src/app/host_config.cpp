// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/host_config.h"

#include <system_error>

#include "frontend/text_lines.h"
#include "platform/host/host_file.h"

namespace app {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  // The last search cannot fail once the first has found something. In " a b " the first is at 1
  // and the last at 3, so three characters stay.
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The line up to a # that stands outside double quotes.
std::string_view BeforeComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // The quote is counted before the # is looked at: in a = "b#c" # d only the second # ends the
    // line. A quote left open keeps every later # as text.
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

}  // namespace

std::string ConfigMistake::Said() const {
  if (file.empty()) return what;
  if (line == 0) return file + ": " + what;
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}

std::string QuotedConfigValue(const std::string& value) {
  const bool plain = value.find('#') == std::string::npos &&
                     (value.empty() || (Trim(value).size() == value.size() && value[0] != '"'));
  if (plain || value.find('"') != std::string::npos) return value;
  return '"' + value + '"';
}

ConfigFile ParseConfigText(std::string_view text, std::string file_name) {
  ConfigFile file{std::move(file_name), {}, {}};
  std::string section;
  frontend::ForEachTextLine(text, [&file, &section](int line_number, std::string_view whole) {
    const std::string_view line = Trim(BeforeComment(whole));
    if (line.empty()) return;
    // Columns count from the start of the untrimmed line, so the part must be a view into it.
    // Trim's empty result points nowhere, which is why an empty value gets its column in another
    // way below.
    const auto column = [whole](std::string_view part) {
      return static_cast<int>(part.data() - whole.data()) + 1;
    };
    if (line.front() == '[') {
      std::string_view inside = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : "";
      // The character after "addon" must be a blank, so [addons x] is refused rather than read as
      // the path "s x".
      const bool addon = inside.starts_with("addon") && inside.size() > 5 &&
                         kBlanks.find(inside[5]) != std::string_view::npos;
      std::string_view path = addon ? Trim(inside.substr(5)) : "";
      if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path = path.substr(1, path.size() - 2);
      }
      if (path.empty()) {
        file.errors.push_back({file.name, line_number, column(line),
                               "expected a section [addon PATH], not '" + std::string(line) + "'"});
        section = "\n";  // its lines belong to no add-on
        return;
      }
      section = path;
      return;
    }
    const size_t equals = line.find('=');
    const std::string_view name = Trim(line.substr(0, equals));
    if (equals == std::string_view::npos || name.empty()) {
      file.errors.push_back({file.name, line_number, column(line),
                             "expected name = value, not '" + std::string(line) + "'"});
      return;
    }
    std::string_view value = Trim(line.substr(equals + 1));
    // An empty value is placed just past the line's end: "drive =" at column 1 is seven characters
    // long, which gives column 8.
    const int value_column =
        value.empty() ? column(line) + static_cast<int>(line.size()) : column(value);
    // A value with more quotes inside, such as "a b" "c", is left as written: its first and last
    // quotes are not a pair.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
                        value.substr(1, value.size() - 2).find('"') == std::string_view::npos;
    if (quoted) value = value.substr(1, value.size() - 2);
    // Lines after a refused section heading are still checked for their form above, so their
    // mistakes are reported, but none of them becomes a setting.
    if (section == "\n") return;
    file.lines.push_back({std::string(name), std::string(value), line_number, quoted, column(name),
                          value_column, section});
  });
  return file;
}

std::optional<ConfigFile> ReadConfigFile(const std::filesystem::path& file, bool confined) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (confined) {
    // An add-on folder's links do not lead out of it here either.
    const fs::path target = fs::canonical(file, error);
    // This call overwrites the error of the one before. If that one failed, the target is empty
    // and its parent cannot equal the folder, so the test below still refuses the file. A link to
    // another file in the same folder passes.
    const fs::path folder = fs::canonical(file.parent_path(), error);
    if (error || target.parent_path() != folder) {
      throw ConfigError(
          {file.string(), 0, 0, "cannot read it: a link that leads out of its folder"});
    }
  }
  // A FIFO or a device would hold the start up or never end.
  if (!error && status.type() != fs::file_type::regular) {
    throw ConfigError({file.string(), 0, 0, "cannot read it: not a regular file"});
  }
  std::string text;
  std::string reason;
  // The reader is given the size limit, so the text parsed below came from a read bounded by it; a
  // failed read becomes an error that carries its reason.
  if (!vpc::host::ReadWholeFile(file, kMaxConfigFileBytes, text, reason)) {
    throw ConfigError({file.string(), 0, 0, "cannot read it: " + reason});
  }
  return ParseConfigText(text, file.string());
}

}  // namespace app
