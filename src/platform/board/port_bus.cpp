// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/board/port_bus.h"

#include <algorithm>
#include <cstdlib>

namespace vpc {

// Holds a flat list of port and device pairs, searched from the front on each access, so the cost
// of an IN or OUT grows with the ports attached. Attach aborts the process on a port that already
// has an owner, even one repeated within the same span, since each pair is stored before the next
// is checked.
void PortBus::Attach(std::span<const uint16_t> ports, PortDevice& device) {
  for (const uint16_t port : ports) {
    if (Owner(port) != nullptr) std::abort();
    owners_.push_back({port, &device});
  }
}

PortDevice* PortBus::Owner(uint16_t port) const {
  const auto owned = std::find_if(owners_.begin(), owners_.end(),
                                  [port](const Owned& o) { return o.port == port; });
  return owned != owners_.end() ? owned->device : nullptr;
}

uint8_t PortBus::In8(uint16_t port) const {
  PortDevice* device = Owner(port);
  return device != nullptr ? device->ReadPort(port) : 0xFF;
}

void PortBus::Out8(uint16_t port, uint8_t value) const {
  if (PortDevice* device = Owner(port)) device->WritePort(port, value);
}

}  // namespace vpc
