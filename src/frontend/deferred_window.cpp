// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/deferred_window.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "frontend/headless.h"
#include "platform/host/display.h"
#include "platform/host/environment_override.h"
#include "platform/host/thread_locale.h"
#include "platform/machine/machine.h"

namespace frontend {

// What the main thread keeps safe while the helper opens the window.
//
// SDL sets the process's locale to the user's for a moment while it opens
// the X input method; the program, running meanwhile, formats numbers for
// its log files in the C locale, so the main thread keeps a locale of its
// own until the helper is done.
//
// Xlib reads the input method's Compose table, a file of thousands of lines,
// as the window opens, which takes longer than all the rest (about 20 ms of
// the first frame under Xvfb); the program
// takes no composed text, so the window opens with an empty table. The
// user's setting is back once the helper is done (the environment must not
// change while another thread may read it), before any program is started.
//
// Without a session bus address, SDL's D-Bus library "autolaunches" a bus:
// it forks and reads the child's answer, and a child forked from this
// process of several threads can hang before it starts the launcher of the
// bus (seen about once in 60 sanitizer runs), which stops the window's
// thread for ever; the window takes nothing from D-Bus, so then it gets an
// address that fails at once.
class DeferredWindow::MainThreadShield {
 public:
  MainThreadShield() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
      no_bus_.emplace("DBUS_SESSION_BUS_ADDRESS", kNoBus);
  }
  static constexpr const char* kNoBus = "unix:path=/nonexistent/vkstrt-no-session-bus";

 private:
  vpc::host::OwnThreadLocale locale_;
  vpc::host::EnvironmentOverride compose_{"XCOMPOSEFILE", "/dev/null"};
  std::optional<vpc::host::EnvironmentOverride> no_bus_;
};

DeferredWindow::Opener DeferredWindow::FromModule(WindowOptions options, HeadlessFrontend* script) {
  return [options = std::move(options), script] {
    Opened opened;
    opened.module = WindowModule::Load(WindowModulePath(), opened.error);
    if (!opened.module) return opened;
    opened.window.reset(opened.module.open()(options, script, opened.error));
    return opened;
  };
}

DeferredWindow::DeferredWindow(Opener open, HeadlessFrontend* script, HeadlessFrontend& fallback,
                               IfNoWindow if_no_window)
    : script_(script),
      fallback_(fallback),
      if_no_window_(std::move(if_no_window)),
      shield_(std::make_unique<MainThreadShield>()) {
  fallback_.SetShowsScreen(false);
  try {
    // Where a window's events go only to the thread that made it, the window
    // opens on this thread, before the program starts.
    const bool here = vpc::host::WindowsStayWithTheirThread();
    opening_ = std::async(
        here ? std::launch::deferred : std::launch::async, [this, open = std::move(open)] {
          Opened opened;
          try {
            opened = open();
          } catch (const std::exception& e) {  // out of memory, say: no window then
            opened = Opened{};
            opened.error = e.what();
          }
          opened_flag_.store(true, std::memory_order_release);
          return opened;
        });
    if (here) opening_.wait();
  } catch (const std::system_error& e) {  // no thread to be had
    std::promise<Opened> none;
    Opened opened;
    opened.error = std::string("cannot start a thread: ") + e.what();
    none.set_value(std::move(opened));
    opening_ = none.get_future();
    opened_flag_.store(true, std::memory_order_release);
  }
}

DeferredWindow::~DeferredWindow() = default;

bool DeferredWindow::Opening() const {
  return settled_ == nullptr && !opened_flag_.load(std::memory_order_acquire);
}

vpc::FrontendHooks& DeferredWindow::Settle(vpc::Machine& machine) {
  if (settled_ != nullptr) return *settled_;
  opened_ = opening_.get();
  shield_.reset();
  if (opened_.window) {
    settled_ = opened_.window.get();
  } else {
    std::string what = "cannot open a window";
    if (!if_no_window_.display.empty()) what += " " + if_no_window_.display;
    what += " (" + opened_.error + ")";
    // Programs started from now on get no window either.
    machine.dos().SetDosRunner(machine.config().dos_runner, true);
    fallback_.SetShowsScreen(true);
    settled_ = &fallback_;
    if (!if_no_window_.ends_because.empty())
      machine.Stop(kNoWindowExitCode, what + "; " + if_no_window_.ends_because);
    std::cerr << "vkstrt: " << what << "; running headless\n";
  }
  return *settled_;
}

void DeferredWindow::Pump(vpc::Machine& machine) {
  if (!Opening()) {
    Settle(machine).Pump(machine);
  } else if (script_ != nullptr) {
    script_->Pump(machine);
  }
}

bool DeferredWindow::GiveInput(vpc::Machine& machine) {
  if (!Opening()) return Settle(machine).GiveInput(machine);
  return script_ != nullptr && script_->GiveInput(machine);
}

void DeferredWindow::ServeWhileBusy(vpc::Machine& machine) {
  if (!Opening()) Settle(machine).ServeWhileBusy(machine);
}

void DeferredWindow::RunEnded(vpc::Machine& machine) {
  if (!Opening()) Settle(machine).RunEnded(machine);
}

bool DeferredWindow::InputMayCome() const {
  return settled_ == nullptr || settled_->InputMayCome();
}

bool DeferredWindow::WaitUntil(vpc::Machine& machine,
                               std::chrono::steady_clock::time_point deadline) {
  if (settled_ == nullptr && opening_.wait_until(deadline) != std::future_status::ready) {
    return false;
  }
  return Settle(machine).WaitUntil(machine, deadline);
}

void DeferredWindow::ProgramStarting(vpc::Machine& machine) {
  Settle(machine).ProgramStarting(machine);
}

void DeferredWindow::ProgramEnded(vpc::Machine& machine) {
  Settle(machine).ProgramEnded(machine);
}

}  // namespace frontend
