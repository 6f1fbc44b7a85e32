// SPDX-License-Identifier: GPL-2.0-or-later
// The idle rule: polls that see nothing new move time on, so that a busy
// program costs no host time and a virtual run is repeatable.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/host/sleep.h"
#include "support/machine_fixture.h"

namespace vpc::testing {
namespace {

class IdleTest : public MachineTest {
 protected:
  uint64_t Ticks() { return m().clock().ElapsedTicks(); }
  bool KeyTest() {
    RealModeCallStructure regs;
    regs.eax = 0x1100;
    m().Interrupt(0x16, regs);
    return (regs.flags & kZeroFlag) == 0;
  }
  uint16_t KeyRead() {
    RealModeCallStructure regs;
    regs.eax = 0x1000;
    m().Interrupt(0x16, regs);
    return Low16(regs.eax);
  }
};

TEST_F(IdleTest, WaitingForTheNextTickCrossesExactlyOneBoundary) {
  // From the start of a tick and from the middle of one.
  for (auto offset : {std::chrono::nanoseconds(0), std::chrono::nanoseconds(30'000'000)}) {
    m().clock().AdvanceTo(m().clock().TickStart(Ticks() + 1) + offset);
    const uint64_t before = Ticks();
    const auto now = m().clock().Now();
    Wait1Tick();
    EXPECT_EQ(Ticks(), before + 1);
    EXPECT_EQ(m().clock().Now(), m().clock().TickStart(before + 1))
        << "time jumps straight to the boundary";
    EXPECT_GT(m().clock().Now(), now);
  }
}

TEST_F(IdleTest, SixtyThreeFadeStepsTakeSixtyThreeTicks) {
  const uint64_t before = Ticks();
  const uint32_t count = m().BiosTicks();
  for (int step = 0; step < 63; ++step)
    Wait1Tick();
  EXPECT_EQ(Ticks(), before + 63);
  EXPECT_EQ(m().BiosTicks(), count + 63);
}

TEST_F(IdleTest, APollingLoopSeesEveryTickOnce) {
  std::vector<uint32_t> changes;
  uint32_t last = m().Read32(kBdaTickCount);
  for (int pass = 0; pass < 2000; ++pass) {
    const uint32_t now = m().Read32(kBdaTickCount);
    if (now != last) changes.push_back(now - last);
    last = now;
    KeyTest();  // the menu loop looks at the keyboard in every pass
  }
  ASSERT_GT(changes.size(), 900u);
  for (uint32_t step : changes)
    ASSERT_EQ(step, 1u);
  EXPECT_EQ(Ticks(), changes.size());
}

TEST_F(IdleTest, TheWaitEndsAtTheMidnightReset) {
  MachineConfig config = TestConfig();
  config.start_time = DateTime{2024, 5, 17, 23, 59, 59};
  Start(config);
  for (int step = 0; step < 19; ++step)
    Wait1Tick();
  EXPECT_EQ(m().BiosTicks(), 0u);
  Wait1Tick();
  EXPECT_EQ(m().BiosTicks(), 1u);
}

TEST_F(IdleTest, AKeyInTheBufferIsNeverDelayed) {
  m().Read32(kBdaTickCount);
  m().keyboard().Push({0x1C, 0x0D});
  const auto now = m().clock().Now();
  EXPECT_TRUE(KeyTest());
  EXPECT_EQ(m().clock().Now(), now);
  // A loop that polls the tick and the keyboard takes the key before time moves.
  for (int pass = 0; pass < 5; ++pass) {
    m().Read32(kBdaTickCount);
    EXPECT_TRUE(KeyTest());
  }
  EXPECT_EQ(m().clock().Now(), now);
  EXPECT_EQ(KeyRead(), 0x1C0D);
  EXPECT_EQ(m().clock().Now(), now);
}

// An extended key reads as 0, then its scan code: the menu loop takes the
// scan code on its next pass, after polling the clock once more, and that
// poll must not wait for the next tick or retrace edge first.
TEST_F(IdleTest, AnExtendedKeysPendingScanCodeIsAWaitingKey) {
  const struct {
    const char* poll;
    std::function<void()> read;
  } polls[] = {
      {"tick count", [&] { m().Read32(kBdaTickCount); }},
      {"retrace", [&] { m().In8(0x3DA); }},
  };
  for (const auto& poll : polls) {
    SCOPED_TRACE(poll.poll);
    Start(TestConfig());
    Console& con = m().console();
    m().keyboard().Push(*KeyByName("Up"));
    poll.read();
    const auto now = m().clock().Now();
    ASSERT_TRUE(con.KeyPressed());
    EXPECT_EQ(con.ReadKey(), 0);
    poll.read();
    EXPECT_EQ(m().clock().Now(), now) << "the poll after the 0 moved time";
    ASSERT_TRUE(con.KeyPressed());
    EXPECT_EQ(con.ReadKey(), 0x48);
    EXPECT_EQ(m().clock().Now(), now);
  }
}

TEST_F(IdleTest, AKeyArrivingWhileAProgramPollsIsTakenAtItsTick) {
  ScriptedFrontend frontend;
  frontend.KeyAt(30, {0x01, 0x1B});
  m().SetFrontend(&frontend);
  uint64_t taken_at = 0;
  for (int pass = 0; pass < 1000 && taken_at == 0; ++pass) {
    m().Read32(kBdaTickCount);
    if (KeyTest()) {
      KeyRead();
      taken_at = Ticks();
    }
  }
  EXPECT_EQ(taken_at, 30u);
  m().SetFrontend(nullptr);
}

TEST_F(IdleTest, AKeyThatAPollingLoopLeavesInTheBufferHoldsTimeOnlyForAWhile) {
  m().keyboard().Push({0x1C, 0x0D});
  const uint32_t first = m().Read32(kBdaTickCount);
  int passes = 0;
  do {
    ASSERT_TRUE(KeyTest());
    ASSERT_LT(++passes, 1000);
  } while (m().Read32(kBdaTickCount) == first);
  EXPECT_GT(passes, 10) << "the key held time back at first";
  EXPECT_EQ(Ticks(), 1u);
}

TEST_F(IdleTest, ATypedAheadKeyDoesNotStallAWaitThatIgnoresTheKeyboard) {
  m().keyboard().Push({0x1C, 0x0D});
  const uint64_t before = Ticks();
  for (int step = 0; step < 5; ++step)
    Wait1Tick();
  EXPECT_EQ(Ticks(), before + 5);
  EXPECT_TRUE(m().keyboard().HasKey());
}

TEST_F(IdleTest, KeyTestsAloneMoveTheVirtualClockOnlyWhileInputMayCome) {
  for (int i = 0; i < 1000; ++i)
    EXPECT_FALSE(KeyTest());
  EXPECT_EQ(m().clock().Now(), std::chrono::nanoseconds(0)) << "nothing can arrive";

  // A script that waits a few ticks before its key: the keyboard loop has to
  // let time pass for the key to come.
  ScriptedFrontend frontend;
  frontend.KeyAt(5, {0x39, ' '});
  m().SetFrontend(&frontend);
  int tests = 0;
  while (!KeyTest())
    ASSERT_LT(++tests, 100000);
  EXPECT_EQ(Ticks(), 5u);
  m().SetFrontend(nullptr);
}

TEST_F(IdleTest, RetracePollsToggleBitThreeAtA70HzFrameRate) {
  std::vector<uint8_t> seen;
  for (int i = 0; i < 6; ++i)
    seen.push_back(m().In8(0x3DA));
  // Each repeated value moves time to the next edge of the retrace.
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x09, 0x09, 0x00, 0x00, 0x09, 0x09}));

  // 70 waits for the start of the retrace last one second of frames.
  for (int frame = 0; frame < 70; ++frame) {
    while (m().In8(0x3DA) & 0x08) {
    }
    while (!(m().In8(0x3DA) & 0x08)) {
    }
  }
  const double seconds = std::chrono::duration<double>(m().clock().Now()).count();
  EXPECT_NEAR(seconds, 71.0 / 70, 0.5 / 70);
}

TEST_F(IdleTest, BlockingForAKeyMovesTimeToTheKeysArrival) {
  ScriptedFrontend frontend;
  frontend.KeyAt(12, {0x1E, 'a'});
  m().SetFrontend(&frontend);
  EXPECT_EQ(m().console().ReadKey(), 'a');
  EXPECT_EQ(Ticks(), 12u);
  try {
    m().console().ReadKey();
    FAIL() << "the script has ended";
  } catch (const MachineStop& stop) {
    EXPECT_EQ(stop.code, 125);
  }
  m().SetFrontend(nullptr);
}

TEST_F(IdleTest, PollsPumpTheFrontEndOnce) {
  ScriptedFrontend frontend;
  m().SetFrontend(&frontend);
  m().Read32(kBdaTickCount);
  EXPECT_EQ(frontend.pumps, 1) << "a first read moves no time";
  m().Read32(kBdaTickCount);
  EXPECT_EQ(frontend.pumps, 3) << "the read, and the time movement after it";
  KeyTest();
  m().In8(0x3DA);
  EXPECT_EQ(frontend.pumps, 5);
  m().Read32(0x400);
  EXPECT_EQ(frontend.pumps, 5) << "other memory is no poll";
  m().SetFrontend(nullptr);
}

// A front-end that looks at the machine from inside its Pump.
class PeekingFrontend : public ScriptedFrontend {
 public:
  void Pump(Machine& machine) override {
    ScriptedFrontend::Pump(machine);
    ticks_seen = machine.Read32(kBdaTickCount);
    machine.Read32(kBdaTickCount);
    machine.In8(0x3DA);
    machine.In8(0x3DA);
    machine.console().KeyPressed();
  }
  uint32_t ticks_seen = 0;
};

TEST_F(IdleTest, AFrontEndThatReadsTheMachineDoesNotReenterTheIdleRule) {
  PeekingFrontend frontend;
  m().SetFrontend(&frontend);
  m().Read32(kBdaTickCount);
  EXPECT_EQ(frontend.pumps, 1);
  EXPECT_EQ(m().clock().Now(), std::chrono::nanoseconds(0));
  EXPECT_EQ(frontend.ticks_seen, m().BiosTicks());
  m().SetFrontend(nullptr);
}

TEST_F(IdleTest, TheTickOnScreenIsTheCountReadLastWhileTheProgramPollsIt) {
  struct Watching : ScriptedFrontend {
    void Pump(Machine& machine) override {
      ScriptedFrontend::Pump(machine);
      seen.push_back({machine.clock().ElapsedTicks(), machine.TickOnScreen()});
    }
    std::vector<std::pair<uint64_t, uint64_t>> seen;  // the clock's tick, the screen's
  } frontend;
  m().SetFrontend(&frontend);
  Wait1Tick();
  // The wait has brought the clock to tick 1; the program had not read it.
  ASSERT_GE(frontend.seen.size(), 2u);
  EXPECT_EQ(frontend.seen.back(), std::make_pair(uint64_t{1}, uint64_t{0}));
  KeyTest();
  EXPECT_EQ(frontend.seen.back(), std::make_pair(uint64_t{1}, uint64_t{1}));
  // Waiting for a key, not polling the count: the clock's tick.
  frontend.KeyAt(4, KeyForCharacter('a'));
  KeyRead();
  EXPECT_EQ(frontend.seen.back(), std::make_pair(uint64_t{4}, uint64_t{4}));
  m().SetFrontend(nullptr);
}

TEST(IdleRealClockTest, TheRealClockSleepsThroughTheWaitInTheFrontEnd) {
  struct SleepingFrontend : ScriptedFrontend {
    bool WaitUntil(Machine& machine, std::chrono::steady_clock::time_point deadline) override {
      ScriptedFrontend::WaitUntil(machine, deadline);
      // The host's own sleep, as the real front-ends sleep: a plain
      // std::this_thread sleep may wake early on some hosts.
      host::SleepUntil(deadline);
      return false;
    }
  } frontend;
  Machine machine(TestConfig(ClockKind::Real));
  machine.SetFrontend(&frontend);
  const uint32_t first = machine.Read32(kBdaTickCount);
  int reads = 0;
  while (machine.Read32(kBdaTickCount) == first)
    ++reads;
  EXPECT_GE(frontend.waits, 1);
  EXPECT_LE(reads, 3) << "each read that sees no change sleeps to the next tick";
  EXPECT_EQ(frontend.last_deadline,
            machine.clock().HostInstant(machine.clock().TickStart(machine.clock().ElapsedTicks())))
      << "the sleep lasts to the start of the tick that ends the wait";
}

TEST(IdleRealClockTest, BusyTimeAfterTheFirstWaitPutsTheProgramOutOfStepWithAVirtualRun) {
  Machine machine(TestConfig(ClockKind::Real));
  const auto read_until_next_tick = [&machine] {
    const uint32_t first = machine.Read32(kBdaTickCount);
    while (machine.Read32(kBdaTickCount) == first) {
    }
  };
  // Busy before its first wait, as a program starting up is: the clock
  // stands, as the virtual one would.
  const uint32_t at_start = machine.Read32(kBdaTickCount);
  host::SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(70));
  EXPECT_EQ(machine.clock().ElapsedTicks(), 0u);
  EXPECT_EQ(machine.Read32(kBdaTickCount), at_start);
  // Waiting, the program sees each tick where a virtual run would.
  read_until_next_tick();
  read_until_next_tick();
  EXPECT_EQ(machine.OutOfStepAfter(), std::nullopt);
  // Busy across a tick boundary: a virtual run would show the old count.
  const uint64_t before = machine.clock().ElapsedTicks();
  host::SleepUntil(machine.clock().HostInstant(machine.clock().TickStart(before + 1)));
  machine.Read32(kBdaTickCount);
  EXPECT_EQ(machine.OutOfStepAfter(), std::optional<uint64_t>(before));
}

TEST(IdleRealClockTest, AWaitTheHostOverranEndsAtItsDeadline) {
  // The window's own work during a wait (writing a screenshot) or a host
  // that wakes late keeps the wait from ending in time: the machine does not
  // see it, as a virtual run would not.
  struct LateFrontend : ScriptedFrontend {
    bool WaitUntil(Machine& machine, std::chrono::steady_clock::time_point deadline) override {
      ScriptedFrontend::WaitUntil(machine, deadline);
      host::SleepUntil(deadline + std::chrono::milliseconds(120));
      return false;
    }
  } frontend;
  Machine machine(TestConfig(ClockKind::Real));
  machine.SetFrontend(&frontend);
  uint32_t seen = machine.Read32(kBdaTickCount);
  for (int i = 0; i < 3; ++i) {
    const uint32_t before = seen;
    while ((seen = machine.Read32(kBdaTickCount)) == before) {
    }
    EXPECT_EQ(seen, before + 1) << "a tick that the machine should not have seen";
  }
  EXPECT_EQ(machine.OutOfStepAfter(), std::nullopt);
  machine.SetFrontend(nullptr);
}

TEST(IdleRealClockTest, BusyTimeIntoTheNextTickBeforeAWaitIsOutOfStep) {
  // The program does not read the count again before it waits (for a key):
  // its wait ends a tick later than a virtual run's would.
  Machine machine(TestConfig(ClockKind::Real));
  const uint32_t first = machine.Read32(kBdaTickCount);
  while (machine.Read32(kBdaTickCount) == first) {
  }
  const uint64_t seen = machine.clock().ElapsedTicks();
  host::SleepUntil(machine.clock().HostInstant(machine.clock().TickStart(seen + 1)));
  for (int i = 0; i < 64; ++i) {
    RealModeCallStructure regs;
    regs.eax = 0x1100;  // INT 16h: is a key waiting?
    machine.Interrupt(0x16, regs);
  }
  EXPECT_EQ(machine.OutOfStepAfter(), std::optional<uint64_t>(seen));
}

TEST(IdleRealClockTest, ACaptureShowsTheCursorsBlinkWhereAReplayWouldStand) {
  // Busy for a whole phase of the blink after a wait: the screen's cursor
  // has turned, a capture's (and so a window's screenshot) shows it as the
  // replay of the run, which takes no time for the busy part, will.
  Machine machine(TestConfig(ClockKind::Real));
  RealModeCallStructure regs;
  regs.eax = 0x0003;
  machine.Interrupt(0x10, regs);
  const uint32_t first = machine.Read32(kBdaTickCount);
  while (machine.Read32(kBdaTickCount) == first) {
  }
  const ScreenImage before = CaptureScreen(machine);
  const bool shown = CurrentTextCursor(machine).shown;
  host::SleepUntil(machine.clock().HostInstant(
      machine.card().NextCursorBlink(machine.clock().Now()) + std::chrono::milliseconds(1)));
  ASSERT_NE(CurrentTextCursor(machine).shown, shown);
  EXPECT_TRUE(CaptureScreen(machine).pixels == before.pixels);
}

TEST_F(IdleTest, AVirtualRunIsNeverOutOfStep) {
  for (int i = 0; i < 5; ++i)
    Wait1Tick();
  EXPECT_EQ(m().OutOfStepAfter(), std::nullopt);
}

}  // namespace
}  // namespace vpc::testing
