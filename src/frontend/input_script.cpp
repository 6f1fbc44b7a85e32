// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/input_script.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>

#include "frontend/text_lines.h"
#include "platform/bios/modified_keys.h"
#include "platform/board/cp866.h"

namespace frontend {
namespace {

// Turns the text of an input script into a list of Steps and throws InputScriptError at the first
// bad line, so a caller gets the whole script or nothing. ParseInputScript gives each line with
// its number to a LineParser, which takes the first word as the step and reads the rest as that
// step needs. KeyFromName resolves the names of `key` steps and also serves callers outside the
// parser. CheckOutputPlaces is a separate pass over the parsed steps, which uses their line
// numbers for its messages.
constexpr std::string_view kBlanks = " \t";

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // DecodeUtf8 moves i past the character it read; the loop has no step of its own.
    if (!vpc::DecodeUtf8(text, i)) return false;
  }
  return true;
}

std::string_view TrimLeft(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

struct ModifiedName {
  vpc::KeyModifier modifier;
  std::string_view key;
};

// "Ctrl+C": a modifier, a plus and a key name; "+" alone is the plus key.
std::optional<ModifiedName> SplitModifier(std::string_view name) {
  const size_t plus = name.find('+');
  // The split is at the first plus, so "Ctrl++" is Ctrl with the plus key, while "Ctrl+" has no
  // key after it and is refused.
  if (plus == 0 || plus == std::string_view::npos || plus + 1 == name.size()) return std::nullopt;
  const std::optional<vpc::KeyModifier> modifier = vpc::KeyModifierByName(name.substr(0, plus));
  if (!modifier) return std::nullopt;
  return ModifiedName{*modifier, name.substr(plus + 1)};
}

// A modifier with a key it knows, though perhaps not in that combination.
bool WithModifier(std::string_view name) {
  // Serves only to choose the message after KeyFromName has failed: a known modifier and key get
  // "no keystroke", anything else "unknown key name".
  const std::optional<ModifiedName> modified = SplitModifier(name);
  return modified && vpc::KeyByName(modified->key);
}

// Parses one line. It keeps a view of the source name, which must outlive it. Fail throws and is
// marked noreturn, so the code after each check can rely on that check having held.
class LineParser {
 public:
  LineParser(std::string_view source_name, int line) : source_name_(source_name), line_(line) {}

  // nullopt for a blank or comment line.
  std::optional<Step> Parse(std::string_view text) const {
    // Checked before comments are skipped, so a comment with malformed bytes is an error too.
    if (!IsUtf8(text)) Fail("the line is not valid UTF-8");
    const std::string_view content = TrimLeft(text);
    if (content.empty() || content.front() == '#') return std::nullopt;

    // Without a blank, the word runs to the end of the line; the min keeps the later substr calls
    // within range.
    const size_t word_end = std::min(content.find_first_of(kBlanks), content.size());
    const std::string_view word = content.substr(0, word_end);
    // The text of `type` is the rest of the line after the word and one
    // blank, as written: blanks in it are keystrokes too.
    const size_t text_start = std::min(word_end + 1, content.size());
    const std::string_view argument = TrimBlanks(content.substr(word_end));

    Step step;
    step.line = line_;
    if (word == "key") {
      step.kind = StepKind::Key;
      if (argument.empty()) Fail("key needs a key name");
      const std::optional<vpc::KeyStroke> key = KeyFromName(argument);
      if (!key) {
        if (!WithModifier(argument)) Fail("unknown key name '" + std::string(argument) + "'");
        Fail("the keyboard gives no keystroke for '" + std::string(argument) + "'");
      }
      step.keys.push_back(*key);
    } else if (word == "type") {
      step.kind = StepKind::Type;
      // For "type  a" with two blanks, word_end is 4 and text_start 5, so the text is " a": a
      // space and an a. Blanks at the end of the line count too, which is why content was trimmed
      // only on the left.
      const std::string_view typed = content.substr(text_start);
      if (typed.empty()) Fail("type needs the text to type");
      const std::optional<std::string> cp866 = vpc::Utf8ToCp866(typed);
      if (!cp866)
        Fail("cannot type '" + std::string(typed) + "': not all of it is in code page 866");
      for (const char c : *cp866)
        step.keys.push_back(vpc::KeyForCharacter(static_cast<uint8_t>(c)));
    } else if (word == "wait") {
      step.kind = StepKind::Wait;
      if (!ParseTicks(argument, step.ticks)) {
        Fail("wait needs a whole number of ticks, not '" + std::string(argument) + "'");
      }
    } else if (word == "shot" || word == "text") {
      step.kind = word == "shot" ? StepKind::Shot : StepKind::Text;
      if (argument.empty()) Fail(std::string(word) + " needs a file name");
      // Going through u8string makes the path read the bytes as UTF-8, whatever the host's narrow
      // encoding is.
      step.file = std::filesystem::path(std::u8string(argument.begin(), argument.end()));
    } else if (word == "gif") {
      ParseGif(argument, step);
    } else {
      Fail("unknown step '" + std::string(word) +
           "' (the steps are key, type, wait, shot, text, gif)");
    }
    return step;
  }

 private:
  static bool ParseTicks(std::string_view text, uint64_t& ticks) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // The number must fill the whole text: "12x" stops before the end, and a value too large for
    // 64 bits sets the error.
    const auto [stop, error] = std::from_chars(begin, end, ticks);
    return !text.empty() && text.front() != '-' && text.front() != '+' && error == std::errc() &&
           stop == end;
  }

  // `gif FILE TICKS`: the file name is all before the last word.
  void ParseGif(std::string_view argument, Step& step) const {
    step.kind = StepKind::Gif;
    // The argument comes in already trimmed, so the last blank stands just before the tick count.
    // "my menu.gif 40" gives the file "my menu.gif" and 40 ticks.
    const size_t blank = argument.find_last_of(kBlanks);
    if (blank == std::string_view::npos) Fail("gif needs a file name and a number of ticks");
    const std::string_view file = TrimBlanks(argument.substr(0, blank));
    const std::string_view ticks = argument.substr(blank + 1);
    if (!ParseTicks(ticks, step.ticks) || step.ticks == 0) {
      Fail("gif needs a whole number of ticks above 0, not '" + std::string(ticks) + "'");
    }
    step.file = std::filesystem::path(std::u8string(file.begin(), file.end()));
  }

  [[noreturn]] void Fail(const std::string& what) const {
    std::ostringstream message;
    message << source_name_ << ':' << line_ << ": " << what;
    throw InputScriptError(message.str());
  }

  std::string_view source_name_;
  int line_;
};

}  // namespace

std::optional<vpc::KeyStroke> KeyFromName(std::string_view name) {
  // Once a name splits into modifier and key, ModifiedKey's answer is final, even when it is
  // nullopt.
  if (const std::optional<ModifiedName> modified = SplitModifier(name))
    return vpc::ModifiedKey(modified->modifier, modified->key);
  if (auto key = vpc::KeyByName(name)) return key;
  // The name must not be empty here, as front() reads its first byte; Parse refuses an empty
  // argument beforehand. An ASCII name that KeyByName does not know is no key. Beyond ASCII, the
  // name must come to exactly one byte of code page 866, so "Ж" passes and "ЖЖ" does not.
  if (static_cast<uint8_t>(name.front()) < 0x80) return std::nullopt;
  const std::optional<std::string> cp866 = vpc::Utf8ToCp866(name);
  if (!cp866 || cp866->size() != 1) return std::nullopt;
  return vpc::KeyForCharacter(static_cast<uint8_t>((*cp866)[0]));
}

void CheckOutputPlaces(const std::vector<Step>& steps, std::string_view source_name,
                       const std::filesystem::path& current_folder,
                       const std::vector<std::filesystem::path>& places) {
  namespace fs = std::filesystem;
  const auto real = [](const fs::path& path) {
    std::error_code error;
    // weakly_canonical follows links in the part of the path that exists and normalizes the rest,
    // so a folder not made yet can still be compared.
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
  };
  std::vector<fs::path> allowed;
  // Joining with / leaves an absolute place as it is and puts a relative one below current_folder.
  for (const fs::path& place : places)
    allowed.push_back(real(current_folder / place));
  for (const Step& step : steps) {
    if (step.file.empty()) continue;
    // The folder as the host resolves it; the name itself is replaced, never
    // followed (see NewFile).
    const fs::path file = current_folder / step.file;
    const fs::path target = real(file.parent_path()) / file.filename();
    const bool inside = std::any_of(allowed.begin(), allowed.end(), [&](const fs::path& place) {
      const fs::path relative = target.lexically_relative(place);
      // With the place /a/b, the target /a/b/c.png gives "c.png" and is inside, while /a/x.png
      // gives "../x.png" and is not. "." is the place itself, and an empty result means that no
      // relative path could be formed.
      return !relative.empty() && *relative.begin() != ".." && relative != ".";
    });
    if (!inside) {
      std::ostringstream message;
      message << source_name << ':' << step.line << ": " << step.file.string()
              << " lies outside the script's own folder and the screenshot folder; an input "
                 "script writes only there";
      throw InputScriptError(message.str());
    }
  }
}

std::vector<Step> ParseInputScript(std::string_view text, std::string_view source_name) {
  std::vector<Step> steps;
  ForEachTextLine(text, [&](int line_number, std::string_view line) {
    if (std::optional<Step> step = LineParser(source_name, line_number).Parse(line)) {
      steps.push_back(std::move(*step));
    }
  });
  return steps;
}

}  // namespace frontend
