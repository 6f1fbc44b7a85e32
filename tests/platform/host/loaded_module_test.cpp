// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/loaded_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/host_names.h"

namespace vpc::host {
namespace {

// Tests LoadedModule from opening to lookup: a failed Open gives an empty module and the reason in
// error, a good one finds symbols by name and gives nullptr for unknown ones. Moving a module
// takes its symbols along and leaves the source empty.
TEST(LoadedModuleTest, AModuleThatCannotBeLoadedIsEmptyWithTheLoadersReason) {
  const std::filesystem::path missing = std::filesystem::path(testing::TempDir()) / "none.so";
  std::string error;
  const LoadedModule module = LoadedModule::Open(missing, error);
  EXPECT_FALSE(module);
  // The name malloc is chosen because the running process has it: a lookup that fell back to the
  // process itself would find it.
  EXPECT_EQ(module.Find("malloc"), nullptr);
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

TEST(LoadedModuleTest, ALoadedModuleFindsItsSymbolsAndMovesWhole) {
  const SystemLibrary library = ASystemLibrary();
  std::string error;
  LoadedModule module = LoadedModule::Open(library.file, error);
  ASSERT_TRUE(module) << error;
  EXPECT_NE(module.Find(library.function), nullptr);
  EXPECT_EQ(module.Find("no_such_symbol_in_any_library"), nullptr);

  LoadedModule moved = std::move(module);
  EXPECT_FALSE(module);  // NOLINT(bugprone-use-after-move): a moved-from module is empty
  EXPECT_NE(moved.Find(library.function), nullptr);
}

TEST(LoadedModuleTest, TheRunningProgramIsThisTest) {
  // stem() drops an ending such as .exe, so one name fits every host.
  EXPECT_EQ(RunningProgramFile().stem(), "platform_tests");
}

}  // namespace
}  // namespace vpc::host
