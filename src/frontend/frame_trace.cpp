// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame_trace.h"

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/bios/keyboard.h"
#include "platform/capture/screen_capture.h"
#include "platform/host/replace_file.h"

namespace frontend {
namespace {

struct Trace {
  // The trace takes its name when it stops.
  std::unique_ptr<vpc::host::NewFile> file;
  uint64_t frames = 0;
  uint64_t keys = 0;
  std::string failure;  // why the trace stopped early; empty while it goes on
};

// The first line that does not get through ends the trace, whose later
// lines would mislead.
void EndLine(Trace& trace, const char* line, int printed) {
  if (printed >= 0 && trace.file->Append(std::string_view(line, size_t(printed)), trace.failure))
    return;
  if (trace.failure.empty()) trace.failure = "a line could not be made";
  trace.file.reset();
}

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

// The steady clock counts from the host's monotonic start (CLOCK_MONOTONIC
// on Linux), which a watcher reads too.
int64_t MonotonicMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Taken during static initialisation, the nearest the program can come to
// its own start without the kernel's coarse start time.
const int64_t kProgramStartUs = MonotonicMicroseconds();

// FNV-1a over the pixels: cheap, and any change of the picture shows.
uint64_t PixelDigest(const vpc::ScreenImage& image) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const uint8_t byte : image.pixels) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

bool StartFrameTrace(const std::filesystem::path& file, std::string& error) {
  Trace& trace = TheTrace();
  trace = Trace{};
  trace.file = vpc::host::NewFile::Begin(file, error);
  return trace.file != nullptr;
}

bool FrameTraceActive() {
  return TheTrace().file != nullptr;
}

void TraceFrame(vpc::Machine& machine) {
  Trace& trace = TheTrace();
  if (!trace.file) return;
  // The time first: capturing the picture takes time of its own.
  const int64_t now_us = MonotonicMicroseconds();
  const uint64_t digest = PixelDigest(vpc::CaptureScreen(machine));
  char line[128];
  EndLine(
      trace, line,
      std::snprintf(line, sizeof line, "frame %" PRIu64 " %" PRId64 " %" PRId64 " %016" PRIx64 "\n",
                    ++trace.frames, now_us - kProgramStartUs, now_us, digest));
}

void TraceKey(const vpc::KeyStroke& key) {
  Trace& trace = TheTrace();
  if (!trace.file) return;
  const int64_t now_us = MonotonicMicroseconds();
  char line[128];
  EndLine(trace, line,
          std::snprintf(line, sizeof line, "key %" PRIu64 " %" PRId64 " %" PRId64 " %02x:%02x\n",
                        ++trace.keys, now_us - kProgramStartUs, now_us, unsigned{key.scan},
                        unsigned{key.ascii}));
}

bool StopFrameTrace(std::string& error) {
  Trace& trace = TheTrace();
  if (trace.file) trace.file->Commit(trace.failure);
  error = trace.failure;
  trace = Trace{};
  return error.empty();
}

}  // namespace frontend
