// SPDX-License-Identifier: GPL-2.0-or-later
// The host's requests to end the run (SIGTERM, SIGINT, SIGHUP, SIGQUIT). The
// handler only records the signal; the machine looks at it at safe points
// and ends the run there, so that nothing is left half-done.
#pragma once

namespace vpc::host {

// Installs the handler for the four signals, except for one that the
// process was started with ignored (nohup, a shell's background job): that
// one stays ignored, as its starter asked.
void HandleStopSignals();

// The signal received since the last call, or 0; it is taken, so that the
// next call gives only a later one.
int TakeStopSignal();

}  // namespace vpc::host
