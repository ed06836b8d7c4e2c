// Every stage started at its boss (the stage select's boss start), with
// each heroine: the boss comes soon after the stage begins, and the game
// ends in the stage's result.
#include <gtest/gtest.h>

#include <string>

#include "flow/whole_run_test_fixture.h"

namespace {

// A boss of any stage is on the field (a boss start skips the stage-6
// mid-boss).
bool ABossIsThere() {
  for (TaskList* l : {g_BossList, g_SecondBossList, g_ThirdBossList, g_FourthBossList, g_FifthBossList,
                      g_SixthBossList}) {
    if (l != nullptr && !l->Empty()) return true;
  }
  return false;
}

// The boss comes within this many stage frames of a boss start.
constexpr int kBossArrival = 600;

struct BossStart {
  int stage;
  int heroine;
};

class BossStartTest : public whole_run::ProgramTest, public ::testing::WithParamInterface<BossStart> {};

TEST_P(BossStartTest, TheBossComesAndTheStageEndsInItsResult) {
  const BossStart c = GetParam();
  whole_run::RunSpec spec;
  spec.stage = c.stage;
  spec.heroine = c.heroine;
  spec.variant = c.heroine % 2;
  spec.difficulty = 2;
  spec.controlType = c.heroine - 1;
  spec.startAtBoss = 1;
  spec.careful = true;
  spec.wary = true;
  spec.continues = true;
  spec.frameCap = 40000;
  int frames = 0;
  int firstStageFrame = -1;
  int bossStageFrame = -1;
  const whole_run::RunTrace trace = whole_run::RecordRun(spec, [&] {
    if (firstStageFrame < 0) firstStageFrame = g_StageFrame;
    if (bossStageFrame < 0 && ABossIsThere()) bossStageFrame = g_StageFrame;
    ++frames;
  });
  ASSERT_GE(bossStageFrame, 0) << "no boss in " << frames << " frames, from stage frame " << firstStageFrame;
  EXPECT_LT(bossStageFrame - firstStageFrame, kBossArrival);
  EXPECT_EQ(trace.endState, static_cast<int>(GameState::StageResult))
      << "stage frame " << g_StageFrame << " after " << frames << " frames; transition to "
      << g_Transition.targetState << ", alive " << g_PlayerAlive << ", continues left " << g_ContinuesLeft;
}

std::vector<BossStart> EveryStageAndHeroine() {
  std::vector<BossStart> cases;
  for (int stage = 1; stage <= 6; ++stage) {
    for (int heroine = 1; heroine <= 3; ++heroine) cases.push_back({stage, heroine});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Stages, BossStartTest, ::testing::ValuesIn(EveryStageAndHeroine()),
                         [](const ::testing::TestParamInfo<BossStart>& p) {
                           return "Stage" + std::to_string(p.param.stage) + "Heroine" +
                                  std::to_string(p.param.heroine);
                         });

}  // namespace
