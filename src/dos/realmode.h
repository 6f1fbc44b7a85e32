// SPDX-License-Identifier: GPL-2.0-or-later
// The launcher's layer over the DPMI host and the real-mode BIOS:
// conventional-memory blocks, the one real-mode register record, simulated
// real-mode interrupts, direct access to the first megabyte, text mode, the
// wait for the next timer tick, the VGA ports and the end of the program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/board/memory_map.h"
#include "platform/board/rmcs.h"

// The one real-mode register record of the run, all zero at start. Callers
// set only the fields their service needs; the rest keep what the last call
// returned.
extern vpc::RealModeCallStructure Regs;
// The last DPMI error reported, 0 for none.
extern uint16_t Int31Error;
// The data selector with base 0 through which the first megabyte is reached.
extern uint16_t LowMemSelector;

// The platform's start-up, before the launcher's own code runs: takes
// LowMemSelector from the machine's data selector, whose base is 0.
void StartRealModeServices();

void GetLowMem(uint16_t& Selector, uint16_t& Segment, uint32_t Size);
void FreeLowMem(uint16_t Selector);
bool RealModeInterrupt(uint16_t IntNo, vpc::RealModeCallStructure& regs);
void CopyToLowMem(uint16_t Segment, uint16_t Offset, const void* Source, uint32_t Count);
void CopyFromLowMem(uint16_t Segment, uint16_t Offset, void* Dest, uint32_t Count);

// The 64 KB display window at A0000h, as the machine maps it.
constexpr uint32_t kScreenWindow = vpc::kVgaWindow;
constexpr uint32_t kScreenWindowSize = vpc::kVgaWindowSize;
constexpr uint16_t kScreenWindowSegment = vpc::kVgaWindowSegment;
// A byte of the display window at `offset` taken modulo its size, as an
// offset in segment A000h wraps: drawing is not clipped.
void WriteScreenWindow8(uint32_t offset, uint8_t value);
// A run of `count` bytes (at most the window's size) of the display window
// from `offset`, taken modulo its size: a run past its end goes on at its
// start, byte for byte as WriteScreenWindow8 would.
void ReadScreenWindow(uint32_t offset, uint8_t* dest, uint32_t count);
void WriteScreenWindow(uint32_t offset, const uint8_t* source, uint32_t count);

// Direct access through LowMemSelector, by linear address.
// ReadLowMem8 and ReadLowMem16 are the original's; only tests call them.
uint8_t ReadLowMem8(uint32_t linear);
uint16_t ReadLowMem16(uint32_t linear);
uint32_t ReadLowMem32(uint32_t linear);
void WriteLowMem8(uint32_t linear, uint8_t value);
void WriteLowMem16(uint32_t linear, uint16_t value);
void WriteLowMem32(uint32_t linear, uint32_t value);
void WriteLowMemBlock(uint32_t linear, const void* source, uint32_t count);

// Ordinary addresses of the program's own data segment (the mapped frame
// buffer lies there): the byte at base of DataSelector() + offset.
void WriteDataSegment8(uint32_t offset, uint8_t value);
void WriteDataSegment16(uint32_t offset, uint16_t value);
void WriteDataSegment32(uint32_t offset, uint32_t value);

// INT 10h with AX = 0003h straight from protected mode: 80x25 colour text.
void InitTextMode();
// INT 10h with AX = 0013h: 320x200, 256 colours, default palette.
void InitVgaMode();
uint8_t GetBit(uint32_t Value, uint8_t Bit);
// Waits until the BIOS tick count at 46Ch changes.
void Wait1Tick();
// The BIOS tick count at 46Ch, one 32-bit read.
uint32_t BiosTickCount();
std::string IntToStr(int32_t Value);
// The original's interface; only tests call it.
uint32_t Linear_Addr(uint32_t Phys, uint32_t Size);

// INT 31h as the DPMI host answers it, for the few services the video module
// calls itself (descriptors, segment base and limit, physical mapping).
struct DpmiCall {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  bool carry = false;
};
void CallDpmi(DpmiCall& call);
uint16_t DataSelector();
uint32_t SegmentLimit(uint16_t selector);

// VGA I/O ports.
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

// The BIOS keyboard service (INT 16h): 10h waits for a key and returns scan
// code (high byte) and character (low byte); 11h tests for a waiting key.
uint16_t BiosReadKey();
bool BiosKeyWaiting();

// Ends the program with the exit code (DOS function 4Ch).
[[noreturn]] void Halt(int code);

// Tests: back to the state at program start (Regs zero, no error).
void ResetRealModeServices();
