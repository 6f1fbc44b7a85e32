// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/host_file_cache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/host/file.h"

namespace vpc {
namespace {

// Room the file system must have left for blocks to wait.
constexpr uint64_t kRoomForWaiting = 4ull * HostFile::kBufferBytes;

// A buffer begins at a page: the kernel's copies into and out of it are at
// their fastest there (one at an odd place in the heap made a 512 MB copy
// 40 % slower).
constexpr std::align_val_t kPage{4096};
struct FreeBuffer {
  void operator()(uint8_t* buffer) const { ::operator delete[](buffer, kPage); }
};
using Buffer = std::unique_ptr<uint8_t[], FreeBuffer>;

// The buffers of closed files, for the next files opened: a script that
// copies many small files would otherwise take one from the heap and give it
// back for each (the heap hands such blocks back to the system at once).
// The launcher has few files open at a time; a few buffers are kept at most.
class SpareBuffers {
 public:
  Buffer Take() {
    if (spare_.empty()) {
      return Buffer(static_cast<uint8_t*>(::operator new[](HostFile::kBufferBytes, kPage)));
    }
    Buffer buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
  }
  void Give(Buffer buffer) {
    constexpr size_t kKept = 4;
    if (buffer && spare_.size() < kKept) spare_.push_back(std::move(buffer));
  }

 private:
  std::vector<Buffer> spare_;
};

SpareBuffers& Spares() {
  thread_local SpareBuffers spares;
  return spares;
}

}  // namespace

struct HostFile::State {
  enum class Mode { Idle, Reading, Writing };

  host::File file;
  uint64_t device = 0;
  uint64_t inode = 0;
  Mode mode = Mode::Idle;
  // The host's position in the file.
  uint64_t position = 0;
  // The file's size on the host, while nothing else may have changed it.
  bool size_known = false;
  uint64_t size = 0;
  // Made at first use and left uninitialised: most files are read whole by
  // fewer bytes than it holds.
  Buffer buffer;
  // Reading: buffer[next, end) not yet given out; the host position is at
  // end. Writing: buffer[0, end) waits to go at the host position.
  uint32_t next = 0;
  uint32_t end = 0;
  // A failure writing out what waited that no call has reported yet.
  DosError unreported = DosError::None;

  State() = default;
  ~State() { Spares().Give(std::move(buffer)); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void Allocate() {
    if (!buffer) buffer = Spares().Take();
  }

  void Keep(DosError e) {
    if (unreported == DosError::None) unreported = e;
  }

  // Writes `count` bytes at the host position; a full disk ends it early
  // with DiskFull.
  DosError WriteOut(const uint8_t* in, uint32_t count, uint32_t& written) {
    const std::error_code e = file.Write(in, count, written);
    position += written;
    size = std::max(size, position);
    if (!e) return DosError::None;
    size_known = false;  // where the host stopped is its own business
    return host::IsDiskFull(e) ? DosError::DiskFull : DosError::WriteFault;
  }

  // Writes out what waits; on failure the rest of it is dropped.
  DosError Flush() {
    if (mode != Mode::Writing) return DosError::None;
    mode = Mode::Idle;
    uint32_t written = 0;
    return WriteOut(buffer.get(), std::exchange(end, 0), written);
  }

  // Gives read-ahead back, so that the host position is the file's.
  bool Unread() {
    if (mode != Mode::Reading) return true;
    mode = Mode::Idle;
    const uint32_t ahead = end - next;
    next = end = 0;
    if (ahead == 0) return true;
    if (file.Seek(position - ahead)) {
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
    const bool ok = want == 0 || !file.Read(buffer.get(), want, n);
    position += n;
    if (!ok) {
      size_known = false;
      return false;
    }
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
};

HostFile::HostFile(host::Handle handle, const host::Entry& entry)
    : state_(std::make_unique<State>()) {
  state_->file = host::File(std::move(handle));
  state_->device = entry.device;
  state_->inode = entry.inode;
  state_->size = entry.size;
  // The kernel's own files (/proc) show a size of 0 whatever they hold.
  state_->size_known = entry.kind == host::Kind::File && entry.size > 0;
}

HostFile::~HostFile() {
  if (state_ && state_->file.valid()) Close();
}

HostFile::HostFile(HostFile&& other) noexcept = default;

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (state_ && state_->file.valid()) Close();
    state_ = std::move(other.state_);
  }
  return *this;
}

DosError HostFile::Read(void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  State& s = *state_;
  auto* out = static_cast<uint8_t*>(buffer);
  s.Keep(s.Flush());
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
      const std::error_code e = s.file.Read(out + got, left, n);
      got += n;
      s.position += n;
      if (e) s.size_known = false;
      return e ? DosError::ReadFault : DosError::None;
    }
    if (!s.Refill()) return DosError::ReadFault;
    if (s.mode != State::Mode::Reading) break;
  }
  return DosError::None;
}

DosError HostFile::Write(const void* buffer, uint32_t count, uint32_t& written) {
  written = 0;
  State& s = *state_;
  const auto* in = static_cast<const uint8_t*>(buffer);
  if (!s.Unread()) return DosError::WriteFault;
  const bool waits = count > 0 && count % kBlockBytes == 0 && count < kBufferBytes;
  if (s.mode == State::Mode::Writing && (!waits || s.end + count > kBufferBytes)) {
    s.Keep(s.Flush());
  }
  if (const DosError e = std::exchange(s.unreported, DosError::None); e != DosError::None) {
    return e == DosError::DiskFull ? DosError::None : e;  // a full disk: nothing written
  }
  // The file system's room is looked at each time the buffer starts to fill.
  if (waits && s.mode == State::Mode::Idle && s.file.HasRoomFor(kRoomForWaiting)) {
    s.Allocate();
    s.mode = State::Mode::Writing;
  }
  if (waits && s.mode == State::Mode::Writing) {
    std::memcpy(s.buffer.get() + s.end, in, count);
    s.end += count;
    written = count;
    return DosError::None;
  }
  const DosError e = s.WriteOut(in, count, written);
  return e == DosError::DiskFull ? DosError::None : e;
}

DosError HostFile::Seek(uint64_t offset_from_start) {
  State& s = *state_;
  if (s.mode == State::Mode::Reading && offset_from_start + s.end >= s.position &&
      offset_from_start <= s.position) {
    s.next = static_cast<uint32_t>(offset_from_start + s.end - s.position);
    return DosError::None;
  }
  s.Keep(s.Flush());
  s.mode = State::Mode::Idle;
  s.next = s.end = 0;
  if (offset_from_start == s.position) return DosError::None;
  if (s.file.Seek(offset_from_start)) {
    s.size_known = false;
    return DosError::ReadFault;
  }
  s.position = offset_from_start;
  return DosError::None;
}

DosError HostFile::Truncate() {
  State& s = *state_;
  if (!s.Settle()) return DosError::WriteFault;
  if (s.file.Truncate(s.position)) {
    s.size_known = false;
    return DosError::WriteFault;
  }
  s.size = s.position;
  s.size_known = true;
  return DosError::None;
}

void HostFile::Settle() {
  State& s = *state_;
  if (!s.Settle()) s.Keep(DosError::ReadFault);
  s.size_known = false;  // others may change it now
}

bool HostFile::Is(const host::Entry& entry) const {
  return entry.kind == host::Kind::File && state_->device == entry.device &&
         state_->inode == entry.inode;
}

bool HostFile::SameFile(const HostFile& other) const {
  return state_->device == other.state_->device && state_->inode == other.state_->inode;
}

DosError HostFile::Close() {
  State& s = *state_;
  if (!s.file.valid()) return DosError::InvalidHandle;
  s.Keep(s.Flush());
  const std::error_code closed = s.file.Close();
  const DosError unreported = std::exchange(s.unreported, DosError::None);
  if (unreported != DosError::None || closed) return DosError::WriteFault;
  return DosError::None;
}

}  // namespace vpc
