// An open host file with a disk cache in front of it: runs of small
// sequential reads, and the writes of a copy loop (2,048-byte blocks), reach
// the host in large pieces.
//
// Only regular files are cached; devices and pipes are read and written as
// asked. A cached file holds one buffer, used either for reading ahead or
// for writes not yet on the host; it is written out before a read, a seek, a
// change of size and at Close, and read-ahead is given back (the host
// position moved back) before a write. The owner settles the other handles
// of the same file before each read or write through one of them.
//
// A write waits in the buffer only when the caller says it may: the DOS
// lets the writes of a copy wait (bytes just read from another file), so
// that every other write, a log line for one, is on the host when Write
// returns, for whoever reads the file next.
//
// A full disk is a short count at Write, as DOS reports it. Bytes a Write
// takes into the buffer are counted as written, so:
// - a write is taken into the buffer only while the host's file system has
//   room for several buffers; nearer to full it goes to the host at once and
//   its count is exact;
// - when writing out the buffer still fails (the disk filled meanwhile, or a
//   device error), the Write that caused it, or else the next Write, reports
//   it: a full disk as a count of 0, any other failure as WriteFault; a
//   failure that no Write reports is WriteFault at Close. Bytes that could
//   not be written are dropped, and the file ends where the host stopped.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dos_files.h"

namespace vpc {

class HostFile {
 public:
  // Large enough that the host sees few calls, small enough to stay in the
  // processor's cache between the copy into it and the copy out: a 512 MB
  // copy measured slower with 128 KB or more, and with 32 KB.
  static constexpr uint32_t kBufferBytes = 64 * 1024;

  // Takes `fd` over; it is closed by Close or, failures unreported, by the
  // destructor.
  explicit HostFile(int fd);
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;

  DosError Read(void* buffer, uint32_t count, uint32_t& got);
  // `may_wait`: the bytes may stay in the buffer for now.
  DosError Write(const void* buffer, uint32_t count, uint32_t& written, bool may_wait);
  DosError Seek(uint64_t offset_from_start);
  // Ends the file at the current position.
  DosError Truncate();
  DosError Close();

  // Puts writes waiting in the buffer on the host and drops read-ahead, so
  // that other handles, searches and started programs see the file as it is
  // and this one sees their changes; a failure waits for the next Write or
  // Close to report it.
  void Settle();
  // Whether both name the same host file.
  bool SameFile(const HostFile& other) const;
  // Whether `data` is what the last read gave out, taken from read-ahead.
  bool JustGave(const void* data, uint32_t count) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vpc
