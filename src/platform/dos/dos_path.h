// SPDX-License-Identifier: GPL-2.0-or-later
// The syntax of DOS paths and names, apart from any host: taking a path
// apart, the characters a name may not hold, case folding of CP866 names,
// DOS wildcards, and the containment test that keeps a host path inside a
// mapped folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vpc::dos_path {

struct ParsedPath {
  std::optional<char> drive;  // upper-case letter, when the path names one
  bool absolute = false;      // starts at the drive's root
  // The names between separators, "." and ".." included; empty names (from
  // doubled separators) are dropped.
  std::vector<std::string> components;
  // The path names a folder by its form: it ends in a separator or in "."
  // or "..", or it is a bare root.
  bool names_folder = false;
};

ParsedPath Parse(std::string_view path);

// Control bytes, the separators and * ? < > | " : are not allowed in a
// name (a host name holding one cannot be reached from DOS); with
// `wildcards` the * and ? of a search pattern are.
bool IsValidName(std::string_view name, bool wildcards = false);

// Lower-case form of a CP866 name: ASCII letters and the Cyrillic letters
// (А-Я, Ё and the other letters of F0h-F7h).
uint8_t FoldCase(uint8_t byte);
std::string FoldCase(std::string_view name);

// Takes "." and ".." into a folder given as its names from the root; ".."
// at the root stays at the root, as DOS does.
void ApplyComponents(std::vector<std::string>& folder, const std::vector<std::string>& components);

// A DOS wildcard match, blind to case: * matches any run of characters, ?
// one character other than the dot (or none at the end of the name or
// before its dot), and a pattern ending in "." or ".*" also matches a name
// without extension.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// True when `path` is `root` or lies below it; both absolute and normal.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace vpc::dos_path
