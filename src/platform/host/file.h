// SPDX-License-Identifier: GPL-2.0-or-later
// One open host file, read and written as asked: each call goes to the host
// and comes back with what the host did, so that a cache above it decides
// every piece of buffering itself.
#pragma once

#include <cstdint>
#include <system_error>

#include "platform/host/host_folder.h"

namespace vpc::host {

class File {
 public:
  File() = default;
  // Takes the open `handle` over; the file is closed by Close or, its
  // failure unreported, when this goes.
  explicit File(Handle handle) : handle_(std::move(handle)) {}

  bool valid() const { return handle_.valid(); }
  // What the host says of the open file.
  Entry Stat() const;
  // Reads at the host's position until `count` bytes or the end of the file;
  // `got` says how many came, also on failure.
  std::error_code Read(void* out, uint32_t count, uint32_t& got);
  // Writes at the host's position until `count` bytes or a failure;
  // `written` says how many went.
  std::error_code Write(const void* in, uint32_t count, uint32_t& written);
  // Moves the host's position to `offset` from the start.
  std::error_code Seek(uint64_t offset);
  // Makes the file `size` bytes long; the position stays.
  std::error_code Truncate(uint64_t size);
  // Whether the file system that holds the file has at least `bytes` free
  // for this process; false also when the host cannot tell.
  bool HasRoomFor(uint64_t bytes) const;
  std::error_code Close();

 private:
  Handle handle_;
};

// Whether a failure to write is the disk (or the user's share of it) being
// full.
bool IsDiskFull(const std::error_code& error);

}  // namespace vpc::host
