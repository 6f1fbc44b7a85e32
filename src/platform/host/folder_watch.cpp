/*
 * Detects changes by comparing snapshots, each a map from an entry's relative path to its size and
 * time. The constructor takes the first as the baseline, and Changed replaces it whenever a new
 * look differs, so the next call compares against the state just reported.
 */
#include "platform/host/folder_watch.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

namespace vpc::host {

// Look reads folder_ and extensions_, so last_ must stay declared after both.
FolderWatch::FolderWatch(std::filesystem::path folder, std::vector<std::string> extensions)
    : folder_(std::move(folder)), extensions_(std::move(extensions)), last_(Look()) {}

bool FolderWatch::Watched(const std::filesystem::path& file) const {
  if (extensions_.empty()) return true;
  std::string extension = file.extension().string();
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The extension keeps its dot: "Setup.INI" is looked up as ".ini".
  return std::find(extensions_.begin(), extensions_.end(), extension) != extensions_.end();
}

bool FolderWatch::Changed() {
  Snapshot now = Look();
  if (now == last_) return false;
  last_ = std::move(now);
  return true;
}

FolderWatch::Snapshot FolderWatch::Look() const {
  Snapshot seen;
  std::error_code error;
  // A folder that cannot be read, or goes meanwhile, gives what was seen.
  std::filesystem::recursive_directory_iterator it(
      folder_, std::filesystem::directory_options::skip_permission_denied, error);
  for (const std::filesystem::recursive_directory_iterator end; !error && it != end;
       it.increment(error)) {
    if (seen.size() == kMaxWatchedEntries) break;
    const std::filesystem::directory_entry& entry = *it;
    std::error_code ignored;
    const bool file = std::filesystem::is_regular_file(entry.symlink_status(ignored));
    if (file && !Watched(entry.path())) continue;
    // Folders and links get an entry with zero size and time, so only their appearing, vanishing
    // or renaming shows.
    Seen& here = seen[entry.path().lexically_relative(folder_).generic_string()];
    if (file) {
      here.size = entry.file_size(ignored);
      here.modified = entry.last_write_time(ignored).time_since_epoch().count();
    }
  }
  return seen;
}

}  // namespace vpc::host
