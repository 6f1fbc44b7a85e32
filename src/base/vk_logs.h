// SPDX-License-Identifier: GPL-2.0-or-later
// The run's optional log, Vkstartr.log: a time stamp line, then exactly the
// lines callers pass, each flushed at once. Callers test `logs` before every
// WriteLog.
#pragma once

#include <string_view>

// True exactly while the log file is open.
extern bool logs;

void InitLogs(std::string_view file_name);
void WriteLog(std::string_view text);
// The original's interface; only tests call these now.
void FlushLog();
void CloseLog();

// Tests: back to the state at program start (closed, `logs` false).
void ResetLogs();
