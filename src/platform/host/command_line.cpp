// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/command_line.h"

#include <string_view>

namespace vpc::host {
namespace {

// Builds the line argument by argument, giving the first its own quoting rule and sending the
// others through AppendQuoted.
bool NeedsQuotes(std::string_view arg) {
  return arg.empty() || arg.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

void AppendQuoted(std::string_view arg, std::string& line) {
  if (!NeedsQuotes(arg)) {
    line += arg;
    return;
  }
  line += '"';
  // Backslashes are held back until the next character shows how many to write: one before a quote
  // becomes three, one before a letter stays one.
  size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a quote.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // Doubled so that a trailing backslash does not escape the closing quote.
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::optional<std::string> QuoteCommandLine(const std::vector<std::string>& argv) {
  std::string line;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    if (arg.find('\0') != std::string::npos) return std::nullopt;
    if (i == 0) {
      if (arg.find('"') != std::string::npos) return std::nullopt;
      line += NeedsQuotes(arg) ? '"' + arg + '"' : arg;
      continue;
    }
    line += ' ';
    AppendQuoted(arg, line);
  }
  return line;
}

}  // namespace vpc::host
