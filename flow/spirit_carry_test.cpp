// A game after one left from the end-of-game menu's title row: the second
// heroine's spirits of the last game do not come along, and the new game's
// replay plays it again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flow/whole_run_test_fixture.h"

namespace {

class SpiritCarryTest : public whole_run::ProgramTest {
 protected:
  // `key` held for `frames` frames, then let go for a few.
  static void HoldThenLetGo(int key, int frames) {
    for (int f = 0; f < frames + 10; ++f) {
      std::memset(g_KeyState, 0, sizeof g_KeyState);
      if (f < frames) g_KeyState[key] = 0x80;
      whole_run::GameFrame();
    }
  }
};

TEST_F(SpiritCarryTest, ANewGameAfterTheEndOfGameMenusTitleRowHasNoSpirits) {
  // One stage from the stage select, from its boss, with the spirits'
  // special, through the boss's defeat.
  whole_run::RunSpec cleared;
  cleared.heroine = 2;
  cleared.variant = 0;
  cleared.startAtBoss = 1;
  cleared.practice = true;
  cleared.careful = true;
  cleared.wary = true;
  cleared.frameCap = 40000;
  cleared.continues = true;
  cleared.scriptSeed = 8;
  const whole_run::RunTrace first = whole_run::RecordRun(cleared);
  ASSERT_EQ(first.endState, static_cast<int>(GameState::StageResult));
  ASSERT_GT(g_PlayerDate.spiritCount, 0) << "no spirit lived to the result";
  // The result, then the end-of-game menu once it has faded in: down to
  // its title row and decided.
  for (int f = 0; f < 4000 && g_GameState != GameState::AfterGameMenu; ++f) whole_run::GameFrame();
  ASSERT_EQ(g_GameState, GameState::AfterGameMenu);
  for (int f = 0; f < 200 && g_FadeInStep < 100; ++f) whole_run::GameFrame();
  HoldThenLetGo(plat::key::Down, 4);
  ASSERT_EQ(g_MenuCursor, 1);
  HoldThenLetGo(plat::key::Z, 2);
  for (int f = 0; f < 400 && g_GameState != GameState::TitleMenu; ++f) whole_run::GameFrame();
  ASSERT_EQ(g_GameState, GameState::TitleMenu);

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
