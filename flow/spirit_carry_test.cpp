// A game after one left from the end-of-game menu's title row: the second
// heroine's spirits of the last game do not come along, and the new game's
// replay plays it again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flow/whole_run_test_fixture.h"

namespace {

using SpiritCarryTest = whole_run::ProgramTest;

TEST_F(SpiritCarryTest, ANewGameAfterTheEndOfGameMenusTitleRowHasNoSpirits) {
  // One stage from the stage select, from its boss, with the spirits'
  // special, through the boss's defeat.
  const whole_run::RunTrace first = whole_run::RecordRun(whole_run::BossClearedFromTheStageSelect(2, 0));
  ASSERT_EQ(first.endState, static_cast<int>(GameState::StageResult));
  ASSERT_GT(g_PlayerDate.spiritCount, 0) << "no spirit lived to the result";
  // The result, then the end-of-game menu's title row.
  ASSERT_NO_FATAL_FAILURE(whole_run::LeaveByTheEndOfGameMenusTitleRow());

  // The next game, with the same heroine and special, which is not pressed.
  whole_run::RunSpec next;
  next.heroine = 2;
  next.variant = 0;
  next.specials = false;
  next.frameCap = 1500;
  next.scriptSeed = 5;
  int spiritsAtStart = -1;
  const whole_run::RunTrace second = whole_run::RecordRun(next, [&] {
    if (spiritsAtStart < 0) spiritsAtStart = g_PlayerDate.spiritCount;
  });
  EXPECT_EQ(spiritsAtStart, 0);
  std::memcpy(g_Replay.header.name, "SPI", 4);
  ASSERT_TRUE(SaveReplay(g_Replay));
  whole_run::LeaveGame();
  std::vector<std::uint64_t> played;
  whole_run::PlayBack(next.stage, second.fingerprints.size(), &played, {}, "SPI");
  ASSERT_EQ(played.size(), second.fingerprints.size());
  long parted = -1;
  for (std::size_t f = 0; f < played.size() && parted < 0; ++f) {
    if (played[f] != second.fingerprints[f]) parted = static_cast<long>(f);
  }
  EXPECT_EQ(parted, -1) << "the replay leaves its game";
  whole_run::LeavePlayBack();
}

}  // namespace
