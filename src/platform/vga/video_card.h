// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated SVGA card: video memory, the VGA DAC and the state of the
// display (text mode 3, mode 13h, or a VBE mode with its bank window and
// display start). The video BIOS (video_bios.h) programs it; the memory map
// routes the window at A0000h and the linear frame buffer to its memory;
// front-ends read what is visible.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/board/port_bus.h"
#include "platform/board/zeroed_memory.h"

namespace vpc {

enum class DisplayKind { Text, Indexed8, Direct15, Direct16, Direct24, Direct32 };

struct DisplayState {
  DisplayKind kind = DisplayKind::Text;
  uint16_t bios_mode = 0x03;  // 03h, 13h, or the VBE mode number
  uint16_t width = 80;        // pixels (characters in text mode)
  uint16_t height = 25;
  uint8_t bits_per_pixel = 0;
  uint32_t pitch = 160;       // bytes per scan line
  uint32_t start_offset = 0;  // display start in video memory (VBE 4F07h)
  bool linear = false;        // a VBE mode set with the linear frame buffer (bit 14)
};

class VideoCard final : public PortDevice {
 public:
  explicit VideoCard(uint32_t memory_bytes);

  ZeroedBytes& memory() { return memory_; }
  const ZeroedBytes& memory() const { return memory_; }

  // The DAC: 256 entries of 6-bit red, green, blue.
  std::array<uint8_t, 768> Palette() const { return dac_; }
  void SetPaletteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
  // The standard VGA 256-colour palette that a mode 13h set loads.
  void LoadDefaultPalette();

  // VGA DAC ports 3C7h (read index), 3C8h (write index), 3C9h (data).
  static constexpr std::array<uint16_t, 3> kDacPorts = {0x3C7, 0x3C8, 0x3C9};
  uint8_t ReadPort(uint16_t port) override;
  void WritePort(uint16_t port, uint8_t value) override;

  const DisplayState& display() const { return display_; }
  void SetDisplay(const DisplayState& state);
  void SetDisplayStart(uint32_t offset);

  // The 64 KB window at A0000h looks at video memory from this offset
  // (bank number times granularity; 0 in mode 13h).
  uint32_t window_base() const { return window_base_; }
  void SetWindowBase(uint32_t offset) { window_base_ = offset; }

  // Counts every change of what may be visible (memory written through the
  // window or the frame buffer, the palette, the mode, the display start), so
  // that a front-end presents a frame only when something changed.
  uint64_t generation() const { return generation_; }
  void Touch() { ++generation_; }

  // The text cursor blinks with the display: shown for 8 frames of its
  // 70 Hz, hidden for the next 8, counted in the machine's time from when
  // the blink last began.
  bool CursorShown(std::chrono::nanoseconds now) const;
  // The first moment after `now` at which the cursor turns shown or hidden.
  std::chrono::nanoseconds NextCursorBlink(std::chrono::nanoseconds now) const;
  // Begins the blink anew, shown, at `now`.
  void RestartCursorBlink(std::chrono::nanoseconds now) { blink_start_ = now; }

 private:
  ZeroedBytes memory_;
  std::array<uint8_t, 768> dac_{};
  DisplayState display_;
  uint32_t window_base_ = 0;
  uint64_t generation_ = 0;
  std::chrono::nanoseconds blink_start_{0};
  // DAC index state: see video_card.cpp.
  uint8_t read_index_ = 0;
  uint8_t write_index_ = 0;
  uint8_t read_component_ = 0;
  uint8_t write_component_ = 0;
  std::array<uint8_t, 3> write_latch_{};
  bool dac_reading_ = false;  // which index port was written last, for 3C7h reads
};

}  // namespace vpc
