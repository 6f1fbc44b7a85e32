// SPDX-License-Identifier: GPL-2.0-or-later
// Opens the window on a helper thread while the program starts, so that
// the window's start-up (loading SDL, connecting to the display, reading its
// keyboard maps) overlaps the program's own (reading its configuration,
// pictures and fonts). Until the window is open the run goes on without a
// screen: the input script's steps run, frames wait. The first hook that
// finds it open hands over to it for good; a window that does not open
// leaves the run headless, with a word on standard error, or ends it.
// Where a window's events reach only the thread that made it (Windows), the
// window opens on the calling thread instead, before the program starts.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "frontend/window_module.h"
#include "frontend/window_options.h"
#include "platform/machine/frontend_hooks.h"

namespace frontend {

class HeadlessFrontend;

// Exit code of a run that wanted a window and got none.
constexpr int kNoWindowExitCode = 2;

class DeferredWindow : public vpc::FrontendHooks {
 public:
  // What opening gave: the window, or why there is none.
  struct Opened {
    WindowModule module;  // outlives the window made with it
    std::unique_ptr<vpc::FrontendHooks> window;
    std::string error;
  };
  using Opener = std::function<Opened()>;

  // Opens the window from the window module.
  static Opener FromModule(WindowOptions options, HeadlessFrontend* script);

  // What a window that does not open means.
  struct IfNoWindow {
    // The display tried, for the message: "on DISPLAY=:0"; may be empty.
    std::string display;
    // Unless empty, why the run ends then (kNoWindowExitCode) instead of
    // going on headless; the message ends with it.
    std::string ends_because;
  };

  // Starts `open` on a helper thread at once. `script` (may be nullptr)
  // runs the input script until the window takes it over; `fallback` runs
  // the rest of the run when no window opens. Both must outlive this.
  DeferredWindow(Opener open, HeadlessFrontend* script, HeadlessFrontend& fallback,
                 IfNoWindow if_no_window = {});
  ~DeferredWindow() override;
  DeferredWindow(const DeferredWindow&) = delete;
  DeferredWindow& operator=(const DeferredWindow&) = delete;

  void Pump(vpc::Machine& machine) override;
  bool GiveInput(vpc::Machine& machine) override;
  // A window on its way can give input.
  bool InputMayCome() const override;
  // Waits for the window up to the deadline, then on it.
  bool WaitUntil(vpc::Machine& machine, std::chrono::steady_clock::time_point deadline) override;
  // A started program needs the window settled first: it releases the
  // keyboard to it.
  void ProgramStarting(vpc::Machine& machine) override;
  void ProgramEnded(vpc::Machine& machine) override;
  // Serves the window once it is open; nothing while it is on its way.
  void ServeWhileBusy(vpc::Machine& machine) override;
  void RunEnded(vpc::Machine& machine) override;

 private:
  class MainThreadShield;

  bool Opening() const;
  // The window, or the fallback; waits for the helper thread if it must.
  vpc::FrontendHooks& Settle(vpc::Machine& machine);

  HeadlessFrontend* script_;
  HeadlessFrontend& fallback_;
  IfNoWindow if_no_window_;
  // Declared before the helper's result so that it is lifted after the
  // helper has ended.
  std::unique_ptr<MainThreadShield> shield_;
  // Set by the helper as it finishes; taking the result then waits for
  // microseconds at most.
  std::atomic<bool> opened_flag_{false};
  std::future<Opened> opening_;
  Opened opened_;
  vpc::FrontendHooks* settled_ = nullptr;
};

}  // namespace frontend
