// SPDX-License-Identifier: GPL-2.0-or-later
// The add-on library: what a window run shows when it was given no add-on
// folder and the current folder holds none. A text screen of the virtual PC
// lists the folders played before (most recent first, missing ones greyed),
// the demo, and "Open a folder...": the desktop's folder chooser where there
// is one, else a browser of the host's folders in the same screen. Enter plays the add-on chosen;
// Escape ends.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vpc {
class Machine;
}

namespace app {

// The folders played before, kept in a file of one UTF-8 path a line.
class PlayedFolders {
 public:
  static constexpr size_t kMaxFolders = 50;

  // Reads `file` (none yet: an empty list).
  explicit PlayedFolders(std::filesystem::path file);

  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  // `folder` heads the list; false with `error` set when the file cannot
  // be written.
  bool Played(const std::filesystem::path& folder, std::string& error);
  bool Remove(size_t index, std::string& error);

 private:
  bool Save(std::string& error) const;

  std::filesystem::path file_;
  std::vector<std::filesystem::path> folders_;
};

// Shows the library on `machine`'s text screen until an add-on is chosen
// (its folder) or Escape is pressed (nullopt). `demo`, when there is one,
// is offered after the played folders; the browser starts in `browse_from`.
// What cannot be saved is said on the screen.
std::optional<std::filesystem::path> ChooseAddOn(vpc::Machine& machine, PlayedFolders& played,
                                                 const std::optional<std::filesystem::path>& demo,
                                                 const std::filesystem::path& browse_from);

}  // namespace app
