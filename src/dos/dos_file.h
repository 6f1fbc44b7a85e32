// SPDX-License-Identifier: GPL-2.0-or-later
// Files as the launcher uses them, over the DOS file services: text input
// streams (configuration, scripts, font descriptions), text output files
// (the log, the video report) and binary files (pictures, TGA images, copy
// sources and destinations). Every operation is tested right after it is
// made and a failure takes the fatal input/output error stop, except where a
// caller tests an open itself (the result is then returned).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A text file opened for reading and consumed byte by byte with no way back.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens for reading only; returns the DOS error (0 on success) for the
  // caller to test.
  uint16_t Open(std::string_view path);
  bool IsOpen() const { return handle_ != 0; }
  void Close();

  // The next byte, moving past it; 1Ah, staying at the end, when none is left.
  uint8_t ReadByte();
  // True when no byte is left or the next byte is 1Ah.
  bool AtEnd();
  // The next byte without moving past it (1Ah at the end).
  uint8_t Peek();
  // True when no byte at all is left (a 1Ah byte still counts as a byte).
  bool Exhausted();
  // How many bytes of the file have been moved past, so that a checker can
  // tell on which line a read ended.
  uint32_t Consumed() const { return buffer_start_ + pos_; }

 private:
  bool Fill();
  uint16_t handle_ = 0;
  std::array<uint8_t, 512> buffer_{};
  uint32_t buffer_start_ = 0;  // file offset of buffer_[0]
  uint32_t pos_ = 0;
  uint32_t len_ = 0;
  bool eof_ = false;
};

// A text file opened for writing from the start; lines end in CR LF. Text is
// buffered until Flush, as the runtime's text files are.
class TextOutFile {
 public:
  TextOutFile() = default;
  ~TextOutFile();
  TextOutFile(const TextOutFile&) = delete;
  TextOutFile& operator=(const TextOutFile&) = delete;

  // Creates or truncates; a failure is the fatal stop.
  void Rewrite(std::string_view path);
  bool IsOpen() const { return handle_ != 0; }
  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void Flush();
  void Close();

 private:
  uint16_t handle_ = 0;
  std::string pending_;
};

// A binary file of single-byte records, opened with read and write access
// (so a read-only file cannot be opened).
class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Opens an existing file (read and write); returns the DOS error.
  uint16_t Reset(std::string_view path);
  // Creates or truncates; returns the DOS error.
  uint16_t Rewrite(std::string_view path);
  bool IsOpen() const { return handle_ != 0; }
  // Whether `path` names this open file, however it is written (case, "."
  // and "..", another drive mapped onto the same folder, links on the host).
  bool IsAt(std::string_view path) const;
  // Reads exactly `count` bytes; fewer is the stop "Read past end of file".
  void BlockRead(void* buffer, uint32_t count);
  // Reads up to `count` bytes and says how many came.
  void BlockRead(void* buffer, uint32_t count, uint32_t& got);
  // Writes up to `count` bytes and says how many went (fewer: the disk is full).
  void BlockWrite(const void* buffer, uint32_t count, uint32_t& written);
  void Seek(uint32_t position);
  uint32_t FileSize();
  void Close();

 private:
  uint16_t handle_ = 0;
  uint32_t position_ = 0;  // where the next read or write starts
};
