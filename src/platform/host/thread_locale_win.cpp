#include <locale.h>

#include "platform/host/thread_locale.h"

namespace vpc::host {
namespace {

// locale_ points here while the thread has a locale of its own that it
// must give back; the C runtime keeps the copy itself.
int g_per_thread_marker = 0;

}  // namespace

// The C runtime copies the process's locale into the thread when the thread
// takes one of its own; setlocale elsewhere no longer reaches it.
OwnThreadLocale::OwnThreadLocale() {
  const int before = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  if (before == _DISABLE_PER_THREAD_LOCALE) locale_ = &g_per_thread_marker;
}

OwnThreadLocale::~OwnThreadLocale() {
  if (locale_ != nullptr) _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}

}  // namespace vpc::host
