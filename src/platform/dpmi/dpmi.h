// SPDX-License-Identifier: GPL-2.0-or-later
// The DPMI host's INT 31h services, as a protected-mode program calls them.
#pragma once

#include <cstdint>

#include "platform/board/rmcs.h"

namespace vpc {

// The protected-mode registers of an INT 31h call. Inputs and outputs as in
// the DPMI 0.9 specification; `carry` is the carry flag on return.
struct DpmiRegisters {
  uint32_t eax = 0;
  uint32_t ebx = 0;
  uint32_t ecx = 0;
  uint32_t edx = 0;
  uint32_t esi = 0;
  uint32_t edi = 0;
  bool carry = false;
};

// DPMI error codes that the host answers in AX with the carry set.
constexpr uint16_t kDpmiInsufficientMemory = 0x0008;  // DOS "insufficient memory"
constexpr uint16_t kDpmiInvalidSelector = 0x8022;
constexpr uint16_t kDpmiInvalidValue = 0x8021;
constexpr uint16_t kDpmiUnsupported = 0x8001;
constexpr uint16_t kDpmiDescriptorUnavailable = 0x8011;

}  // namespace vpc
