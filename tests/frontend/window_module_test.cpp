// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window_module.h"

#include <gtest/gtest.h>

#include <string>

#include "support/host_names.h"

namespace frontend {
namespace {

// Loads a system library that lacks the window entry point: the module must test false and the
// error must name the file and the reason.
TEST(WindowModuleTest, AModuleWithoutTheEntryPointIsNoWindow) {
  const char* library = vpc::host::ASystemLibrary().file;
  std::string error;
  const WindowModule module = WindowModule::Load(library, error);
  EXPECT_FALSE(module);
  EXPECT_EQ(error, std::string(library) + " has no window in it");
}

}  // namespace
}  // namespace frontend
