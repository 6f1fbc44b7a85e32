// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/thread_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <thread>

#include "support/host_names.h"

namespace vpc::host {
namespace {

// The C locale has one byte a character, AMultibyteLocale more.
void SetProcessLocaleOnAnotherThread(const char* name) {
  std::thread([name] { std::setlocale(LC_ALL, name); }).join();
}

TEST(OwnThreadLocaleTest, AnotherThreadChangingTheProcesssLocaleLeavesThisThreadsAlone) {
  ASSERT_EQ(MB_CUR_MAX, 1u);
  {
    const OwnThreadLocale own;
    SetProcessLocaleOnAnotherThread(AMultibyteLocale());
    EXPECT_EQ(MB_CUR_MAX, 1u);
  }
  // Back on the process's locale.
  EXPECT_GT(MB_CUR_MAX, 1u);
  SetProcessLocaleOnAnotherThread("C");
  EXPECT_EQ(MB_CUR_MAX, 1u);
}

}  // namespace
}  // namespace vpc::host
