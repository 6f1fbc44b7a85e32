// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/headless.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "frontend/frame_trace.h"
#include "platform/capture/screen_capture.h"
#include "platform/host/host_file.h"
#include "platform/host/replace_file.h"
#include "platform/host/sleep.h"
#include "platform/machine/machine.h"

namespace frontend {
namespace {

// Plays an input script against a machine that has no window. Pump and GiveInput both walk the
// steps from next_, and RunStep says whether the current one is done, so an unfinished step holds
// back those after it. Waits, shots, dumps and new captures are timed from the moment NoteInput
// last recorded, while running captures are pumped beside the steps. When the program has ended,
// Finish closes the captures and writes the shots and dumps that stand next.
std::filesystem::path FromCurrentFolder(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return error ? file : absolute;
}

}  // namespace

HeadlessFrontend::HeadlessFrontend(std::vector<Step> steps, uint64_t max_ticks,
                                   std::string script_name)
    : steps_(std::move(steps)), max_ticks_(max_ticks), script_name_(std::move(script_name)) {
  for (Step& step : steps_) {
    if (step.kind == StepKind::Shot || step.kind == StepKind::Text || step.kind == StepKind::Gif) {
      step.file = FromCurrentFolder(step.file);
    }
  }
}

void HeadlessFrontend::Pump(vpc::Machine& machine) {
  // Elapsed ticks, not the BIOS count: midnight does not matter, and reading
  // 46Ch through the machine would take part in its idle rule.
  if (TicksSoFar(machine) > max_ticks_) {
    // The limit itself is still allowed: with 200000, a count of 200000 runs on and 200001 stops.
    machine.Stop(kTickLimitExitCode, "the run passed the tick limit of " +
                                         std::to_string(max_ticks_) + " ticks (--max-ticks)");
  }
  // A wait that opens the script counts from this first pump, not from tick 0.
  if (!started_) {
    started_ = true;
    NoteInput(machine);
  }
  // Without a screen, a frame counts as presented at the first pump that
  // sees the card changed; it shows what the program drew before the input
  // that this pump delivers.
  if (shows_screen_ && FrameTraceActive() && machine.card().generation() != traced_generation_) {
    traced_generation_ = machine.card().generation();
    TraceFrame(machine);
  }
  // Captures go before the steps, so that they sample the screen before this pump's keys, and one
  // that ends here frees its place for a gif step due in the same pump.
  PumpCaptures(machine);
  while (next_ < steps_.size() && RunStep(machine, steps_[next_])) {
    ++next_;
    keys_pushed_ = 0;
  }
  // Set last: a gif step run above must still see the tick of the previous pump.
  seen_tick_ = machine.clock().ElapsedTicks();
}

// RunStep clears at_rest_ once a key is pushed, so one call gives keys from at most one step.
bool HeadlessFrontend::GiveInput(vpc::Machine& machine) {
  at_rest_ = true;
  key_given_ = false;
  Pump(machine);
  at_rest_ = false;
  return key_given_;
}

uint64_t HeadlessFrontend::TicksSoFar(vpc::Machine& machine) const {
  const uint64_t ticks = machine.clock().ElapsedTicks();
  if (!program_) return ticks;
  const std::chrono::duration<double, std::nano> running =
      std::chrono::steady_clock::now() - program_->when;
  // With the clock still at its starting tick 100 and 50.9 tick lengths of real time gone, this
  // gives 150; a clock that is further on wins.
  return std::max(ticks,
                  program_->ticks + static_cast<uint64_t>(running.count() / vpc::kTickNanoseconds));
}

void HeadlessFrontend::ProgramStarting(vpc::Machine& machine) {
  program_ = ProgramStart{machine.clock().ElapsedTicks(), std::chrono::steady_clock::now()};
}

void HeadlessFrontend::ProgramEnded(vpc::Machine&) {
  program_.reset();
}

// Without a new origin, the old input_tick_ could exceed the new clock's ticks, and the unsigned
// difference in a wait would wrap and end it at once.
void HeadlessFrontend::NewMachine(vpc::Machine& machine) {
  NoteInput(machine);
  seen_tick_ = machine.clock().ElapsedTicks();
  program_.reset();
}

void HeadlessFrontend::NoteInput(vpc::Machine& machine) {
  input_time_ = machine.clock().Now();
  input_tick_ = machine.clock().ElapsedTicks();
}

bool HeadlessFrontend::RunStep(vpc::Machine& machine, const Step& step) {
  switch (step.kind) {
    case StepKind::Key:
    case StepKind::Type:
      if (!at_rest_) return false;
      // A full buffer holds the step back until the program takes keys.
      while (keys_pushed_ < step.keys.size() && machine.keyboard().Push(step.keys[keys_pushed_])) {
        TraceKey(step.keys[keys_pushed_]);
        ++keys_pushed_;
        NoteInput(machine);
        key_given_ = true;
      }
      // The program has not seen the key: what follows waits for its next wait.
      at_rest_ = !key_given_;
      // If 15 of 20 keys fitted, the step stays current and keys_pushed_ makes the next GiveInput
      // go on at the sixteenth.
      return keys_pushed_ == step.keys.size();
    case StepKind::Wait:
      if (machine.clock().ElapsedTicks() - input_tick_ < step.ticks) return false;
      // The next wait counts from the tick seen here, even if it is past the one asked for. A shot
      // that follows is not yet due in a plain Pump, as no machine time has passed since.
      NoteInput(machine);
      return true;
    case StepKind::Shot:
    case StepKind::Text:
      if (!at_rest_ && machine.clock().Now() <= input_time_) return false;
      Capture(machine, step);
      return true;
    case StepKind::Gif:
      if (!at_rest_ && machine.clock().Now() <= input_time_) return false;
      // Each capture holds a few pictures of the screen: a script cannot make
      // them pile up.
      if (captures_.size() == kMaxCapturesAtOnce) {
        machine.Stop(kOutputFileExitCode, script_name_ + ":" + std::to_string(step.line) +
                                              ": more than " + std::to_string(kMaxCapturesAtOnce) +
                                              " gif captures at once");
        return true;
      }
      captures_.push_back({GifCapture(machine, step.file, step.ticks, seen_tick_), step.line});
      return true;
  }
  return true;
}

void HeadlessFrontend::PumpCaptures(vpc::Machine& machine) {
  for (size_t i = 0; i < captures_.size();) {
    std::string error;
    // True means over, whether written or failed; only `error` tells the two apart.
    if (!captures_[i].capture.Pump(machine, error)) {
      ++i;
      continue;
    }
    if (!error.empty()) FailCapture(machine, captures_[i], error);
    // The next capture moves into place i, so i stays.
    captures_.erase(captures_.begin() + static_cast<ptrdiff_t>(i));
  }
}

void HeadlessFrontend::FailCapture(vpc::Machine& machine, const RunningGif& gif,
                                   const std::string& error) {
  machine.Stop(kOutputFileExitCode, script_name_ + ":" + std::to_string(gif.line) +
                                        ": cannot write gif " + gif.capture.file().string() + ": " +
                                        error);
}

void HeadlessFrontend::Finish(vpc::Machine& machine) {
  // Taken out first, so that InputMayCome no longer counts them even if one fails.
  std::vector<RunningGif> running = std::move(captures_);
  captures_.clear();
  for (RunningGif& gif : running) {
    std::string error;
    if (!gif.capture.Finish(error)) FailCapture(machine, gif, error);
  }
  for (; next_ < steps_.size(); ++next_) {
    const Step& step = steps_[next_];
    // With shot, text, key, shot left, the first two are written and next_ stays at the key.
    if (step.kind != StepKind::Shot && step.kind != StepKind::Text) break;
    Capture(machine, step);
  }
}

// Callers pass only Shot and Text steps, so anything but a shot is a text dump.
void HeadlessFrontend::Capture(vpc::Machine& machine, const Step& step) {
  if (step.kind == StepKind::Shot) {
    WriteShot(machine, step);
  } else {
    WriteText(machine, step);
  }
}

void HeadlessFrontend::WriteShot(vpc::Machine& machine, const Step& step) {
  std::string error;
  if (!vpc::WritePng(vpc::CaptureScreen(machine), step.file, error)) {
    machine.Stop(kOutputFileExitCode, CannotWrite(step, error));
  }
}

void HeadlessFrontend::WriteText(vpc::Machine& machine, const Step& step) {
  std::string error;
  if (!vpc::host::ReplaceWholeFile(step.file, vpc::TextScreenDump(machine), error)) {
    machine.Stop(kOutputFileExitCode, CannotWrite(step, error));
  }
}

// Gif failures are worded in FailCapture instead, since a running capture keeps its line but not
// its step.
std::string HeadlessFrontend::CannotWrite(const Step& step, const std::string& error) const {
  return script_name_ + ":" + std::to_string(step.line) + ": cannot write " +
         (step.kind == StepKind::Shot ? "shot " : "text ") + step.file.string() + ": " + error;
}

bool HeadlessFrontend::WaitUntil(vpc::Machine&, std::chrono::steady_clock::time_point deadline) {
  vpc::host::SleepUntil(deadline);
  return false;
}

}  // namespace frontend
