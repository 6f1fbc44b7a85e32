#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/host/host_folder.h"
#include "platform/host/replace_file.h"

namespace vpc::host {
namespace {

bool Failed(std::string& error) {
  error = errno == ENOENT ? "no such folder" : std::generic_category().message(errno);
  return false;
}

// The temporary until it has taken the file's name: removed if it has not.
class Temporary {
 public:
  explicit Temporary(const std::filesystem::path& file) {
    // A dot name, which folder listings and the launcher's wildcards pass over.
    const std::string pattern =
        (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    name_.assign(pattern.begin(), pattern.end());
    name_.push_back('\0');
    handle_ = Handle(::mkostemp(name_.data(), O_CLOEXEC));
  }
  ~Temporary() {
    if (!renamed_ && handle_.valid()) ::unlink(name_.data());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  bool valid() const { return handle_.valid(); }
  int descriptor() const { return handle_.get(); }
  const char* name() const { return name_.data(); }
  void Renamed() { renamed_ = true; }

 private:
  std::vector<char> name_;
  Handle handle_;
  bool renamed_ = false;
};

}  // namespace

bool ReplaceWholeFile(const std::filesystem::path& file, std::string_view bytes,
                      std::filesystem::perms mode, std::string& error) {
  Temporary temporary(file);
  if (!temporary.valid()) return Failed(error);
  while (!bytes.empty()) {
    const ssize_t put = ::write(temporary.descriptor(), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Failed(error);
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  if (::fchmod(temporary.descriptor(), static_cast<mode_t>(mode) & 07777) != 0) {
    return Failed(error);
  }
  // On the disk before the name moves, so that a crash leaves one whole file.
  if (::fsync(temporary.descriptor()) != 0) return Failed(error);
  if (::rename(temporary.name(), file.c_str()) != 0) return Failed(error);
  temporary.Renamed();
  return true;
}

}  // namespace vpc::host
