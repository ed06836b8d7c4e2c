// Tests of whole games: the program starts once per test in a scratch
// folder of its own and ends with it, as whole_run's games need.
#pragma once

#include <gtest/gtest.h>

#include "flow/whole_run_test_support.h"
#include "platform/test_files.h"

namespace whole_run {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    StartProgram();
  }
  void TearDown() override {
    EndProgram();
    RestartReplayRecorder(0);
    ResetGlobalsToInitialValues();
  }
  plat::test::ScratchFolder scratch_;
};

}  // namespace whole_run
