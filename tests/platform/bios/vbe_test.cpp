// SPDX-License-Identifier: GPL-2.0-or-later
// The VESA BIOS Extensions of the video BIOS, as a program sees them through
// INT 10h with a block in conventional memory at ES:DI.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "support/machine_fixture.h"

namespace vpc {
namespace {

// Segment 2000h and offset 10h give linear address 20010h. With an offset other than zero, a BIOS
// that used ES alone would write to the wrong place.
constexpr uint16_t kBlockSegment = 0x2000;
constexpr uint16_t kBlockOffset = 0x0010;
constexpr uint32_t kBlock = kBlockSegment * 16 + kBlockOffset;
// The block is filled with this byte before a call, and bytes that still hold it afterwards count
// as not written.
constexpr uint8_t kCanary = 0xCC;

// A test boots a machine with StartWith, prepares the block in guest memory, calls INT 10h through
// Vbe or Status and then reads the answer back from registers, the block or the card.
class VbeTest : public testing::MachineTest {
 protected:
  void StartWith(VbeLevel level, uint32_t memory_bytes = 4u * 1024 * 1024) {
    MachineConfig config = testing::TestConfig();
    config.vbe = level;
    config.video_memory_bytes = memory_bytes;
    Start(config);
  }

  // AX, BX, CX, DX as given; ES:DI at the block.
  RealModeCallStructure Vbe(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    RealModeCallStructure regs;
    regs.eax = ax;
    regs.ebx = bx;
    regs.ecx = cx;
    regs.edx = dx;
    regs.es = kBlockSegment;
    regs.edi = kBlockOffset;
    m().Interrupt(0x10, regs);
    return regs;
  }
  // The result is AX as VBE defines it: AL = 4Fh means the function is supported, and AH is 0 for
  // success, 1 for failure and 3 for a call that is invalid in the current mode. Hence 004Fh,
  // 014Fh and 034Fh below.
  uint16_t Status(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    return static_cast<uint16_t>(Vbe(ax, bx, cx, dx).eax);
  }

  void FillBlock(size_t bytes, uint8_t value) {
    const std::vector<uint8_t> fill(bytes, value);
    m().WriteBlock(kBlock, fill.data(), fill.size());
  }
  // Exactly four bytes are copied, without the terminator, so the byte after the signature keeps
  // what the block held before.
  void PutSignature(const char* signature) { m().WriteBlock(kBlock, signature, 4); }

  // These readers take offsets from the start of the block, so the numbers in the tests are the
  // field offsets of the VBE structures.
  uint8_t At8(size_t offset) { return m().Read8(kBlock + static_cast<uint32_t>(offset)); }
  uint16_t At16(size_t offset) { return m().Read16(kBlock + static_cast<uint32_t>(offset)); }
  uint32_t At32(size_t offset) { return m().Read32(kBlock + static_cast<uint32_t>(offset)); }
  // The linear address of the far pointer at `offset` of the block.
  uint32_t Far(size_t offset) { return uint32_t{At16(offset + 2)} * 16 + At16(offset); }

  // Reads up to a zero byte with no limit on length. The VESA signature has no terminator of its
  // own, so the tests compare just the first four characters.
  std::string StringAt(uint32_t linear) {
    std::string text;
    for (uint8_t c; (c = m().Read8(linear)) != 0; ++linear)
      text.push_back(static_cast<char>(c));
    return text;
  }
  std::vector<uint16_t> ModeListAt(uint32_t linear) {
    std::vector<uint16_t> modes;
    // FFFFh ends a mode list. The limit of 200 entries stops the loop when the terminator is
    // absent, so a bad list fails the comparison instead of running on through memory.
    for (uint16_t mode; (mode = m().Read16(linear)) != 0xFFFF && modes.size() < 200; linear += 2)
      modes.push_back(mode);
    return modes;
  }
  // The range is half open: `to` itself is not looked at, so (512, 520) checks eight bytes.
  bool BytesAre(size_t from, size_t to, uint8_t value) {
    for (size_t i = from; i < to; ++i) {
      if (At8(i) != value) return false;
    }
    return true;
  }
};

TEST_F(VbeTest, ControllerInfoAskedForWithVbe2FillsThe512ByteBlock) {
  StartWith(VbeLevel::V20);
  // Eight bytes more than the block are filled, to catch a write past its end.
  FillBlock(520, kCanary);
  // The caller asks for the larger 2.0 block by putting "VBE2" there before the call; the BIOS
  // replaces it with "VESA".
  PutSignature("VBE2");
  EXPECT_EQ(Status(0x4F00), 0x004F);

  EXPECT_EQ(StringAt(kBlock).substr(0, 4), "VESA");
  EXPECT_EQ(At16(4), 0x0200);
  EXPECT_EQ(At32(10), 0u) << "capabilities: fixed 6-bit DAC";
  EXPECT_EQ(At16(18), 64) << "4 MB in 64 KB units";
  EXPECT_EQ(ModeListAt(Far(14)), (std::vector<uint16_t>{0x100, 0x101, 0x103, 0x105, 0x110, 0x111,
                                                        0x114, 0x112, 0x129, 0x12A}));
  EXPECT_FALSE(StringAt(Far(6)).empty());
  EXPECT_NE(At16(20), 0) << "OEM software revision";
  // These are the far pointers to the vendor name, product name and product revision. Their
  // strings must lie inside the caller's 512 bytes.
  for (size_t field : {22, 26, 30}) {
    const uint32_t string = Far(field);
    EXPECT_GE(string, kBlock) << field;
    EXPECT_LT(string, kBlock + 512) << field;
    EXPECT_FALSE(StringAt(string).empty()) << field;
  }
  EXPECT_TRUE(BytesAre(512, 520, kCanary)) << "nothing past the block";
}

// The upper 256 bytes may be used when a BIOS of 2.0 or later finds "VBE2". The cases break each
// half of that: a 2.0 and a 3.0 BIOS without the request, and a 1.2 BIOS that gets it but does not
// know it.
TEST_F(VbeTest, ControllerInfoWithoutVbe2StaysWithinTheOld256Bytes) {
  for (const auto& [level, signature, version] :
       {std::tuple{VbeLevel::V20, "\0\0\0\0", 0x0200}, std::tuple{VbeLevel::V12, "VBE2", 0x0102},
        std::tuple{VbeLevel::V30, "VESA", 0x0300}}) {
    SCOPED_TRACE(version);
    StartWith(level);
    FillBlock(512, kCanary);
    PutSignature(signature);
    EXPECT_EQ(Status(0x4F00), 0x004F);
    EXPECT_EQ(StringAt(kBlock).substr(0, 4), "VESA");
    EXPECT_EQ(At16(4), version);
    EXPECT_TRUE(BytesAre(256, 512, kCanary));
    // The OEM string (6) and the mode list (14) must both start within the old block, because the
    // caller has promised no more room than that.
    for (size_t field : {6, 14}) {
      EXPECT_GE(Far(field), kBlock);
      EXPECT_LT(Far(field), kBlock + 256);
    }
    EXPECT_EQ(ModeListAt(Far(14)).size(), 10u);
    // Bytes 20 to 33 are the revision word and three far pointers, 2 + 3 * 4 = 14 bytes, which a
    // 1.2 BIOS leaves zero.
    if (level == VbeLevel::V12) {
      EXPECT_TRUE(BytesAre(20, 34, 0)) << "no 2.0 fields";
    }
  }
}

// At 1 MB (1048576 bytes), mode 114h needs 2048 * 600 = 1228800 bytes and drops out, while 112h
// needs 1920 * 480 = 921600 and stays.
TEST_F(VbeTest, ModesLargerThanVideoMemoryAreNotListed) {
  StartWith(VbeLevel::V20, 1024 * 1024);
  PutSignature("VBE2");
  EXPECT_EQ(Status(0x4F00), 0x004F);
  EXPECT_EQ(At16(18), 16);
  // 800x600 with 2048-byte lines and the 32-bit modes need more than 1 MB.
  EXPECT_EQ(ModeListAt(Far(14)),
            (std::vector<uint16_t>{0x100, 0x101, 0x103, 0x105, 0x110, 0x111, 0x112}));
  EXPECT_EQ(Status(0x4F02, 0x114), 0x014F);
  FillBlock(256, kCanary);
  // The mode is still known, so the call itself succeeds; bit 0 of the attributes tells the
  // program that it cannot be set. Compare the unknown modes further down, where the call fails.
  EXPECT_EQ(Status(0x4F01, 0, 0x114), 0x004F);
  EXPECT_EQ(At16(0) & 1, 0) << "described, but not supported in this configuration";
}

TEST_F(VbeTest, WithoutVbeEveryFunctionLeavesRegistersAndMemoryAlone) {
  StartWith(VbeLevel::None);
  FillBlock(512, kCanary);
  PutSignature("VBE2");
  // This is a copy, not a reference, so it keeps the state from before the calls.
  const DisplayState before = m().card().display();
  for (uint16_t function : {0x4F00, 0x4F01, 0x4F02, 0x4F03, 0x4F05, 0x4F06, 0x4F07}) {
    // With no VBE present, AX must come back as the function number. A program looks for 4Fh in
    // AL, so an unchanged AX tells it that there is no support. The other registers hold non-zero
    // values so that a cleared one would show.
    const RealModeCallStructure regs = Vbe(function, 0x4101, 0x0101, 0x0003);
    EXPECT_EQ(regs.eax, function);
    EXPECT_EQ(regs.ebx, 0x4101u);
    EXPECT_EQ(regs.ecx, 0x0101u);
    EXPECT_EQ(regs.edx, 0x0003u);
  }
  EXPECT_EQ(StringAt(kBlock).substr(0, 4), "VBE2");
  EXPECT_TRUE(BytesAre(4, 512, kCanary));
  EXPECT_EQ(m().card().display().bios_mode, before.bios_mode);
}

// `pages` is the number of screens that fit in video memory less one. For mode 101h, 4194304 /
// (640 * 480) gives 13 whole screens, so the field holds 12. `pitch` may exceed the visible line:
// 114h uses 2048 bytes where 800 pixels need 1600.
struct ModeCase {
  uint16_t mode;
  uint16_t granularity_kb;
  uint16_t pitch;
  uint16_t width;
  uint16_t height;
  uint8_t bits;
  uint8_t memory_model;
  uint8_t pages;
  // Read in pairs, {5, 11, 6, 5, 5, 0, 0, 0} is red in 5 bits from bit 11, green in 6 from bit 5
  // and blue in 5 from bit 0. Palette modes leave all eight at zero.
  std::array<uint8_t, 8> masks;  // red, green, blue, reserved: size, position
};

TEST_F(VbeTest, ModeInfoDescribesEachMode) {
  StartWith(VbeLevel::V20);
  const ModeCase cases[] = {
      {0x100, 64, 640, 640, 400, 8, 4, 15, {}},
      {0x101, 4, 640, 640, 480, 8, 4, 12, {}},
      {0x105, 64, 1024, 1024, 768, 8, 4, 4, {}},
      {0x110, 64, 1280, 640, 480, 15, 6, 5, {5, 10, 5, 5, 5, 0, 1, 15}},
      {0x111, 64, 1280, 640, 480, 16, 6, 5, {5, 11, 6, 5, 5, 0, 0, 0}},
      {0x114, 64, 2048, 800, 600, 16, 6, 2, {5, 11, 6, 5, 5, 0, 0, 0}},
      {0x112, 64, 1920, 640, 480, 24, 6, 3, {8, 16, 8, 8, 8, 0, 0, 0}},
      {0x12A, 64, 3200, 800, 600, 32, 6, 1, {8, 16, 8, 8, 8, 0, 8, 24}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    // Filling again for each mode keeps an answer left by the previous one from passing as this
    // one's.
    FillBlock(260, kCanary);
    ASSERT_EQ(Status(0x4F01, 0, c.mode), 0x004F);
    EXPECT_EQ(At16(0), 0x009B) << "supported, colour, graphics, linear frame buffer";
    EXPECT_EQ(At8(2), 0x07) << "window A exists, readable, writable";
    EXPECT_EQ(At8(3), 0x00) << "no window B";
    EXPECT_EQ(At16(4), c.granularity_kb);
    EXPECT_EQ(At16(6), 64);
    EXPECT_EQ(At16(8), 0xA000);
    EXPECT_NE(At32(12), 0u) << "a window function";
    EXPECT_EQ(At16(16), c.pitch);
    EXPECT_EQ(At16(18), c.width);
    EXPECT_EQ(At16(20), c.height);
    EXPECT_EQ(At8(24), 1) << "planes";
    EXPECT_EQ(At8(25), c.bits);
    EXPECT_EQ(At8(27), c.memory_model);
    EXPECT_EQ(At8(29), c.pages);
    for (size_t i = 0; i < 8; ++i)
      EXPECT_EQ(At8(31 + i), c.masks[i]) << "mask byte " << i;
    EXPECT_EQ(At32(40), kLfbPhysicalAddress);
    EXPECT_TRUE(BytesAre(256, 260, kCanary));
  }
}

TEST_F(VbeTest, Vbe12ModeInfoHasNoLinearFrameBuffer) {
  StartWith(VbeLevel::V12);
  ASSERT_EQ(Status(0x4F01, 0, 0x103), 0x004F);
  // This is 009Bh without bit 7, the linear frame buffer bit; the address field at 40 is zero to
  // match.
  EXPECT_EQ(At16(0), 0x001B);
  EXPECT_EQ(At32(40), 0u);
  EXPECT_EQ(Status(0x4F02, 0x4103), 0x014F) << "a 1.2 BIOS cannot set a mode with the LFB";
}

TEST_F(VbeTest, ModeInfoOfAnUnknownModeFailsAndWritesNothing) {
  StartWith(VbeLevel::V20);
  // Mode 13h is among them: function 4F02h accepts it as a VGA mode, but it has no VBE mode
  // information.
  for (uint16_t mode : {0x0000, 0x0013, 0x0102, 0x01FF}) {
    FillBlock(256, kCanary);
    EXPECT_EQ(Status(0x4F01, 0, mode), 0x014F) << mode;
    EXPECT_TRUE(BytesAre(0, 256, kCanary)) << mode;
  }
}

// Bit 14 of the mode number asks for the linear frame buffer and bit 15 keeps video memory. 4101h
// is mode 101h with the linear buffer, and 8114h is mode 114h through the window with memory kept.
TEST_F(VbeTest, SetModeFollowsItsFlagBits) {
  StartWith(VbeLevel::V20);
  // A non-zero pattern up to the last byte makes the clearing visible well beyond the 64 KB
  // window.
  std::fill(m().card().memory().begin(), m().card().memory().end(), 0x77);
  EXPECT_EQ(Status(0x4F02, 0x4101), 0x004F);
  DisplayState display = m().card().display();
  EXPECT_EQ(display.kind, DisplayKind::Indexed8);
  EXPECT_EQ(display.bios_mode, 0x101);
  EXPECT_EQ(display.width, 640);
  EXPECT_EQ(display.height, 480);
  EXPECT_EQ(display.pitch, 640u);
  EXPECT_TRUE(display.linear);
  EXPECT_EQ(m().card().memory().back(), 0) << "all video memory cleared";
  EXPECT_EQ(m().card().Palette()[1 * 3 + 2], 42) << "the default palette";
  // The current mode is returned with the linear buffer bit still in it, unlike bios_mode, which
  // holds the bare number 101h.
  EXPECT_EQ(Vbe(0x4F03).ebx & 0xFFFF, 0x4101u);

  m().card().memory()[100] = 0x55;
  EXPECT_EQ(Status(0x4F02, 0x8114), 0x004F);  // banked, keep memory
  // `display` is a copy, so it has to be fetched again after each mode set.
  display = m().card().display();
  EXPECT_EQ(display.kind, DisplayKind::Direct16);
  EXPECT_EQ(display.pitch, 2048u);
  EXPECT_FALSE(display.linear);
  EXPECT_EQ(m().card().memory()[100], 0x55);

  for (const auto& [mode, kind] :
       {std::pair{0x110, DisplayKind::Direct15}, std::pair{0x112, DisplayKind::Direct24},
        std::pair{0x129, DisplayKind::Direct32}}) {
    EXPECT_EQ(Status(0x4F02, mode), 0x004F);
    EXPECT_EQ(m().card().display().kind, kind) << mode;
  }

  // The plain VGA modes can be set through the VBE function as well, with the same results as
  // function 00h.
  EXPECT_EQ(Status(0x4F02, 0x0013), 0x004F);
  EXPECT_EQ(m().card().display().bios_mode, 0x13);
  EXPECT_EQ(m().card().display().pitch, 320u);
  EXPECT_EQ(Status(0x4F02, 0x0003), 0x004F);
  EXPECT_EQ(m().card().display().kind, DisplayKind::Text);

  // Both refused calls come after a switch to text mode, so the display kind checked below would
  // reveal a half-finished set.
  EXPECT_EQ(Status(0x4F02, 0x0102), 0x014F);
  EXPECT_EQ(Status(0x4F02, 0x4013), 0x014F) << "VGA modes have no linear frame buffer";
  EXPECT_EQ(m().card().display().kind, DisplayKind::Text) << "a failed set changes nothing";
}

TEST_F(VbeTest, WindowMovesByTheModesGranularity) {
  StartWith(VbeLevel::V20);
  struct Case {
    uint16_t mode;
    uint16_t position;
    uint32_t base;
  };
  // The position counts units of the mode's granularity: 4 KB in mode 101h, so 15 gives F000h and
  // 16 gives 10000h, and 64 KB in mode 103h, where 63 is the last bank of 4 MB.
  for (const Case& c : {Case{0x101, 16, 0x10000}, Case{0x101, 15, 0xF000}, Case{0x103, 1, 0x10000},
                        Case{0x103, 63, 63 * 0x10000}}) {
    SCOPED_TRACE(c.mode * 1000 + c.position);
    ASSERT_EQ(Status(0x4F02, c.mode), 0x004F);
    EXPECT_EQ(Status(0x4F05, 0x0000, 0, c.position), 0x004F);
    EXPECT_EQ(m().card().window_base(), c.base);
    // BH = 1 asks for the position instead of setting it, and the answer comes back in DX in the
    // same units.
    const RealModeCallStructure got = Vbe(0x4F05, 0x0100);
    EXPECT_EQ(got.eax & 0xFFFF, 0x004Fu);
    EXPECT_EQ(got.edx & 0xFFFF, c.position);
    // The window at A0000h now looks at video memory from the new base.
    m().Write8(kVgaWindow + 3, 0xA5);
    EXPECT_EQ(m().card().memory()[c.base + 3], 0xA5);
  }
  // Mode 103h is still set from the last case, so 64 * 64 KB is exactly 4 MB, the first position
  // that has no memory behind it.
  EXPECT_EQ(Status(0x4F05, 0x0000, 0, 64), 0x014F) << "past the end of video memory";
  EXPECT_EQ(Status(0x4F05, 0x0001, 0, 0), 0x014F) << "there is no window B";

  ASSERT_EQ(Status(0x4F02, 0x4103), 0x004F);
  // AH = 3 tells the program that the call exists but does not apply in this mode, which differs
  // from the failure code 1 for a bad position.
  EXPECT_EQ(Status(0x4F05, 0x0000, 0, 1), 0x034F) << "no banks with the linear frame buffer";
  ASSERT_EQ(Status(0x4F02, 0x0013), 0x004F);
  EXPECT_EQ(Status(0x4F05, 0x0000, 0, 1), 0x034F) << "no banks in mode 13h";
  EXPECT_EQ(m().card().window_base(), 0u);
}

TEST_F(VbeTest, ScanLineLengthSetsAndReportsThePitch) {
  StartWith(VbeLevel::V20);
  ASSERT_EQ(Status(0x4F02, 0x114), 0x004F);  // 800x600, 16 bits, 2048-byte lines
  // BL = 1 asks for the current line: bytes in BX, pixels in CX (2048 / 2 = 1024) and in DX the
  // number of lines that fit in video memory.
  RealModeCallStructure regs = Vbe(0x4F06, 0x0001);
  EXPECT_EQ(regs.eax & 0xFFFF, 0x004Fu);
  EXPECT_EQ(regs.ebx & 0xFFFF, 2048u);
  EXPECT_EQ(regs.ecx & 0xFFFF, 1024u);
  EXPECT_EQ(regs.edx & 0xFFFF, 2048u);  // 4 MB / 2048

  // BL = 0 sets the length in pixels, so 800 pixels of two bytes become a pitch of 1600.
  regs = Vbe(0x4F06, 0x0000, 800);
  EXPECT_EQ(regs.eax & 0xFFFF, 0x004Fu);
  EXPECT_EQ(regs.ebx & 0xFFFF, 1600u);
  EXPECT_EQ(regs.ecx & 0xFFFF, 800u);
  EXPECT_EQ(m().card().display().pitch, 1600u);

  // BL = 2 gives the length in bytes, so 4096 is taken as it is and makes 2048 pixels.
  regs = Vbe(0x4F06, 0x0002, 4096);
  EXPECT_EQ(regs.ecx & 0xFFFF, 2048u);
  EXPECT_EQ(m().card().display().pitch, 4096u);

  // BL = 3 asks for the longest line that still leaves room for the 600 visible ones: 4194304 /
  // 600 = 6990 bytes, or 3495 pixels.
  regs = Vbe(0x4F06, 0x0003);
  EXPECT_EQ(regs.eax & 0xFFFF, 0x004Fu);
  EXPECT_EQ(regs.ebx & 0xFFFF, 6990u) << "4 MB / 600 lines, in whole pixels";
  EXPECT_EQ(regs.ecx & 0xFFFF, 3495u);
  EXPECT_EQ(m().card().display().pitch, 4096u) << "asking for the maximum sets nothing";

  EXPECT_EQ(Status(0x4F06, 0x0000, 799), 0x014F) << "shorter than the screen";
  // 4000 pixels are 8000 bytes, above the maximum of 6990. Neither refused call may touch the
  // pitch of 4096 set before.
  EXPECT_EQ(Status(0x4F06, 0x0000, 4000), 0x014F) << "more than video memory holds";
  EXPECT_EQ(m().card().display().pitch, 4096u);

  ASSERT_EQ(Status(0x4F02, 0x0013), 0x004F);
  EXPECT_EQ(Status(0x4F06, 0x0000, 640), 0x034F);
}

TEST_F(VbeTest, DisplayStartMovesTheVisibleScreen) {
  StartWith(VbeLevel::V20);
  ASSERT_EQ(Status(0x4F02, 0x103), 0x004F);  // 800x600x8
  EXPECT_EQ(Status(0x4F07, 0x0000, 10, 600), 0x004F);
  // The offset is the line times the pitch plus the column in bytes. CX is the column and DX the
  // line, so 600 * 800 + 10 = 480010.
  EXPECT_EQ(m().card().display().start_offset, 600u * 800 + 10);
  RealModeCallStructure regs = Vbe(0x4F07, 0x0001);
  EXPECT_EQ(regs.eax & 0xFFFF, 0x004Fu);
  EXPECT_EQ(regs.ecx & 0xFFFF, 10u);
  EXPECT_EQ(regs.edx & 0xFFFF, 600u);
  EXPECT_EQ(Status(0x4F07, 0x0080, 0, 0), 0x004F) << "the wait-for-retrace form";
  EXPECT_EQ(m().card().display().start_offset, 0u);
  EXPECT_EQ(Status(0x4F07, 0x0000, 0, 5000), 0x014F) << "a screen past the end of video memory";
  EXPECT_EQ(m().card().display().start_offset, 0u);

  ASSERT_EQ(Status(0x4F02, 0x111), 0x004F);  // 2 bytes a pixel, 1280-byte lines
  EXPECT_EQ(Status(0x4F07, 0x0000, 3, 480), 0x004F);
  // With two bytes a pixel, column 3 adds 6 bytes, not 3.
  EXPECT_EQ(m().card().display().start_offset, 480u * 1280 + 6);

  ASSERT_EQ(Status(0x4F02, 0x0013), 0x004F);
  EXPECT_EQ(Status(0x4F07, 0x0000, 0, 1), 0x034F);
}

TEST_F(VbeTest, FunctionsTheBiosLacksAreReportedUnsupported) {
  StartWith(VbeLevel::V20);
  const RealModeCallStructure regs = Vbe(0x4F09, 0, 0, 0);
  // AL other than 4Fh is how a program sees that a function is absent, even though this BIOS does
  // offer VBE.
  EXPECT_NE(regs.eax & 0xFF, 0x4Fu);
}

}  // namespace
}  // namespace vpc
