#include "platform/host/folder_watch.h"

#include <system_error>
#include <utility>

namespace vpc::host {

FolderWatch::FolderWatch(std::filesystem::path folder)
    : folder_(std::move(folder)), last_(Look()) {}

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
    Seen& here = seen[entry.path().lexically_relative(folder_).generic_string()];
    std::error_code ignored;
    if (std::filesystem::is_regular_file(entry.symlink_status(ignored))) {
      here.size = entry.file_size(ignored);
      here.modified = entry.last_write_time(ignored).time_since_epoch().count();
    }
  }
  return seen;
}

}  // namespace vpc::host
