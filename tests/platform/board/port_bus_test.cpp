// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/board/port_bus.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vpc {
namespace {

// Answers each read with its port's low byte plus `add`, and keeps writes.
class Recorder final : public PortDevice {
 public:
  // A different `add` for each device makes its answers recognisable even though both compute them
  // from the port.
  explicit Recorder(uint8_t add) : add_(add) {}
  // The sum is cut to eight bits: port 3DAh with add 1 gives 3DBh, read as DBh.
  uint8_t ReadPort(uint16_t port) override { return static_cast<uint8_t>(port + add_); }
  void WritePort(uint16_t port, uint8_t value) override { written.push_back({port, value}); }
  struct Write {
    uint16_t port;
    uint8_t value;
    // Needed so that the tests can compare whole vectors of writes.
    bool operator==(const Write&) const = default;
  };
  std::vector<Write> written;

 private:
  uint8_t add_;
};

TEST(PortBusTest, EachPortGoesToTheDeviceThatGaveItAndNoOwnerIsAnOpenBus) {
  Recorder dac(0);
  Recorder status(1);
  PortBus bus;
  constexpr std::array<uint16_t, 2> kDac = {0x3C8, 0x3C9};
  constexpr std::array<uint16_t, 1> kStatus = {0x3DA};
  bus.Attach(kDac, dac);
  bus.Attach(kStatus, status);
  EXPECT_EQ(bus.In8(0x3C9), 0xC9);
  EXPECT_EQ(bus.In8(0x3DA), 0xDB);
  EXPECT_EQ(bus.In8(0x3C7), 0xFF);  // nobody's
  bus.Out8(0x3C8, 7);
  bus.Out8(0x3DA, 8);
  // No device owns port 60h, so this write must vanish; the exact lists below would show it if it
  // reached either recorder.
  bus.Out8(0x60, 9);
  EXPECT_EQ(dac.written, (std::vector<Recorder::Write>{{0x3C8, 7}}));
  EXPECT_EQ(status.written, (std::vector<Recorder::Write>{{0x3DA, 8}}));
}

// Attaching a port that already has an owner must end the process, not replace the first device.
// The death test runs the call in a child process, so the test program itself goes on.
TEST(PortBusDeathTest, APortGivenTwiceIsAProgrammingError) {
  Recorder first(0);
  Recorder second(0);
  PortBus bus;
  constexpr std::array<uint16_t, 1> kPort = {0x3C9};
  bus.Attach(kPort, first);
  EXPECT_DEATH_IF_SUPPORTED(bus.Attach(kPort, second), "");
}

}  // namespace
}  // namespace vpc
