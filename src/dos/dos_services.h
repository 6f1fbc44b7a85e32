// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS folder and program services the script commands use directly.
// Each returns the DOS error code (0 for success) for the caller to test or
// ignore.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

uint16_t DosDelete(std::string_view path);
uint16_t DosMakeDir(std::string_view path);
uint16_t DosRemoveDir(std::string_view path);
uint16_t DosChangeDir(std::string_view path);
uint16_t DosSetDrive(uint8_t drive);  // 0 = A:
uint8_t DosCurrentDrive();            // 0 = A:; the original's, only tests call it
// The current drive and folder as "C:\GAME" (root: "C:\").
std::string DosGetCurrentDir();

// The local date and time of the DOS clock.
struct DosDateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
DosDateTime DosGetDateTime();

// A find-first/find-next search over a folder.
class DosFind {
 public:
  DosFind();
  ~DosFind();
  DosFind(const DosFind&) = delete;
  DosFind& operator=(const DosFind&) = delete;
  uint16_t First(std::string_view pattern, uint8_t attributes);
  uint16_t Next();
  void Close();
  const std::string& name() const;
  uint8_t attributes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Load and execute (DOS function 4Bh) with a command-line tail and a copy of
// the environment; waits for the program. Returns the DOS error.
uint16_t DosExec(std::string_view program, std::string_view tail);
