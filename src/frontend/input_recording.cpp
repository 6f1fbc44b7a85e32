/*
 * Writes keystrokes, screenshots and captures as lines of an input script while they happen. Open
 * makes the file with its heading; Key, Shot, Gif and FellBehind go through Line, which puts the
 * ticks since the previous entry before the new one as a wait, and flushes. Close tells whether
 * the writing succeeded.
 */
#include "frontend/input_recording.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/cp866.h"
#include "platform/host/host_file.h"

namespace frontend {
namespace {

// KeyByName has to know every name here, since KeyScriptName dereferences its result unchecked.
// The order counts too: when only the scan code matches, the first such name wins.
constexpr auto kKeyNames = std::to_array<const char*>({
    "Enter", "Esc", "Space", "Tab",  "Backspace", "Up",  "Down", "Left", "Right",
    "Home",  "End", "PgUp",  "PgDn", "Ins",       "Del", "F1",   "F2",   "F3",
    "F4",    "F5",  "F6",    "F7",   "F8",        "F9",  "F10",  "F11",  "F12",
});

constexpr std::string_view kHeading = "# recorded in a window: replay it with --input\n";

bool Same(vpc::KeyStroke a, vpc::KeyStroke b) {
  return a.scan == b.scan && a.ascii == b.ascii;
}

}  // namespace

std::optional<std::string> KeyScriptName(vpc::KeyStroke key) {
  for (const char* name : kKeyNames) {
    if (Same(*vpc::KeyByName(name), key)) return name;
  }
  // A character typed as itself, ASCII or the rest of code page 866.
  if (key.ascii > ' ' && Same(vpc::KeyForCharacter(key.ascii), key)) {
    return vpc::Cp866ToUtf8(std::string(1, static_cast<char>(key.ascii)));
  }
  for (const char* name : kKeyNames) {
    if (vpc::KeyByName(name)->scan == key.scan) return name;
  }
  return std::nullopt;
}

std::unique_ptr<InputRecording> InputRecording::Open(const std::filesystem::path& file,
                                                     std::string& error) {
  // Made through the host first, which can say why it cannot be.
  if (!vpc::host::WriteWholeFile(file, kHeading, error)) return nullptr;
  // Appending keeps the heading just written, which a plain open would truncate.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    error = "cannot open it";
    return nullptr;
  }
  return std::unique_ptr<InputRecording>(new InputRecording(file, std::move(out)));
}

InputRecording::InputRecording(std::filesystem::path file, std::ofstream out)
    : file_(std::move(file)), out_(std::move(out)) {}

void InputRecording::Line(uint64_t tick, const std::string& step) {
  // After an entry at tick 40, one at 46 is preceded by "wait 6" and another at 40 by no wait.
  if (tick > last_tick_) out_ << "wait " << tick - last_tick_ << '\n';
  last_tick_ = std::max(last_tick_, tick);
  out_ << step << '\n';
  // At once, so that a run that ends badly still leaves what led to it.
  out_.flush();
}

void InputRecording::FellBehind(uint64_t tick) {
  if (fell_behind_) return;
  fell_behind_ = true;
  // The leading # makes the line a comment to the parser, but a wait before it is a real step and
  // last_tick_ moves with it, so the waits still add up.
  Line(tick, "# " + std::string(kFellBehindNote) + " after tick " + std::to_string(tick) +
                 ": the replay may differ from here");
}

void InputRecording::Key(vpc::KeyStroke key, uint64_t tick) {
  if (const std::optional<std::string> name = KeyScriptName(key)) Line(tick, "key " + *name);
}

void InputRecording::Shot(const std::filesystem::path& file, uint64_t tick) {
  Line(tick, "shot " + file.string());
}

void InputRecording::Gif(const std::filesystem::path& file, uint64_t ticks, uint64_t tick) {
  Line(tick, "gif " + file.string() + " " + std::to_string(ticks));
}

bool InputRecording::Close(std::string& error) {
  out_.close();
  // The stream keeps its failed state, so an error in an earlier line shows here too.
  if (out_.fail()) {
    error = "cannot write all of it";
    return false;
  }
  return true;
}

}  // namespace frontend
