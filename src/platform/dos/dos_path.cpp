// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_path.h"

#include <algorithm>
#include <cstdint>

namespace vpc::dos_path {
namespace {

// Takes paths apart and compares names by their text alone, without touching the disk or keeping
// state between calls. DosPaths::Resolve checks Parse's components with IsValidName, then
// ApplyComponents turns them into a list of names from the drive's root. MatchesWildcard and the
// lookup of host names share FoldCase, so both treat the same letters as equal.
bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

ParsedPath Parse(std::string_view path) {
  ParsedPath parsed;
  if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
    // Clearing bit 20h makes 'c' (63h) into 'C' (43h); this holds only for letters, hence the test
    // before it.
    parsed.drive = static_cast<char>(path[0] & ~0x20);
    path.remove_prefix(2);
  }
  // Judged after the drive is cut off, so "C:GAMES" stays relative to that drive's current folder.
  parsed.absolute = !path.empty() && IsSeparator(path.front());
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end]))
      ++end;
    if (end > start) parsed.components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (parsed.components.empty()) {
    parsed.names_folder = true;
  } else {
    const std::string& last = parsed.components.back();
    // A component was found, so `path` is not empty and back() is valid.
    parsed.names_folder = IsSeparator(path.back()) || last == "." || last == "..";
  }
  return parsed;
}

bool IsValidName(std::string_view name, bool wildcards) {
  if (name.empty()) return false;
  for (const char c : name) {
    // Where char is signed, CP866 letters from 80h up would be negative and fail the control-byte
    // test without this cast.
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20) return false;
    switch (c) {
      case '<':
      case '>':
      case '|':
      case '"':
      case ':':
      case '\\':
      case '/':
        return false;
      case '*':
      case '?':
        if (!wildcards) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

uint8_t FoldCase(uint8_t byte) {
  if (byte >= 'A' && byte <= 'Z') return byte + ('a' - 'A');
  if (byte >= 0x80 && byte <= 0x8F) return byte + 0x20;  // А-П -> а-п
  // CP866 splits its lower-case Cyrillic: 80h-8Fh go to A0h-AFh, but 90h-9Fh go to E0h-EFh, past
  // the box-drawing characters.
  if (byte >= 0x90 && byte <= 0x9F) return byte + 0x50;  // Р-Я -> р-я
  if (byte >= 0xF0 && byte <= 0xF7) return byte | 0x01;  // Ё Є Ї Ў -> ё є ї ў
  return byte;
}

std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

// Edits `folder` in place: {"A", "B"} with {"..", "C"} becomes {"A", "C"}.
void ApplyComponents(std::vector<std::string>& folder, const std::vector<std::string>& components) {
  for (const std::string& name : components) {
    if (name == ".") continue;
    if (name == "..") {
      if (!folder.empty()) folder.pop_back();
      continue;
    }
    folder.push_back(name);
  }
}

bool MatchesWildcard(std::string_view pattern_text, std::string_view name_text) {
  const std::string pattern = FoldCase(pattern_text);
  const std::string name = FoldCase(name_text);
  const size_t p_size = pattern.size();
  const size_t n_size = name.size();
  // matches[i][j]: pattern from i matches name from j. Filled from the ends,
  // so a pattern of many stars costs p_size * n_size steps, never more.
  std::vector<std::vector<uint8_t>> matches(p_size + 1, std::vector<uint8_t>(n_size + 1, 0));
  matches[p_size][n_size] = 1;
  for (size_t i = p_size; i-- > 0;) {
    const char p = pattern[i];
    const std::string_view rest = std::string_view(pattern).substr(i);
    const bool dot_ends_pattern = rest == "." || rest == ".*";
    // Runs downwards because a star reads matches[i][j + 1], which must already be filled in this
    // row.
    for (size_t j = n_size + 1; j-- > 0;) {
      const bool at_name_end = j == n_size;
      bool match = false;
      if (p == '*') {
        match = matches[i + 1][j] || (!at_name_end && matches[i][j + 1]);
      } else if (p == '?') {
        const bool at_part_end = at_name_end || name[j] == '.';
        // At a dot or the name's end "?" uses up nothing, so "A?.TXT" matches "A.TXT".
        match = (!at_part_end && matches[i + 1][j + 1]) || (at_part_end && matches[i + 1][j]);
      } else {
        match = (!at_name_end && name[j] == p && matches[i + 1][j + 1]) ||
                (at_name_end && dot_ends_pattern);
      }
      matches[i][j] = match ? 1 : 0;
    }
  }
  return matches[0][0] != 0;
}

// Compares whole elements, not characters, so "/data/dos2" is not inside "/data/dos".
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    // A root given with a trailing separator ends in an empty element.
    if (r->empty() && std::next(r) == root.end()) break;
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace vpc::dos_path
