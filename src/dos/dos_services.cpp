// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/dos_services.h"

#include "dos/dos_file.h"
#include "platform/dos/dos_files.h"
#include "platform/machine/machine.h"

namespace {

// Each service call is a safe point at which a stop signal ends the run.
vpc::Dos& D() {
  return vpc::Machine::Current().DosService();
}

uint16_t Code(vpc::DosError error) {
  return static_cast<uint16_t>(error);
}

}  // namespace

uint16_t DosDelete(std::string_view path) {
  return Code(D().Delete(path));
}

uint16_t DosMakeDir(std::string_view path) {
  return Code(D().MakeDir(path));
}

uint16_t DosRemoveDir(std::string_view path) {
  return Code(D().RemoveDir(path));
}

uint16_t DosChangeDir(std::string_view path) {
  return Code(D().ChangeDir(path));
}

uint16_t DosSetDrive(uint8_t drive) {
  return Code(D().SetDrive(drive));
}

uint8_t DosCurrentDrive() {
  return D().CurrentDrive();
}

std::string DosGetCurrentDir() {
  std::string folder;
  // Drive 0 is the current drive, which always exists.
  D().GetCurrentDir(0, folder);
  // The folder comes without drive or leading backslash: drive 2 and "GAME" make "C:\GAME", and an
  // empty folder leaves "C:\".
  std::string path(1, static_cast<char>('A' + D().CurrentDrive()));
  path += ":\\";
  path += folder;
  return path;
}

DosDateTime DosGetDateTime() {
  const vpc::DateTime now = vpc::Machine::Current().LocalDateTime();
  // Filled by position, so the order must match the fields of DosDateTime.
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

// Defined here to keep the platform's search type out of the header.
struct DosFind::State {
  vpc::DosSearch search;
  bool active = false;
};

DosFind::DosFind() : state_(std::make_unique<State>()) {}

// Must stand after State is complete, because unique_ptr deletes it here.
DosFind::~DosFind() = default;

uint16_t DosFind::First(std::string_view pattern, uint8_t attributes) {
  state_->search = {};
  const vpc::DosError error = D().FindFirst(pattern, attributes, state_->search);
  // After a failed First, Next answers NoMoreFiles without asking DOS.
  state_->active = error == vpc::DosError::None;
  return Code(error);
}

uint16_t DosFind::Next() {
  if (!state_->active) return Code(vpc::DosError::NoMoreFiles);
  const vpc::DosError error = D().FindNext(state_->search);
  // Any error ends the search, not just NoMoreFiles; later calls then return NoMoreFiles until a
  // new First succeeds.
  if (error != vpc::DosError::None) state_->active = false;
  return Code(error);
}

void DosFind::Close() {
  state_->search = {};
  state_->active = false;
}

const std::string& DosFind::name() const {
  // The reference points into the search, which First and Close overwrite; copy a name that must
  // last.
  return state_->search.name;
}

uint8_t DosFind::attributes() const {
  return state_->search.attributes;
}

uint16_t DosExec(std::string_view program, std::string_view tail) {
  // Received because Exec needs somewhere to put it, then dropped: callers get only the DOS error.
  int exit_code = 0;
  return Code(vpc::Machine::Current().Exec(program, tail, exit_code));
}
