// SPDX-License-Identifier: GPL-2.0-or-later
// Every file this program and its tools write is made this way: the bytes go
// into a temporary file beside the name, which takes the name only once it
// is complete and on the disk, so that a reader, a failure half way (a full
// disk) or a stop sees the old file or the new one and never a mix, and no
// temporary is left behind. What the name is now decides:
// - nothing, or a regular file: the new file takes its place (keeping an
//   existing file's permissions, and its owner and group where the host
//   allows);
// - a symbolic link, dangling or not: the link itself is replaced, and what
//   it led to is left as it was;
// - anything else (a folder, a pipe, a device, a socket): refused, without
//   opening it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vpc::host {

class NewFile {
 public:
  // A file that is to take `name`; nullptr with `error` set to the reason
  // when it cannot be begun. `mode`: the permissions it gets, in place of
  // an existing file's or the usual ones of a new file.
  static std::unique_ptr<NewFile> Begin(const std::filesystem::path& name, std::string& error,
                                        std::optional<std::filesystem::perms> mode = {});
  // Removes the temporary unless it took the name.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  bool Append(std::string_view bytes, std::string& error);
  // Puts the file on the disk and gives it the name; false, with the old
  // file left as it was, when it cannot.
  bool Commit(std::string& error);

 private:
  struct State;
  explicit NewFile(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// A whole file written at once, as NewFile writes it.
bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                      std::optional<std::filesystem::perms> mode = {});

}  // namespace vpc::host
