// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/input_recording.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/board/cp866.h"
#include "platform/host/replace_file.h"

namespace frontend {
namespace {

// Writes what happens in the window as input script lines, appended to a new file as they come.
// Key, Shot, Gif and FellBehind all pass through Line, which measures the gap from last_tick_ and
// puts a wait before the step when time has moved on. The first append that fails leaves its
// message in failure_; from then on nothing more is written, and Close reports that message
// instead of committing. KeyScriptName walks this table twice, first for an exact match and later
// for the scan code alone.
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
    // Each name in the table must be one that KeyByName knows, since the result is dereferenced
    // unchecked.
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
  std::unique_ptr<vpc::host::NewFile> out = vpc::host::NewFile::Begin(file, error);
  if (!out || !out->Append(kHeading, error)) return nullptr;
  return std::unique_ptr<InputRecording>(new InputRecording(file, std::move(out)));
}

InputRecording::InputRecording(std::filesystem::path file, std::unique_ptr<vpc::host::NewFile> out)
    : file_(std::move(file)), out_(std::move(out)) {}

void InputRecording::Line(uint64_t tick, const std::string& step) {
  std::string lines;
  // With last_tick_ at 100, a step at tick 130 gets "wait 30" before it, and a second one at 130
  // gets none. An earlier tick gets none either, so the unsigned subtraction cannot wrap.
  if (tick > last_tick_) lines = "wait " + std::to_string(tick - last_tick_) + "\n";
  last_tick_ = std::max(last_tick_, tick);
  lines += step + "\n";
  // The first line that does not get through is what Close reports.
  if (failure_.empty()) out_->Append(lines, failure_);
}

void InputRecording::FellBehind(uint64_t tick) {
  if (fell_behind_) return;
  fell_behind_ = true;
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
  // Commit leaves its own error in failure_ as well, so both kinds of failure reach the caller the
  // same way.
  if (failure_.empty()) out_->Commit(failure_);
  error = failure_;
  return error.empty();
}

}  // namespace frontend
