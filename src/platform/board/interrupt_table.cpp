// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/board/interrupt_table.h"

#include <cstdlib>

namespace vpc {

// Keeps one borrowed service pointer per interrupt number; attaching a second aborts, and calling
// a number without one leaves the registers unchanged.
void InterruptTable::Attach(uint8_t number, InterruptService& service) {
  if (vectors_[number] != nullptr) std::abort();
  vectors_[number] = &service;
}

void InterruptTable::Call(uint8_t number, RealModeCallStructure& regs) const {
  if (InterruptService* service = vectors_[number]) service->Interrupt(regs);
}

}  // namespace vpc
