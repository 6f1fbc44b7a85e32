// SPDX-License-Identifier: GPL-2.0-or-later
// The real-mode interrupt vectors as the BIOS fills them: each service that
// answers a software interrupt (the video BIOS on 10h, the keyboard BIOS on
// 16h) gives the table its number, and a call goes to whichever owns it. A
// vector that nobody owns returns at once, leaving the registers as they
// were, as the BIOS's dummy handler does.
#pragma once

#include <array>
#include <cstdint>

#include "platform/board/rmcs.h"

namespace vpc {

// What answers a software interrupt. Registers are read from and written
// back into `regs`.
class InterruptService {
 public:
  virtual void Interrupt(RealModeCallStructure& regs) = 0;

 protected:
  ~InterruptService() = default;
};

class InterruptTable {
 public:
  // `service` answers INT `number` from now on; it must outlive the table.
  // A vector has one owner: one given twice is a programming error.
  void Attach(uint8_t number, InterruptService& service);
  void Call(uint8_t number, RealModeCallStructure& regs) const;

 private:
  std::array<InterruptService*, 256> vectors_{};
};

}  // namespace vpc
