// SPDX-License-Identifier: GPL-2.0-or-later
// A file system that is full, for tests of what a full disk does: a tiny
// tmpfs, filled up, in a mount namespace of this thread's own, so that it
// goes with the test process whatever happens. The host must let the test
// mount (root); where it does not, there is none.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/scratch_folder.h"

class FullDisk {
 public:
  // nullptr when the host lets this process make no such file system.
  static std::unique_ptr<FullDisk> Make() {
    std::unique_ptr<FullDisk> disk(new FullDisk);
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk->folder().c_str(), "tmpfs", 0, "size=64k") != 0) {
      return nullptr;
    }
    disk->mounted_ = true;
    // "full" is made while the file system still has room for its entry.
    std::ofstream(disk->folder() / "full").flush();
    std::ofstream filler(disk->folder() / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
    return disk;
  }
  // The scratch folder goes after the file system is taken off it.
  ~FullDisk() {
    if (mounted_) umount2(folder().c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // The folder that holds "full", an empty file no byte can be written to.
  const std::filesystem::path& folder() const { return scratch_.path(); }

 private:
  FullDisk() = default;
  test_support::ScratchFolder scratch_;
  bool mounted_ = false;
};
