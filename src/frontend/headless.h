// SPDX-License-Identifier: GPL-2.0-or-later
// The headless front-end: no window; an input script feeds the keyboard and
// writes screenshots and text dumps, and a tick limit ends runs that would
// otherwise go on for ever.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/gif_capture.h"
#include "frontend/input_script.h"
#include "platform/machine/frontend_hooks.h"

namespace frontend {

// Exit codes of the runs that the headless front-end ends itself.
constexpr int kTickLimitExitCode = 124;
constexpr int kOutputFileExitCode = 2;  // a shot or text file cannot be written

constexpr uint64_t kDefaultMaxTicks = 200000;

class HeadlessFrontend : public vpc::FrontendHooks {
 public:
  // A gif step while this many captures run ends the run (exit code 2).
  static constexpr size_t kMaxCapturesAtOnce = 4;

  // Relative shot and text files are taken from the host's current folder
  // now, so that nothing the run does later can move them. `script_name`
  // names the script in messages, as ParseInputScript's `source_name`.
  explicit HeadlessFrontend(std::vector<Step> steps, uint64_t max_ticks = kDefaultMaxTicks,
                            std::string script_name = "input");

  // Runs every step that is due, in order, each as soon as the one before it
  // is done; ends the run (124) once the clock has passed the tick limit.
  // While a started program runs the machine's clock may stand still (the
  // virtual clock moves only for the launcher's own waits), so then the
  // limit counts the ticks at the program's start and the real time since.
  //
  // A `key` or `type` step falls due when the wait before it has passed,
  // and is given once the program is about to wait (GiveInput): having done
  // all it does at that moment, as a window's program had when the key came.
  // A shot, text or gif step shows the screen as the program leaves it:
  // it is done when the program is about to wait after the step before it,
  // or at the first pump at a later machine time (on the real clock time
  // passes while the program works). It takes no time itself: a wait after
  // it counts from that same moment.
  void Pump(vpc::Machine& machine) override;
  // Runs the due steps as Pump does, giving the next key step if it is due;
  // true when it gave one.
  bool GiveInput(vpc::Machine& machine) override;
  // The program has ended: writes the shots and text dumps that stand next
  // in the script, since the screen will not change any more, and ends the
  // running captures with the last picture. Keys and waits after them are
  // left undone.
  void Finish(vpc::Machine& machine);
  // A capture still running keeps the run going as long as a step would.
  bool InputMayCome() const override { return next_ < steps_.size() || !captures_.empty(); }
  // Nothing but the script gives input, and the machine pumps it on every
  // tick: sleeping to the deadline is all there is to do (false).
  bool WaitUntil(vpc::Machine& machine, std::chrono::steady_clock::time_point deadline) override;
  void ProgramStarting(vpc::Machine& machine) override;
  void ProgramEnded(vpc::Machine& machine) override;

  size_t steps_done() const { return next_; }

  // Whether this front-end stands for the run's screen, so that frame traces
  // count its frames as presented; not while it only runs the input script
  // of a window, which presents frames of its own.
  void SetShowsScreen(bool shows) { shows_screen_ = shows; }
  // The steps go on on another machine (the library's, the next add-on's),
  // whose clock starts anew: the next wait counts from its start.
  void NewMachine(vpc::Machine& machine);

 private:
  // The gif steps' captures that are still running, with their lines.
  struct RunningGif {
    GifCapture capture;
    int line = 0;
  };

  // True when the current step has finished.
  bool RunStep(vpc::Machine& machine, const Step& step);
  // Writes a shot or text file.
  void Capture(vpc::Machine& machine, const Step& step);
  void WriteShot(vpc::Machine& machine, const Step& step);
  void WriteText(vpc::Machine& machine, const Step& step);
  // "NAME:LINE: cannot write shot FILE: why".
  std::string CannotWrite(const Step& step, const std::string& error) const;
  // Runs the captures; stops the machine when one cannot be written.
  void PumpCaptures(vpc::Machine& machine);
  [[noreturn]] void FailCapture(vpc::Machine& machine, const RunningGif& gif,
                                const std::string& error);
  void NoteInput(vpc::Machine& machine);
  // The ticks that the tick limit counts (see Pump).
  uint64_t TicksSoFar(vpc::Machine& machine) const;

  std::vector<Step> steps_;
  uint64_t max_ticks_;
  std::string script_name_;
  // While a started program runs: the ticks and the host's time at its start.
  struct ProgramStart {
    uint64_t ticks = 0;
    std::chrono::steady_clock::time_point when;
  };
  std::optional<ProgramStart> program_;
  size_t next_ = 0;
  std::vector<RunningGif> captures_;
  // The tick at the last pump, whose work the screen shows (see GifCapture).
  uint64_t seen_tick_ = 0;
  // Keystrokes of the current step pushed so far.
  size_t keys_pushed_ = 0;
  // Within GiveInput until a key is given: the program waits, and has done
  // all it does with the input before.
  bool at_rest_ = false;
  bool key_given_ = false;
  // The last moment at which the script changed what the program sees (a
  // keystroke, the end of a wait, the first pump), as machine time and as
  // elapsed ticks.
  bool started_ = false;
  std::chrono::nanoseconds input_time_{0};
  uint64_t input_tick_ = 0;
  // The card's generation when the frame trace last saw it.
  bool shows_screen_ = true;
  uint64_t traced_generation_ = UINT64_MAX;
};

}  // namespace frontend
