// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/copy_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "dos/realmode.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/machine.h"

namespace {

// Reused by every copy; its content is never looked at after a copy.
std::array<uint8_t, 2048> copy_buffer;

// The console is the only place a copy failure is reported: the menu's
// screen gives way to text mode and the user must acknowledge with Enter.
// The names are shown as DOS took them.
void ReportCopyFailure(std::string_view source, std::string_view destination) {
  InitTextMode();
  WriteLn("error while copying file " + std::string(vpc::DosName(source)) + " to " +
          std::string(vpc::DosName(destination)));
  ReadLn();
}

// A destination the copy has not finished. A disk error takes the fatal stop,
// which unwinds through here: a truncated add-on file must not stay behind to
// pass for an installed one, as with a full disk. Declared before the
// destination's file, so that the file is closed before it is deleted.
class UnfinishedDestination {
 public:
  explicit UnfinishedDestination(std::string name) : name_(std::move(name)) {}
  ~UnfinishedDestination() {
    if (armed_) DosDelete(name_);
  }
  UnfinishedDestination(const UnfinishedDestination&) = delete;
  UnfinishedDestination& operator=(const UnfinishedDestination&) = delete;
  void Arm() { armed_ = true; }
  void Finished() { armed_ = false; }

 private:
  std::string name_;
  bool armed_ = false;
};

// While it lives, the machine knows the copy is what keeps it busy (a
// window says so in its title when it takes long).
class CopyActivity {
 public:
  explicit CopyActivity(std::string_view source) {
    const std::string_view path = vpc::DosName(source);
    const size_t slash = path.find_last_of("\\:/");
    // As DOS shows a name: in capitals.
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    vpc::Machine::Current().BeginActivity("copying " + name);
  }
  ~CopyActivity() {
    if (vpc::Machine* machine = vpc::Machine::CurrentOrNull()) machine->EndActivity();
  }
  CopyActivity(const CopyActivity&) = delete;
  CopyActivity& operator=(const CopyActivity&) = delete;
};

}  // namespace

bool CopyFileBlocks(BinaryFile& source, BinaryFile& destination) {
  for (;;) {
    uint32_t got = 0;
    source.BlockRead(copy_buffer.data(), copy_buffer.size(), got);
    if (got == 0) return true;
    uint32_t written = 0;
    destination.BlockWrite(copy_buffer.data(), got, written);
    if (written < got) return false;
  }
}

void CopyFile(std::string_view source, std::string_view destination) {
  BinaryFile in;
  if (in.Reset(source) != 0) {
    ReportCopyFailure(source, destination);
    return;
  }
  // Creating the destination would empty the source before its first read.
  if (in.IsAt(destination)) {
    in.Close();
    ReportCopyFailure(source, destination);
    return;
  }
  UnfinishedDestination unfinished{std::string(destination)};
  BinaryFile out;
  if (out.Rewrite(destination) != 0) {
    in.Close();
    ReportCopyFailure(source, destination);
    return;
  }
  unfinished.Arm();

  bool disk_full = false;
  {
    const CopyActivity busy(source);
    disk_full = !CopyFileBlocks(in, out);
  }
  in.Close();
  out.Close();
  unfinished.Finished();
  // A shortened add-on file must not pass for an installed one.
  if (disk_full) {
    DosDelete(destination);
    ReportCopyFailure(source, destination);
  }
}
