// SPDX-License-Identifier: GPL-2.0-or-later
// A diagnostic record of what a front-end shows and takes, for measuring the
// latency of start-up and of keys: one line per presented frame and per key
// event received, flushed at once so that a watcher can follow it live.
//   frame N SINCE_START_US MONOTONIC_US DIGEST
//   key N SINCE_START_US MONOTONIC_US NAME
// N counts frames (keys) from 1. SINCE_START_US is the time since the program
// began (its static initialisation); MONOTONIC_US is the host's monotonic
// clock (CLOCK_MONOTONIC on Linux), so that a watcher that started the
// process can measure from its own launch. DIGEST (16 hex digits) hashes the picture's pixels
// without the palette: a frame whose digest differs from the one before it
// shows a changed picture, not only changed colours.
#pragma once

#include <filesystem>
#include <string>

namespace vpc {
class Machine;
struct KeyStroke;
}  // namespace vpc

namespace frontend {

// Starts writing the trace to `file` (truncated); false with `error` set to
// the reason when it cannot be opened. Without a started trace the calls
// below do nothing; after a line that cannot be written the trace stops, and
// StopFrameTrace reports it.
bool StartFrameTrace(const std::filesystem::path& file, std::string& error);
bool FrameTraceActive();
// The front-end has just presented the machine's screen.
void TraceFrame(vpc::Machine& machine);
// A key event has reached the front-end; its NAME is "scan:ascii" in hex.
void TraceKey(const vpc::KeyStroke& key);
// Closes the trace (a later Start opens a new one); false with `error` set
// to the reason when some of it could not be written.
bool StopFrameTrace(std::string& error);

}  // namespace frontend
