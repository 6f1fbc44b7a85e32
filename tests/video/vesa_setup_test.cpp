// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <sstream>

#include "dos/cp866_literal.h"
#include "dos/realmode.h"
#include "platform/machine/machine.h"
#include "support/screen_fixture.h"
#include "video/tbvga.h"

namespace {

using DrawPixelFn = void (*)(uint16_t, uint16_t, uint32_t);
using DrawNextPixelFn = void (*)(uint32_t);

// One row of the table: name labels the test, requested, vbe and mode are the input, and the
// remaining fields are what must hold after Init.
struct PathCase {
  const char* name;
  TVbeMemMode requested;
  vpc::VbeLevel vbe;
  uint16_t mode;
  // Differs from requested where the BIOS cannot serve the request, as with LFB on a 1.2 BIOS,
  // which ends as Banked.
  TVbeMemMode in_force;
  // The mode the display is left in. It equals mode unless setup stops early (0x03) or falls back
  // to mode 13h.
  uint16_t bios_mode;
  bool linear;
  // A null pointer here is an expectation too: Init must leave no pixel writer installed for that
  // depth.
  DrawPixelFn draw;
  DrawNextPixelFn draw_next;
};

class VesaPathTest : public ScreenTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(VesaPathTest, TheRequestAndTheModeChooseThePath) {
  const PathCase& c = GetParam();
  StartMachine(c.vbe);
  TVesaScreen screen;
  EXPECT_TRUE(screen.Init(c.requested, c.mode));
  EXPECT_EQ(VBE_Get_Memory_Mode(), c.in_force);
  EXPECT_EQ(m().card().display().bios_mode, c.bios_mode);
  EXPECT_EQ(m().card().display().linear, c.linear);
  EXPECT_EQ(video.VbeDrawPixel, c.draw);
  EXPECT_EQ(video.VbeDrawNextPixel, c.draw_next);
  EXPECT_EQ(video.SetVideoStart, &SetVideoStartRM);
  // The bank switcher is checked for the banked path only; for the other paths this test makes no
  // statement about it.
  if (c.in_force == TVbeMemMode::Banked) {
    EXPECT_EQ(video.SetVbeBank, &SetBank);
  }
}

using enum TVbeMemMode;
// The lambda at the end turns PathCase::name into the test's suffix, so names must be unique and
// made of characters that gtest accepts, which excludes spaces.
INSTANTIATE_TEST_SUITE_P(
    Requests, VesaPathTest,
    ::testing::Values(
        PathCase{"Lfb", LFB, vpc::VbeLevel::V20, 0x101, LFB, 0x101, true, DrawPixelLFB8,
                 DrawNextPixelLFB8},
        PathCase{"Lfb16", LFB, vpc::VbeLevel::V20, 0x111, LFB, 0x111, true, DrawPixelLFB16,
                 DrawNextPixelLFB16},
        PathCase{"Lfb32", LFB, vpc::VbeLevel::V30, 0x12A, LFB, 0x12A, true, DrawPixelLFB32,
                 DrawNextPixelLFB32},
        // A 1.2 BIOS offers no linear frame buffer: the window serves the request.
        PathCase{"LfbWithoutOne", LFB, vpc::VbeLevel::V12, 0x101, Banked, 0x101, false,
                 DrawPixelBank8, DrawNextPixelBank8},
        PathCase{"Banked", Banked, vpc::VbeLevel::V20, 0x105, Banked, 0x105, false, DrawPixelBank8,
                 DrawNextPixelBank8},
        PathCase{"Banked16", Banked, vpc::VbeLevel::V20, 0x114, Banked, 0x114, false,
                 DrawPixelBank16, DrawNextPixelBank16},
        PathCase{"Banked32", Banked, vpc::VbeLevel::V20, 0x129, Banked, 0x129, false,
                 DrawPixelBank32, DrawNextPixelBank32},
        PathCase{"XmodeWithoutLfb", VGAXmode, vpc::VbeLevel::V12, 0x100, Banked, 0x100, false,
                 DrawPixelBank8, DrawNextPixelBank8},
        // Nothing sets up this model on a mode with a frame buffer.
        PathCase{"XmodeWithLfb", VGAXmode, vpc::VbeLevel::V20, 0x100, VGAXmode, 0x03, false,
                 nullptr, nullptr},
        // Depths without writers: the mode is set, nothing installed.
        PathCase{"Lfb24", LFB, vpc::VbeLevel::V20, 0x112, LFB, 0x112, true, nullptr, nullptr},
        PathCase{"Banked24", Banked, vpc::VbeLevel::V20, 0x112, Banked, 0x112, false, nullptr,
                 nullptr},
        PathCase{"Lfb15", LFB, vpc::VbeLevel::V20, 0x110, LFB, 0x110, true, nullptr, nullptr},
        // No VBE: the banked path on an empty mode block, then mode 13h.
        PathCase{"NoVbe", LFB, vpc::VbeLevel::None, 0x101, VGA, 0x13, false, DrawPixelVGA,
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class VesaReportTest : public ScreenTest {
 protected:
  // The report as far as it stands: the last lines of a path may still be
  // in the buffer, which the program flushes at its end.
  std::string Report() {
    // A path that ended the program has closed its log, and then the file can be read as it is.
    if (video.VbeLog.IsOpen()) video.VbeLog.Flush();
    return ReadFile("Vbe.log");
  }

  // The two lines that open the report on the linear, banked and no-VBE paths alike, in the code
  // page the log is written in.
  static inline const std::string kStart =
      Lines({u8"Graphics | Отчёт графики"_cp866, u8"Действие: Получение информации о Vbe"_cp866});
};

// The numbers follow from the mode: 0x101 is 257, 640 pixels of one byte make a 640-byte line, and
// 640 * 480 is 307200. 3758096384 is 0xE0000000, printed once as the physical and once as the
// linear address.
TEST_F(VesaReportTest, LinearFrameBufferPath) {
  TVesaScreen screen;
  screen.Init(TVbeMemMode::LFB, 0x101);
  EXPECT_EQ(
      Report(),
      kStart +
          Lines({u8"Стандарт Vbe 2.0 поддерживается"_cp866, u8"Стандарт VESA Bios Extension"_cp866,
                 "VESA 2.0", u8"Размер видеопамяти: 4096кб"_cp866,
                 u8"Видеорежим номер: 257 640x480x8"_cp866, u8"Кол-во байт на строку640"_cp866,
                 u8"Размер экрана: 307200байт"_cp866,
                 u8"Установка видеорежима, использующего линейный видеобуфер"_cp866,
                 u8"Физический адресс начала линейного видеобуфера(LFB): 3758096384"_cp866,
                 u8"Линейный адресс начала линейного видеобуфера(LFB): 3758096384"_cp866}));
  // 64 units of 64 KB mapped; the flat data segment already reaches them.
  EXPECT_EQ(video.LfbAddress, 0xE0000000u);
  // LfbEnd is the last byte and not one past it: 64 * 65536 is 4194304, which gives 0xE03FFFFF.
  EXPECT_EQ(video.LfbEnd, 0xE0000000u + 4194304 - 1);
  EXPECT_EQ(Int31Error, 0);
}

// Mode 0x111 (273) has two bytes per pixel, so a line takes 1280 bytes and the screen 1280 * 480 =
// 614400. The window function's address 49152:256 is C000:0100 in decimal.
TEST_F(VesaReportTest, BankedPathServesAnLfbRequestOnAModeWithoutOne) {
  StartMachine(vpc::VbeLevel::V12);
  TVesaScreen screen;
  screen.Init(TVbeMemMode::LFB, 0x111);
  // Asserted, not just expected, because the next check and the report text both use this
  // selector.
  ASSERT_NE(video.WindowSelector, 0);
  // A limit is the last valid offset, so 0xFFFF spans exactly the 64 KB bank that the report
  // names.
  EXPECT_EQ(SegmentLimit(video.WindowSelector), 0xFFFFu);
  EXPECT_EQ(
      Report(),
      kStart +
          Lines({u8"Стандарт Vbe 1.2 поддерживается"_cp866, u8"Стандарт VESA Bios Extension"_cp866,
                 "VESA 1.2", u8"Размер видеопамяти: 4096кб"_cp866,
                 u8"Видеорежим номер: 273 640x480x16"_cp866, u8"Кол-во байт на строку1280"_cp866,
                 u8"Размер экрана: 614400байт"_cp866,
                 u8"Установка видеорежима, использующего банки памяти..."_cp866,
                 u8"Размер банка памяти: 64кб"_cp866, u8"Адресс оконной функции: 49152:256"_cp866,
                 u8">dpmi: распределение дескриптора для памяти vga..."_cp866,
                 std::string(u8">dpmi: селектор на дескриптор: "_cp866) +
                     std::to_string(video.WindowSelector),
                 u8"Действие: Установка виртуального экрана"_cp866,
                 u8"Виртуальный экран установлен"_cp866}));
  // Kept in bytes, while the report gives the bank size in KB.
  EXPECT_EQ(video.Granularity, 65536u);
  // Setup alone must not record a bank as selected.
  EXPECT_FALSE(video.CurrentBank.has_value());
}

// With an empty mode block every size is printed as 0, yet a selector is still allocated and
// reported. The failed virtual screen comes before the switch to mode 13h, so the order of the
// lines matters here.
TEST_F(VesaReportTest, WithoutVbeTheBankedLinesPrecedeMode13h) {
  StartMachine(vpc::VbeLevel::None);
  TVesaScreen screen;
  screen.Init(TVbeMemMode::Banked, 0x101);
  EXPECT_EQ(
      Report(),
      kStart + Lines({u8"Стандарт VESA Bios Extension"_cp866, "VBE2 0.0",
                      u8"Размер видеопамяти: 0кб"_cp866, u8"Видеорежим номер: 257 0x0x0"_cp866,
                      u8"Кол-во байт на строку0"_cp866, u8"Размер экрана: 0байт"_cp866,
                      u8"Установка видеорежима, использующего банки памяти..."_cp866,
                      u8"Размер банка памяти: 0кб"_cp866, u8"Адресс оконной функции: 0:0"_cp866,
                      u8">dpmi: распределение дескриптора для памяти vga..."_cp866,
                      std::string(u8">dpmi: селектор на дескриптор: "_cp866) +
                          std::to_string(video.WindowSelector),
                      u8"Действие: Установка виртуального экрана"_cp866,
                      u8"Ошибка: Не удалось установить виртуальный экран"_cp866,
                      u8"Стандарт VBE не поддерживается, включение видеорежима VGA"_cp866,
                      u8"Видеорежим номер: 13h 320x200x1"_cp866}));
}

TEST_F(VesaReportTest, LfbAtTheDataSegmentBaseIsNotFound) {
  // A data segment based at the frame buffer gives it the offset 0.
  DpmiCall base{.ax = 0x0007, .bx = DataSelector(), .cx = 0xE000, .dx = 0x0000};
  CallDpmi(base);
  // The carry flag reports a refused DPMI call. Without the moved base the rest would test the
  // ordinary path, so the test stops here.
  ASSERT_FALSE(base.carry);
  TVesaScreen screen;
  try {
    screen.Init(TVbeMemMode::LFB, 0x101);
    // Reached only if no ProgramExit was thrown; FAIL records the failure and leaves the test.
    FAIL() << "Init returned";
  } catch (const vpc::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_NE(ConsoleText().find("LFB NOT FOUND!!!"), std::string::npos);
  // The log must be closed before the exit, which is why the file is read below without Report()
  // and its flush.
  EXPECT_FALSE(video.VbeLog.IsOpen());
  // The graphics mode must not be in force at the exit: the display has to be in text mode 03h.
  EXPECT_EQ(m().card().display().bios_mode, 0x03);
  const std::string report = ReadFile("Vbe.log");
  EXPECT_TRUE(report.ends_with(
      Lines({u8"Линейный адресс начала линейного видеобуфера(LFB): 0"_cp866,
             u8"Ошибка: Линейный видеобуфер не найден. завершение программы"_cp866})))
      << report;
}

// A card with less than 64 KB reports no whole unit of memory, so the
// frame buffer is mapped with size 0, which the host refuses.
TEST_F(VesaReportTest, RefusedMappingEndsTheProgram) {
  // 32 KB divided by 64 KB units rounds down to 0. Drive C is the fixture's own root, so the log
  // written under this machine is where ReadFile looks for it.
  vpc::MachineConfig config;
  config.drives['C'] = root();
  config.video_memory_bytes = 32 * 1024;
  vpc::Machine small(config);
  std::ostringstream console;
  small.console().SetHostOutput(&console);
  // Makes the small machine current for this scope and puts the fixture's machine back on every
  // way out, a failed assertion included. It is declared after small and console, so it is
  // destroyed before them.
  struct Current {
    explicit Current(vpc::Machine& machine, vpc::Machine& after) : after(after) {
      vpc::Machine::SetCurrent(&machine);
      ResetRealModeServices();
      ResetVideo();
    }
    // Video is reset while the small machine is still current, since its state belongs to that
    // machine. Only then does the fixture's machine return, and the real-mode services are reset
    // for it.
    ~Current() {
      ResetVideo();
      vpc::Machine::SetCurrent(&after);
      ResetRealModeServices();
    }
    vpc::Machine& after;
  } current(small, m());

  TVesaScreen screen;
  try {
    screen.Init(TVbeMemMode::LFB, 0x101);
    FAIL() << "Init returned";
  } catch (const vpc::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  // Read from the local stream, because the small machine's console writes there and not to the
  // fixture's.
  EXPECT_NE(console.str().find("int31 error!"), std::string::npos);
  EXPECT_NE(Int31Error, 0);
  EXPECT_FALSE(video.VbeLog.IsOpen());
  const std::string report = ReadFile("Vbe.log");
  EXPECT_TRUE(report.ends_with(
      Lines({u8"Линейный адресс начала линейного видеобуфера(LFB): 3758096384"_cp866,
             u8"Ошибка: ошибка прерывания номер 31. завершение программы"_cp866})))
      << report;
  // Confirms the premise of the test: the card really reported no whole unit of memory.
  EXPECT_NE(report.find(u8"Размер видеопамяти: 0кб"_cp866), std::string::npos);
}

}  // namespace
