// A file system that is full, for tests of what a full disk does: a tiny
// tmpfs, filled up, in a mount namespace of this thread's own, so that it
// goes with the test process whatever happens. The host must let the test
// mount (root); where it does not, there is none.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class FullDisk {
 public:
  // nullptr when the host lets this process make no such file system.
  static std::unique_ptr<FullDisk> Make() {
    std::string templ = (std::filesystem::temp_directory_path() / "vk-full-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) return nullptr;
    std::unique_ptr<FullDisk> disk(new FullDisk(templ));
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", templ.c_str(), "tmpfs", 0, "size=64k") != 0) {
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
  ~FullDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // The folder that holds "full", an empty file no byte can be written to.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  explicit FullDisk(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path folder_;
  bool mounted_ = false;
};
