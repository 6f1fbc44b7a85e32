// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/run_error.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/machine/machine.h"

namespace {

// Where the reports place their code addresses: a range that looks like the
// program's code segment, so that the three lines read as they always did.
constexpr uint32_t kCodeBase = 0x00400000;
constexpr uint32_t kCodeSpanMask = 0x000FFFFC;  // keeps the address 4-aligned

struct PendingError {
  InOutError error;
  uint32_t address;
};
std::optional<PendingError> pending;

// The same failing call gives the same address on every run and in every
// build tree: only the file's bare name and the line go into it.
uint32_t CodeAddress(const CodePlace& where) {
  std::string_view file = where.file;
  if (const size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  uint32_t hash = 2166136261u;  // FNV-1a
  const auto mix = [&hash](uint8_t byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (const char c : file)
    mix(static_cast<uint8_t>(c));
  for (uint32_t line = where.line; line != 0; line >>= 8)
    mix(static_cast<uint8_t>(line));
  return kCodeBase + (hash & kCodeSpanMask);
}

std::string Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

}  // namespace

std::string InOutErrorText(InOutError error) {
  switch (error) {
    case InOutError::FileNotFound:
      return "File not found";
    case InOutError::PathNotFound:
      return "Path not found";
    case InOutError::TooManyOpenFiles:
      return "Too many open files";
    case InOutError::AccessDenied:
      return "Access denied";
    case InOutError::InvalidFileHandle:
      return "Invalid file handle";
    case InOutError::NotEnoughMemory:
      return "Not enough memory";
    case InOutError::InvalidDrive:
      return "Invalid drive specified";
    case InOutError::CannotRemoveCurrentDir:
      return "Cannot remove current directory";
    case InOutError::NoMoreFiles:
      return "No more files";
    case InOutError::WriteFault:
      return "Write fault";
    case InOutError::ReadFault:
      return "Read fault";
    case InOutError::ReadPastEnd:
      return "Read past end of file";
    case InOutError::DiskFull:
      return "Disk Full";
    case InOutError::FileNotAssigned:
      return "File not assigned";
    case InOutError::FileNotOpen:
      return "File not open";
    case InOutError::FileNotOpenForInput:
      return "File not open for input";
    case InOutError::FileNotOpenForOutput:
      return "File not open for output";
    case InOutError::InvalidInput:
      return "Invalid input";
    case InOutError::InvalidFilename:
      return "Invalid filename";
  }
  // A DOS code outside the list above still names its number.
  return "I/O error " + std::to_string(static_cast<unsigned>(error));
}

void RunError(InOutError error, CodePlace where) {
  throw RunErrorStop{error, CodeAddress(where)};
}

void RunErrorFromDos(uint16_t dos_error, CodePlace where) {
  // The runtime reports a DOS failure under the DOS error's own number, so
  // most codes carry over as they are. A device failure keeps its own text:
  // calling a failed write "Disk Full" or a failed read "Read past end of
  // file" would send the user looking for the wrong fault.
  RunError(static_cast<InOutError>(dos_error), where);
}

std::string RunErrorReportLine1(const RunErrorStop& stop) {
  return "An unhandled exception occurred at $" + Hex8(stop.address) + " :";
}

std::string RunErrorReportLine2(const RunErrorStop& stop) {
  return "EInOutError : " + InOutErrorText(stop.error);
}

std::string RunErrorReportLine3(const RunErrorStop& stop) {
  return "  $" + Hex8(stop.address);
}

void WriteRunErrorReport(const RunErrorStop& stop) {
  const std::string lines[] = {RunErrorReportLine1(stop), RunErrorReportLine2(stop),
                               RunErrorReportLine3(stop)};
  vpc::Console& console = vpc::Machine::Current().console();
  for (const std::string& line : lines)
    console.WriteLine(line);
}

void SetPendingIoError(InOutError error, CodePlace where) {
  // The first error stays: later reads on the way to the check do not hide it.
  if (!pending) pending = PendingError{error, CodeAddress(where)};
}

void CheckIo() {
  if (!pending) return;
  const PendingError error = *pending;
  pending.reset();
  throw RunErrorStop{error.error, error.address};
}

void ClearPendingIoError() {
  pending.reset();
}
