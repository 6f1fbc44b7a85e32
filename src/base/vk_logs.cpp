// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/vk_logs.h"

#include <cstdio>
#include <memory>
#include <string>

#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "dos/run_error.h"

bool logs = false;

namespace {

std::unique_ptr<TextOutFile> log_file;

// "31-5-09 14:05"; midnight exactly gives the date alone.
std::string TimeStamp(const DosDateTime& now) {
  char text[32];
  if (now.hour == 0 && now.minute == 0 && now.second == 0) {
    std::snprintf(text, sizeof text, "%d-%d-%02d", now.day, now.month, now.year % 100);
  } else {
    std::snprintf(text, sizeof text, "%d-%d-%02d %02d:%02d", now.day, now.month, now.year % 100,
                  now.hour, now.minute);
  }
  return text;
}

TextOutFile& OpenLog() {
  if (!log_file) RunError(InOutError::FileNotOpen);
  return *log_file;
}

}  // namespace

void InitLogs(std::string_view file_name) {
  log_file = std::make_unique<TextOutFile>();
  log_file->Rewrite(file_name);
  // Not flushed: the stamp reaches the file with the first line logged.
  log_file->WriteLine(TimeStamp(DosGetDateTime()));
}

void WriteLog(std::string_view text) {
  TextOutFile& file = OpenLog();
  file.WriteLine(text);
  file.Flush();
}

void FlushLog() {
  OpenLog().Flush();
}

void CloseLog() {
  OpenLog().Close();
  log_file.reset();
  logs = false;
}

void ResetLogs() {
  // The file's own clean-up writes what is pending and closes it.
  log_file.reset();
  logs = false;
}
