// SPDX-License-Identifier: GPL-2.0-or-later
// The VESA set-up paths: the linear frame buffer mapped into the program's
// data segment, and the 64 KB window at A0000h switched between banks; the
// mode set, the logical scan-line length and the bank switch they use.
#include <array>
#include <string>

#include "dos/cp866_literal.h"
#include "dos/crt.h"
#include "dos/realmode.h"
#include "video/tbvga.h"
#include "video/vbe_blocks.h"
#include "video/vesa_setup.h"

namespace {

constexpr uint8_t kVideoBios = 0x10;
constexpr uint16_t kVbeSuccess = 0x004F;
constexpr uint16_t kVbeSetMode = 0x4F02;
constexpr uint16_t kVbeWindowControl = 0x4F05;
constexpr uint16_t kVbeScanLineLength = 0x4F06;
constexpr uint16_t kVbeUseLinearFrameBuffer = 0x4000;

constexpr uint16_t kDpmiAllocateDescriptors = 0x0000;
constexpr uint16_t kDpmiGetSegmentBase = 0x0006;
constexpr uint16_t kDpmiSetSegmentBase = 0x0007;
constexpr uint16_t kDpmiSetSegmentLimit = 0x0008;
constexpr uint16_t kDpmiMapPhysical = 0x0800;

constexpr uint32_t kTotalMemoryUnitBytes = 65536;
constexpr uint32_t kKbPerTotalMemoryUnit = 64;
constexpr uint32_t kBytesPerKb = 1024;
constexpr uint8_t kLinearFrameBufferBit = 7;

uint32_t Pair(uint16_t high, uint16_t low) {
  return (uint32_t{high} << 16) | low;
}

// A line of text, a decimal number and its unit.
using ::Report;
void Report(std::string_view text, uint32_t number, std::string_view unit = {}) {
  std::string line(text);
  line += std::to_string(number);
  line += unit;
  Report(line);
}

// The DPMI services that report their outcome into Int31Error; true when
// the host took the call.
bool CallReportingDpmi(DpmiCall& call) {
  CallDpmi(call);
  Int31Error = call.carry ? call.ax : 0;
  return !call.carry;
}

bool SetSegmentLimit(uint16_t selector, uint32_t limit) {
  DpmiCall call{.ax = kDpmiSetSegmentLimit,
                .bx = selector,
                .cx = static_cast<uint16_t>(limit >> 16),
                .dx = static_cast<uint16_t>(limit)};
  return CallReportingDpmi(call);
}

// The lines both VESA paths begin with: the controller and the mode.
void ReportDescription(uint16_t mode) {
  const TVesaInfoBlock& info = *video.VesaInfo;
  const TModeInfoBlock& mode_info = *video.ModeInfo;
  Report(u8"Стандарт VESA Bios Extension"_cp866);

  std::string signature;
  for (size_t i = 0; i < kInfoSignatureBytes && info[kInfoSignature + i] != 0; ++i)
    signature += static_cast<char>(info[kInfoSignature + i]);
  const uint16_t version = Word(info, kInfoVersion);
  Report(signature + " " + std::to_string(version >> 8) + "." + std::to_string(version & 0xFF));

  Report(u8"Размер видеопамяти: "_cp866, Word(info, kInfoTotalMemory) * kKbPerTotalMemoryUnit,
         u8"кб"_cp866);
  Report(std::string(u8"Видеорежим номер: "_cp866) + std::to_string(mode) + " " +
         std::to_string(Word(mode_info, kModeXResolution)) + "x" +
         std::to_string(Word(mode_info, kModeYResolution)) + "x" +
         std::to_string(mode_info[kModeBitsPerPixel]));
  Report(u8"Кол-во байт на строку"_cp866, Word(mode_info, kModeBytesPerScanLine));
  Report(u8"Размер экрана: "_cp866, video.PageSize, u8"байт"_cp866);
}

// A fatal frame-buffer error: the message on the text screen, the reason in
// the report, the report closed, exit code 1.
[[noreturn]] void StopForFrameBuffer(std::string_view screen_line, std::string_view report_line) {
  WriteLn(screen_line);
  Report(report_line);
  video.VbeLog.Close();
  Halt(1);
}

// The pixel writers of one memory model, for 8-, 16- and 32-bit pixels; other
// depths get none.
struct PixelWriters {
  void (*draw)(uint16_t x, uint16_t y, uint32_t colour);
  void (*draw_next)(uint32_t colour);
};

void InstallWriters(uint8_t bits_per_pixel, const std::array<PixelWriters, 3>& writers) {
  const int depth = bits_per_pixel == 8    ? 0
                    : bits_per_pixel == 16 ? 1
                    : bits_per_pixel == 32 ? 2
                                           : -1;
  if (depth < 0) return;
  video.VbeDrawPixel = writers[depth].draw;
  video.VbeDrawNextPixel = writers[depth].draw_next;
}

void SetUpLinearFrameBuffer(TVesaScreen& screen, uint16_t mode) {
  const TModeInfoBlock& info = *video.ModeInfo;
  const uint32_t physical = Dword(info, kModePhysBasePtr);
  ReportDescription(mode);
  Report(u8"Установка видеорежима, использующего линейный видеобуфер"_cp866);
  Report(u8"Физический адресс начала линейного видеобуфера(LFB): "_cp866, physical);
  video.VbeLog.Flush();

  const uint32_t size_bytes = Word(*video.VesaInfo, kInfoTotalMemory) * kTotalMemoryUnitBytes;
  DpmiCall map{.ax = kDpmiMapPhysical,
               .bx = static_cast<uint16_t>(physical >> 16),
               .cx = static_cast<uint16_t>(physical),
               .si = static_cast<uint16_t>(size_bytes >> 16),
               .di = static_cast<uint16_t>(size_bytes)};
  const bool mapped = CallReportingDpmi(map);
  DpmiCall base{.ax = kDpmiGetSegmentBase, .bx = DataSelector()};
  CallDpmi(base);
  video.LfbAddress = Pair(map.bx, map.cx) - Pair(base.cx, base.dx);
  Report(u8"Линейный адресс начала линейного видеобуфера(LFB): "_cp866, video.LfbAddress);

  video.LfbEnd = video.LfbAddress + size_bytes - 1;
  bool limit_set = true;
  if (video.LfbEnd > SegmentLimit(DataSelector()))
    limit_set = SetSegmentLimit(DataSelector(), video.LfbEnd);

  if (video.LfbAddress == 0) {
    StopForFrameBuffer("LFB NOT FOUND!!!",
                       u8"Ошибка: Линейный видеобуфер не найден. завершение программы"_cp866);
  }
  // Both outcomes count: a successful limit change would otherwise hide a
  // failed mapping, since each call rewrites Int31Error.
  if (!mapped || !limit_set) {
    StopForFrameBuffer("int31 error!",
                       u8"Ошибка: ошибка прерывания номер 31. завершение программы"_cp866);
  }

  screen.InitMode(mode | kVbeUseLinearFrameBuffer);
  InstallWriters(info[kModeBitsPerPixel], {{{DrawPixelLFB8, DrawNextPixelLFB8},
                                            {DrawPixelLFB16, DrawNextPixelLFB16},
                                            {DrawPixelLFB32, DrawNextPixelLFB32}}});
}

// A descriptor for the window at A0000h, for the report only: the writers
// reach the window through LowMemSelector.
void SetUpWindowSelector() {
  DpmiCall allocate{.ax = kDpmiAllocateDescriptors, .cx = 1};
  CallDpmi(allocate);
  video.WindowSelector = allocate.carry ? 0 : allocate.ax;
  DpmiCall set_base{.ax = kDpmiSetSegmentBase,
                    .bx = video.WindowSelector,
                    .cx = static_cast<uint16_t>(kScreenWindow >> 16),
                    .dx = static_cast<uint16_t>(kScreenWindow)};
  const bool based = CallReportingDpmi(set_base);
  const bool limited = SetSegmentLimit(video.WindowSelector, kScreenWindowSize - 1);
  if (based && limited) {
    Report(u8">dpmi: селектор на дескриптор: "_cp866, video.WindowSelector);
  } else {
    Report(u8">dpmi: ошибка"_cp866);
  }
}

void SetUpBankedWindow(TVesaScreen& screen, uint16_t mode) {
  const TModeInfoBlock& info = *video.ModeInfo;
  ReportDescription(mode);
  video.CurrentMemMode = TVbeMemMode::Banked;
  video.CurrentBank.reset();
  video.SetVbeBank = SetBank;
  const uint16_t granularity_kb = Word(info, kModeWinGranularity);
  video.Granularity = uint32_t{granularity_kb} * kBytesPerKb;

  Report(u8"Установка видеорежима, использующего банки памяти..."_cp866);
  Report(u8"Размер банка памяти: "_cp866, granularity_kb, u8"кб"_cp866);
  Report(std::string(u8"Адресс оконной функции: "_cp866) +
         std::to_string(Word(info, kModeWinFuncSegment)) + ":" +
         std::to_string(Word(info, kModeWinFuncOffset)));
  Report(u8">dpmi: распределение дескриптора для памяти vga..."_cp866);
  video.VbeLog.Flush();
  SetUpWindowSelector();

  screen.InitMode(mode);
  InstallWriters(info[kModeBitsPerPixel], {{{DrawPixelBank8, DrawNextPixelBank8},
                                            {DrawPixelBank16, DrawNextPixelBank16},
                                            {DrawPixelBank32, DrawNextPixelBank32}}});
  SetVirtualScreen(video.ScreenWidth);
  // A mode whose lines were longer than its width now has shorter ones, so
  // the second page, which the flip shows from scan line ScreenHeight, starts
  // ScreenHeight lines of the new length in. 4F06h returns that length in BX.
  if (vpc::Low16(Regs.eax) == kVbeSuccess) {
    video.PageSize = uint32_t{vpc::Low16(Regs.ebx)} * video.ScreenHeight;
    video.DrawPage = video.PageSize;
  }
}

}  // namespace

void SetUpVesaModel(TVesaScreen& screen, TVbeMemMode memMode, uint16_t mode) {
  const bool has_lfb = GetBit(Word(*video.ModeInfo, kModeAttributes), kLinearFrameBufferBit) != 0;
  if (memMode == TVbeMemMode::LFB && has_lfb) {
    SetUpLinearFrameBuffer(screen, mode);
  } else if (memMode == TVbeMemMode::Banked || !has_lfb) {
    SetUpBankedWindow(screen, mode);
  }
}

void TVesaScreen::InitMode(uint16_t mode) {
  // Bit 15 stays clear, so the BIOS clears the video memory.
  vpc::SetLow16(Regs.eax, kVbeSetMode);
  vpc::SetLow16(Regs.ebx, mode);
  RealModeInterrupt(kVideoBios, Regs);
}

void SetVirtualScreen(uint16_t width) {
  Report(u8"Действие: Установка виртуального экрана"_cp866);
  vpc::SetLow16(Regs.eax, kVbeScanLineLength);
  vpc::SetLow8(Regs.ebx, 0x00);  // set the length in pixels
  vpc::SetLow16(Regs.ecx, width);
  RealModeInterrupt(kVideoBios, Regs);
  if (vpc::Low16(Regs.eax) == kVbeSuccess) {
    Report(u8"Виртуальный экран установлен"_cp866);
  } else {
    Report(u8"Ошибка: Не удалось установить виртуальный экран"_cp866);
  }
  video.VbeLog.Flush();
}

void SetBank(uint16_t bank) {
  vpc::SetLow16(Regs.eax, kVbeWindowControl);
  vpc::SetLow16(Regs.ebx, 0x0000);  // set the position of window A
  vpc::SetLow16(Regs.edx, bank);
  RealModeInterrupt(kVideoBios, Regs);
  video.CurrentBank = bank;
}
