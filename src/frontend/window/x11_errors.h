// SPDX-License-Identifier: GPL-2.0-or-later
// What the window does about errors the X server reports.
#pragma once

namespace frontend {

// Xlib ends the program on any error the X server reports, unless told
// otherwise. One is harmless: SDL, woken by the very event that closes the
// window, sends its window a wake-up message through a second connection to
// the display, and the server may take that message after the first
// connection has destroyed the window; the message then has nowhere to go.
// Every other error still ends the program as before. Call before SDL opens
// its connections; inert where no X display is used.
void IgnoreMessagesToWindowsThatAreGone();

}  // namespace frontend
