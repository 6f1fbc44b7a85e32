// SPDX-License-Identifier: GPL-2.0-or-later
#include <locale.h>

#include "platform/host/thread_locale.h"

namespace vpc::host {
namespace {

// locale_ points here while the thread has a locale of its own that it
// must give back; the C runtime keeps the copy itself.
int g_per_thread_marker = 0;

}  // namespace

// A C runtime with per-thread locales (the UCRT) copies the process's locale
// into the thread when it takes one of its own; msvcrt.dll has one locale
// for the process, and there this keeps nothing apart. No library that the
// window loads on Windows changes the locale.
OwnThreadLocale::OwnThreadLocale() {
  const int before = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  if (before == _DISABLE_PER_THREAD_LOCALE) locale_ = &g_per_thread_marker;
}

OwnThreadLocale::~OwnThreadLocale() {
  if (locale_ != nullptr) _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}

}  // namespace vpc::host
