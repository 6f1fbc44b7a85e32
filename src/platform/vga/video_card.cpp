// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA DAC as its ports behave:
//
//   3C8h write  sets the write index and restarts the red-green-blue cycle.
//   3C9h write  stores one component (only the low 6 bits are kept) in a
//               latch; the third completes the entry, which is then written to
//               the table at once, and the write index moves on by one
//               (FFh wraps to 00h) so that a run of triples fills consecutive
//               entries.
//   3C7h write  sets the read index and restarts the read cycle.
//   3C9h read   returns the next component of the entry at the read index;
//               after the third the read index moves on by one.
//   3C8h read   returns the write index.
//   3C7h read   returns the DAC state: 03h after a read index was set, 00h
//               after a write index was set.
//
// Setting either index abandons a half-written or half-read triple, as the
// hardware does. Ports the card does not decode read as FFh (an open bus).
#include "platform/vga/video_card.h"

#include <chrono>
#include <cstddef>

#include "platform/vga/vga_default_palette.h"

namespace vpc {
namespace {

constexpr uint16_t kDacReadIndexPort = VideoCard::kDacPorts[0];
constexpr uint16_t kDacWriteIndexPort = VideoCard::kDacPorts[1];
constexpr uint16_t kDacDataPort = VideoCard::kDacPorts[2];
constexpr uint8_t kDacComponentMask = 0x3F;
constexpr uint8_t kDacStateReading = 0x03;
constexpr uint8_t kDacStateWriting = 0x00;
constexpr uint8_t kOpenBus = 0xFF;
// The VGA's text cursor changes between shown and hidden every 8 frames of
// its 70 Hz display.
constexpr std::chrono::nanoseconds kCursorHalfPeriod{8 * 1'000'000'000LL / 70};

}  // namespace

VideoCard::VideoCard(uint32_t memory_bytes) : memory_(memory_bytes) {}

void VideoCard::SetPaletteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  const size_t at = size_t{index} * 3;
  dac_[at] = r & kDacComponentMask;
  dac_[at + 1] = g & kDacComponentMask;
  dac_[at + 2] = b & kDacComponentMask;
  Touch();
}

void VideoCard::LoadDefaultPalette() {
  const auto& palette = VgaDefaultPalette();
  for (size_t i = 0; i < palette.size(); ++i) {
    dac_[i * 3] = palette[i].r;
    dac_[i * 3 + 1] = palette[i].g;
    dac_[i * 3 + 2] = palette[i].b;
  }
  Touch();
}

uint8_t VideoCard::ReadPort(uint16_t port) {
  switch (port) {
    case kDacReadIndexPort:
      return dac_reading_ ? kDacStateReading : kDacStateWriting;
    case kDacWriteIndexPort:
      return write_index_;
    case kDacDataPort: {
      const uint8_t value = dac_[size_t{read_index_} * 3 + read_component_];
      if (++read_component_ == 3) {
        read_component_ = 0;
        ++read_index_;
      }
      return value;
    }
    default:
      return kOpenBus;
  }
}

void VideoCard::WritePort(uint16_t port, uint8_t value) {
  switch (port) {
    case kDacReadIndexPort:
      read_index_ = value;
      read_component_ = 0;
      dac_reading_ = true;
      break;
    case kDacWriteIndexPort:
      write_index_ = value;
      write_component_ = 0;
      dac_reading_ = false;
      break;
    case kDacDataPort:
      write_latch_[write_component_] = value & kDacComponentMask;
      if (++write_component_ == 3) {
        write_component_ = 0;
        SetPaletteEntry(write_index_, write_latch_[0], write_latch_[1], write_latch_[2]);
        ++write_index_;
      }
      break;
    default:
      break;
  }
}

void VideoCard::SetDisplay(const DisplayState& state) {
  display_ = state;
  Touch();
}

bool VideoCard::CursorShown(std::chrono::nanoseconds now) const {
  return (now - blink_start_) / kCursorHalfPeriod % 2 == 0;
}

std::chrono::nanoseconds VideoCard::NextCursorBlink(std::chrono::nanoseconds now) const {
  const auto phases = (now - blink_start_) / kCursorHalfPeriod + 1;
  return blink_start_ + phases * kCursorHalfPeriod;
}

void VideoCard::SetDisplayStart(uint32_t offset) {
  display_.start_offset = offset;
  Touch();
}

}  // namespace vpc
