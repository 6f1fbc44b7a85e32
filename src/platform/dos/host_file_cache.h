// SPDX-License-Identifier: GPL-2.0-or-later
// An open host file with a disk cache in front of it: runs of small
// sequential reads, and the writes of a copy loop, reach the host in large
// pieces.
//
// Each handle has one buffer, used as read-ahead or as write-behind. Reading
// fills it from the host; a seek that lands in it keeps it. The file's size,
// known from the host at open and kept by its own writes, ends a read at the
// end of the file without asking the host; whatever another handle or
// program may have changed (Settle) makes the host's word count again.
//
// A write of whole 2,048-byte blocks (a copy loop's) waits behind what
// waits already, and what waits goes to the host when the next does not fit,
// before a read, a seek, a change of size, at Close and at Settle. Any other
// write - a log line, the short last block of a copy - puts what waits and
// itself on the host before it returns, for whoever reads the file next.
// Read-ahead is given back (the host position moved back) before a write.
// The owner settles the other handles of the same file before each read or
// write through one of them, and every handle before a search or a started
// program.
//
// A full disk is a short count at Write, as DOS reports it. Blocks that wait
// are counted as written, so:
// - blocks wait only while the host's file system has room for several
//   times what may wait; nearer to full they go to the host at once and
//   their count is exact;
// - when writing out what waits still fails (the disk filled meanwhile, or a
//   device error), the Write that caused it, or else the next Write, reports
//   it: a full disk as a count of 0, any other failure as WriteFault; a
//   failure that no Write reports is WriteFault at Close. Bytes that could
//   not be written are dropped, and the file ends where the host stopped.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dos/dos_error.h"
#include "platform/host/host_folder.h"

namespace vpc {

class HostFile {
 public:
  // The buffer: large enough that the host sees few calls, small enough to
  // stay in the processor's cache between the copies into it and out of it.
  // It is made at first use and filled only as far as the file goes.
  static constexpr uint32_t kBufferBytes = 512 * 1024;
  // Writes of whole blocks of this size wait in the buffer.
  static constexpr uint32_t kBlockBytes = 2048;

  // Takes `handle`, a regular file positioned at its start, over; it is
  // closed by Close or, failures unreported, by the destructor.
  // `entry`: what the host said of the file as it was opened.
  HostFile(host::Handle handle, const host::Entry& entry);
  ~HostFile();
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;

  DosError Read(void* buffer, uint32_t count, uint32_t& got);
  DosError Write(const void* buffer, uint32_t count, uint32_t& written);
  DosError Seek(uint64_t offset_from_start);
  // Ends the file at the current position.
  DosError Truncate();
  DosError Close();

  // Puts what waits on the host and drops read-ahead, so that other
  // handles, searches and started programs see the file as it is and this
  // one sees their changes; a failure waits for the next Write or Close to
  // report it.
  void Settle();
  // Whether both name the same host file.
  bool SameFile(const HostFile& other) const;
  // Whether this is the file the host describes as `entry`.
  bool Is(const host::Entry& entry) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vpc
