#include "frontend/frame_trace.h"

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "platform/host/stdio_file.h"
#include "platform/keyboard.h"
#include "platform/screen_capture.h"

namespace frontend {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Trace {
  std::unique_ptr<std::FILE, CloseFile> file;
  uint64_t frames = 0;
  uint64_t keys = 0;
  std::string failure;  // why the trace stopped early; empty while it goes on
};

std::string LastReason() {
  return errno != 0 ? std::generic_category().message(errno) : "a write failed";
}

// Flushes the line just printed (`printed` is what fprintf returned); the
// first line that does not get through ends the trace, whose later lines
// would mislead.
void EndLine(Trace& trace, int printed) {
  if (printed >= 0 && std::fflush(trace.file.get()) == 0) return;
  trace.failure = LastReason();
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
  errno = 0;
  trace.file.reset(vpc::host::OpenStdioFile(file, "w"));
  if (!trace.file) {
    error = LastReason();
    return false;
  }
  return true;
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
  errno = 0;
  EndLine(trace, std::fprintf(trace.file.get(),
                              "frame %" PRIu64 " %" PRId64 " %" PRId64 " %016" PRIx64 "\n",
                              ++trace.frames, now_us - kProgramStartUs, now_us, digest));
}

void TraceKey(const vpc::KeyStroke& key) {
  Trace& trace = TheTrace();
  if (!trace.file) return;
  const int64_t now_us = MonotonicMicroseconds();
  errno = 0;
  EndLine(trace,
          std::fprintf(trace.file.get(), "key %" PRIu64 " %" PRId64 " %" PRId64 " %02x:%02x\n",
                       ++trace.keys, now_us - kProgramStartUs, now_us, unsigned{key.scan},
                       unsigned{key.ascii}));
}

bool StopFrameTrace(std::string& error) {
  Trace& trace = TheTrace();
  errno = 0;
  if (trace.file && std::fclose(trace.file.release()) != 0) trace.failure = LastReason();
  error = trace.failure;
  trace = Trace{};
  return error.empty();
}

}  // namespace frontend
