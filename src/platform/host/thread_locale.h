// SPDX-License-Identifier: GPL-2.0-or-later
// A thread's own locale, for a thread that must not see another change the
// process's locale meanwhile (as libraries do for a moment while they start).
#pragma once

namespace vpc::host {

// While it lives, the thread that made it keeps a copy of the process's
// locale as it was then; the thread is back on the process's locale once it
// is gone. Must be destroyed on the thread that made it.
class OwnThreadLocale {
 public:
  OwnThreadLocale();
  ~OwnThreadLocale();
  OwnThreadLocale(const OwnThreadLocale&) = delete;
  OwnThreadLocale& operator=(const OwnThreadLocale&) = delete;

 private:
  void* locale_ = nullptr;  // the copy; nullptr when none could be made
};

}  // namespace vpc::host
