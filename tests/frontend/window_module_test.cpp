#include "frontend/window_module.h"

#include <gtest/gtest.h>

#include <string>

namespace frontend {
namespace {

TEST(WindowModuleTest, AModuleWithoutTheEntryPointIsNoWindow) {
  std::string error;
  const WindowModule module = WindowModule::Load("libc.so.6", error);
  EXPECT_FALSE(module);
  EXPECT_EQ(error, "libc.so.6 has no window in it");
}

}  // namespace
}  // namespace frontend
