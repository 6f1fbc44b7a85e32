#include "platform/host_file_cache.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vpc {
namespace {

// Room the file system must have left for a write to wait in the buffer.
constexpr uint64_t kRoomForBuffering = 4ull * HostFile::kBufferBytes;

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

}  // namespace

struct HostFile::State {
  enum class Mode { Idle, Reading, Writing };

  int fd = -1;
  bool cached = false;
  dev_t device = 0;
  ino_t inode = 0;
  Mode mode = Mode::Idle;
  // Made at first use, left uninitialised: most files are read whole by
  // fewer bytes than it holds.
  std::unique_ptr<uint8_t[]> buffer;
  // Reading: buffer[next, end) not yet given out; the host position is at end.
  // Writing: buffer[0, end) not yet on the host, which is positioned at 0.
  uint32_t next = 0;
  uint32_t end = 0;
  // A failure writing the buffer out that no call has reported yet.
  DosError unreported = DosError::None;

  void Allocate() {
    if (!buffer) buffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferBytes);
  }

  void Keep(DosError e) {
    if (unreported == DosError::None) unreported = e;
  }

  // Writes the buffer out; on failure the rest of it is dropped.
  DosError Flush() {
    if (mode != Mode::Writing) return DosError::None;
    mode = Mode::Idle;
    const uint32_t count = std::exchange(end, 0);
    int error = 0;
    WriteAll(fd, buffer.get(), count, error);
    if (error == 0) return DosError::None;
    return IsFull(error) ? DosError::DiskFull : DosError::WriteFault;
  }

  // Gives read-ahead back, so that the host position is the file's.
  bool Unread() {
    if (mode != Mode::Reading) return true;
    mode = Mode::Idle;
    const off_t ahead = static_cast<off_t>(end - next);
    next = end = 0;
    return ahead == 0 || ::lseek(fd, -ahead, SEEK_CUR) >= 0;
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

  bool HasRoom() const {
    struct statvfs info {};
    if (::fstatvfs(fd, &info) != 0) return false;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize >= kRoomForBuffering;
  }
};

HostFile::HostFile(int fd) : state_(std::make_unique<State>()) {
  state_->fd = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) return;
  state_->cached = S_ISREG(info.st_mode);
  state_->device = info.st_dev;
  state_->inode = info.st_ino;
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
    s.mode = State::Mode::Idle;
    s.next = s.end = 0;
    const uint32_t left = count - got;
    if (left >= kBufferBytes) {
      // A large read needs no copy through the buffer.
      uint32_t n = 0;
      const bool ok = ReadAll(s.fd, out + got, left, n);
      got += n;
      return ok ? DosError::None : DosError::ReadFault;
    }
    s.Allocate();
    uint32_t n = 0;
    if (!ReadAll(s.fd, s.buffer.get(), kBufferBytes, n)) return DosError::ReadFault;
    if (n == 0) break;
    s.mode = State::Mode::Reading;
    s.end = n;
  }
  return DosError::None;
}

DosError HostFile::Write(const void* buffer, uint32_t count, uint32_t& written, bool may_wait) {
  written = 0;
  State& s = *state_;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int error = 0;
  if (!s.cached) {
    written = WriteAll(s.fd, in, count, error);
    return error == 0 || IsFull(error) ? DosError::None : DosError::WriteFault;
  }
  if (!s.Unread()) return DosError::WriteFault;
  const bool fits = may_wait && count < kBufferBytes;
  if (s.mode == State::Mode::Writing && (!fits || s.end + count > kBufferBytes)) {
    s.Keep(s.Flush());
  }
  if (const DosError e = std::exchange(s.unreported, DosError::None); e != DosError::None) {
    return e == DosError::DiskFull ? DosError::None : e;  // a full disk: nothing written
  }
  const bool buffer_it = fits && (s.mode == State::Mode::Writing || s.HasRoom());
  if (!buffer_it) {
    written = WriteAll(s.fd, in, count, error);
    return error == 0 || IsFull(error) ? DosError::None : DosError::WriteFault;
  }
  s.Allocate();
  std::memcpy(s.buffer.get() + s.end, in, count);
  s.end += count;
  s.mode = State::Mode::Writing;
  written = count;
  return DosError::None;
}

DosError HostFile::Seek(uint64_t offset_from_start) {
  State& s = *state_;
  if (s.cached) s.Settle();
  if (::lseek(s.fd, static_cast<off_t>(offset_from_start), SEEK_SET) < 0) {
    return DosError::ReadFault;
  }
  return DosError::None;
}

DosError HostFile::Truncate() {
  State& s = *state_;
  if (s.cached && !s.Settle()) return DosError::WriteFault;
  const off_t position = ::lseek(s.fd, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(s.fd, position) != 0) return DosError::WriteFault;
  return DosError::None;
}

void HostFile::Settle() {
  State& s = *state_;
  if (s.cached && !s.Settle()) s.Keep(DosError::ReadFault);
}

bool HostFile::SameFile(const HostFile& other) const {
  return state_->device == other.state_->device && state_->inode == other.state_->inode;
}

bool HostFile::JustGave(const void* data, uint32_t count) const {
  const State& s = *state_;
  return s.mode == State::Mode::Reading && count > 0 && s.next >= count &&
         std::memcmp(s.buffer.get() + (s.next - count), data, count) == 0;
}

DosError HostFile::Close() {
  State& s = *state_;
  if (s.fd < 0) return DosError::InvalidHandle;
  if (s.cached) s.Keep(s.Flush());
  const int result = ::close(std::exchange(s.fd, -1));
  const DosError unreported = std::exchange(s.unreported, DosError::None);
  if (unreported != DosError::None || result != 0) return DosError::WriteFault;
  return DosError::None;
}

}  // namespace vpc
