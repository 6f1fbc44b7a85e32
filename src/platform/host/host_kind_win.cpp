// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/host_kind.h"

namespace vpc::host {

HostKind ThisHost() {
  return HostKind::Windows;
}

}  // namespace vpc::host
