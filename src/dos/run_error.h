// SPDX-License-Identifier: GPL-2.0-or-later
// The fatal input/output error stop: a failed file operation, an invalid
// number in a text file or any other unexpected run-time error ends the
// program at once. It unwinds to the main routine, the one place that catches
// it, which writes the three-line report to standard output and ends the
// program with exit code 217. The screen mode is not restored first.
#pragma once

#include <cstdint>
#include <string>

// Run-time error numbers of the input/output errors. A failure that DOS
// reports keeps the DOS error's number.
enum class InOutError : uint16_t {
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidFileHandle = 6,
  NotEnoughMemory = 8,
  InvalidDrive = 15,
  CannotRemoveCurrentDir = 16,
  NoMoreFiles = 18,
  WriteFault = 29,  // a device error on writing
  ReadFault = 30,   // a device error on reading
  ReadPastEnd = 100,
  DiskFull = 101,
  FileNotAssigned = 102,
  FileNotOpen = 103,
  FileNotOpenForInput = 104,
  FileNotOpenForOutput = 105,
  InvalidInput = 106,
  InvalidFilename = 123,
};

constexpr int kRunErrorExitCode = 217;

// Where in the code a failing call is written, taken as a default argument
// at the call (std::source_location is missing from compilers still in use).
struct CodePlace {
  const char* file = "";
  uint32_t line = 0;
  static constexpr CodePlace Here(const char* file = __builtin_FILE(),
                                  uint32_t line = __builtin_LINE()) {
    return {file, line};
  }
};

// What is thrown. `address` is the code location of the failed operation as
// the report shows it.
struct RunErrorStop {
  InOutError error;
  uint32_t address;
};

// The error text of the report ("File not found", "Invalid input", ...).
std::string InOutErrorText(InOutError error);

[[noreturn]] void RunError(InOutError error, CodePlace where = CodePlace::Here());

// Maps an error code of the DOS services (the DosError values) to the stop.
[[noreturn]] void RunErrorFromDos(uint16_t dos_error, CodePlace where = CodePlace::Here());

// The three lines of the report, each without its line end.
std::string RunErrorReportLine1(const RunErrorStop& stop);
std::string RunErrorReportLine2(const RunErrorStop& stop);
std::string RunErrorReportLine3(const RunErrorStop& stop);
// Writes the report to standard output through the console.
void WriteRunErrorReport(const RunErrorStop& stop);

// An error that a number read leaves pending on the input: a reader that
// checks at once calls CheckIo() right after the read; otherwise the next
// byte read of any text file finds it and stops.
void SetPendingIoError(InOutError error, CodePlace where = CodePlace::Here());
void CheckIo();
// Tests: forget a pending error.
void ClearPendingIoError();
