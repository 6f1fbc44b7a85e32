// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/dos_file.h"

#include <algorithm>

#include "dos/run_error.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/machine.h"

namespace {

// Puts text input, text output and binary files on top of DOS handles, with handle 0 meaning
// closed in all three classes. Text input is drawn through a 512-byte buffer that Fill renews,
// text output gathers in pending_ until Flush, and binary blocks go straight to DOS. Failures pass
// through CheckDos to the fatal stop, except that TextFile::Open, Reset and Rewrite of BinaryFile
// return the error of the open itself.
constexpr uint8_t kEndOfFileChar = 0x1A;
// The runtime's text output buffer: a file is written when it fills up, or
// at Flush and Close.
constexpr size_t kTextOutBufferBytes = 256;

// Each service call is a safe point at which a stop signal ends the run.
vpc::Dos& D() {
  return vpc::Machine::Current().DosService();
}

void CheckDos(vpc::DosError error, CodePlace where = CodePlace::Here()) {
  if (error != vpc::DosError::None) RunErrorFromDos(static_cast<uint16_t>(error), where);
}

// Destructors close what is still open but never throw: the machine may be
// gone already (a file held by module state outlives the run), and a failure
// there has nobody left to report to.
void CloseQuietly(uint16_t handle) {
  if (handle == 0) return;
  // Uses dos() and not D(), whose safe point could end the run from inside a destructor; the
  // result of Close is dropped.
  if (vpc::Machine* machine = vpc::Machine::CurrentOrNull()) machine->dos().Close(handle);
}

}  // namespace

// ---------------------------------------------------------------------------
// TextFile

TextFile::~TextFile() {
  CloseQuietly(handle_);
}

uint16_t TextFile::Open(std::string_view path) {
  if (handle_ != 0) Close();
  buffer_start_ = 0;
  pos_ = 0;
  len_ = 0;
  eof_ = false;
  uint16_t handle = 0;
  const vpc::DosError error = D().Open(path, vpc::OpenAccess::Read, handle);
  // handle_ is still 0 here, so after a failed open IsOpen is false and a read takes the
  // FileNotOpen stop.
  if (error != vpc::DosError::None) return static_cast<uint16_t>(error);
  handle_ = handle;
  return 0;
}

void TextFile::Close() {
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  const uint16_t handle = handle_;
  // Cleared before the close is checked: if CheckDos stops the run, the destructor finds 0 and
  // does not close the same handle twice.
  handle_ = 0;
  buffer_start_ = 0;
  pos_ = 0;
  len_ = 0;
  eof_ = false;
  CheckDos(D().Close(handle));
}

// Call only when the buffer is used up, since its content is replaced. The end is known only from
// a read that gives nothing; eof_ then spares DOS further reads.
bool TextFile::Fill() {
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  if (eof_) return false;
  uint32_t got = 0;
  CheckDos(D().Read(handle_, buffer_.data(), static_cast<uint32_t>(buffer_.size()), got));
  // Must come before len_ changes, as it adds the length of the old block. For a 700-byte file the
  // reads give 512, 188 and 0, buffer_start_ goes 0, 512, 700, and Consumed stays at 700.
  buffer_start_ += len_;
  pos_ = 0;
  len_ = got;
  eof_ = got == 0;
  return !eof_;
}

uint8_t TextFile::ReadByte() {
  CheckIo();
  // pos_ does not move here, so the end can be read repeatedly. A 1Ah stored in the file looks the
  // same to the caller but is moved past; Exhausted tells the two apart.
  if (pos_ >= len_ && !Fill()) return kEndOfFileChar;
  return buffer_[pos_++];
}

uint8_t TextFile::Peek() {
  CheckIo();
  if (pos_ >= len_ && !Fill()) return kEndOfFileChar;
  return buffer_[pos_];
}

bool TextFile::AtEnd() {
  return Peek() == kEndOfFileChar;
}

bool TextFile::Exhausted() {
  CheckIo();
  return pos_ >= len_ && !Fill();
}

// ---------------------------------------------------------------------------
// TextOutFile

TextOutFile::~TextOutFile() {
  if (handle_ == 0) return;
  if (vpc::Machine* machine = vpc::Machine::CurrentOrNull()) {
    if (!pending_.empty()) {
      uint32_t written = 0;
      // Last chance for buffered text; the error and the count are ignored because a destructor
      // must not throw.
      machine->dos().Write(handle_, pending_.data(), static_cast<uint32_t>(pending_.size()),
                           written);
    }
    machine->dos().Close(handle_);
  }
}

void TextOutFile::Rewrite(std::string_view path) {
  // Close flushes first, so text pending for the earlier file still goes there.
  if (handle_ != 0) Close();
  pending_.clear();
  uint16_t handle = 0;
  CheckDos(D().Create(path, handle));
  handle_ = handle;
}

void TextOutFile::Write(std::string_view text) {
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  pending_.append(text);
  // The whole text goes out in one write, not in 256-byte pieces: 250 bytes pending plus 20 new
  // ones make a single write of 270.
  if (pending_.size() >= kTextOutBufferBytes) Flush();
}

void TextOutFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextOutFile::Flush() {
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  if (pending_.empty()) return;
  const std::string out = std::move(pending_);
  // Emptied before the write, so that a stop below does not make the destructor write the same
  // text again.
  pending_.clear();
  uint32_t written = 0;
  CheckDos(D().Write(handle_, out.data(), static_cast<uint32_t>(out.size()), written));
  // DOS reports a full disk as a short count without an error, hence the separate test.
  if (written < out.size()) RunError(InOutError::DiskFull);
}

void TextOutFile::Close() {
  // Also makes the open test for Close. If it stops the run, handle_ is still set and the
  // destructor closes the file.
  Flush();
  const uint16_t handle = handle_;
  handle_ = 0;
  CheckDos(D().Close(handle));
}

// ---------------------------------------------------------------------------
// BinaryFile

BinaryFile::~BinaryFile() {
  CloseQuietly(handle_);
}

uint16_t BinaryFile::Reset(std::string_view path) {
  if (handle_ != 0) Close();
  position_ = 0;
  uint16_t handle = 0;
  const vpc::DosError error = D().Open(path, vpc::OpenAccess::ReadWrite, handle);
  if (error != vpc::DosError::None) return static_cast<uint16_t>(error);
  handle_ = handle;
  return 0;
}

uint16_t BinaryFile::Rewrite(std::string_view path) {
  if (handle_ != 0) Close();
  position_ = 0;
  uint16_t handle = 0;
  const vpc::DosError error = D().Create(path, handle);
  if (error != vpc::DosError::None) return static_cast<uint16_t>(error);
  handle_ = handle;
  return 0;
}

bool BinaryFile::IsAt(std::string_view path) const {
  return handle_ != 0 && D().IsOpenAs(handle_, path);
}

void BinaryFile::BlockRead(void* buffer, uint32_t count) {
  uint32_t got = 0;
  BlockRead(buffer, count, got);
  // By now the bytes that did come are in the buffer and position_ has moved past them.
  if (got < count) RunError(InOutError::ReadPastEnd);
}

void BinaryFile::BlockRead(void* buffer, uint32_t count, uint32_t& got) {
  got = 0;
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  CheckDos(D().Read(handle_, buffer, count, got));
  position_ += got;
}

void BinaryFile::BlockWrite(const void* buffer, uint32_t count, uint32_t& written) {
  written = 0;
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  CheckDos(D().Write(handle_, buffer, count, written));
  position_ += written;
}

void BinaryFile::Seek(uint32_t position) {
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  CheckDos(D().Seek(handle_, position));
  position_ = position;
}

uint32_t BinaryFile::FileSize() {
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  // The DOS services seek from the start only, so the size is found by
  // reading on to the end and coming back; the files are small.
  const uint32_t start = position_;
  std::array<uint8_t, 4096> scratch{};
  // Counting starts at the current position: at 100 in a 5,000-byte file the reads add 4,096 and
  // 804, giving 5,000.
  uint64_t size = start;
  for (;;) {
    uint32_t got = 0;
    CheckDos(D().Read(handle_, scratch.data(), static_cast<uint32_t>(scratch.size()), got));
    if (got == 0) break;
    size += got;
  }
  // The loop reads through D() directly and leaves position_ alone, so this seek brings DOS back
  // in line with it.
  CheckDos(D().Seek(handle_, start));
  return static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
}

void BinaryFile::Close() {
  if (handle_ == 0) RunError(InOutError::FileNotOpen);
  const uint16_t handle = handle_;
  handle_ = 0;
  CheckDos(D().Close(handle));
}
