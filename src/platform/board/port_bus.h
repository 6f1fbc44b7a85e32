// SPDX-License-Identifier: GPL-2.0-or-later
// The I/O ports: each device that decodes ports gives the bus the ports it
// answers, and the bus hands an IN or OUT to whichever owns the port. A port
// that nobody decodes reads FFh, as an open bus does, and takes writes
// without effect.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vpc {

// What decodes I/O ports.
class PortDevice {
 public:
  virtual uint8_t ReadPort(uint16_t port) = 0;
  virtual void WritePort(uint16_t port, uint8_t value) = 0;

 protected:
  ~PortDevice() = default;
};

class PortBus {
 public:
  // `device` answers `ports` from now on; it must outlive the bus. A port
  // has one owner: one given twice is a programming error.
  void Attach(std::span<const uint16_t> ports, PortDevice& device);
  uint8_t In8(uint16_t port) const;
  void Out8(uint16_t port, uint8_t value) const;

 private:
  PortDevice* Owner(uint16_t port) const;

  struct Owned {
    uint16_t port;
    PortDevice* device;
  };
  std::vector<Owned> owners_;
};

}  // namespace vpc
