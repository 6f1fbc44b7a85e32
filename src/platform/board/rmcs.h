// SPDX-License-Identifier: GPL-2.0-or-later
// The DPMI 0.9 real-mode call structure: the register image that a simulated
// real-mode interrupt (DPMI 0300h) loads before the call and writes back after.
#pragma once

#include <cstdint>

namespace vpc {

#pragma pack(push, 1)
struct RealModeCallStructure {
  uint32_t edi = 0;
  uint32_t esi = 0;
  uint32_t ebp = 0;
  uint32_t reserved = 0;
  uint32_t ebx = 0;
  uint32_t edx = 0;
  uint32_t ecx = 0;
  uint32_t eax = 0;
  uint16_t flags = 0;
  uint16_t es = 0;
  uint16_t ds = 0;
  uint16_t fs = 0;
  uint16_t gs = 0;
  uint16_t ip = 0;
  uint16_t cs = 0;
  uint16_t sp = 0;
  uint16_t ss = 0;
};
#pragma pack(pop)
static_assert(sizeof(RealModeCallStructure) == 50, "the DPMI structure is 50 bytes");

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;

// Partial-register helpers: callers set only AX, AL, AH and so on, and the
// rest of the 32-bit field keeps what the last call left there.
inline uint16_t Low16(uint32_t r) {
  return static_cast<uint16_t>(r & 0xFFFF);
}
inline uint8_t Low8(uint32_t r) {
  return static_cast<uint8_t>(r & 0xFF);
}
inline uint8_t High8(uint32_t r) {
  return static_cast<uint8_t>((r >> 8) & 0xFF);
}
inline void SetLow16(uint32_t& r, uint16_t v) {
  r = (r & 0xFFFF0000u) | v;
}
inline void SetLow8(uint32_t& r, uint8_t v) {
  r = (r & 0xFFFFFF00u) | v;
}
inline void SetHigh8(uint32_t& r, uint8_t v) {
  r = (r & 0xFFFF00FFu) | (uint32_t{v} << 8);
}

}  // namespace vpc
