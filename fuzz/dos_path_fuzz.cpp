// SPDX-License-Identifier: GPL-2.0-or-later
// DOS path parsing and resolution on a scratch drive whose folders hold a
// link that leads inside and links that lead outside, with a canary beside
// the drive. The first byte picks the services to call (one bit each), the
// rest is the DOS path. Whatever the path, the host path that HostPath gives
// lies inside the drive's folder, no service reads the canary, and nothing
// outside the drive changes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCanary = "canary: outside the drive";

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// base/c is drive C:, base/outside holds the canary; made once per process.
class Scratch {
 public:
  static Scratch& Get() {
    static Scratch scratch;
    return scratch;
  }
  const fs::path& drive() const { return drive_; }

  // The drive as every input finds it.
  void Reset() const {
    std::error_code ec;
    fs::remove_all(drive_, ec);
    fs::create_directories(drive_ / "game" / "data");
    Write(drive_ / "game" / "a.txt", "inside");
    fs::create_directory_symlink("game", drive_ / "in");
    fs::create_symlink("../game/a.txt", drive_ / "game" / "data" / "up");
    fs::create_directory_symlink("../outside", drive_ / "out");
    fs::create_symlink(outside_ / "canary.txt", drive_ / "game" / "abs");
    fs::create_directory_symlink("../../..", drive_ / "game" / "data" / "top");
  }

  // Whether the input made a file of the canary's name inside the drive (a
  // search may then rightly find one).
  bool DriveHoldsCanaryName() const {
    for (const auto& entry : fs::recursive_directory_iterator(drive_)) {
      if (vpc::dos_path::FoldCase(entry.path().filename().string()) == "canary.txt") return true;
    }
    return false;
  }

  // Aborts when anything outside the drive is not as it was made.
  void CheckOutside() const {
    std::set<fs::path> now;
    for (const auto& entry : fs::recursive_directory_iterator(base_)) {
      if (!vpc::dos_path::IsInside(drive_, entry.path())) now.insert(entry.path());
    }
    if (now != outside_entries_ || Read(outside_ / "canary.txt") != kCanary) std::abort();
  }

 private:
  Scratch() {
    std::string templ = (fs::temp_directory_path() / "vk-fuzz-dos-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    base_ = fs::canonical(templ);
    drive_ = base_ / "c";
    outside_ = base_ / "outside";
    fs::create_directories(outside_ / "folder");
    Write(outside_ / "canary.txt", kCanary);
    Reset();
    for (const auto& entry : fs::recursive_directory_iterator(base_)) {
      if (!vpc::dos_path::IsInside(drive_, entry.path())) outside_entries_.insert(entry.path());
    }
  }
  fs::path base_, drive_, outside_;
  std::set<fs::path> outside_entries_;
};

// A file opened through DOS must not be the canary.
void CheckOpened(vpc::Dos& dos, uint16_t handle) {
  char bytes[64];
  uint32_t got = 0;
  if (dos.Read(handle, bytes, sizeof bytes, got) == vpc::DosError::None &&
      std::string_view(bytes, got) == kCanary) {
    std::abort();
  }
  dos.Close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t services = data[0];
  const std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
  const Scratch& scratch = Scratch::Get();
  scratch.Reset();
  vpc::Dos dos({{'C', scratch.drive()}}, "C:\\GAME\\DATA");

  if (const auto host = dos.HostPath(path)) {
    if (!vpc::dos_path::IsInside(scratch.drive(), host->lexically_normal())) std::abort();
  }
  uint16_t handle = 0;
  if ((services & 0x01) && dos.Open(path, vpc::OpenAccess::Read, handle) == vpc::DosError::None) {
    CheckOpened(dos, handle);
  }
  if ((services & 0x02) && dos.Create(path, handle) == vpc::DosError::None) {
    uint32_t written = 0;
    dos.Write(handle, "x", 1, written);
    dos.Close(handle);
  }
  if (services & 0x04) dos.Delete(path);
  if (services & 0x08) dos.MakeDir(path);
  if (services & 0x10) dos.RemoveDir(path);
  if ((services & 0x20) && dos.ChangeDir(path) == vpc::DosError::None &&
      dos.Open("a.txt", vpc::OpenAccess::Read, handle) == vpc::DosError::None) {
    CheckOpened(dos, handle);
  }
  vpc::DosSearch search;
  if (services & 0x40) {
    for (vpc::DosError e = dos.FindFirst(path, vpc::kAttrAll, search); e == vpc::DosError::None;
         e = dos.FindNext(search)) {
      if (vpc::dos_path::FoldCase(search.name) == "canary.txt" && !scratch.DriveHoldsCanaryName()) {
        std::abort();
      }
    }
  }
  if ((services & 0x80) &&
      dos.Open(path, vpc::OpenAccess::ReadWrite, handle) == vpc::DosError::None) {
    CheckOpened(dos, handle);
  }
  scratch.CheckOutside();
  return 0;
}
