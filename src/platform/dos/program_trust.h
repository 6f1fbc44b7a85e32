// SPDX-License-Identifier: GPL-2.0-or-later
// How programs that an add-on starts (DOS programs through the runner, and
// host programs) run: in a sandbox that sees only the mapped drives, with
// the user's own rights (a game the player installed), or not at all.
#pragma once

namespace vpc {

enum class ProgramTrust { Sandboxed, Trusted, Refused };

}  // namespace vpc
