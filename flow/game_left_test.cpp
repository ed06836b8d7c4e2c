// A game left from the end-of-game menu without a ranking entry leaves
// nothing of itself behind: the next game, with another heroine, starts as
// in a fresh program, and its replay, watched in a program of its own, is
// that game again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/heroine_choice.h"
#include "flow/flow_test_fixture.h"
#include "flow/whole_run_test_fixture.h"
#include "player/pss_circle_siora.h"
#include "records/ranking.h"

namespace {

constexpr const char* kLeftGamePlaybackVariable = "QUINTARA_LEFT_GAME_PLAYBACK";

// What a finished game may have left of its heroine: her own pools' objects
// and her specials'.
int HeroineObjectsLeft() {
  int n = 0;
  for (const PoolSpec& pool : kHeroinePools) {
    if (*pool.list != nullptr) n += (*pool.list)->Count();
  }
  for (TaskList* list : {g_PlayerTaskList, g_ArsMagnaMeteorList, g_ArsMagnaSpilitList, g_ArsMagnaDSpiralList}) {
    if (list != nullptr) n += list->Count();
  }
  return n;
}

// The replay `name` of the folder `from`, alone in a new folder, watched for
// `frames` frames of play by this test program run again on the test below:
// the fingerprints it wrote.
std::vector<std::uint64_t> PlayBackInAProgramOfItsOwn(const std::filesystem::path& from, const char* name, int stage,
                                                      std::size_t frames) {
  const std::filesystem::path out = from / "fresh-playback.txt";
  return whole_run::FingerprintsOfAProgramOfItsOwn(
      "GameLeftPlayback.DISABLED_WatchesOneReplay", kLeftGamePlaybackVariable,
      from.string() + "\n" + name + "\n" + std::to_string(stage) + "\n" + std::to_string(frames) + "\n" + out.string(),
      out);
}

using GameLeftTest = whole_run::ProgramTest;

TEST_F(GameLeftTest, AGameLeftByTheEndOfGameMenuLeavesNothingForTheNext) {
  // Earlier games' records that the next one does not beat.
  g_RankingTable = DefaultRankingTable(0);
  for (RankingEntry& row : g_RankingTable) row.billions = 100;
  g_SaveData.SaveRanking(0, 1, 0);
  // The first heroine from the stage select, from the boss, through its
  // defeat, her sub-shots flying at the end.
  const whole_run::RunTrace first = whole_run::RecordRun(whole_run::BossClearedFromTheStageSelect(1, 1));
  ASSERT_EQ(first.endState, static_cast<int>(GameState::StageResult));
  ASSERT_GT(g_PSSCircleSioraList->Count() + g_PSSSioraList->Count(), 0) << "no sub-shot at the result";
  // The result, then the end-of-game menu's title row (the score does not
  // rank): the game's objects go with it.
  ASSERT_NO_FATAL_FAILURE(whole_run::LeaveByTheEndOfGameMenusTitleRow());
  EXPECT_EQ(HeroineObjectsLeft(), 0) << "the game left its heroine's objects";

  // The next game, with the third heroine; from its first frame only her
  // own objects are there.
  whole_run::RunSpec next;
  next.heroine = 3;
  next.variant = 0;
  next.frameCap = 1500;
  next.scriptSeed = 5;
  bool checked = false;
  const whole_run::RunTrace second = whole_run::RecordRun(next, [&] {
    if (checked) return;
    checked = true;
    for (TaskList* list : {g_PSSCircleSioraList, g_PSSSioraList, g_ArsMagnaBlackList, g_ArsMagnaMiniBlackList}) {
      EXPECT_TRUE(list == nullptr || list->Empty()) << "the first heroine's objects came along";
    }
  });
  ASSERT_TRUE(checked);
  whole_run::SaveAs("LFT");
  whole_run::LeaveGame();
  const std::vector<std::uint64_t> fresh =
      PlayBackInAProgramOfItsOwn(std::filesystem::current_path(), "LFT", next.stage, second.fingerprints.size());
  ASSERT_EQ(fresh.size(), second.fingerprints.size()) << "the program of its own did not play it";
  long parted = -1;
  for (std::size_t f = 0; f < fresh.size() && parted < 0; ++f) {
    if (fresh[f] != second.fingerprints[f]) parted = static_cast<long>(f);
  }
  EXPECT_EQ(parted, -1) << "the replay watched in a program of its own leaves the game";
}

// A replay watched to the end of its run, at the result of its last stage,
// goes back to the replay list without its heroine's objects, at every
// quality level.
using GameLeftFlowTest = flow_test::FlowTest;
TEST_F(GameLeftFlowTest, AReplayEndedAtItsLastResultLeavesNothingForTheNext) {
  for (int quality : {0, 3}) {
    SCOPED_TRACE(quality);
    flow_test::ResetFlow();
    g_QualityLevel = quality;
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    CreateHeroinePool(&g_PSSCircleSioraList);
    CreateHeroinePool(&g_PSSSioraList);
    MakeSioraCircles(g_PlayerDate);
    ASSERT_EQ(HeroineObjectsLeft(), 2);
    g_ReplayPlaying = 1;
    g_NoNovelMode = 1;
    g_RunContinues = 0;  // the last stage of its run
    g_GameState = GameState::StageResult;
    g_StateCounter = 10000;  // closed, its fade on its last step
    g_BgmCaptionTimer = 1;
    g_AdvLoaded = 1;
    UpdateFrame();
    EXPECT_TRUE(g_GameState == GameState::ReplaySelect ||
                (g_GameState == GameState::Transition && g_Transition.targetState == 25));
    EXPECT_EQ(HeroineObjectsLeft(), 0);
  }
}

// Run only by the first test above, in a program of its own: a new folder holding
// only the replay, a program started there, the replay watched.
TEST(GameLeftPlayback, DISABLED_WatchesOneReplay) {
  const char* arg = std::getenv(kLeftGamePlaybackVariable);
  ASSERT_NE(arg, nullptr);
  std::string from, name, stage, frames, out;
  {
    std::string text = arg;
    std::size_t at = 0;
    for (std::string* field : {&from, &name, &stage, &frames, &out}) {
      const std::size_t end = text.find('\n', at);
      *field = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? text.size() : end + 1;
    }
  }
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  std::filesystem::create_directories(kReplayFolder);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(from) / kReplayFolder)) {
    if (entry.path().filename().string().rfind(name, 0) == 0) {
      std::filesystem::copy_file(entry.path(), std::filesystem::path(kReplayFolder) / entry.path().filename());
    }
  }
  whole_run::StartProgram();
  std::vector<std::uint64_t> played;
  whole_run::PlayBack(std::stoi(stage), std::stoul(frames), &played, {}, name.c_str());
  std::ofstream file(out);
  for (std::uint64_t v : played) file << std::hex << v << "\n";
  whole_run::EndProgram();
}

}  // namespace
