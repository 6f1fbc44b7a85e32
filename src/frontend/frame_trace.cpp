#include "frontend/frame_trace.h"

#include <time.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>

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
};

Trace& TheTrace() {
  static Trace trace;
  return trace;
}

int64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

// Taken during static initialisation, the nearest the program can come to
// its own start without the kernel's coarse start time.
const int64_t g_program_start_us = MonotonicMicroseconds();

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
  trace.file.reset(std::fopen(file.c_str(), "w"));
  if (!trace.file) {
    error = "cannot write " + file.string();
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
  std::fprintf(trace.file.get(), "frame %" PRIu64 " %" PRId64 " %" PRId64 " %016" PRIx64 "\n",
               ++trace.frames, now_us - g_program_start_us, now_us, digest);
  std::fflush(trace.file.get());
}

void TraceKey(std::string_view name) {
  Trace& trace = TheTrace();
  if (!trace.file) return;
  const int64_t now_us = MonotonicMicroseconds();
  std::fprintf(trace.file.get(), "key %" PRIu64 " %" PRId64 " %" PRId64 " %.*s\n", ++trace.keys,
               now_us - g_program_start_us, now_us, static_cast<int>(name.size()), name.data());
  std::fflush(trace.file.get());
}

void StopFrameTrace() {
  TheTrace() = Trace{};
}

}  // namespace frontend
