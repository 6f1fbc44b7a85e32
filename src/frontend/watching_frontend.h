// SPDX-License-Identifier: GPL-2.0-or-later
// The live preview (vkstrt --watch): a front-end around the run's own that
// looks at the launcher's folder a few times a second and, once a change to
// its menu files (.ini, .txt, .bmp, .tga) has settled, stops the machine so that the program can
// start the launcher again on the edited folder. It does not look while a started program runs,
// since that is no menu to preview.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/host/folder_watch.h"
#include "platform/machine/frontend_hooks.h"

namespace frontend {

class WatchingFrontend : public vpc::FrontendHooks {
 public:
  // `inner` shows the screen and gives input; it must outlive this.
  WatchingFrontend(vpc::FrontendHooks& inner, std::filesystem::path folder);

  void Pump(vpc::Machine& machine) override;
  bool GiveInput(vpc::Machine& machine) override { return inner_.GiveInput(machine); }
  bool InputMayCome() const override { return inner_.InputMayCome(); }
  // The inner front-end's wait, cut into slices so that the folder is
  // looked at while the program waits too.
  bool WaitUntil(vpc::Machine& machine, std::chrono::steady_clock::time_point deadline) override;
  void ProgramStarting(vpc::Machine& machine) override;
  void ProgramEnded(vpc::Machine& machine) override;
  void ServeWhileBusy(vpc::Machine& machine) override { inner_.ServeWhileBusy(machine); }
  void RunEnded(vpc::Machine& machine) override { inner_.RunEnded(machine); }

  // True once after the machine was stopped for a change.
  bool TakeRestart();
  // What of the folder is not watched, as FolderWatch::Limited says.
  const std::string& Limited() const { return watch_.Limited(); }

 private:
  using Clock = std::chrono::steady_clock;
  void LookIfDue(vpc::Machine& machine);

  vpc::FrontendHooks& inner_;
  vpc::host::FolderWatch watch_;
  Clock::time_point next_look_;
  bool in_program_ = false;
  bool changing_ = false;  // the last look saw a change
  bool restart_ = false;
};

}  // namespace frontend
