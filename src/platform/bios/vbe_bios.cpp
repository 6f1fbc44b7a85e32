// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/bios/vbe_bios.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/bios/video_bios.h"
#include "platform/board/memory_map.h"
#include "platform/vga/vbe_modes.h"

namespace vpc {
namespace {

// Status that VBE functions return in AX.
constexpr uint16_t kVbeOk = 0x004F;
// The low byte 4Fh says that the function exists and the high byte gives the result, so a caller
// has to check both halves of AX.
constexpr uint16_t kVbeFailed = 0x014F;
constexpr uint16_t kVbeInvalidInMode = 0x034F;  // VBE 2.0 and later
// Written to AH alone for a function the switch does not know, so AL keeps the function number
// instead of 4Fh.
constexpr uint8_t kVbeFailedHigh = 0x01;

constexpr uint16_t kVbeLinearBit = 0x4000;       // 4F02h BX bit 14
constexpr uint16_t kVbeNoClearBit = 0x8000;      // 4F02h BX bit 15
// Applied to the mode number in both 4F01h and 4F02h, so 4101h (mode 101h with the linear bit)
// looks up 101h.
constexpr uint16_t kVbeModeNumberMask = 0x01FF;  // bits 0-8; the rest are flags
constexpr uint16_t kFirstVbeMode = 0x100;

constexpr uint32_t kBytesPerKb = 1024;
constexpr uint32_t kTotalMemoryUnit = 0x10000;

// The limit of the card's scan-line register (in bytes).
constexpr uint32_t kMaxPitchBytes = 8192;

// The window function that ModeInfoBlock names. There is no real-mode
// processor to call it; callers only record the pointer.
constexpr uint16_t kRomSegment = 0xC000;
constexpr uint16_t kWindowFunctionOffset = 0x0100;

// With their terminators the four strings take 9 + 4 + 14 + 4 = 31 bytes. In the short block they
// share the space after offset 34 with the mode list, so longer texts leave room for fewer modes.
constexpr std::string_view kOemString = "VPC SVGA";
constexpr std::string_view kVendorName = "VPC";
constexpr std::string_view kProductName = "Emulated SVGA";
constexpr std::string_view kProductRevision = "1.0";
constexpr uint16_t kOemSoftwareRevision = 0x0100;

// VbeInfoBlock layout.
constexpr size_t kInfoVersion = 4;
constexpr size_t kInfoOemString = 6;
constexpr size_t kInfoModeList = 14;
constexpr size_t kInfoTotalMemory = 18;
constexpr size_t kInfoOemSoftwareRev = 20;
constexpr size_t kInfoVendorName = 22;
constexpr size_t kInfoProductName = 26;
constexpr size_t kInfoProductRev = 30;
constexpr size_t kInfoReserved = 34;
constexpr size_t kInfoOemData = 256;
constexpr size_t kInfoShortBytes = 256;  // the VBE 1.x block
constexpr size_t kInfoLongBytes = 512;   // asked for with "VBE2"

// ModeInfoBlock layout.
constexpr size_t kModeInfoBytes = 256;
constexpr size_t kMiAttributes = 0;
constexpr size_t kMiWinAAttributes = 2;
constexpr size_t kMiWinGranularity = 4;
constexpr size_t kMiWinSize = 6;
constexpr size_t kMiWinASegment = 8;
constexpr size_t kMiWinFuncPtr = 12;
constexpr size_t kMiBytesPerScanLine = 16;
constexpr size_t kMiXResolution = 18;
constexpr size_t kMiYResolution = 20;
constexpr size_t kMiXCharSize = 22;
constexpr size_t kMiYCharSize = 23;
constexpr size_t kMiPlanes = 24;
constexpr size_t kMiBitsPerPixel = 25;
constexpr size_t kMiBanks = 26;
constexpr size_t kMiMemoryModel = 27;
constexpr size_t kMiImagePages = 29;
constexpr size_t kMiReserved1 = 30;
constexpr size_t kMiColourMasks = 31;  // red, green, blue, reserved: size, position
constexpr size_t kMiPhysBasePtr = 40;
constexpr size_t kMiLinBytesPerScanLine = 50;  // VBE 3.0 fields from here
constexpr size_t kMiBankedImagePages = 52;
constexpr size_t kMiLinearImagePages = 53;
constexpr size_t kMiLinColourMasks = 54;

constexpr uint16_t kAttrSupported = 0x0001;
constexpr uint16_t kAttrExtendedInfo = 0x0002;
constexpr uint16_t kAttrColour = 0x0008;
constexpr uint16_t kAttrGraphics = 0x0010;
constexpr uint16_t kAttrLinear = 0x0080;
constexpr uint8_t kWindowExistsReadWrite = 0x07;
constexpr uint8_t kModelPackedPixel = 4;
constexpr uint8_t kModelDirectColour = 6;

// Four pairs of field size and lowest bit position, in the byte order of the ModeInfoBlock, so the
// array can be copied there as it stands.
struct ColourMasks {
  std::array<uint8_t, 8> size_position{};  // red, green, blue, reserved
};

// In 16 bits per pixel, red has 5 bits from bit 11, green 6 from bit 5 and blue 5 from bit 0.
// Depths not listed, such as 8, get zeros, as a palette index has no colour fields.
ColourMasks MasksFor(uint8_t bits_per_pixel) {
  switch (bits_per_pixel) {
    case 15:
      return {{5, 10, 5, 5, 5, 0, 1, 15}};
    case 16:
      return {{5, 11, 6, 5, 5, 0, 0, 0}};
    case 24:
      return {{8, 16, 8, 8, 8, 0, 0, 0}};
    case 32:
      return {{8, 16, 8, 8, 8, 0, 8, 24}};
    default:
      return {};
  }
}

// The segment is widened before the multiplication, and the sum is not wrapped at 1 MB: FFFF:FFFF
// gives 10FFEFh.
uint32_t Linear(uint16_t segment, uint16_t offset) {
  return uint32_t{segment} * 16 + offset;
}

// Stores the low byte first whatever the host's byte order, and drops everything above bit 15, so
// callers limit larger values themselves.
void Put16(std::span<uint8_t> block, size_t at, uint32_t value) {
  block[at] = static_cast<uint8_t>(value);
  block[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::span<uint8_t> block, size_t at, uint32_t value) {
  Put16(block, at, value & 0xFFFF);
  Put16(block, at + 2, value >> 16);
}

// A real-mode far pointer has its offset first: C000:0100 is stored as 00 01 00 C0.
void PutFar(std::span<uint8_t> block, size_t at, uint16_t segment, uint16_t offset) {
  Put16(block, at, offset);
  Put16(block, at + 2, segment);
}

// The major version is in the high byte and the minor in the low one, so 0102h means 1.2.
uint16_t VbeVersion(VbeLevel level) {
  switch (level) {
    case VbeLevel::V12:
      return 0x0102;
    case VbeLevel::V30:
      return 0x0300;
    default:
      return 0x0200;
  }
}

// Relies on the VbeLevel enumerators standing in ascending order of version, as do the other level
// comparisons here.
uint16_t InvalidInModeStatus(VbeLevel level) {
  return level >= VbeLevel::V20 ? kVbeInvalidInMode : kVbeFailed;
}

uint32_t MemoryBytes(const VideoCard& card) {
  return static_cast<uint32_t>(card.memory().size());
}

bool FitsInMemory(const VbeMode& mode, const VideoCard& card) {
  return PageBytes(mode) <= MemoryBytes(card);
}

// The block holds the number of pages less one in a single byte. A card with 1048576 bytes and a
// page of 307200 has 3 whole pages and reports 2; the clamp keeps a mode too big for the card at 0
// instead of wrapping to 255.
uint8_t ImagePages(const VbeMode& mode, const VideoCard& card) {
  const uint32_t pages = MemoryBytes(card) / PageBytes(mode);
  return static_cast<uint8_t>(std::clamp<uint32_t>(pages, 1, 256) - 1);
}

// The VBE mode in force, or nullptr in a VGA mode.
const VbeMode* CurrentVbeMode(const VideoCard& card) {
  // Mode 13h has the number 0013h, below 100h, so the window, scan-line and display-start
  // functions get nullptr there and refuse the call.
  const uint16_t number = card.display().bios_mode;
  return number >= kFirstVbeMode ? FindVbeMode(number) : nullptr;
}

void SetStatus(RealModeCallStructure& regs, uint16_t status) {
  SetLow16(regs.eax, status);
}

// Builds the whole block locally and writes it in one go. The caller's signature has to be read
// first, because the answer overwrites it with "VESA" at the same address.
void ControllerInfo(MemoryBus& memory, VideoCard& card, RealModeCallStructure& regs,
                    VbeLevel level) {
  const uint16_t segment = regs.es;
  const uint16_t offset = Low16(regs.edi);
  const uint32_t at = Linear(segment, offset);
  std::array<char, 4> signature{};
  memory.ReadBlock(at, signature.data(), signature.size());
  // Only a 2.0 BIOS knows the long form; a 1.x caller has 256 bytes there.
  const bool long_form =
      level >= VbeLevel::V20 && std::string_view(signature.data(), signature.size()) == "VBE2";

  std::array<uint8_t, kInfoLongBytes> block{};
  std::memcpy(block.data(), "VESA", 4);
  Put16(block, kInfoVersion, VbeVersion(level));
  // Capabilities (offset 10) stay 0: a fixed 6-bit DAC, VGA compatible.
  auto pointer_to = [&](size_t where) { return static_cast<uint16_t>(offset + where); };

  // The mode list and, in the short form, the strings go in the reserved area
  // of the caller's block, as VBE 2.0 allows; in the long form the strings go
  // in its OEM data area.
  size_t free_at = kInfoReserved;
  // All pointers lead back into the caller's own block: for ES:DI = 2000:0010 the mode list is at
  // 2000:0032, 34 bytes further on. They hold only as long as the caller keeps the block in place.
  PutFar(block, kInfoModeList, segment, pointer_to(free_at));
  for (const VbeMode& mode : VbeModes()) {
    // Modes the card has no memory for are left out of the list, though ModeInfo still describes
    // them with the supported bit clear.
    if (!FitsInMemory(mode, card)) continue;
    Put16(block, free_at, mode.number);
    free_at += 2;
  }
  // FFFFh ends the list. In the short form the strings follow, so 34 + 2n + 2 + 31 must not exceed
  // 256, which leaves room for at most 94 modes.
  Put16(block, free_at, 0xFFFF);
  free_at += 2;
  // Counted in units of 64 KB, so a 4 MB card reports 64.
  Put16(block, kInfoTotalMemory, std::min<uint32_t>(MemoryBytes(card) / kTotalMemoryUnit, 0xFFFF));

  // The long form starts its strings at offset 256, which lies outside what a short-form caller
  // receives; the choice here must agree with the length written at the end.
  size_t string_at = long_form ? kInfoOemData : free_at;
  auto put_string = [&](size_t field, std::string_view text) {
    PutFar(block, field, segment, pointer_to(string_at));
    std::memcpy(block.data() + string_at, text.data(), text.size());
    string_at += text.size() + 1;  // the block is zeroed, so the terminator is there
  };
  put_string(kInfoOemString, kOemString);
  // These fields came with VBE 2.0; a 1.2 block leaves them zero and carries the OEM string alone.
  if (level >= VbeLevel::V20) {
    Put16(block, kInfoOemSoftwareRev, kOemSoftwareRevision);
    put_string(kInfoVendorName, kVendorName);
    put_string(kInfoProductName, kProductName);
    put_string(kInfoProductRev, kProductRevision);
  }
  memory.WriteBlock(at, block.data(), long_form ? kInfoLongBytes : kInfoShortBytes);
  SetStatus(regs, kVbeOk);
}

// Describes a mode without setting it. An unknown number fails before anything is written to
// ES:DI, while a known mode too large for the card succeeds and shows that in its attributes.
void ModeInfo(MemoryBus& memory, VideoCard& card, RealModeCallStructure& regs, VbeLevel level) {
  const VbeMode* mode = FindVbeMode(Low16(regs.ecx) & kVbeModeNumberMask);
  if (mode == nullptr) {
    SetStatus(regs, kVbeFailed);
    return;
  }
  const bool linear = level >= VbeLevel::V20;
  std::array<uint8_t, kModeInfoBytes> block{};
  // These three bits make 1Ah; a mode that fits on a card at level 2.0 or later adds 01h and 80h,
  // giving 9Bh.
  uint16_t attributes = kAttrExtendedInfo | kAttrColour | kAttrGraphics;
  if (FitsInMemory(*mode, card)) attributes |= kAttrSupported;
  if (linear) attributes |= kAttrLinear;
  Put16(block, kMiAttributes, attributes);
  // Only window A is filled in. The attribute and segment of window B stay zero, which matches
  // WindowControl refusing any window but 0.
  block[kMiWinAAttributes] = kWindowExistsReadWrite;
  Put16(block, kMiWinGranularity, mode->granularity_kb);
  // Both window fields are in KB, hence the division of the byte size. The granularity is the step
  // in which WindowControl counts DX.
  Put16(block, kMiWinSize, kVgaWindowSize / kBytesPerKb);
  Put16(block, kMiWinASegment, kVgaWindowSegment);
  PutFar(block, kMiWinFuncPtr, kRomSegment, kWindowFunctionOffset);
  Put16(block, kMiBytesPerScanLine, mode->pitch_bytes);
  Put16(block, kMiXResolution, mode->width);
  Put16(block, kMiYResolution, mode->height);
  block[kMiXCharSize] = 8;
  block[kMiYCharSize] = 16;
  block[kMiPlanes] = 1;
  block[kMiBitsPerPixel] = mode->bits_per_pixel;
  block[kMiBanks] = 1;
  block[kMiMemoryModel] = mode->bits_per_pixel == 8 ? kModelPackedPixel : kModelDirectColour;
  const uint8_t pages = ImagePages(*mode, card);
  block[kMiImagePages] = pages;
  block[kMiReserved1] = 1;
  const ColourMasks masks = MasksFor(mode->bits_per_pixel);
  std::copy(masks.size_position.begin(), masks.size_position.end(), block.begin() + kMiColourMasks);
  // At level 1.2 the field stays zero, in step with the linear attribute being clear and
  // SetVbeMode refusing the linear bit.
  if (linear) Put32(block, kMiPhysBasePtr, kLfbPhysicalAddress);
  // The 3.0 fields repeat the banked values, because pitch, page count and colour layout are the
  // same through the window and the linear buffer.
  if (level >= VbeLevel::V30) {
    Put16(block, kMiLinBytesPerScanLine, mode->pitch_bytes);
    block[kMiBankedImagePages] = pages;
    block[kMiLinearImagePages] = pages;
    std::copy(masks.size_position.begin(), masks.size_position.end(),
              block.begin() + kMiLinColourMasks);
  }
  memory.WriteBlock(Linear(regs.es, Low16(regs.edi)), block.data(), block.size());
  SetStatus(regs, kVbeOk);
}

// Makes every check before touching the card, so a refused request leaves the picture, window and
// palette of the current mode as they were.
void SetVbeMode(MemoryBus& memory, VideoCard& card, RealModeCallStructure& regs, VbeLevel level) {
  const uint16_t request = Low16(regs.ebx);
  const uint16_t number = request & kVbeModeNumberMask;
  const bool linear = (request & kVbeLinearBit) != 0;
  const bool clear = (request & kVbeNoClearBit) == 0;
  // Numbers below 100h are VGA modes and have no linear form; the test of the linear bit comes
  // first so that SetVgaMode is not run for such a request. Bit 7 is part of the number here, so
  // 83h is refused and not taken as mode 03h without clearing.
  if (number < kFirstVbeMode) {
    const bool ok = !linear && SetVgaMode(memory, card, static_cast<uint8_t>(number), clear);
    SetStatus(regs, ok ? kVbeOk : kVbeFailed);
    return;
  }
  const VbeMode* mode = FindVbeMode(number);
  if (mode == nullptr || !FitsInMemory(*mode, card) || (linear && level < VbeLevel::V20)) {
    SetStatus(regs, kVbeFailed);
    return;
  }
  // Clears all of the card's memory, not just the first page, so pages shown later through
  // DisplayStart begin blank too.
  if (clear) std::fill(card.memory().begin(), card.memory().end(), 0);
  // The window and the display start return to 0 even when the caller asked to keep the memory, so
  // drawing and showing both begin at the first byte.
  card.SetWindowBase(0);
  if (mode->bits_per_pixel == 8) card.LoadDefaultPalette();
  // The mode number is stored without its flags and the linear choice apart from it; CurrentMode
  // puts the two together again.
  card.SetDisplay(DisplayState{.kind = DisplayKindFor(mode->bits_per_pixel),
                               .bios_mode = mode->number,
                               .width = mode->width,
                               .height = mode->height,
                               .bits_per_pixel = mode->bits_per_pixel,
                               .pitch = mode->pitch_bytes,
                               .start_offset = 0,
                               .linear = linear});
  SetStatus(regs, kVbeOk);
}

void CurrentMode(VideoCard& card, RealModeCallStructure& regs) {
  const DisplayState& display = card.display();
  // A linear mode 101h is reported as 4101h. In VGA modes the plain BIOS number comes back through
  // the same field.
  SetLow16(regs.ebx, display.bios_mode | (display.linear ? kVbeLinearBit : 0));
  SetStatus(regs, kVbeOk);
}

// Moves or reports the banked window: BH chooses set or get, BL the window, and DX counts in
// granularity units. It is refused in linear modes, and the status for that depends on the VBE
// level.
void WindowControl(VideoCard& card, RealModeCallStructure& regs, VbeLevel level) {
  const VbeMode* mode = CurrentVbeMode(card);
  if (mode == nullptr || card.display().linear) {
    SetStatus(regs, InvalidInModeStatus(level));
    return;
  }
  const uint32_t granularity = uint32_t{mode->granularity_kb} * kBytesPerKb;
  const uint8_t window = Low8(regs.ebx);
  const uint8_t action = High8(regs.ebx);
  if (window != 0) {  // the card has window A only
    SetStatus(regs, kVbeFailed);
    return;
  }
  if (action == 0) {
    // With a granularity of 64 KB, DX = 3 gives base 196608. On a 1 MB card DX = 15 is the last
    // accepted value, as 16 would start right at the end of memory.
    const uint32_t base = uint32_t{Low16(regs.edx)} * granularity;
    if (base >= MemoryBytes(card)) {
      SetStatus(regs, kVbeFailed);
      return;
    }
    card.SetWindowBase(base);
  } else if (action == 1) {
    // Divides by the same granularity that the set call multiplied with, so a program reads back
    // the DX it passed.
    SetLow16(regs.edx, static_cast<uint16_t>(card.window_base() / granularity));
  } else {
    SetStatus(regs, kVbeFailed);
    return;
  }
  SetStatus(regs, kVbeOk);
}

// Sets or queries the pitch, which may exceed the visible width to give a wider virtual screen.
// Each successful action returns bytes per line in BX, pixels per line in CX and the number of
// lines that fit in memory in DX.
void ScanLineLength(VideoCard& card, RealModeCallStructure& regs, VbeLevel level) {
  const VbeMode* mode = CurrentVbeMode(card);
  if (mode == nullptr) {
    SetStatus(regs, InvalidInModeStatus(level));
    return;
  }
  // A copy, since SetDisplay takes the whole state: only the pitch is changed and the other fields
  // go back as they were.
  DisplayState display = card.display();
  const uint32_t bytes_per_pixel = BytesPerPixel(display.bits_per_pixel);
  // The longest line that still leaves memory for a full screen height, rounded down to whole
  // pixels. At 800x600 with 2 bytes per pixel on a 1 MB card, 1048576 / 600 = 1747 becomes 1746.
  const uint32_t max_pitch = std::min(kMaxPitchBytes, MemoryBytes(card) / display.height) /
                             bytes_per_pixel * bytes_per_pixel;
  const uint8_t action = Low8(regs.ebx);
  const bool extended = level >= VbeLevel::V20;  // functions 02h and 03h came with 2.0
  uint32_t pitch = display.pitch;
  switch (action) {
    case 0x00:
      // CX counts pixels here but bytes in action 02h: 1024 pixels of 2 bytes make a pitch of
      // 2048.
      pitch = uint32_t{Low16(regs.ecx)} * bytes_per_pixel;
      break;
    case 0x01:
      break;
    case 0x02:
      if (!extended) {
        SetStatus(regs, kVbeFailed);
        return;
      }
      pitch = Low16(regs.ecx);
      break;
    case 0x03:
      if (!extended) {
        SetStatus(regs, kVbeFailed);
        return;
      }
      // Only reports the maximum; the display keeps its pitch, and the line count in DX is worked
      // out for the maximum.
      pitch = max_pitch;
      break;
    default:
      SetStatus(regs, kVbeFailed);
      return;
  }
  // Only the two setting actions are checked and applied; the queries pass straight on to the
  // results.
  if (action == 0x00 || action == 0x02) {
    // A line shorter than the screen, or one the register cannot hold, is refused.
    if (pitch < uint32_t{display.width} * bytes_per_pixel || pitch > max_pitch) {
      SetStatus(regs, kVbeFailed);
      return;
    }
    display.pitch = pitch;
    card.SetDisplay(display);
  }
  SetLow16(regs.ebx, static_cast<uint16_t>(pitch));
  SetLow16(regs.ecx, static_cast<uint16_t>(pitch / bytes_per_pixel));
  // For 1 MB and a pitch of 2048 this gives 512 lines. The cap keeps a larger count from losing
  // its high bits in DX.
  SetLow16(regs.edx, static_cast<uint16_t>(std::min<uint32_t>(MemoryBytes(card) / pitch, 0xFFFF)));
  SetStatus(regs, kVbeOk);
}

// Pans or flips pages by choosing the first pixel shown, CX across and DX down, in terms of the
// current pitch and not of the visible width.
void DisplayStart(VideoCard& card, RealModeCallStructure& regs, VbeLevel level) {
  const VbeMode* mode = CurrentVbeMode(card);
  if (mode == nullptr) {
    SetStatus(regs, InvalidInModeStatus(level));
    return;
  }
  const DisplayState& display = card.display();
  const uint32_t bytes_per_pixel = BytesPerPixel(display.bits_per_pixel);
  constexpr uint8_t kWaitForRetraceBit = 0x80;  // the card shows the change at once either way
  switch (Low8(regs.ebx) & ~kWaitForRetraceBit) {
    case 0x00: {
      const uint32_t start =
          uint32_t{Low16(regs.edx)} * display.pitch + uint32_t{Low16(regs.ecx)} * bytes_per_pixel;
      // The last line counts only its visible part, so a view at the right edge of a wide virtual
      // screen may end exactly at the end of memory.
      const uint32_t shown = (uint32_t{display.height} - 1) * display.pitch +
                             uint32_t{display.width} * bytes_per_pixel;
      // At 640x480 with 8 bits and a pitch of 640, DX = 480 starts at 307200 and ends at 614400,
      // which fits in 1 MB; DX = 1200 would end at 1075200 and is refused.
      if (uint64_t{start} + shown > MemoryBytes(card)) {
        SetStatus(regs, kVbeFailed);
        return;
      }
      card.SetDisplayStart(start);
      break;
    }
    case 0x01:
      // The retrace bit has a meaning only when setting, so 80h is accepted like 00h while 81h
      // fails.
      if ((Low8(regs.ebx) & kWaitForRetraceBit) != 0) {
        SetStatus(regs, kVbeFailed);
        return;
      }
      SetHigh8(regs.ebx, 0);
      // Reverses the calculation of the set call: the remainder within a line gives the pixel, the
      // quotient below gives the line.
      SetLow16(regs.ecx,
               static_cast<uint16_t>(display.start_offset % display.pitch / bytes_per_pixel));
      SetLow16(regs.edx, static_cast<uint16_t>(display.start_offset / display.pitch));
      break;
    default:
      SetStatus(regs, kVbeFailed);
      return;
  }
  SetStatus(regs, kVbeOk);
}

}  // namespace

// Expects AH = 4Fh to have been checked by the caller and looks at AL alone. Handlers replace AX
// with a status, so each reads its arguments from the other registers.
void VbeInterrupt(MemoryBus& memory, VideoCard& card, VbeLevel level, RealModeCallStructure& regs) {
  if (level == VbeLevel::None) return;  // a BIOS without VBE leaves AX alone
  switch (Low8(regs.eax)) {
    case 0x00:
      ControllerInfo(memory, card, regs, level);
      break;
    case 0x01:
      ModeInfo(memory, card, regs, level);
      break;
    case 0x02:
      SetVbeMode(memory, card, regs, level);
      break;
    case 0x03:
      CurrentMode(card, regs);
      break;
    case 0x05:
      WindowControl(card, regs, level);
      break;
    case 0x06:
      ScanLineLength(card, regs, level);
      break;
    case 0x07:
      DisplayStart(card, regs, level);
      break;
    default:
      // AL other than 4Fh tells the caller that the function is not supported.
      SetHigh8(regs.eax, kVbeFailedHigh);
      break;
  }
}

}  // namespace vpc
