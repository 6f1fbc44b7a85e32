// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/machine/machine.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/bios/bios_data_area.h"
#include "platform/bios/video_bios.h"
#include "platform/dpmi/dpmi_host.h"
#include "platform/host/coarse_clock.h"
#include "platform/host/stop_signals.h"
#include "platform/machine/machine_impl.h"

namespace vpc {

namespace {

Machine* g_current = nullptr;

// The BIOS keeps the count at 46Ch and the midnight flag at 470h; a read of
// any of these bytes sees the clock's current value.
constexpr uint32_t kTickFieldsBegin = kBdaTickCount;
constexpr uint32_t kTickFieldsEnd = kBdaMidnightFlag + 1;

constexpr uint16_t kInputStatusPort = 0x3DA;
constexpr uint8_t kVideoBiosVector = 0x10;
constexpr uint8_t kKeyboardBiosVector = 0x16;

constexpr uint16_t kBlankCell = 0x0720;  // a blank in light grey on black
constexpr uint16_t kConventionalMemoryKb = 640;
constexpr uint16_t kColourCrtcPort = 0x3D4;

std::map<char, std::filesystem::path> WithDriveC(std::map<char, std::filesystem::path> drives) {
  if (drives.find('C') == drives.end()) drives['C'] = std::filesystem::current_path();
  return drives;
}

bool InRange(uint32_t address, uint32_t begin, uint32_t end) {
  return address >= begin && address < end;
}

}  // namespace

Machine::Machine(MachineConfig config)
    : config_(std::move(config)),
      clock_(config_.clock),
      card_(config_.video_memory_bytes),
      video_bios_(*this, card_, config_.vbe),
      keyboard_(*this),
      console_(*this),
      dos_(WithDriveC(config_.drives), config_.start),
      impl_(std::make_unique<Impl>(config_.start_time.value_or(HostLocalDateTime()),
                                   static_cast<uint32_t>(card_.memory().size()))) {
  // The devices that decode ports, and the BIOS services on their vectors.
  ports_.Attach(VideoCard::kDacPorts, card_);
  constexpr std::array<uint16_t, 1> kStatusPorts = {kInputStatusPort};
  ports_.Attach(kStatusPorts, status_port_);
  interrupts_.Attach(kVideoBiosVector, video_bios_);
  interrupts_.Attach(kKeyboardBiosVector, keyboard_bios_);
  // What the BIOS leaves in its data area after the power-on self test, with
  // the display in mode 3.
  Write16(kBdaMemorySizeKb, kConventionalMemoryKb);
  Write8(kBdaVideoMode, 0x03);
  Write16(kBdaScreenColumns, 80);
  Write16(kBdaCrtcPort, kColourCrtcPort);
  Write8(kBdaScreenRowsMinus1, 24);
  for (uint32_t cell = 0; cell < 80 * 25; ++cell)
    Write16(kTextScreen + cell * 2, kBlankCell);
  keyboard_.Reset();
  RefreshTickCount();
  dos_.SetDosRunner(config_.dos_runner, config_.headless);
  dos_.SetPrograms(config_.programs);
  dos_.SetNotice(config_.notice);
}

Machine::~Machine() {
  if (g_current == this) g_current = nullptr;
}

Machine& Machine::Current() {
  if (g_current == nullptr) {
    std::fputs("vpc::Machine::Current: no machine has been set\n", stderr);
    std::abort();
  }
  return *g_current;
}

void Machine::SetCurrent(Machine* machine) {
  g_current = machine;
}

Machine* Machine::CurrentOrNull() {
  return g_current;
}

namespace {

// Marks the front-end as called while it lives: what it does meanwhile
// (reading the screen or the ticks) calls it no second time.
class PumpingScope {
 public:
  explicit PumpingScope(bool& pumping) : pumping_(pumping) { pumping_ = true; }
  ~PumpingScope() { pumping_ = false; }
  PumpingScope(const PumpingScope&) = delete;
  PumpingScope& operator=(const PumpingScope&) = delete;

 private:
  bool& pumping_;
};

}  // namespace

void Machine::PumpFrontend() {
  EndOnStopSignal();
  if (frontend_ == nullptr || impl_->pumping) return;
  const PumpingScope scope(impl_->pumping);
  frontend_->Pump(*this);
}

bool Machine::GiveInput() {
  if (frontend_ == nullptr || impl_->pumping) return false;
  const PumpingScope scope(impl_->pumping);
  return frontend_->GiveInput(*this);
}

// ---------------------------------------------------------------------------
// The memory map.

uint32_t Machine::EffectiveAddress(uint32_t linear) const {
  if (linear < kFirstMegabyte) return linear;
  if (InFrameBuffer(linear)) return linear;
  // Nothing else answers above the first megabyte; with the A20 line off the
  // address wraps around.
  return linear & (kFirstMegabyte - 1);
}

bool Machine::InFrameBuffer(uint32_t linear) const {
  return impl_->dpmi.frame_buffer_mapped() && linear >= kLfbPhysicalAddress &&
         linear - kLfbPhysicalAddress < card_.memory().size();
}

uint8_t* Machine::Locate(uint32_t linear, bool& visible) {
  const uint32_t address = EffectiveAddress(linear);
  if (address >= kFirstMegabyte) {
    visible = true;
    return &card_.memory()[address - kLfbPhysicalAddress];
  }
  if (InRange(address, kVgaWindow, kVgaWindow + kVgaWindowSize)) {
    visible = true;
    const size_t offset = size_t{card_.window_base()} + (address - kVgaWindow);
    // A bank past the end of video memory decodes nothing.
    return offset < card_.memory().size() ? &card_.memory()[offset] : nullptr;
  }
  visible = InRange(address, kTextScreen, kTextScreen + kTextScreenSize);
  return &impl_->memory[address];
}

uint8_t* Machine::LocateRun(uint32_t linear, size_t count, bool& visible) {
  const uint64_t end = uint64_t{linear} + count;
  if (InFrameBuffer(linear)) {
    if (end - kLfbPhysicalAddress > card_.memory().size()) return nullptr;
    visible = true;
    return &card_.memory()[linear - kLfbPhysicalAddress];
  }
  if (end > kFirstMegabyte) return nullptr;
  if (linear >= kVgaWindow && end <= kVgaWindow + kVgaWindowSize) {
    const size_t offset = size_t{card_.window_base()} + (linear - kVgaWindow);
    if (offset + count > card_.memory().size()) return nullptr;
    visible = true;
    return &card_.memory()[offset];
  }
  if (linear < kVgaWindow + kVgaWindowSize && end > kVgaWindow) return nullptr;
  visible = linear < kTextScreen + kTextScreenSize && end > kTextScreen;
  return &impl_->memory[linear];
}

uint32_t Machine::ReadValue(uint32_t linear, int size) {
  bool touches_ticks = false;
  bool reads_count = false;
  for (int i = 0; i < size; ++i) {
    const uint32_t address = EffectiveAddress(linear + i);
    touches_ticks |= InRange(address, kTickFieldsBegin, kTickFieldsEnd);
    reads_count |= address == kBdaTickCount;
  }
  const bool tick_poll = reads_count && !impl_->pumping;
  if (tick_poll) PumpFrontend();
  if (touches_ticks) {
    const uint64_t elapsed = RefreshTickCount();
    if (tick_poll) NoteTickSeen(elapsed);
  }
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    bool visible = false;
    const uint8_t* byte = Locate(linear + i, visible);
    value |= uint32_t{byte != nullptr ? *byte : uint8_t{0xFF}} << (8 * i);
  }
  if (tick_poll) AfterTickRead();
  return value;
}

void Machine::WriteValue(uint32_t linear, int size, uint32_t value) {
  bool any_visible = false;
  for (int i = 0; i < size; ++i) {
    bool visible = false;
    uint8_t* byte = Locate(linear + i, visible);
    if (byte != nullptr) *byte = static_cast<uint8_t>(value >> (8 * i));
    any_visible |= visible;
  }
  if (any_visible) card_.Touch();
}

uint8_t Machine::Read8(uint32_t linear) {
  return static_cast<uint8_t>(ReadValue(linear, 1));
}
uint16_t Machine::Read16(uint32_t linear) {
  return static_cast<uint16_t>(ReadValue(linear, 2));
}
uint32_t Machine::Read32(uint32_t linear) {
  return ReadValue(linear, 4);
}
void Machine::Write8(uint32_t linear, uint8_t value) {
  WriteValue(linear, 1, value);
}
void Machine::Write16(uint32_t linear, uint16_t value) {
  WriteValue(linear, 2, value);
}
void Machine::Write32(uint32_t linear, uint32_t value) {
  WriteValue(linear, 4, value);
}

void Machine::WriteBlock(uint32_t linear, const void* source, size_t count) {
  if (count == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(source);
  bool visible = false;
  if (uint8_t* run = LocateRun(linear, count, visible)) {
    std::memcpy(run, bytes, count);
  } else {
    for (size_t i = 0; i < count; ++i) {
      bool byte_visible = false;
      if (uint8_t* byte = Locate(static_cast<uint32_t>(linear + i), byte_visible)) *byte = bytes[i];
      visible |= byte_visible;
    }
  }
  if (visible) card_.Touch();
}

void Machine::ReadBlock(uint32_t linear, void* destination, size_t count) {
  if (count == 0) return;
  auto* bytes = static_cast<uint8_t*>(destination);
  if (linear < kTickFieldsEnd && uint64_t{linear} + count > kTickFieldsBegin) RefreshTickCount();
  bool visible = false;
  if (const uint8_t* run = LocateRun(linear, count, visible)) {
    std::memcpy(bytes, run, count);
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint32_t address = static_cast<uint32_t>(linear + i);
    if (InRange(EffectiveAddress(address), kTickFieldsBegin, kTickFieldsEnd)) RefreshTickCount();
    const uint8_t* byte = Locate(address, visible);
    bytes[i] = byte != nullptr ? *byte : 0xFF;
  }
}

// ---------------------------------------------------------------------------
// The BIOS tick count and the DOS clock.

uint64_t Machine::RefreshTickCount() {
  const uint64_t elapsed = clock_.ElapsedTicks();
  const BiosTickCount::State state = impl_->ticks.Update(elapsed);
  uint8_t* count = &impl_->memory[kBdaTickCount];
  for (int i = 0; i < 4; ++i)
    count[i] = static_cast<uint8_t>(state.count >> (8 * i));
  if (state.midnight_passed) impl_->memory[kBdaMidnightFlag] = 1;
  return elapsed;
}

uint32_t Machine::BiosTicks() {
  RefreshTickCount();
  uint32_t value = 0;
  std::memcpy(&value, &impl_->memory[kBdaTickCount], sizeof value);
  return value;
}

DateTime Machine::LocalDateTime() const {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(clock_.Now());
  return AddSeconds(impl_->start_time, elapsed.count());
}

DosError Machine::Exec(std::string_view program, std::string_view tail, int& exit_code) {
  // The front-end hears of the program's end however the wait ends (the
  // window may be closed while the program runs).
  struct ProgramRun {
    Machine& machine;
    explicit ProgramRun(Machine& m) : machine(m) {
      if (machine.frontend_ != nullptr) machine.frontend_->ProgramStarting(machine);
    }
    ~ProgramRun() {
      // The screen is the launcher's again: its cursor shows at once.
      machine.card_.RestartCursorBlink(machine.clock_.Now());
      if (machine.frontend_ != nullptr) machine.frontend_->ProgramEnded(machine);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
  };
  EndOnStopSignal();
  const ProgramRun run(*this);
  return dos_.Exec(program, tail, exit_code, [this] { PumpFrontend(); });
}

void Machine::WaitForKey() {
  PumpFrontend();
  while (!keyboard_.HasKey()) {
    if (frontend_ == nullptr || !frontend_->InputMayCome())
      Stop(125, "no more input while the program waits for a key");
    WaitForNextTick(WaitingOn::Other);
  }
}

// ---------------------------------------------------------------------------
// Ports and interrupts.

uint8_t Machine::In8(uint16_t port) {
  return ports_.In8(port);
}

void Machine::Out8(uint16_t port, uint8_t value) {
  ports_.Out8(port, value);
}

// INT 16h. The enhanced functions (10h, 11h) deliver the grey keys with E0h
// as the character; the old ones (00h, 01h) give 00h instead, as an AT BIOS
// does for programs that know nothing of the enhanced keyboard.
void Machine::KeyboardBios::Interrupt(RealModeCallStructure& regs) {
  const uint8_t function = High8(regs.eax);
  const auto to_ax = [function](KeyStroke key) {
    if (function < 0x10 && key.ascii == 0xE0 && key.scan != 0) key.ascii = 0;
    return static_cast<uint16_t>(key.scan << 8 | key.ascii);
  };
  switch (function) {
    case 0x00:
    case 0x10:
      SetLow16(regs.eax, to_ax(machine_.TakeKey()));
      break;
    case 0x01:
    case 0x11:
      if (const auto key = machine_.TestKey()) {
        regs.flags &= static_cast<uint16_t>(~kZeroFlag);
        SetLow16(regs.eax, to_ax(*key));
      } else {
        regs.flags |= kZeroFlag;
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// The DPMI host and the end of the run.

void Machine::Int31(DpmiRegisters& regs, RealModeCallStructure* rmcs) {
  impl_->dpmi.Call(interrupts_, regs, rmcs);
}

uint16_t Machine::DataSelector() const {
  return impl_->dpmi.data_selector();
}

uint32_t Machine::SegmentLimit(uint16_t selector) const {
  return impl_->dpmi.SegmentLimit(selector);
}

void Machine::FailLowMemAllocations(int count) {
  impl_->dpmi.FailAllocations(count);
}

void Machine::Terminate(int exit_code) {
  throw ProgramExit{exit_code};
}

void Machine::Stop(int code, std::string message) {
  throw MachineStop{code, std::move(message)};
}

void Machine::EndOnStopSignal() {
  if (impl_->signal_stop_thrown || std::uncaught_exceptions() > 0) return;
  const int signal = host::TakeStopSignal();
  if (signal == 0) return;
  impl_->signal_stop_thrown = true;
  throw MachineStop{128 + signal, "", signal};
}

Dos& Machine::DosService() {
  EndOnStopSignal();
  ServeFrontendWhileBusy();
  return dos_;
}

void Machine::BeginActivity(std::string what) {
  activity_ = {std::move(what), std::chrono::steady_clock::now()};
}

void Machine::EndActivity() {
  activity_ = {};
}

void Machine::ServeFrontendWhileBusy() {
  // Often enough that a closed window ends the run at once. A copy makes
  // half a million calls a second: the precise clock's read would be 6 % of
  // its time, the coarse one's is nothing.
  constexpr std::chrono::milliseconds kInterval{20};
  if (frontend_ == nullptr || impl_->pumping) return;
  const auto now = host::CoarseTime();
  if (now < impl_->next_busy_serve) return;
  impl_->next_busy_serve = now + kInterval;
  const PumpingScope scope(impl_->pumping);
  frontend_->ServeWhileBusy(*this);
}

void Machine::ReturnToTextMode() {
  RealModeCallStructure regs{};
  regs.eax = 0x0003;  // AH 00h: set mode; AL: 03h
  video_bios_.Interrupt(regs);
}

}  // namespace vpc
