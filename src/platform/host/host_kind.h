// SPDX-License-Identifier: GPL-2.0-or-later
// Which kind of host the program was built for, for the texts that name its
// conventions to the player (where files are, how programs are found).
#pragma once

namespace vpc::host {

enum class HostKind { Posix, Windows };

HostKind ThisHost();

}  // namespace vpc::host
