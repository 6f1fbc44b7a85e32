// SPDX-License-Identifier: GPL-2.0-or-later
// What the POSIX process groups ask of their host to see a group's end.
#pragma once

namespace vpc::host {

// While it lives, orphans of the processes being ended become this
// process's children (not init's), so that their end can be seen and they
// can be reaped: a zombie that nobody reaps would still count as a member of
// the group. On Linux a child subreaper (adopting_orphans_linux.cpp).
class AdoptingOrphans {
 public:
  AdoptingOrphans();
  ~AdoptingOrphans();
  AdoptingOrphans(const AdoptingOrphans&) = delete;
  AdoptingOrphans& operator=(const AdoptingOrphans&) = delete;

 private:
  [[maybe_unused]] bool set_ = false;  // a host without adoption keeps it false
};

}  // namespace vpc::host
