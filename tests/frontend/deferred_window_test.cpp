// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/deferred_window.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frontend/headless.h"
#include "frontend/input_script.h"
#include "platform/machine/machine.h"
#include "platform/machine/stop.h"

namespace frontend {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Stands for the window: counts what the deferred window hands over.
struct FakeWindow : vpc::FrontendHooks {
  // Plain counters that the tests read through a raw pointer, so they must be read while the
  // deferred window that owns this object is still alive.
  int pumps = 0;
  int gives = 0;
  int waits = 0;
  int programs_started = 0;
  int programs_ended = 0;
  void Pump(vpc::Machine&) override { ++pumps; }
  // Returning false reports that no input was given, so a true from the deferred window's
  // GiveInput must come from the headless script instead.
  bool GiveInput(vpc::Machine&) override {
    ++gives;
    return false;
  }
  bool InputMayCome() const override { return true; }
  // Returns at once without looking at the deadline, so a wait handed over here ends immediately;
  // the timing check in the first test relies on that.
  bool WaitUntil(vpc::Machine&, Clock::time_point) override {
    ++waits;
    return false;
  }
  void ProgramStarting(vpc::Machine&) override { ++programs_started; }
  void ProgramEnded(vpc::Machine&) override { ++programs_ended; }
};

// Gives each test a machine on the real clock, a headless runner with a one-step script, and a
// gate that decides when opening ends. Since the script has a single step, steps_done() tells who
// ran it: 1 means the headless runner did, 0 that it was left alone.
class DeferredWindowTest : public testing::Test {
 protected:
  DeferredWindowTest() : script_(ParseInputScript("key Enter\n", "script")) {
    vpc::MachineConfig config;
    config.drives['C'] = testing::TempDir();
    config.clock = vpc::ClockKind::Real;
    machine_ = std::make_unique<vpc::Machine>(config);
  }

  // An opener that finishes when the test lets it, giving `window` (which
  // the opened window then owns) or, when null, the error "no display".
  DeferredWindow::Opener GatedOpener(FakeWindow* window) {
    // A promise hands out its future once and a second get_future() throws, so a test can call
    // GatedOpener only once. share() makes the future copyable, and with it the lambda that
    // captures it.
    auto gate = gate_.get_future().share();
    return [gate, window] {
      gate.wait();
      DeferredWindow::Opened opened;
      if (window != nullptr) {
        // Ownership passes here, when the opener runs, not when GatedOpener is called; until the
        // gate opens nothing owns the window.
        opened.window.reset(window);
      } else {
        opened.error = "no display";
      }
      return opened;
    };
  }

  std::unique_ptr<vpc::Machine> machine_;
  HeadlessFrontend script_;
  std::promise<void> gate_;
};

TEST_F(DeferredWindowTest, TheRunGoesOnUnseenUntilTheWindowOpensThenTheWindowHasIt) {
  // Kept as a raw pointer to read the counters after the deferred window has taken the object; it
  // must not be deleted here.
  auto* seen = new FakeWindow;
  DeferredWindow deferred(GatedOpener(seen), &script_, script_);

  // Before: the script runs, a wait ends at its deadline, input may come.
  EXPECT_TRUE(deferred.GiveInput(*machine_));
  EXPECT_EQ(script_.steps_done(), 1u);
  // The gate is still shut, so nothing but the deadline can end this wait, and at least the full
  // 30 ms must pass.
  const Clock::time_point start = Clock::now();
  deferred.WaitUntil(*machine_, start + milliseconds(30));
  EXPECT_GE(Clock::now() - start, milliseconds(30));
  EXPECT_TRUE(deferred.InputMayCome());

  // Opening ends during a wait: the window takes the rest of it.
  std::thread opener_done([this] {
    // The delay gives the main thread time to enter the ten-second wait below, so that opening
    // ends in the middle of it.
    std::this_thread::sleep_for(milliseconds(20));
    gate_.set_value();
  });
  const Clock::time_point wait_start = Clock::now();
  deferred.WaitUntil(*machine_, wait_start + std::chrono::seconds(10));
  // Joined before any check can leave the scope, since destroying a thread that is still joinable
  // terminates the process.
  opener_done.join();
  // The deadline was ten seconds off and the gate opened after about 20 ms, so finishing within
  // five shows that the opening cut the wait short.
  EXPECT_LT(Clock::now() - wait_start, std::chrono::seconds(5));
  EXPECT_EQ(seen->waits, 1);

  // From now on every pump is the window's.
  deferred.Pump(*machine_);
  deferred.GiveInput(*machine_);
  EXPECT_EQ(seen->pumps, 1);
  // One, not two: the GiveInput call made before the opening went to the script and never reached
  // the window.
  EXPECT_EQ(seen->gives, 1);
}

TEST_F(DeferredWindowTest, EachHookReachesTheWindowOnceItIsOpen) {
  auto* seen = new FakeWindow;
  DeferredWindow deferred(
      [seen] {
        DeferredWindow::Opened opened;
        opened.window.reset(seen);
        return opened;
      },
      &script_, script_);
  // A started program needs the window: the hook waits for it.
  deferred.ProgramStarting(*machine_);
  // The count is already 1 when the hook returns, so the call was passed on after the window
  // opened and was not lost while opening.
  EXPECT_EQ(seen->programs_started, 1);
  deferred.Pump(*machine_);
  // The far deadline costs no time, because the fake window's wait returns at once.
  deferred.WaitUntil(*machine_, Clock::now() + std::chrono::seconds(10));
  deferred.ProgramEnded(*machine_);
  EXPECT_EQ(seen->pumps, 1);
  EXPECT_EQ(seen->waits, 1);
  EXPECT_EQ(seen->programs_ended, 1);
  // The window runs the script, not the deferred window.
  EXPECT_EQ(script_.steps_done(), 0u);
}

TEST_F(DeferredWindowTest, AWindowThatDoesNotOpenLeavesTheRunHeadless) {
  DeferredWindow deferred(GatedOpener(nullptr), nullptr, script_);
  // Opened in advance, so ProgramStarting, which waits for the opener, does not block forever on
  // the test's own thread.
  gate_.set_value();
  // Capturing has to begin before ProgramStarting, the call during which the message is written.
  testing::internal::CaptureStderr();
  deferred.ProgramStarting(*machine_);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "vkstrt: cannot open a window (no display); running headless\n");
  // The headless runner has the run: its script runs, and input may come
  // only while its steps last.
  EXPECT_TRUE(deferred.GiveInput(*machine_));
  EXPECT_EQ(script_.steps_done(), 1u);
  // The script's only step was spent by the GiveInput above, so nothing is left that could bring
  // input.
  EXPECT_FALSE(deferred.InputMayCome());
}

TEST_F(DeferredWindowTest, AWindowThatMustOpenEndsTheRunNamingTheDisplay) {
  // The two strings in braces frame the opener's error in the message: "cannot open a window",
  // then the first, then the error in brackets, then the second.
  DeferredWindow deferred(GatedOpener(nullptr), nullptr, script_,
                          {"on DISPLAY=:7", "a window was asked for"});
  gate_.set_value();
  testing::internal::CaptureStderr();
  try {
    deferred.ProgramStarting(*machine_);
    // Reached only when no exception came; without it a run that carried on would pass unnoticed.
    ADD_FAILURE() << "no stop";
  } catch (const vpc::MachineStop& stop) {
    EXPECT_EQ(stop.code, kNoWindowExitCode);
    EXPECT_EQ(stop.message,
              "cannot open a window on DISPLAY=:7 (no display); a window was asked for");
  }
  // In this mode the text travels in the exception alone; a line on stderr as well would report
  // the failure twice.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DeferredWindowTest, AnOpenerThatThrowsIsAWindowThatDoesNotOpen) {
  // The exception's what() text takes the place of Opened::error, so "no memory" shows up in the
  // brackets of the usual message.
  DeferredWindow deferred([]() -> DeferredWindow::Opened { throw std::runtime_error("no memory"); },
                          nullptr, script_);
  testing::internal::CaptureStderr();
  // Whether the opener has finished by this pump is left open; the two calls together must give
  // the message exactly once.
  deferred.Pump(*machine_);
  deferred.ProgramStarting(*machine_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vkstrt: cannot open a window (no memory); running headless\n");
}

TEST_F(DeferredWindowTest, TheWindowOpensWithNoComposeTableAndProgramsGetTheUsersBack) {
  // Runs once with the variable set and once without it, since putting back an unset variable
  // means removing it, not leaving it empty.
  for (const std::optional<std::string>& users :
       {std::optional<std::string>("/home/u/.XCompose"), std::optional<std::string>()}) {
    if (users) {
      setenv("XCOMPOSEFILE", users->c_str(), 1);
    } else {
      unsetenv("XCOMPOSEFILE");
    }
    std::string while_opening;
    {
      DeferredWindow deferred(
          [&while_opening] {
            const char* compose = std::getenv("XCOMPOSEFILE");
            // The marker keeps an unset variable apart from an opener that never ran, which would
            // leave the string empty.
            while_opening = compose != nullptr ? compose : "(unset)";
            return DeferredWindow::Opened{{}, std::make_unique<FakeWindow>(), {}};
          },
          nullptr, script_);
      // Waits for the opener, so while_opening is filled in before it is read below.
      deferred.ProgramStarting(*machine_);
      EXPECT_EQ(while_opening, "/dev/null");
      const char* now = std::getenv("XCOMPOSEFILE");
      // A null from getenv becomes nullopt, so one comparison covers both rounds: the same value
      // again, or still unset.
      EXPECT_EQ(now != nullptr ? std::optional<std::string>(now) : std::nullopt, users);
    }
  }
  // The environment belongs to the whole process, so the variable is cleared for the tests that
  // follow.
  unsetenv("XCOMPOSEFILE");
}

// Without a session bus the window gets an address that fails at once, so
// that D-Bus does not fork a launcher of its own; a user's bus stays.
TEST_F(DeferredWindowTest, TheWindowOpensWithoutLaunchingASessionBus) {
  for (const std::optional<std::string>& users :
       {std::optional<std::string>("unix:path=/run/user/1000/bus"), std::optional<std::string>()}) {
    if (users) {
      setenv("DBUS_SESSION_BUS_ADDRESS", users->c_str(), 1);
    } else {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    std::optional<std::string> while_opening;
    {
      DeferredWindow deferred(
          [&while_opening] {
            // Stays empty when the variable is unset, so the has_value() check below proves that
            // the opener saw some address even when the user had none.
            if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) while_opening = bus;
            return DeferredWindow::Opened{{}, std::make_unique<FakeWindow>(), {}};
          },
          nullptr, script_);
      deferred.ProgramStarting(*machine_);
      ASSERT_TRUE(while_opening.has_value());
      if (users) {
        EXPECT_EQ(*while_opening, *users);
      } else {
        // rfind with position 0 can match only at the very start, which makes this a prefix test;
        // the rest of the address is left open.
        EXPECT_EQ(while_opening->rfind("unix:path=/nonexistent/", 0), 0U) << *while_opening;
      }
      const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
      EXPECT_EQ(now != nullptr ? std::optional<std::string>(now) : std::nullopt, users);
    }
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace frontend
