#include "platform/host_file_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vpc {
namespace {

// Room the file system must have left for a copy to wait.
constexpr uint64_t kRoomForWaiting = 4ull * HostFile::kMaxWaitingBytes;

std::atomic<bool> in_kernel_copy{true};

bool IsFull(int error) {
  return error == ENOSPC || error == EDQUOT;
}

// Reads until `count` or the end of the file.
bool ReadAll(int fd, uint8_t* out, uint32_t count, uint32_t& got) {
  got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, out + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  return true;
}

// Writes until `count` or a full disk; `error` is 0 or the errno that ended it.
uint32_t WriteAll(int fd, const uint8_t* in, uint32_t count, int& error) {
  error = 0;
  uint32_t written = 0;
  while (written < count) {
    const ssize_t n = ::write(fd, in + written, count - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<uint32_t>(n);
  }
  return written;
}

// The in-kernel copy is not there for this pair of files.
bool NoInKernelCopy(int error) {
  return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP;
}

class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() { Reset(); }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace

struct HostFile::State {
  enum class Mode { Idle, Reading, Writing };

  int fd = -1;
  bool cached = false;
  dev_t device = 0;
  ino_t inode = 0;
  Mode mode = Mode::Idle;
  // The host's position in the file.
  uint64_t position = 0;
  // The file's size, while nothing else may have changed it.
  bool size_known = false;
  uint64_t size = 0;
  // Read-ahead, made at first use and left uninitialised: most files are
  // read whole by fewer bytes than it holds.
  std::unique_ptr<uint8_t[]> buffer;
  // Reading: buffer[next, end) not yet given out; the host position is at end.
  uint32_t next = 0;
  uint32_t end = 0;
  // Writing: `waiting` bytes of `source` from `source_offset` go at the host
  // position. The source is a handle of its own, so that it outlives the
  // one the copy reads through.
  OwnedFd source;
  dev_t source_device = 0;
  ino_t source_inode = 0;
  uint64_t source_offset = 0;
  uint32_t waiting = 0;
  // Bytes that have joined the copy since the file system's room was last
  // looked at.
  uint32_t unchecked = 0;
  bool in_kernel = true;
  // A failure writing the waiting copy out that no call has reported yet.
  DosError unreported = DosError::None;

  void Allocate() {
    if (buffer) return;
    buffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferBytes);
  }

  void Keep(DosError e) {
    if (unreported == DosError::None) unreported = e;
  }

  void Advance(uint32_t written) {
    position += written;
    size = std::max(size, position);
  }

  // Copies `count` bytes of the source from `offset` to the host position
  // through user space; `error` as WriteAll's.
  uint32_t CopyThrough(uint64_t offset, uint32_t count, int& error) {
    Allocate();
    error = 0;
    uint32_t done = 0;
    while (done < count) {
      const ssize_t n = ::pread(source.get(), buffer.get(), std::min(count - done, kBufferBytes),
                                static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : EIO;  // the source ended under the copy
        break;
      }
      const uint32_t written = WriteAll(fd, buffer.get(), static_cast<uint32_t>(n), error);
      done += written;
      if (error != 0) break;
    }
    return done;
  }

  // Writes the waiting copy out; on failure the rest of it is dropped.
  DosError Flush() {
    if (mode != Mode::Writing) return DosError::None;
    mode = Mode::Idle;
    const uint32_t count = std::exchange(waiting, 0);
    auto offset = static_cast<off_t>(source_offset);
    uint32_t done = 0;
    int error = 0;
    while (done < count && in_kernel && in_kernel_copy.load(std::memory_order_relaxed)) {
      const ssize_t n = ::copy_file_range(source.get(), &offset, fd, nullptr, count - done, 0);
      if (n > 0) {
        done += static_cast<uint32_t>(n);
      } else if (n == 0) {
        error = EIO;  // the source ended under the copy
        break;
      } else if (errno != EINTR) {
        error = errno;
        in_kernel = !NoInKernelCopy(error);
        if (!in_kernel) error = 0;
        break;
      }
    }
    if (done < count && error == 0) {
      done += CopyThrough(static_cast<uint64_t>(offset), count - done, error);
    }
    Advance(done);
    if (error == 0) return DosError::None;
    size_known = false;  // where the host stopped is its own business
    return IsFull(error) ? DosError::DiskFull : DosError::WriteFault;
  }

  // Writes the waiting copy out from `from`'s read-ahead when it holds the
  // bytes, and the copy goes on after them; else as Flush.
  DosError FlushFrom(const State& from) {
    if (mode != Mode::Writing) return DosError::None;
    const uint64_t start = from.position - from.end;
    if (from.mode != Mode::Reading || from.device != source_device || from.inode != source_inode ||
        source_offset < start || source_offset + waiting > from.position) {
      return Flush();
    }
    int error = 0;
    const uint32_t done = WriteAll(fd, from.buffer.get() + (source_offset - start), waiting, error);
    Advance(done);
    source_offset += waiting;
    waiting = 0;
    if (error == 0) return DosError::None;
    mode = Mode::Idle;
    size_known = false;
    return IsFull(error) ? DosError::DiskFull : DosError::WriteFault;
  }

  // Gives read-ahead back, so that the host position is the file's.
  bool Unread() {
    if (mode != Mode::Reading) return true;
    mode = Mode::Idle;
    const uint32_t ahead = end - next;
    next = end = 0;
    if (ahead == 0) return true;
    if (::lseek(fd, -static_cast<off_t>(ahead), SEEK_CUR) < 0) {
      size_known = false;
      return false;
    }
    position -= ahead;
    return true;
  }

  // Back to the host's position, the buffer empty; failures of a write-out
  // wait for a Write or Close to report them.
  bool Settle() {
    if (mode == Mode::Writing) {
      Keep(Flush());
      return true;
    }
    return Unread();
  }

  // Fills the read-ahead from the host position; false on a read failure.
  bool Refill() {
    mode = Mode::Idle;
    next = end = 0;
    Allocate();
    uint32_t want = kBufferBytes;
    if (size_known)
      want = static_cast<uint32_t>(std::min<uint64_t>(want, size - std::min(size, position)));
    uint32_t n = 0;
    if (want > 0 && !ReadAll(fd, buffer.get(), want, n)) {
      size_known = false;
      return false;
    }
    position += n;
    if (n < want || (!size_known && n < kBufferBytes)) {
      size = position;  // the host said where the file ends
      size_known = true;
    }
    if (n > 0) {
      mode = Mode::Reading;
      end = n;
    }
    return true;
  }

  bool HasRoom() const {
    struct statvfs info {};
    if (::fstatvfs(fd, &info) != 0) return false;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize >= kRoomForWaiting;
  }
};

HostFile::HostFile(int fd) : state_(std::make_unique<State>()) {
  state_->fd = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return;
  state_->cached = S_ISREG(info.st_mode);
  state_->device = info.st_dev;
  state_->inode = info.st_ino;
  state_->size = static_cast<uint64_t>(info.st_size);
  // The kernel's own files (/proc) show a size of 0 whatever they hold.
  state_->size_known = state_->cached && info.st_size > 0;
}

HostFile::~HostFile() {
  if (state_ && state_->fd >= 0) Close();
}

HostFile::HostFile(HostFile&& other) noexcept = default;

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (state_ && state_->fd >= 0) Close();
    state_ = std::move(other.state_);
  }
  return *this;
}

void HostFile::UseInKernelCopy(bool use) {
  in_kernel_copy.store(use, std::memory_order_relaxed);
}

DosError HostFile::Read(void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  State& s = *state_;
  auto* out = static_cast<uint8_t*>(buffer);
  if (!s.cached) return ReadAll(s.fd, out, count, got) ? DosError::None : DosError::ReadFault;
  if (s.mode == State::Mode::Writing) s.Keep(s.Flush());
  while (got < count) {
    if (s.mode == State::Mode::Reading && s.next < s.end) {
      const uint32_t n = std::min(count - got, s.end - s.next);
      std::memcpy(out + got, s.buffer.get() + s.next, n);
      s.next += n;
      got += n;
      continue;
    }
    if (s.size_known && s.position >= s.size) break;  // the end, as the host told
    const uint32_t left = count - got;
    if (left >= kBufferBytes) {
      // A large read needs no copy through the buffer.
      s.mode = State::Mode::Idle;
      s.next = s.end = 0;
      uint32_t n = 0;
      const bool ok = ReadAll(s.fd, out + got, left, n);
      got += n;
      s.position += n;
      if (!ok) s.size_known = false;
      return ok ? DosError::None : DosError::ReadFault;
    }
    if (!s.Refill()) return DosError::ReadFault;
    if (s.mode != State::Mode::Reading) break;
  }
  return DosError::None;
}

DosError HostFile::Write(const void* buffer, uint32_t count, uint32_t& written,
                         const HostFile* copied_from) {
  written = 0;
  State& s = *state_;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int error = 0;
  if (!s.cached) {
    written = WriteAll(s.fd, in, count, error);
    return error == 0 || IsFull(error) ? DosError::None : DosError::WriteFault;
  }
  if (!s.Unread()) return DosError::WriteFault;
  const State* from = copied_from ? copied_from->state_.get() : nullptr;
  const bool copy = from != nullptr && count <= kMaxWaitingBytes;
  // Where the bytes are in the source: they end where its reader is.
  const uint64_t from_offset = copy ? from->position - from->end + from->next - count : 0;
  if (s.mode == State::Mode::Writing &&
      (!copy || from->device != s.source_device || from->inode != s.source_inode ||
       from_offset != s.source_offset + s.waiting || s.waiting + count > kMaxWaitingBytes)) {
    s.Keep(from != nullptr ? s.FlushFrom(*from) : s.Flush());
    s.mode = State::Mode::Idle;  // this write starts anew
  }
  // A copy that goes on looks at the room again as often as one that starts.
  if (s.mode == State::Mode::Writing && s.unchecked + count > kMaxWaitingBytes) {
    if (s.HasRoom()) {
      s.unchecked = 0;
    } else {
      s.Keep(s.FlushFrom(*from));
      s.mode = State::Mode::Idle;
    }
  }
  if (const DosError e = std::exchange(s.unreported, DosError::None); e != DosError::None) {
    return e == DosError::DiskFull ? DosError::None : e;  // a full disk: nothing written
  }
  if (copy && s.mode == State::Mode::Idle && s.HasRoom()) {
    if (s.source.get() < 0 || from->device != s.source_device || from->inode != s.source_inode) {
      s.source.Reset(::fcntl(from->fd, F_DUPFD_CLOEXEC, 0));
      s.source_device = from->device;
      s.source_inode = from->inode;
    }
    if (s.source.get() >= 0) {
      s.mode = State::Mode::Writing;
      s.source_offset = from_offset;
      s.unchecked = 0;
    }
  }
  if (s.mode != State::Mode::Writing) {
    written = WriteAll(s.fd, in, count, error);
    s.Advance(written);
    if (error != 0) s.size_known = false;
    return error == 0 || IsFull(error) ? DosError::None : DosError::WriteFault;
  }
  s.waiting += count;
  s.unchecked += count;
  written = count;
  return DosError::None;
}

DosError HostFile::Seek(uint64_t offset_from_start) {
  State& s = *state_;
  if (s.cached) {
    if (s.mode == State::Mode::Reading && offset_from_start + s.end >= s.position &&
        offset_from_start <= s.position) {
      s.next = static_cast<uint32_t>(offset_from_start + s.end - s.position);
      return DosError::None;
    }
    s.Keep(s.Flush());
    s.mode = State::Mode::Idle;
    s.next = s.end = 0;
    if (offset_from_start == s.position) return DosError::None;
  }
  if (::lseek(s.fd, static_cast<off_t>(offset_from_start), SEEK_SET) < 0) {
    s.size_known = false;
    return DosError::ReadFault;
  }
  s.position = offset_from_start;
  return DosError::None;
}

DosError HostFile::Truncate() {
  State& s = *state_;
  if (s.cached && !s.Settle()) return DosError::WriteFault;
  const off_t position = ::lseek(s.fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(s.fd, position) != 0) {
    s.size_known = false;
    return DosError::WriteFault;
  }
  s.position = static_cast<uint64_t>(position);
  s.size = s.position;
  s.size_known = s.cached;
  return DosError::None;
}

void HostFile::Settle() {
  State& s = *state_;
  if (!s.cached) return;
  if (!s.Settle()) s.Keep(DosError::ReadFault);
  s.size_known = false;  // others may change it now
}

bool HostFile::SameFile(const HostFile& other) const {
  return state_->device == other.state_->device && state_->inode == other.state_->inode;
}

bool HostFile::JustGave(const void* data, uint32_t count) const {
  const State& s = *state_;
  return s.mode == State::Mode::Reading && count > 0 && s.next >= count &&
         std::memcmp(s.buffer.get() + (s.next - count), data, count) == 0;
}

bool HostFile::ReadRefills(uint32_t count) const {
  const State& s = *state_;
  return s.cached && s.mode == State::Mode::Reading && count > s.end - s.next;
}

void HostFile::WriteOutFrom(const HostFile& source) {
  State& s = *state_;
  s.Keep(s.FlushFrom(*source.state_));
}

bool HostFile::CopiesFrom(const HostFile& source) const {
  const State& s = *state_;
  return s.mode == State::Mode::Writing && s.source_device == source.state_->device &&
         s.source_inode == source.state_->inode;
}

DosError HostFile::Close() {
  State& s = *state_;
  if (s.fd < 0) return DosError::InvalidHandle;
  if (s.cached) s.Keep(s.Flush());
  s.source.Reset();
  const int result = ::close(std::exchange(s.fd, -1));
  const DosError unreported = std::exchange(s.unreported, DosError::None);
  if (unreported != DosError::None || result != 0) return DosError::WriteFault;
  return DosError::None;
}

}  // namespace vpc
