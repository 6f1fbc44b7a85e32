// An open host file with a disk cache in front of it: runs of small
// sequential reads, and the writes of a copy loop (2,048-byte blocks), reach
// the host in large pieces.
//
// Only regular files are cached; devices and pipes are read and written as
// asked. A cached file reads ahead into a buffer; a seek that lands in it
// keeps it. The file's
// size, known from the host at open and kept by its own writes, ends a read
// at the end of the file without asking the host; whatever another handle
// or program may have changed (Settle) makes the host's word count again.
//
// Only the blocks of a copy wait (a Write of the bytes the last Read gave
// out from another file's read-ahead), so that every other write, a log line
// for one, is on the host when Write returns, for whoever reads the file
// next. A waiting copy is kept as a range of its source file, not as bytes,
// and written out from the source's read-ahead while that still holds the
// bytes (the owner writes out the copies from a file before its read-ahead
// is filled anew, WriteOutFrom): the bytes as the program read them, in one
// copy. Otherwise the host copies the range from file to file itself,
// through user space only where it cannot. A copy is also written out before
// a read, a seek, a change of size, a write to its source and at Close;
// read-ahead is given back (the host position moved back) before a write.
// The owner settles the other handles of the same file before each read or
// write through one of them, and the copies waiting on a file before each
// write to it (CopiesFrom).
//
// A full disk is a short count at Write, as DOS reports it. Bytes of a copy
// left waiting are counted as written, so:
// - a copy waits only while the host's file system has room for several
//   times what may wait; nearer to full it goes to the host at once and its
//   count is exact;
// - when writing out what waits still fails (the disk filled meanwhile, or a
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
  // The read-ahead: large enough that the host sees few calls, small enough
  // to stay in the processor's cache between the copy into it, the copies
  // out to the reader and the write of a copy from it. Measured side by side,
  // a 512 MB copy was fastest with 512 KB (195-250 ms; 64 KB 225-335, 128 KB
  // 212-325, 1 MB 260-300, and 256 KB 350-390 into folders just made, for
  // reasons of the host's own). It is reserved at first use and filled only
  // as far as the file goes.
  static constexpr uint32_t kBufferBytes = 512 * 1024;
  // At most this much of a copy waits to be written out; a copy loop's
  // blocks go out as its source's read-ahead is filled anew.
  static constexpr uint32_t kMaxWaitingBytes = kBufferBytes;

  // Takes `fd`, positioned at the file's start, over; it is closed by Close
  // or, failures unreported, by the destructor.
  explicit HostFile(int fd);
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;

  DosError Read(void* buffer, uint32_t count, uint32_t& got);
  // `copied_from`: the file whose JustGave holds for these bytes, or none;
  // only then may they wait.
  DosError Write(const void* buffer, uint32_t count, uint32_t& written,
                 const HostFile* copied_from);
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
  // Whether a copy from `source` waits here to be written out.
  bool CopiesFrom(const HostFile& source) const;
  // Whether a Read of `count` bytes takes more than the read-ahead holds,
  // so that it is filled anew.
  bool ReadRefills(uint32_t count) const;
  // Writes out the copy from `source` waiting here, from the source's
  // read-ahead while it still holds the bytes; a failure waits for the next
  // Write or Close to report it.
  void WriteOutFrom(const HostFile& source);

  // Whether waiting copies are written out by the host's in-kernel copy
  // where it has one (the default), or always read and written back here as
  // where it has none; for comparing the two.
  static void UseInKernelCopy(bool use);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vpc
