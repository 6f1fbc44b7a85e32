// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/tbvga.h"

#include <gtest/gtest.h>

#include "dos/cp866_literal.h"
#include "dos/realmode.h"
#include "support/screen_fixture.h"

namespace {

struct ReportCase {
  const char* name;
  vpc::VbeLevel vbe;
  std::string report;
};

class VbeReportTest : public ScreenTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(VbeReportTest, LauncherCallWritesTheReportAndEndsInMode13h) {
  StartMachine(GetParam().vbe);
  TVesaScreen screen;
  EXPECT_TRUE(screen.Init(TVbeMemMode::VGA, 0));
  EXPECT_EQ(ReadFile("Vbe.log"), GetParam().report);

  EXPECT_EQ(m().card().display().bios_mode, 0x13);
  EXPECT_EQ(VBE_Get_Width(), 320);
  EXPECT_EQ(VBE_Get_Height(), 200);
  EXPECT_EQ(VBE_Get_Bits_Per_Pixel(), 8);
  EXPECT_EQ(VBE_Get_Memory_Mode(), TVbeMemMode::VGA);
  EXPECT_EQ(screen.GetCurrentMemMode(), TVbeMemMode::VGA);
  EXPECT_EQ(video.VbeFlipPages, &FlipPagesVGA);
  EXPECT_EQ(video.VbeDrawPixel, &DrawPixelVGA);
  // Mode 13h has no next-pixel writer, so callers must not draw through this pointer after a
  // fallback.
  EXPECT_EQ(video.VbeDrawNextPixel, nullptr);
  ASSERT_NE(video.BackBuffer, nullptr);
  for (int i = 0; i < 64; ++i) {
    const auto v = static_cast<uint8_t>(i);
    EXPECT_EQ(Dac(i), (std::array<uint8_t, 3>{v, v, v})) << "entry " << i;
    EXPECT_EQ(Dac(64 + i), (std::array<uint8_t, 3>{v, 0, 0})) << "entry " << 64 + i;
  }
}

const std::string kHeader =
    Lines({u8"Graphics | Отчёт графики"_cp866, u8"Действие: Получение информации о Vbe"_cp866});
const std::string kVgaTail =
    Lines({u8"Стандарт IBM VGA"_cp866, u8"Видеорежим номер: 13h 320x200x1"_cp866});

// The cases differ in the line between header and tail: VBE 3.0 gets none, and without VBE the
// fallback line also replaces the tail's first line.
INSTANTIATE_TEST_SUITE_P(
    Bios, VbeReportTest,
    ::testing::Values(
        ReportCase{"Vbe20", vpc::VbeLevel::V20,
                   kHeader + Lines({u8"Стандарт Vbe 2.0 поддерживается"_cp866}) + kVgaTail},
        ReportCase{"Vbe12", vpc::VbeLevel::V12,
                   kHeader + Lines({u8"Стандарт Vbe 1.2 поддерживается"_cp866}) + kVgaTail},
        ReportCase{"Vbe30", vpc::VbeLevel::V30, kHeader + kVgaTail},
        ReportCase{
            "NoVbe", vpc::VbeLevel::None,
            kHeader + Lines({u8"Стандарт VBE не поддерживается, включение видеорежима VGA"_cp866,
                             u8"Видеорежим номер: 13h 320x200x1"_cp866})}),
    [](const auto& info) { return std::string(info.param.name); });

using VideoTest = ScreenTest;

TEST_F(VideoTest, AnEarlierQueryFailureStaysInForce) {
  // The error of a failed controller query is never reset: a later Init on a
  // BIOS that answers still reports the fallback as for a BIOS without VBE.
  video.VesaErrorCode = 1;
  TVesaScreen screen;
  screen.Init(TVbeMemMode::VGA, 0);
  EXPECT_EQ(ReadFile("Vbe.log"),
            kHeader + Lines({u8"Стандарт Vbe 2.0 поддерживается"_cp866,
                             u8"Стандарт VBE не поддерживается, включение видеорежима VGA"_cp866,
                             u8"Видеорежим номер: 13h 320x200x1"_cp866}));
}

TEST_F(VideoTest, ABiosWithoutVbeLeavesAxAsTheCallSetIt) {
  StartMachine(vpc::VbeLevel::None);
  TVesaScreen screen;
  screen.Init(TVbeMemMode::VGA, 0);
  // A VBE BIOS answers with 004Fh in AX; here nothing answers, so AX still holds the function
  // number 4F01h and the query counts as failed.
  EXPECT_EQ(video.VesaErrorCode, 1);
  EXPECT_EQ(vpc::Low16(Regs.eax), 0x4F01);  // the mode query was the last call through Regs
}

TEST_F(VideoTest, InitTruncatesTheReport) {
  // The old file is longer than the report, so leftover x's would show; the second Init shows that
  // it does not append either.
  WriteHostFile("Vbe.log", std::string(5000, 'x'));
  TVesaScreen screen;
  screen.Init(TVbeMemMode::VGA, 0);
  screen.Init(TVbeMemMode::VGA, 0);
  EXPECT_EQ(ReadFile("Vbe.log"),
            kHeader + Lines({u8"Стандарт Vbe 2.0 поддерживается"_cp866}) + kVgaTail);
}

TEST_F(VideoTest, NoMemoryForTheControllerQueryHalts) {
  m().FailLowMemAllocations(1);
  TVesaScreen screen;
  try {
    screen.Init(TVbeMemMode::VGA, 0);
    FAIL() << "Init returned";
  } catch (const vpc::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_NE(ConsoleText().find("Error while allocating real mode memory. halting"),
            std::string::npos);
  EXPECT_EQ(m().card().display().bios_mode, 0x03);
  // The report line is on disk although the program ended without closing it.
  EXPECT_EQ(
      ReadFile("Vbe.log"),
      kHeader +
          Lines(
              {u8"Ошибка: Ошибка распределения памяти режима реальных адресов. Завершение программы"_cp866}));
}

TEST_F(VideoTest, NoMemoryForTheModeQueryHalts) {
  // GetModeInfo is called without Init, so the log it writes to and the mode block must exist
  // beforehand.
  video.VbeLog.Rewrite("Vbe.log");
  video.ModeInfo = std::make_unique<TModeInfoBlock>();
  m().FailLowMemAllocations(1);
  TVesaScreen screen;
  EXPECT_THROW(screen.GetModeInfo(0x101), vpc::ProgramExit);
  EXPECT_NE(ConsoleText().find("Error while allocating real mode memory. halting"),
            std::string::npos);
  // The console text matches the controller query's, but the log words differ, so Vbe.log tells
  // which of the two ran out of memory.
  EXPECT_EQ(
      ReadFile("Vbe.log"),
      Lines(
          {u8"Ошибка: Ошибка распределения памяти реального режима. Завершение программы"_cp866}));
}

TEST_F(VideoTest, ModeQueryFillsTheBlockAndDerivesTheScreen) {
  TVesaScreen screen;
  screen.Init(TVbeMemMode::VGA, 0x101);
  const TModeInfoBlock& info = *video.ModeInfo;
  // Words in the block are low byte first: width at 18, height at 20, bytes per line at 16. A
  // width of 640 is the bytes 80h, 02h.
  EXPECT_EQ(info[18] | (info[19] << 8), 640);
  EXPECT_EQ(info[20] | (info[21] << 8), 480);
  // The derived page belongs to the mode queried; the fallback keeps it.
  EXPECT_EQ(video.PageSize, uint32_t(info[16] | (info[17] << 8)) * 480);
  EXPECT_EQ(video.DrawPage, video.PageSize);
  EXPECT_EQ(video.SetVideoStart, &SetVideoStartRM);
}

TEST_F(VideoTest, FlipCopiesExactlyTheBackBufferToTheScreen) {
  TVesaScreen screen;
  screen.Init(TVbeMemMode::VGA, 0);
  // The back buffer holds 320 * 200 = 64000 bytes; the 1536 marked bytes after it in the 64 KB
  // window must survive the flip.
  for (uint32_t a = 64000; a < 65536; ++a)
    WriteLowMem8(0xA0000 + a, 0xCC);
  for (uint16_t y = 0; y < 200; ++y) {
    // The colours are all above 255 and get cut to a byte: (319, 199) is 256 + 199 + 957 = 1412,
    // stored as 132.
    for (uint16_t x = 0; x < 320; ++x)
      DrawPixelVGA(x, y, 0x100u + y + x * 3u);
  }
  FlipPagesVGA();
  for (uint32_t y : {0u, 1u, 100u, 199u}) {
    for (uint32_t x : {0u, 1u, 319u}) {
      EXPECT_EQ(ReadLowMem8(0xA0000 + y * 320 + x), static_cast<uint8_t>(y + x * 3))
          << x << "," << y;
    }
  }
  for (uint32_t a = 64000; a < 65536; ++a)
    ASSERT_EQ(ReadLowMem8(0xA0000 + a), 0xCC) << a;
  EXPECT_EQ((*video.BackBuffer)[199 * 320 + 5], static_cast<uint8_t>(199 + 15));
}

// Calls seen by RecordStart, which as a plain function has no state of its own; a test must clear
// the list first.
std::vector<std::pair<uint16_t, uint16_t>> starts;
void RecordStart(uint16_t x, uint16_t y) {
  starts.emplace_back(x, y);
}

TEST_F(VideoTest, VesaFlipAlternatesPagesAndShowsTheOneJustDrawn) {
  starts.clear();
  video.PageSize = 640 * 480;
  video.DrawPage = video.PageSize;
  video.ScreenHeight = 480;
  video.SetVideoStart = RecordStart;
  FlipPagesVESA();
  EXPECT_EQ(video.DrawPage, 0u);
  FlipPagesVESA();
  EXPECT_EQ(video.DrawPage, 640u * 480);
  EXPECT_EQ(starts, (std::vector<std::pair<uint16_t, uint16_t>>{{0, 480}, {0, 0}}));
}

TEST_F(VideoTest, AccessorsBeforeInitReportNoScreen) {
  EXPECT_EQ(VBE_Get_Width(), 0);
  EXPECT_EQ(VBE_Get_Height(), 0);
  EXPECT_EQ(VBE_Get_Bits_Per_Pixel(), 0);
  // VGA is also the value before any Init, so only the zero sizes tell that no screen is set up.
  EXPECT_EQ(VBE_Get_Memory_Mode(), TVbeMemMode::VGA);
}

}  // namespace
