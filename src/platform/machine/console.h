// SPDX-License-Identifier: GPL-2.0-or-later
// The text console as DOS programs see it: clear, colours, write, read a key,
// read a line. Text goes to the 80x25 text screen at B8000h (character and
// attribute, with cursor and scrolling) and, converted from CP866 to UTF-8,
// to the host's standard output. Reads take the BIOS keyboard.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace vpc {

class Machine;

class Console {
 public:
  explicit Console(Machine& machine);

  // Host stream that mirrors the text written (the program's standard
  // output, which the program hands over); nullptr, as at first: none.
  // `escape_controls`: a terminal, which is shown control bytes as \xNN.
  void SetHostOutput(std::ostream* out, bool escape_controls = false) {
    host_out_ = out;
    escape_controls_ = escape_controls;
  }

  void Clear();                        // fills the screen with blanks in the current colours
  void SetTextColor(uint8_t colour);   // 0..15
  void SetBackground(uint8_t colour);  // 0..7
  void Write(std::string_view cp866);
  void WriteLine(std::string_view cp866);
  // A key press: its character, or 0 followed, on the next call, by the scan
  // code of an extended key. Blocks until a key is there.
  uint8_t ReadKey();
  // True while a key is waiting or a scan code from ReadKey is pending.
  bool KeyPressed();
  // A scan code from ReadKey is pending: the next ReadKey returns at once.
  bool ScanPending() const { return pending_scan_ >= 0; }
  // Reads keys up to Enter, echoing them; Backspace edits.
  std::string ReadLine();

  // The cursor as the last console call left it; the BIOS data area (450h)
  // holds it too.

  uint8_t cursor_row() const { return row_; }
  uint8_t cursor_col() const { return col_; }

 private:
  uint8_t Attribute() const;
  void LoadCursor();
  void StoreCursor();
  void PutText(std::string_view cp866);
  std::string ToHost(std::string_view cp866) const;
  void PutChar(uint8_t c);
  void NextRow();
  void Scroll();

  Machine& machine_;
  std::ostream* host_out_ = nullptr;
  bool escape_controls_ = false;
  uint8_t text_colour_ = 7;
  uint8_t background_ = 0;
  uint8_t row_ = 0;
  uint8_t col_ = 0;
  int pending_scan_ = -1;
};

}  // namespace vpc
