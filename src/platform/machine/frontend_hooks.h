// SPDX-License-Identifier: GPL-2.0-or-later
// How the virtual PC hands control to whatever shows its screen and feeds its
// keyboard (the headless runner, the window).
#pragma once

#include <chrono>

namespace vpc {

class Machine;

class FrontendHooks {
 public:
  virtual ~FrontendHooks() = default;
  // Called whenever the program touches time or input (a tick read, a key
  // test or read, a console call, a retrace poll): runs the input that is due,
  // presents the screen where it changed. Cheap when there is nothing to do.
  virtual void Pump(Machine& machine) = 0;
  // True while input may still arrive (a script with steps left, an open
  // window). When false and the program blocks for a key, the run ends.
  virtual bool InputMayCome() const = 0;
  // The program is about to wait (its poll found nothing new), having done
  // all it does at this moment: the one point at which input is given to it,
  // so that a window's run and the replay of its recording give each key
  // between the same two polls. True when a key was given: the wait then
  // ends at once, as a keystroke ends it on a real machine.
  virtual bool GiveInput(Machine&) { return false; }
  // Real clock only: block until `deadline` or until input arrives, whichever
  // is first, without spinning a core; true when input came (the machine
  // then asks for it with GiveInput, at a moment of its own choosing).
  virtual bool WaitUntil(Machine& machine, std::chrono::steady_clock::time_point deadline) = 0;
  // Called when a started program is about to run and when it has ended, so
  // that a window can release and take back the keyboard and reset its timing.
  virtual void ProgramStarting(Machine&) {}
  virtual void ProgramEnded(Machine&) {}
  // Called every few tens of milliseconds while the program is busy in the
  // DOS services (a long copy or delete): a window serves its own events
  // (closing, the screenshot and capture keys, full screen, a redraw)
  // without running the program's input, which waits for the next Pump so
  // that a run goes as it would without the calls.
  virtual void ServeWhileBusy(Machine&) {}
  // The program has ended of itself (it was not stopped from outside), its
  // last screen standing: a window ends what it records of the screen (a
  // running capture) with that screen, as the replay of its recording does.
  virtual void RunEnded(Machine&) {}
};

}  // namespace vpc
