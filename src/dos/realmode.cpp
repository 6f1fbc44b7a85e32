// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/realmode.h"

#include <algorithm>

#include "platform/dpmi/dpmi.h"
#include "platform/machine/machine.h"

// Passes requests from protected-mode code to the DPMI host, the BIOS, and the machine's memory
// and ports. A host service fills a register record, hands it to Int31 and reads the answer back
// from the same record. BIOS calls go directly through Interrupt, or through the host's simulated
// interrupt in RealModeInterrupt. Memory is reached by linear address, so segment pairs, window
// offsets and data-segment offsets are first turned into one. StartRealModeServices must run
// before LowMemSelector is used.
vpc::RealModeCallStructure Regs;
uint16_t Int31Error = 0;
uint16_t LowMemSelector = 0;

namespace {

vpc::Machine& M() {
  return vpc::Machine::Current();
}

constexpr uint32_t kBiosTickCount = 0x46C;
constexpr uint8_t kVideoBios = 0x10;
constexpr uint8_t kKeyboardBios = 0x16;

constexpr uint16_t kDpmiGetSegmentBase = 0x0006;
constexpr uint16_t kDpmiAllocateDosMemory = 0x0100;
constexpr uint16_t kDpmiFreeDosMemory = 0x0101;
constexpr uint16_t kDpmiSimulateInterrupt = 0x0300;
constexpr uint16_t kDpmiMapPhysical = 0x0800;

// Physical addresses up to the end of the first megabyte need no mapping.
constexpr uint32_t kHighestUnmappedAddress = 0x100000;
constexpr uint32_t kNoLinearAddress = 0xFFFFFFFF;

uint32_t LowMemLinear(uint16_t segment, uint16_t offset) {
  // Widening before the multiplication keeps the bits above 16: A000h:0010h gives A0010h. Nothing
  // wraps at one megabyte, so FFFFh:FFFFh gives 10FFEFh.
  return uint32_t{segment} * 16 + offset;
}

// INT 10h straight from protected mode: the host reflects it to the BIOS.
void SetBiosVideoMode(uint8_t mode) {
  vpc::RealModeCallStructure r{};
  vpc::SetLow16(r.eax, mode);  // AH = 00h, set mode
  M().Interrupt(kVideoBios, r);
}

// The base is asked for on every access, so that a program that moves its
// data segment is followed at once.
uint32_t DataSegmentAddress(uint32_t offset) {
  vpc::DpmiRegisters r;
  r.eax = kDpmiGetSegmentBase;
  r.ebx = M().DataSelector();
  M().Int31(r);
  // The host returns the base in two halves, CX high and DX low: CX = 0012h and DX = 3400h make
  // 00123400h.
  return ((uint32_t{vpc::Low16(r.ecx)} << 16) | vpc::Low16(r.edx)) + offset;
}

}  // namespace

void StartRealModeServices() {
  LowMemSelector = M().DataSelector();
}

// Rounds Size up to 16-byte paragraphs, so 100 bytes ask for 7 paragraphs, or 112 bytes. A
// Selector of 0 tells the caller that the request failed; success leaves Int31Error as it was.
void GetLowMem(uint16_t& Selector, uint16_t& Segment, uint32_t Size) {
  // 64-bit so that a size near 4 GB does not wrap to a small request; BX
  // carries the low 16 bits, as the 16-bit register would.
  const uint64_t paragraphs = (uint64_t{Size} + 15) / 16;
  vpc::DpmiRegisters r;
  r.eax = kDpmiAllocateDosMemory;
  r.ebx = static_cast<uint16_t>(paragraphs);
  M().Int31(r);
  if (r.carry) {
    Selector = 0;
    Segment = 0;
    Int31Error = vpc::Low16(r.eax);
    return;
  }
  // The selector is what FreeLowMem needs later; the segment is what real-mode code and the
  // CopyToLowMem pair take.
  Selector = vpc::Low16(r.edx);
  Segment = vpc::Low16(r.eax);
}

void FreeLowMem(uint16_t Selector) {
  vpc::DpmiRegisters r;
  r.eax = kDpmiFreeDosMemory;
  r.edx = Selector;
  M().Int31(r);
}

// The result says whether the host carried out the call. An error of the service itself shows in
// the registers and flags that come back in regs.
bool RealModeInterrupt(uint16_t IntNo, vpc::RealModeCallStructure& regs) {
  // Zero SS:SP asks the host for a real-mode stack of its own.
  regs.sp = 0;
  regs.ss = 0;
  regs.reserved = 0;
  vpc::DpmiRegisters r;
  r.eax = kDpmiSimulateInterrupt;
  r.ebx = vpc::Low8(IntNo);  // BH = 0: no flags
  r.ecx = 0;                 // no stack words copied
  M().Int31(r, &regs);
  return !r.carry;
}

void CopyToLowMem(uint16_t Segment, uint16_t Offset, const void* Source, uint32_t Count) {
  M().WriteBlock(LowMemLinear(Segment, Offset), Source, Count);
}

void CopyFromLowMem(uint16_t Segment, uint16_t Offset, void* Dest, uint32_t Count) {
  M().ReadBlock(LowMemLinear(Segment, Offset), Dest, Count);
}

uint8_t ReadLowMem8(uint32_t linear) {
  return M().Read8(linear);
}
uint16_t ReadLowMem16(uint32_t linear) {
  return M().Read16(linear);
}
uint32_t ReadLowMem32(uint32_t linear) {
  return M().Read32(linear);
}
void WriteLowMem8(uint32_t linear, uint8_t value) {
  M().Write8(linear, value);
}
void WriteScreenWindow8(uint32_t offset, uint8_t value) {
  WriteLowMem8(kScreenWindow + offset % kScreenWindowSize, value);
}
void ReadScreenWindow(uint32_t offset, uint8_t* dest, uint32_t count) {
  offset %= kScreenWindowSize;
  // The part that fits before the window's end goes first, the rest from its start: offset FFFEh
  // with 5 bytes splits into 2 and 3. There is one wrap at most, so count must not exceed the
  // window size.
  const uint32_t first = std::min(count, kScreenWindowSize - offset);
  M().ReadBlock(kScreenWindow + offset, dest, first);
  if (count > first) M().ReadBlock(kScreenWindow, dest + first, count - first);
}
void WriteScreenWindow(uint32_t offset, const uint8_t* source, uint32_t count) {
  offset %= kScreenWindowSize;
  const uint32_t first = std::min(count, kScreenWindowSize - offset);
  M().WriteBlock(kScreenWindow + offset, source, first);
  if (count > first) M().WriteBlock(kScreenWindow, source + first, count - first);
}
void WriteLowMem16(uint32_t linear, uint16_t value) {
  M().Write16(linear, value);
}
void WriteLowMem32(uint32_t linear, uint32_t value) {
  M().Write32(linear, value);
}
void WriteLowMemBlock(uint32_t linear, const void* source, uint32_t count) {
  M().WriteBlock(linear, source, count);
}

void WriteDataSegment8(uint32_t offset, uint8_t value) {
  M().Write8(DataSegmentAddress(offset), value);
}
void WriteDataSegment16(uint32_t offset, uint16_t value) {
  M().Write16(DataSegmentAddress(offset), value);
}
void WriteDataSegment32(uint32_t offset, uint32_t value) {
  M().Write32(DataSegmentAddress(offset), value);
}

void InitTextMode() {
  SetBiosVideoMode(0x03);
}
void InitVgaMode() {
  SetBiosVideoMode(0x13);
}

uint8_t GetBit(uint32_t Value, uint8_t Bit) {
  // The modulo keeps the shift below 32, beyond which C++ leaves it undefined; bit 37 therefore
  // reads bit 5.
  return (Value >> (Bit % 32)) & 1;
}

// Waits out the rest of the current tick, so the delay runs from almost nothing to one full tick.
// Testing for a change, not an increase, also ends the wait when the count restarts at midnight.
// The timer interrupt must be running, or the loop never ends.
void Wait1Tick() {
  const uint32_t first = ReadLowMem32(kBiosTickCount);
  while (ReadLowMem32(kBiosTickCount) == first) {
  }
}

uint32_t BiosTickCount() {
  return ReadLowMem32(kBiosTickCount);
}

std::string IntToStr(int32_t Value) {
  return std::to_string(Value);
}

uint32_t Linear_Addr(uint32_t Phys, uint32_t Size) {
  if (Phys <= kHighestUnmappedAddress) return kNoLinearAddress;
  vpc::DpmiRegisters r;
  r.eax = kDpmiMapPhysical;
  // Address and size each travel as two 16-bit halves: E0001000h becomes BX = E000h and CX =
  // 1000h.
  r.ebx = Phys >> 16;
  r.ecx = Phys & 0xFFFF;
  r.esi = Size >> 16;
  r.edi = Size & 0xFFFF;
  M().Int31(r);
  return (uint32_t{vpc::Low16(r.ebx)} << 16) | vpc::Low16(r.ecx);
}

// Upper register halves go in as zero and are dropped on return. Failure is left to the caller in
// carry; Int31Error is not touched.
void CallDpmi(DpmiCall& call) {
  vpc::DpmiRegisters r;
  r.eax = call.ax;
  r.ebx = call.bx;
  r.ecx = call.cx;
  r.edx = call.dx;
  r.esi = call.si;
  r.edi = call.di;
  M().Int31(r);
  call.ax = vpc::Low16(r.eax);
  call.bx = vpc::Low16(r.ebx);
  call.cx = vpc::Low16(r.ecx);
  call.dx = vpc::Low16(r.edx);
  call.si = vpc::Low16(r.esi);
  call.di = vpc::Low16(r.edi);
  call.carry = r.carry;
}

uint16_t DataSelector() {
  return M().DataSelector();
}
uint32_t SegmentLimit(uint16_t selector) {
  return M().SegmentLimit(selector);
}

uint8_t PortIn(uint16_t port) {
  return M().In8(port);
}
void PortOut(uint16_t port, uint8_t value) {
  M().Out8(port, value);
}

uint16_t BiosReadKey() {
  vpc::RealModeCallStructure r{};
  vpc::SetHigh8(r.eax, 0x10);
  M().Interrupt(kKeyboardBios, r);
  return vpc::Low16(r.eax);
}

bool BiosKeyWaiting() {
  vpc::RealModeCallStructure r{};
  vpc::SetHigh8(r.eax, 0x11);
  M().Interrupt(kKeyboardBios, r);
  // A set zero flag means no key. The test leaves the key in the buffer, so the answer stays true
  // until BiosReadKey takes it.
  return (r.flags & vpc::kZeroFlag) == 0;
}

void Halt(int code) {
  M().Terminate(code);
}

// The selector is fetched again from the current machine, not zeroed. Blocks obtained through
// GetLowMem are not freed.
void ResetRealModeServices() {
  Regs = {};
  Int31Error = 0;
  StartRealModeServices();
}
