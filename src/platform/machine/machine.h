// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual PC: the substitute for DOS, the DPMI host and the BIOS. It owns
// the emulated first megabyte (BIOS data area, conventional memory, the VGA
// window at A0000h, the text screen at B8000h), the SVGA card, the keyboard
// buffer, the clock, the DOS file services and the console. It knows nothing
// of the program it runs.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video_bios.h"
#include "platform/board/interrupt_table.h"
#include "platform/board/memory_bus.h"
#include "platform/board/memory_map.h"
#include "platform/board/port_bus.h"
#include "platform/board/rmcs.h"
#include "platform/dos/dos_files.h"
#include "platform/dpmi/dpmi.h"
#include "platform/machine/console.h"
#include "platform/machine/frontend_hooks.h"
#include "platform/machine/machine_config.h"
#include "platform/machine/stop.h"
#include "platform/vga/video_card.h"

namespace vpc {

class Machine final : public MemoryBus {
 public:
  explicit Machine(MachineConfig config);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The machine the program runs on. Set by whoever builds the machine
  // (the app's main, a test fixture).
  static Machine& Current();
  static void SetCurrent(Machine* machine);
  // The current machine, or nullptr when none is set.
  static Machine* CurrentOrNull();

  const MachineConfig& config() const { return config_; }
  void SetFrontend(FrontendHooks* frontend) { frontend_ = frontend; }
  FrontendHooks* frontend() const { return frontend_; }
  // Hands control to the front-end (if any) to run due input and present the
  // screen. Does nothing when called from within the front-end's own Pump.
  void PumpFrontend();

  // Memory by linear address: the first megabyte, and the card's linear
  // frame buffer where DPMI 0800h has mapped it. Reads of the tick count
  // see the clock's current value (and take part in the idle rule).
  uint8_t Read8(uint32_t linear) override;
  uint16_t Read16(uint32_t linear) override;
  uint32_t Read32(uint32_t linear);
  void Write8(uint32_t linear, uint8_t value) override;
  void Write16(uint32_t linear, uint16_t value) override;
  void Write32(uint32_t linear, uint32_t value);
  void WriteBlock(uint32_t linear, const void* source, size_t count) override;
  void ReadBlock(uint32_t linear, void* destination, size_t count) override;

  // I/O ports: the DAC (3C7h, 3C8h, 3C9h) and the input status register 3DAh.
  uint8_t In8(uint16_t port);
  void Out8(uint16_t port, uint8_t value);

  // A real-mode software interrupt as the BIOS answers it: 10h (video, VBE),
  // 16h (keyboard). Registers are read from and written back into `regs`.
  void Interrupt(uint8_t number, RealModeCallStructure& regs) { interrupts_.Call(number, regs); }

  // The DPMI host, INT 31h. For 0300h (simulate real-mode interrupt) `rmcs`
  // is the structure that ES:EDI addresses.
  void Int31(DpmiRegisters& regs, RealModeCallStructure* rmcs = nullptr);
  // The program's own data selector, and a selector's limit as the
  // processor's LSL gives it (0 for an invalid selector).
  uint16_t DataSelector() const;
  uint32_t SegmentLimit(uint16_t selector) const;

  // Tests: make the next `count` DOS memory allocations fail with "insufficient memory".
  void FailLowMemAllocations(int count);

  Clock& clock() { return clock_; }
  VideoCard& card() { return card_; }
  Keyboard& keyboard() { return keyboard_; }
  Console& console() { return console_; }
  Dos& dos() { return dos_; }
  // The DOS services for one call of the program: a stop signal received
  // since the last safe point ends the run first (see EndOnStopSignal), and
  // the front-end is served while the program is busy (ServeWhileBusy).
  Dos& DosService();

  // The BIOS tick count as 46Ch holds it now.
  uint32_t BiosTicks();
  // Local date and time of the DOS clock.
  DateTime LocalDateTime() const;
  // On the real clock, the first time the program read a tick count that a
  // run on the virtual clock would not have shown it at that point (time
  // passed while it was busy, not waiting, or a wait overslept into a later
  // tick): the elapsed tick it had seen before. From there a replay of the
  // same input may differ. Never set on the virtual clock.
  std::optional<uint64_t> OutOfStepAfter() const;
  // The tick whose work the screen shows: while the program polls its tick
  // count, the count it read last (the clock may already be in the next
  // tick, which it has not seen yet); otherwise the clock's tick.
  uint64_t TickOnScreen() const;
  // The machine time at which a run on the virtual clock, given the same
  // input, would stand now: where the program's last wait ended, or where a
  // key cut it short. On the real clock time also passes while the program
  // works; a capture shows the text cursor's blink as of this time, so that
  // a window's screenshot and its replay agree.
  std::chrono::nanoseconds VirtualNow() const;

  // The program ends with this exit code (throws ProgramExit).
  [[noreturn]] void Terminate(int exit_code);
  // The machine ends the run (throws MachineStop).
  [[noreturn]] void Stop(int code, std::string message);
  // A safe point: when the host has asked the run to end by a signal (see
  // platform/host/stop_signals.h), throws MachineStop with 128 + the signal.
  // It does so once: never again for this machine, and not while another
  // stop unwinds (clean-up on the way out reaches the safe points too).
  // DOS service calls, front-end pumps, the idle waits and the wait for a
  // started program all pass through here.
  void EndOnStopSignal();
  // At most every few tens of milliseconds: FrontendHooks::ServeWhileBusy.
  void ServeFrontendWhileBusy();
  // What the program is busy with, for a window's title ("copying
  // SPRITES.DAT", CP866), from when; empty when nothing in particular.
  struct Activity {
    std::string what;
    std::chrono::steady_clock::time_point since;
  };
  void BeginActivity(std::string what);
  void EndActivity();
  const Activity& activity() const { return activity_; }
  // What DOS does to the screen when it ends a program that left it in a
  // graphics mode: the text mode 03h, through the video BIOS.
  void ReturnToTextMode();

  // The program waits for a key and none is there: moves time on (virtual
  // clock) or sleeps (real clock) until one arrives; ends the run with 125
  // when no input can come any more.
  void WaitForKey();

  // Load and execute (INT 21h 4Bh) through the DOS services, with the
  // front-end told before and after, and kept alive while the program runs.
  DosError Exec(std::string_view program, std::string_view tail, int& exit_code);

 private:
  struct Impl;

  // The memory map: where the byte at a linear address lives (nullptr when
  // nothing decodes it), and whether writing it may change the picture.
  uint32_t EffectiveAddress(uint32_t linear) const;
  bool InFrameBuffer(uint32_t linear) const;
  uint8_t* Locate(uint32_t linear, bool& visible);
  // The whole run [linear, linear + count) when it lies contiguously in one
  // area, else nullptr.
  uint8_t* LocateRun(uint32_t linear, size_t count, bool& visible);
  uint32_t ReadValue(uint32_t linear, int size);
  void WriteValue(uint32_t linear, int size, uint32_t value);
  // Puts the clock's count into the BIOS data area; returns the elapsed
  // ticks that it shows.
  uint64_t RefreshTickCount();
  void NoteTickSeen(uint64_t elapsed);

  // The idle rule (machine.cpp).
  // What the program waits on: its tick count to change, or anything else
  // (the retrace, a key).
  enum class WaitingOn { TickCount, Other };
  void WaitUntilTime(std::chrono::nanoseconds t, WaitingOn on);
  void WaitVirtuallyUntil(std::chrono::nanoseconds t);
  void WaitReallyUntil(std::chrono::nanoseconds t);
  // From here a replay may differ (see OutOfStepAfter).
  void NoteOutOfStep();
  // The front-end's input for a program that is about to wait; true when a
  // key was given (see FrontendHooks::GiveInput).
  bool GiveInput();
  void WaitForNextTick(WaitingOn on);
  void AfterTickRead();
  uint8_t InputStatus();
  std::optional<KeyStroke> TestKey();
  KeyStroke TakeKey();

  MachineConfig config_;
  FrontendHooks* frontend_ = nullptr;
  Activity activity_;
  Clock clock_;
  VideoCard card_;
  // The input status register (3DAh): the retrace, from the machine's clock.
  class StatusPort final : public PortDevice {
   public:
    explicit StatusPort(Machine& machine) : machine_(machine) {}
    uint8_t ReadPort(uint16_t) override { return machine_.InputStatus(); }
    void WritePort(uint16_t, uint8_t) override {}

   private:
    Machine& machine_;
  } status_port_{*this};
  PortBus ports_;
  VideoBios video_bios_;
  // INT 16h: the keyboard's buffer, read as the idle rule reads it.
  class KeyboardBios final : public InterruptService {
   public:
    explicit KeyboardBios(Machine& machine) : machine_(machine) {}
    void Interrupt(RealModeCallStructure& regs) override;

   private:
    Machine& machine_;
  } keyboard_bios_{*this};
  InterruptTable interrupts_;
  Keyboard keyboard_;
  Console console_;
  Dos dos_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vpc
