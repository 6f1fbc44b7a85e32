// SPDX-License-Identifier: GPL-2.0-or-later
// The man page's OPTIONS section, made from the options' lines of --help so
// that the two say the same.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "app/host_options.h"
#include "platform/host/host_kind.h"

namespace app {
namespace {

// --help's layout: two blanks, the synopsis, and from this column what the
// option does; a longer synopsis has a line of its own.
constexpr size_t kDescriptionColumn = 23;

std::string_view SectionTitle(HelpSection section) {
  switch (section) {
    case HelpSection::VirtualPc:
      return "The virtual PC:";
    case HelpSection::FrontEnd:
      return "The front-end:";
    case HelpSection::Window:
      return "The window:";
    case HelpSection::Answers:
      return "Answers:";
  }
  return "";
}

// Text that scdoc shows as it is: its markup characters escaped.
std::string Plain(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c == '\\' || c == '*' || c == '_') plain += '\\';
    plain += c;
  }
  return plain;
}

// "--drive X=DIR" as "*--drive* X=DIR": option names (and, for a list's
// entry, its first word) bold, the rest plain.
std::string Synopsis(std::string_view synopsis, bool first_bold) {
  std::string text;
  size_t at = 0;
  while (at < synopsis.size()) {
    size_t end = synopsis.find(' ', at);
    if (end == std::string_view::npos) end = synopsis.size();
    std::string_view word = synopsis.substr(at, end - at);
    if (!text.empty()) text += ' ';
    if (word.starts_with('-') || (first_bold && at == 0)) {
      const bool comma = word.ends_with(',');
      if (comma) word.remove_suffix(1);
      text += "*" + Plain(word) + "*" + (comma ? "," : "");
    } else {
      text += Plain(word);
    }
    at = end + 1;
  }
  return text;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

size_t Indent(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

std::string_view Trimmed(std::string_view text) {
  text.remove_prefix(Indent(text));
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// Words of --help's lines put together again; a word broken after its hyphen
// at the end of a line ("read-" "only") is whole again.
void Append(std::string& text, std::string_view words) {
  words = Trimmed(words);
  if (words.empty()) return;
  const bool broken = text.size() >= 2 && text.back() == '-' &&
                      std::isalpha(static_cast<unsigned char>(text[text.size() - 2])) &&
                      std::isalpha(static_cast<unsigned char>(words.front()));
  if (!text.empty() && !broken) text += ' ';
  text += words;
}

// A paragraph as a sentence: capital first, full stop last (a paragraph that
// introduces a list ends in a colon).
std::string Sentence(std::string text) {
  if (text.empty()) return text;
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (text.back() != '.' && text.back() != ':') text += '.';
  return text;
}

// One option: its synopsis, then what it does, tab-indented. What --help
// indents further is a list ("key NAME   one keystroke..."): each of its
// entries a line of its own, indented once more, its first words bold.
std::string Entry(std::string_view help) {
  const std::vector<std::string_view> lines = Lines(help);
  std::string_view synopsis = Trimmed(lines.front());
  struct Part {
    size_t indent;
    std::string_view text;
  };
  std::vector<Part> parts;
  if (lines.front().size() > kDescriptionColumn && lines.front()[kDescriptionColumn - 1] == ' ') {
    synopsis = Trimmed(lines.front().substr(0, kDescriptionColumn - 1));
    parts.push_back({kDescriptionColumn, lines.front().substr(kDescriptionColumn)});
  }
  for (size_t i = 1; i < lines.size(); ++i)
    parts.push_back({Indent(lines[i]), lines[i]});
  // The list's entries start at its smallest indent, and their text where
  // the lines that carry an entry on start.
  size_t entry_indent = std::string_view::npos;
  size_t entry_text = std::string_view::npos;
  for (const Part& part : parts) {
    if (part.indent > kDescriptionColumn) entry_indent = std::min(entry_indent, part.indent);
  }
  for (const Part& part : parts) {
    if (part.indent > entry_indent) entry_text = std::min(entry_text, part.indent);
  }
  std::string text;
  std::string paragraph;
  std::string entry;
  const auto end_paragraph = [&] {
    if (!paragraph.empty())
      text += (text.empty() ? "\t" : "\n\t") + Plain(Sentence(paragraph)) + "\n";
    paragraph.clear();
  };
  // The list is one paragraph, indented once more by its first line; scdoc's
  // "++" ends a line, so that each entry starts a line of its own (the
  // list's last ends with the paragraph).
  bool first_entry = true;
  const auto end_entry = [&](bool another_follows) {
    if (entry.empty()) return;
    text += (first_entry ? "\t\t" : "") + entry + (another_follows ? " ++\n" : "\n");
    first_entry = !another_follows;
    entry.clear();
  };
  for (const Part& part : parts) {
    if (part.indent <= kDescriptionColumn) {
      end_entry(false);
      Append(paragraph, part.text);
    } else if (part.indent == entry_indent) {
      if (!paragraph.empty()) {
        end_paragraph();
        text += "\n";
      }
      end_entry(true);
      const std::string_view line = part.text;
      const size_t split = std::min(entry_text, line.size());
      std::string rest;
      Append(rest, line.substr(split));
      entry = Synopsis(Trimmed(line.substr(0, split)), true) + " - " + Plain(rest);
    } else {
      std::string more;
      Append(more, part.text);
      entry += " " + Plain(more);
    }
  }
  end_paragraph();
  end_entry(false);
  return Synopsis(synopsis, false) + "\n" + text;
}

}  // namespace

std::string ManPageOptions() {
  const HelpPlatform& platform = HelpPlatformOf(vpc::host::HostKind::Posix);
  std::string text;
  bool first = true;
  HelpSection section{};
  for (const OptionHelp& help : OptionHelps()) {
    if (first || help.section != section) {
      text += std::string(first ? "" : "\n") + std::string(SectionTitle(help.section)) + "\n";
      section = help.section;
      first = false;
    }
    text += "\n" + Entry(WithPassages(help.text, platform));
  }
  return text;
}

}  // namespace app
