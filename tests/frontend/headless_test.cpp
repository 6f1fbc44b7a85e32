// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/headless.h"

#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/machine/machine.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Runs input scripts through the headless frontend against a machine on a virtual clock, and
// checks when keys arrive, what captures hold and how a run is ended. Time moves only when a test
// advances the clock or the machine does so in a blocking wait, so tick counts are exact. A test
// plays the program's part: Pump stands for a program at work, GiveInput for one that waits for a
// key. Keys land in the machine's keyboard buffer, which Typed empties, and captures land in a
// scratch folder.
class HeadlessTest : public testing::Test {
 protected:
  void SetUp() override {
    vpc::MachineConfig config;
    config.drives['C'] = folder_;
    config.clock = vpc::ClockKind::Virtual;
    machine_ = std::make_unique<vpc::Machine>(config);
    machine_->console().SetHostOutput(&console_out_);
    vpc::Machine::SetCurrent(machine_.get());
  }
  void TearDown() override {
    // Cleared before the machine is destroyed, so that the current machine never points at a dead
    // object.
    vpc::Machine::SetCurrent(nullptr);
    machine_.reset();
  }

  // Moves the virtual clock to the start of a tick and pumps.
  void PumpAtTick(HeadlessFrontend& frontend, uint64_t tick) {
    // Lands exactly on the tick's first moment, so a wait that ends at this tick is due in the
    // pump that follows.
    machine_->clock().AdvanceTo(machine_->clock().TickStart(tick));
    frontend.Pump(*machine_);
  }

  // What a program does in a tick: it pumps as it starts, then waits.
  void WaitInTick(HeadlessFrontend& frontend, uint64_t tick) {
    PumpAtTick(frontend, tick);
    frontend.GiveInput(*machine_);
  }

  // Pumps, then lets a moment pass and pumps again: what the program does
  // when it waits, so that due shots and dumps are written.
  void PumpAndLetTimePass(HeadlessFrontend& frontend) {
    frontend.Pump(*machine_);
    // One nanosecond is enough: a capture is held back only while the clock stands at the moment
    // it fell due, and this moves past it without reaching a new tick.
    machine_->clock().AdvanceTo(machine_->clock().Now() + std::chrono::nanoseconds(1));
    frontend.Pump(*machine_);
  }

  // Takes the keys out of the buffer, so each check sees only what has arrived since the one
  // before.
  std::string Typed() {
    std::string typed;
    while (machine_->keyboard().HasKey())
      typed += static_cast<char>(machine_->keyboard().Pop().ascii);
    return typed;
  }

  test_support::ScratchFolder scratch_;
  // Initialised from scratch_, so it has to be declared after it.
  const fs::path folder_ = scratch_.path();
  std::ostringstream console_out_;
  std::unique_ptr<vpc::Machine> machine_;
};

TEST_F(HeadlessTest, WaitLetsExactlyItsTicksPass) {
  // The wait begins when the key before it is done, at tick 2.
  HeadlessFrontend frontend(ParseInputScript("wait 2\nkey a\nwait 3\nkey b\n", "s"));
  WaitInTick(frontend, 0);
  WaitInTick(frontend, 1);
  EXPECT_EQ(Typed(), "");
  WaitInTick(frontend, 2);
  EXPECT_EQ(Typed(), "a");
  for (uint64_t tick = 3; tick < 5; ++tick) {
    WaitInTick(frontend, tick);
    EXPECT_EQ(Typed(), "") << tick;
  }
  // The second wait counts from the key at tick 2, so b is due at 2 + 3 = 5.
  WaitInTick(frontend, 5);
  EXPECT_EQ(Typed(), "b");
  EXPECT_FALSE(frontend.InputMayCome());
}

TEST_F(HeadlessTest, ABlockedKeyReadMovesTheVirtualClockToTheScriptsNextKey) {
  HeadlessFrontend frontend(ParseInputScript("wait 5\nkey x\n", "s"));
  machine_->SetFrontend(&frontend);
  // Nothing in the test advances the clock; the blocking read itself must carry it over the five
  // ticks to the key.
  machine_->WaitForKey();
  EXPECT_EQ(machine_->clock().ElapsedTicks(), 5u);
  EXPECT_EQ(Typed(), "x");
  // The script has ended: the next blocking read ends the run.
  try {
    machine_->WaitForKey();
    ADD_FAILURE() << "returned";
  } catch (const vpc::MachineStop& stop) {
    EXPECT_EQ(stop.code, 125);
  }
  // The frontend is a local that dies before the machine, so the machine must let go of it first.
  machine_->SetFrontend(nullptr);
}

TEST_F(HeadlessTest, KeysComeWhenTheProgramWaitsOneStepAtATime) {
  HeadlessFrontend frontend(ParseInputScript("key Enter\nkey F1\ntype Да\n", "s"));
  EXPECT_TRUE(frontend.InputMayCome());
  // A program at work gets no key: it may not have seen the present tick.
  frontend.Pump(*machine_);
  vpc::Keyboard& keyboard = machine_->keyboard();
  EXPECT_EQ(keyboard.Count(), 0);
  // Each wait gets the next step, which ends the wait.
  for (const int count : {1, 2, 4}) {
    EXPECT_TRUE(frontend.GiveInput(*machine_));
    EXPECT_EQ(keyboard.Count(), count);
  }
  // With no step left there is nothing to end a wait with, so the call reports false.
  EXPECT_FALSE(frontend.GiveInput(*machine_));
  EXPECT_FALSE(frontend.InputMayCome());
  const vpc::KeyStroke enter = keyboard.Pop();
  EXPECT_EQ(enter.ascii, vpc::KeyByName("Enter")->ascii);
  EXPECT_EQ(enter.scan, vpc::KeyByName("Enter")->scan);
  const vpc::KeyStroke f1 = keyboard.Pop();
  EXPECT_EQ(f1.scan, vpc::KeyByName("F1")->scan);
  EXPECT_EQ(keyboard.Pop().ascii, 0x84);  // Д in CP866
  EXPECT_EQ(keyboard.Pop().ascii, 0xA0);  // а
}

TEST_F(HeadlessTest, AFullBufferHoldsTheStepBackUntilThereIsRoom) {
  const std::string text = "abcdefghijklmnopqrst";  // 20 keystrokes, the buffer holds 15
  HeadlessFrontend frontend(ParseInputScript("type " + text + "\nkey Z\n", "s"));
  frontend.GiveInput(*machine_);
  // The first 15 of the 20 characters go in; the step keeps its place in the text and is not yet
  // done.
  EXPECT_EQ(machine_->keyboard().Count(), 15);
  EXPECT_TRUE(frontend.InputMayCome());

  std::string typed;
  // Frees four places, so characters 16 to 19 fit and only the t is left over.
  for (int i = 0; i < 4; ++i)
    typed += static_cast<char>(machine_->keyboard().Pop().ascii);
  frontend.GiveInput(*machine_);
  EXPECT_EQ(machine_->keyboard().Count(), 15);
  EXPECT_EQ(frontend.steps_done(), 0u);  // one character of the text is still to come

  // Two free places, for the t that ends the step and for the Z of the next one. As each call does
  // one step at most, two calls follow.
  for (int i = 0; i < 2; ++i)
    typed += static_cast<char>(machine_->keyboard().Pop().ascii);
  frontend.GiveInput(*machine_);
  frontend.GiveInput(*machine_);
  EXPECT_FALSE(frontend.InputMayCome());
  typed += Typed();
  EXPECT_EQ(typed, text + "Z");
}

// Reads a PNG back as RGB.
std::vector<uint8_t> DecodePng(const fs::path& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // On failure the result is empty and the caller's width and height keep their zeros, so its size
  // checks fail before a pixel is read.
  if (!png_image_begin_read_from_file(&image, file.string().c_str())) return {};
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: three bytes a
  // pixel here, whatever the file itself holds.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return pixels;
}

TEST_F(HeadlessTest, ShotWritesTheScreenAsPng) {
  vpc::RealModeCallStructure regs;
  // AH 0 sets the video mode and AL 0x13 picks 320 by 200 in 256 colours, one byte a pixel.
  regs.eax = 0x0013;
  machine_->Interrupt(0x10, regs);
  machine_->Write8(vpc::kVgaWindow + 1, 5);
  // The last pixel, at offset 63999; together with the one near the start it shows that no row is
  // shifted or cut off.
  machine_->Write8(vpc::kVgaWindow + 320 * 199 + 319, 6);
  // Palette parts have 6 bits and the PNG 8, so the top bits are repeated at the bottom: 63
  // becomes 255, 21 becomes 84 + 1 = 85, 32 becomes 128 + 2 = 130 and 62 becomes 248 + 3 = 251.
  machine_->card().SetPaletteEntry(5, 63, 0, 21);
  machine_->card().SetPaletteEntry(6, 1, 32, 62);

  HeadlessFrontend frontend(ParseInputScript("shot " + (folder_ / "s.png").string() + "\n", "s"));
  PumpAndLetTimePass(frontend);
  int width = 0;
  int height = 0;
  const std::vector<uint8_t> rgb = DecodePng(folder_ / "s.png", width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  const auto pixel = [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y) * 320 + x) * 3;
    return std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]};
  };
  EXPECT_EQ(pixel(0, 0), std::vector<int>({0, 0, 0}));
  EXPECT_EQ(pixel(1, 0), std::vector<int>({255, 0, 85}));
  EXPECT_EQ(pixel(319, 199), std::vector<int>({4, 130, 251}));
}

TEST_F(HeadlessTest, ATextModeShotShowsTheCursorAtTheBiosPositionWhileItsBlinkIsShown) {
  vpc::RealModeCallStructure regs;
  regs.eax = 0x0003;
  machine_->Interrupt(0x10, regs);
  // AH 2 places the cursor, with the page in BH, the row in DH and the column in DL; 0x0205 is row
  // 2, column 5.
  regs.eax = 0x0200;  // row 2, column 5
  regs.ebx = 0;
  regs.edx = 0x0205;
  machine_->Interrupt(0x10, regs);
  // At the start of the run the blink is in its shown phase.
  HeadlessFrontend frontend(ParseInputScript("shot " + (folder_ / "s.png").string() + "\n", "s"));
  PumpAndLetTimePass(frontend);
  int width = 0;
  int height = 0;
  const std::vector<uint8_t> rgb = DecodePng(folder_ / "s.png", width, height);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 400);
  const auto pixel = [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
    return std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]};
  };
  const std::vector<int> grey{170, 170, 170};  // the cleared screen's foreground
  const std::vector<int> black{0, 0, 0};
  for (int x = 5 * 8; x < 6 * 8; ++x) {
    EXPECT_EQ(pixel(x, 2 * 16 + 12), black) << x;
    EXPECT_EQ(pixel(x, 2 * 16 + 13), grey) << x;
    EXPECT_EQ(pixel(x, 2 * 16 + 14), grey) << x;
    EXPECT_EQ(pixel(x, 2 * 16 + 15), black) << x;
  }
  EXPECT_EQ(pixel(6 * 8, 2 * 16 + 13), black) << "the next cell";
  EXPECT_EQ(pixel(5 * 8, 3 * 16 + 13), black) << "the row below";
}

TEST_F(HeadlessTest, TextWritesTheTextScreenDump) {
  machine_->console().WriteLine("Hello");
  // The console takes CP866 bytes while the dump is UTF-8, so the check below also covers the
  // conversion.
  machine_->console().WriteLine("\x84\xA0");  // Да
  const fs::path file = folder_ / "t.txt";
  HeadlessFrontend frontend(ParseInputScript("text " + file.string() + "\n", "s"));
  PumpAndLetTimePass(frontend);
  const std::string written = ReadFile(file);
  EXPECT_EQ(written, vpc::TextScreenDump(*machine_));
  EXPECT_TRUE(written.starts_with("Hello\nДа\n")) << written;
}

TEST_F(HeadlessTest, ACaptureShowsTheScreenOnceTheProgramWaitsAfterTheKey) {
  const fs::path file = folder_ / "t.txt";
  HeadlessFrontend frontend(ParseInputScript("key a\ntext " + file.string() + "\nkey b\n", "s"));
  EXPECT_TRUE(frontend.GiveInput(*machine_));
  EXPECT_EQ(Typed(), "a");
  // The program answers the key at the same moment: not yet captured.
  machine_->console().WriteLine("got a");
  // The clock has not moved since the key was given, so the program may still be drawing and the
  // dump has to wait.
  frontend.Pump(*machine_);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Typed(), "");

  // It waits again: the screen shows its answer, and the next key comes.
  EXPECT_TRUE(frontend.GiveInput(*machine_));
  const std::string written = ReadFile(file);
  EXPECT_TRUE(written.starts_with("got a\n")) << written;
  EXPECT_EQ(Typed(), "b");
}

TEST_F(HeadlessTest, ACaptureTakesNoTimeOfItsOwn) {
  // One dump per tick: each wait counts from the moment the dump before it
  // fell due, not from when the program waited.
  const fs::path first = folder_ / "1.txt";
  const fs::path second = folder_ / "2.txt";
  HeadlessFrontend frontend(ParseInputScript(
      "wait 1\ntext " + first.string() + "\nwait 1\ntext " + second.string() + "\nkey a\n", "s"));
  // At tick 0 nothing is due. The first dump falls due at tick 1 and the second one tick later, at
  // tick 2, even though the program draws before it waits.
  WaitInTick(frontend, 0);
  PumpAtTick(frontend, 1);
  machine_->console().WriteLine("tick 1");
  frontend.GiveInput(*machine_);
  PumpAtTick(frontend, 2);
  machine_->console().WriteLine("tick 2");
  // The pump at tick 2 made the dump due but did not write it, as the program had yet to draw its
  // line for that tick.
  EXPECT_FALSE(fs::exists(second));
  EXPECT_EQ(Typed(), "");
  frontend.GiveInput(*machine_);
  EXPECT_EQ(Typed(), "a");
  EXPECT_TRUE(ReadFile(first).starts_with("tick 1\n"));
  // The first dump is written during tick 1 and the second after the line of tick 2, so only the
  // second holds both lines.
  EXPECT_TRUE(ReadFile(second).starts_with("tick 1\ntick 2\n"));
}

TEST_F(HeadlessTest, FinishWritesTheCapturesThatStandNext) {
  const fs::path first = folder_ / "first.png";
  const fs::path second = folder_ / "second.txt";
  const fs::path late = folder_ / "late.txt";
  HeadlessFrontend frontend(ParseInputScript("key a\nshot " + first.string() + "\ntext " +
                                                 second.string() + "\nkey b\ntext " +
                                                 late.string() + "\n",
                                             "s"));
  // Does the key step, which leaves the two captures standing next in the script.
  frontend.GiveInput(*machine_);
  frontend.Finish(*machine_);
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  // This dump stands behind a key that was never given; Finish stops there, since what the program
  // would have shown after that key does not exist.
  EXPECT_FALSE(fs::exists(late));
  EXPECT_EQ(Typed(), "a");
}

TEST_F(HeadlessTest, AFileThatCannotBeWrittenEndsTheRunNamingTheScriptAndLine) {
  for (const std::string step : {"shot", "text"}) {
    SCOPED_TRACE(step);
    // The parent folder does not exist, so opening the file for writing fails whatever the user's
    // rights are.
    const fs::path file = folder_ / "no such folder" / "out";
    HeadlessFrontend frontend(
        ParseInputScript("# first\n" + step + " " + file.string() + "\n", "s"), kDefaultMaxTicks,
        "script.txt");
    try {
      PumpAndLetTimePass(frontend);
      ADD_FAILURE() << "no stop";
    } catch (const vpc::MachineStop& stop) {
      EXPECT_EQ(stop.code, kOutputFileExitCode);
      EXPECT_TRUE(stop.message.starts_with("script.txt:2: cannot write " + step + " " +
                                           file.string() + ": "))
          << stop.message;
    }
  }
}

TEST_F(HeadlessTest, TheTickLimitEndsTheRunOncePassed) {
  HeadlessFrontend frontend({}, 10);
  // Tick 10 is still within a limit of 10; the first tick past it, 11, ends the run.
  PumpAtTick(frontend, 10);
  machine_->clock().AdvanceTo(machine_->clock().TickStart(11));
  try {
    frontend.Pump(*machine_);
    ADD_FAILURE() << "no stop";
  } catch (const vpc::MachineStop& stop) {
    EXPECT_EQ(stop.code, kTickLimitExitCode);
    EXPECT_NE(stop.message.find("tick limit of 10"), std::string::npos) << stop.message;
  }
}

TEST_F(HeadlessTest, WhileAProgramRunsTheTickLimitCountsRealTime) {
  // The virtual clock stands at tick 10 while the program runs.
  HeadlessFrontend frontend({}, 13);
  PumpAtTick(frontend, 10);
  const auto start = std::chrono::steady_clock::now();
  // From here until ProgramEnded the limit goes by real time, counted on from tick 10, as the
  // virtual clock stands still while the program runs.
  frontend.ProgramStarting(*machine_);
  int code = 0;
  // The five-second bound keeps the test from hanging if the stop never comes; code then stays 0
  // and the check below fails.
  while (code == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    try {
      frontend.Pump(*machine_);
    } catch (const vpc::MachineStop& stop) {
      code = stop.code;
    }
    // Lets real time pass between pumps without keeping the processor busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(code, kTickLimitExitCode);
  // Past 13 is tick 14: four ticks of real time, 220 ms.
  EXPECT_GE(took, std::chrono::milliseconds(210));
  // Tight enough to catch a count that begins at tick 0 only if that took over a second; the lower
  // bound above catches a stop that comes too early.
  EXPECT_LT(took, std::chrono::seconds(1));
  // Once it has ended the machine's clock counts again, which has not moved.
  frontend.ProgramEnded(*machine_);
  // The virtual clock still reads tick 10, below the limit of 13, so the same frontend can pump
  // again without a stop.
  EXPECT_NO_THROW(frontend.Pump(*machine_));
}

}  // namespace
}  // namespace frontend
