// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/thread_locale.h"

#include <locale.h>

namespace vpc::host {

// Puts the constructing thread on its own copy of the global locale until destruction.
OwnThreadLocale::OwnThreadLocale() {
  const locale_t copy = duplocale(LC_GLOBAL_LOCALE);
  if (copy == locale_t{}) return;
  uselocale(copy);
  locale_ = copy;
}

OwnThreadLocale::~OwnThreadLocale() {
  if (locale_ == nullptr) return;
  // The thread must leave the copy before it is freed.
  uselocale(LC_GLOBAL_LOCALE);
  freelocale(static_cast<locale_t>(locale_));
}

}  // namespace vpc::host
