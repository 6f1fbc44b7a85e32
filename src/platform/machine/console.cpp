// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/machine/console.h"

#include <ostream>

#include "platform/bios/bios_data_area.h"
#include "platform/board/cp866.h"
#include "platform/host/terminal.h"
#include "platform/machine/machine.h"

namespace vpc {

namespace {

constexpr uint8_t kColumns = 80;
constexpr uint8_t kRows = 25;
constexpr uint32_t kCellBytes = 2;
constexpr uint32_t kRowBytes = kColumns * kCellBytes;

constexpr uint8_t kBell = 0x07;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kBlank = 0x20;
// The character of a grey key from INT 16h 10h.
constexpr uint8_t kGreyKey = 0xE0;

uint32_t CellAddress(uint8_t row, uint8_t col) {
  return kTextScreen + row * kRowBytes + col * kCellBytes;
}

// The host sees "\n" where the DOS side ends a line with CR LF.
}  // namespace

std::string Console::ToHost(std::string_view cp866) const {
  std::string text;
  text.reserve(cp866.size());
  for (size_t i = 0; i < cp866.size(); ++i) {
    if (cp866[i] == '\r' && i + 1 < cp866.size() && cp866[i + 1] == '\n') continue;
    text += cp866[i];
  }
  return escape_controls_ ? host::EscapeControls(Cp866ToUtf8(text), "\t\n") : Cp866ToUtf8(text);
}

Console::Console(Machine& machine) : machine_(machine) {}

uint8_t Console::Attribute() const {
  return static_cast<uint8_t>(background_ << 4 | text_colour_);
}

// The cursor lives in the BIOS data area, where a mode set homes it; the
// console takes it from there before it writes and puts it back after.
void Console::LoadCursor() {
  col_ = machine_.Read8(kBdaCursorPage0);
  row_ = machine_.Read8(kBdaCursorPage0 + 1);
  if (col_ >= kColumns) col_ = kColumns - 1;
  if (row_ >= kRows) row_ = kRows - 1;
}

void Console::StoreCursor() {
  machine_.Write8(kBdaCursorPage0, col_);
  machine_.Write8(kBdaCursorPage0 + 1, row_);
}

void Console::Clear() {
  machine_.PumpFrontend();
  const auto cell = static_cast<uint16_t>(Attribute() << 8 | kBlank);
  for (uint8_t row = 0; row < kRows; ++row)
    for (uint8_t col = 0; col < kColumns; ++col)
      machine_.Write16(CellAddress(row, col), cell);
  row_ = 0;
  col_ = 0;
  StoreCursor();
}

// Crt's TextColor keeps the blink bit with the colour.
void Console::SetTextColor(uint8_t colour) {
  text_colour_ = colour & 0x8F;
}

void Console::SetBackground(uint8_t colour) {
  background_ = colour & 0x07;
}

void Console::PutChar(uint8_t c) {
  switch (c) {
    case kBell:
      return;
    case kBackspace:
      if (col_ > 0) --col_;
      return;
    case kCarriageReturn:
      col_ = 0;
      return;
    case kLineFeed:
      NextRow();
      return;
    default:
      break;
  }
  machine_.Write16(CellAddress(row_, col_), static_cast<uint16_t>(Attribute() << 8 | c));
  if (++col_ == kColumns) {
    col_ = 0;
    NextRow();
  }
}

void Console::NextRow() {
  if (row_ + 1 < kRows) {
    ++row_;
  } else {
    Scroll();
  }
}

void Console::Scroll() {
  std::string rows((kRows - 1) * kRowBytes, '\0');
  machine_.ReadBlock(CellAddress(1, 0), rows.data(), rows.size());
  machine_.WriteBlock(CellAddress(0, 0), rows.data(), rows.size());
  const auto cell = static_cast<uint16_t>(Attribute() << 8 | kBlank);
  for (uint8_t col = 0; col < kColumns; ++col)
    machine_.Write16(CellAddress(kRows - 1, col), cell);
}

void Console::PutText(std::string_view cp866) {
  LoadCursor();
  for (char c : cp866)
    PutChar(static_cast<uint8_t>(c));
  StoreCursor();
}

void Console::Write(std::string_view cp866) {
  machine_.PumpFrontend();
  PutText(cp866);
  if (host_out_ != nullptr) *host_out_ << ToHost(cp866);
}

void Console::WriteLine(std::string_view cp866) {
  machine_.PumpFrontend();
  PutText(cp866);
  PutText("\r\n");
  if (host_out_ != nullptr) *host_out_ << ToHost(cp866) << '\n' << std::flush;
}

uint8_t Console::ReadKey() {
  if (pending_scan_ >= 0) {
    machine_.PumpFrontend();
    const auto scan = static_cast<uint8_t>(pending_scan_);
    pending_scan_ = -1;
    return scan;
  }
  RealModeCallStructure regs;
  SetHigh8(regs.eax, 0x10);
  machine_.Interrupt(0x16, regs);
  const uint8_t ascii = Low8(regs.eax);
  const uint8_t scan = High8(regs.eax);
  if (ascii == 0 || (ascii == kGreyKey && scan != 0)) {
    pending_scan_ = scan;
    return 0;
  }
  return ascii;
}

bool Console::KeyPressed() {
  // The keyboard is tested even while a scan code is pending, so that a key
  // typed after an extended key holds time back until the program takes it.
  RealModeCallStructure regs;
  SetHigh8(regs.eax, 0x11);
  machine_.Interrupt(0x16, regs);
  return pending_scan_ >= 0 || (regs.flags & kZeroFlag) == 0;
}

// The line is echoed on the text screen as it is typed; the host stream
// gets the finished line, so that a transcript holds no editing keys.
std::string Console::ReadLine() {
  std::string line;
  for (;;) {
    const uint8_t c = ReadKey();
    if (c == 0) {
      ReadKey();  // the scan code of an extended key, which has no place in a line
      continue;
    }
    if (c == kCarriageReturn) break;
    if (c == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      LoadCursor();
      if (col_ > 0) {
        --col_;
      } else if (row_ > 0) {
        --row_;
        col_ = kColumns - 1;
      }
      machine_.Write16(CellAddress(row_, col_), static_cast<uint16_t>(Attribute() << 8 | kBlank));
      StoreCursor();
      continue;
    }
    if (c < kBlank) continue;
    line += static_cast<char>(c);
    PutText(std::string_view(reinterpret_cast<const char*>(&c), 1));
  }
  PutText("\r\n");
  if (host_out_ != nullptr) *host_out_ << ToHost(line) << '\n' << std::flush;
  return line;
}

}  // namespace vpc
