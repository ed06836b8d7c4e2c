// Whole games replayed: a scripted game is recorded through the frame
// update, saved as a replay file, chosen from the replay list and played
// back with no key held. The playback must be the game again, frame for
// frame: the same score and life, and the same fingerprint of the clocks,
// the enemies' generator, the heroine and every live object each frame,
// whatever came before it in the program, the quality level, the
// collection and the drawing.
//
// The fingerprints are also written under the build folder
// (replay-fingerprints/), where scripts/test compares the release build's
// with the sanitizer build's: both builds must play the same game.
#include "flow/whole_run_test_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <algorithm>
#include <mutex>

#include "boss/fifth_boss.h"
#include "core/asset_loader.h"
#include "flow/draw_dispatch.h"
#include "flow/story_pages_test_support.h"
#include "frontend/screen_test_fixture.h"
#include "novel/adv_loader.h"
#include "novel/novel_scripts.h"
#include "novel/story_scenes.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/test_files.h"
#include "world/enemy_record_io.h"

namespace {

using whole_run::RunSpec;
using whole_run::RunTrace;

using whole_run::RunCase;
using whole_run::SpecOf;

std::string RunName(const RunSpec& spec) {
  return "stage" + std::to_string(spec.stage) + "-heroine" + std::to_string(spec.heroine);
}

void WriteFingerprints(const std::string& name, const RunTrace& trace) {
  const char* bin = std::getenv("QUINTARA_BINARY_DIR");
  if (bin == nullptr) return;
  const std::filesystem::path folder = std::filesystem::path(bin) / "replay-fingerprints";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ofstream out(folder / (name + ".txt"));
  out << "frames " << trace.fingerprints.size() << " score " << trace.score << " billions " << trace.scoreBillions
      << " life " << trace.life << " state " << trace.endState << "\n";
  // A running hash of every frame, shown once a second of play.
  whole_run::Fingerprint chain;
  for (std::size_t f = 0; f < trace.fingerprints.size(); ++f) {
    chain.Int(static_cast<std::int64_t>(trace.fingerprints[f]));
    if (f % 60 == 59 || f + 1 == trace.fingerprints.size()) {
      char line[64];
      std::snprintf(line, sizeof line, "%zu %016llx\n", f + 1, static_cast<unsigned long long>(chain.value));
      out << line;
    }
  }
}

using whole_run::FirstDifference;
using whole_run::SaveAs;

class WholeRunTest : public whole_run::ProgramTest {
 protected:
  // Records `spec`, saves it as `name`, leaves the game and plays the
  // replay back (each frame followed by `afterFrame`): the playback must
  // be the game again.
  RunTrace RecordAndPlayBack(const RunSpec& spec, const char* name, const std::function<void()>& afterFrame = {},
                             const std::function<void()>& beforePlayBack = {}) {
    const RunTrace recorded = whole_run::RecordRun(spec);
    EXPECT_TRUE(recorded.seedFresh) << "the enemy generator was drawn from before play began";
    EXPECT_FALSE(recorded.fingerprints.empty());
    SaveAs(name);
    whole_run::LeaveGame();
    if (beforePlayBack) beforePlayBack();
    std::vector<std::uint64_t> played;
    const RunTrace replayed =
        whole_run::PlayBack(spec.stage, recorded.fingerprints.size(), &played, afterFrame, name);
    EXPECT_EQ(replayed.score, recorded.score);
    EXPECT_EQ(replayed.life, recorded.life);
    EXPECT_EQ(FirstDifference(played, recorded.fingerprints), -1) << "the playback of " << name << " leaves the game";
    whole_run::LeavePlayBack();
    return recorded;
  }

};

class WholeRunReplayTest : public WholeRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(WholeRunReplayTest, PlaybackIsTheRunAgainFrameForFrame) {
  const RunSpec spec = SpecOf(GetParam());
  const RunTrace recorded = whole_run::RecordRun(spec);
  ASSERT_TRUE(recorded.seedFresh) << "the enemy generator was drawn from before play began";
  ASSERT_FALSE(recorded.fingerprints.empty());
  ASSERT_GT(recorded.framesRecorded, 0u);
  // The boss was beaten, or its forms' time ran out: the stage is over.
  EXPECT_EQ(recorded.endState, static_cast<int>(GameState::StageResult))
      << "after " << recorded.fingerprints.size() << " frames, life " << recorded.life;

  // Saved as at the end of a game, then chosen from the list.
  SaveAs("RUN");
  whole_run::LeaveGame();
  std::vector<std::uint64_t> played;
  const RunTrace replayed = whole_run::PlayBack(spec.stage, recorded.fingerprints.size(), &played);
  EXPECT_EQ(g_Replay.header.heroine, spec.heroine);
  EXPECT_EQ(g_Replay.header.arsMagnaVariant, spec.variant);
  EXPECT_EQ(g_Replay.header.difficulty, spec.difficulty);
  EXPECT_EQ(g_Replay.controlType, spec.controlType);
  EXPECT_EQ(g_Replay.seed, static_cast<std::int32_t>(whole_run::kRecordingSeed));
  EXPECT_EQ(g_Replay.score, static_cast<std::uint32_t>(recorded.score));
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.scoreBillions, recorded.scoreBillions);
  EXPECT_EQ(replayed.life, recorded.life);
  EXPECT_EQ(replayed.endState, recorded.endState);
  EXPECT_TRUE(g_Replay.frames.empty()) << g_Replay.frames.size() << " recorded frames were not played";
  ASSERT_EQ(played.size(), recorded.fingerprints.size());
  EXPECT_EQ(FirstDifference(played, recorded.fingerprints), -1) << "the playback leaves the run";
  whole_run::LeavePlayBack();
  WriteFingerprints(RunName(spec), recorded);
}

INSTANTIATE_TEST_SUITE_P(Runs, WholeRunReplayTest,
                         ::testing::ValuesIn(whole_run::kStageRuns),
                         [](const ::testing::TestParamInfo<RunCase>& run) {
                           return "Stage" + std::to_string(run.param.stage) + "Heroine" +
                                  std::to_string(run.param.heroine);
                         });

// --- A game after another, and the same game in a fresh program.

// Each heroine with each special, in one stage each, pressing the special.
constexpr int kChainGames = 6;
RunSpec ChainSpec(int i) {
  RunSpec spec;
  spec.heroine = i / 2 + 1;
  spec.variant = i % 2;
  spec.stage = std::array<int, kChainGames>{1, 3, 2, 6, 5, 1}[static_cast<std::size_t>(i)];
  spec.difficulty = i % 4 + 1;
  spec.controlType = i % 3;
  spec.frameCap = 2400;
  // One at quality level 3, where leaving for the title sets the stage back
  // before the game's tasks are reset.
  if (i == 4) spec.quality = 3;
  return spec;
}

// Quality level 3 reads the stage's table from the loose files.
void WriteChainTables() {
  for (int i = 0; i < kChainGames; ++i) {
    const RunSpec spec = ChainSpec(i);
    if (spec.quality == 3) whole_run::WriteLooseStageTables(spec.difficulty, spec.stage, spec.stage);
  }
}

const char* ChainName(int i) {
  static const char* const kNames[kChainGames] = {"GAA", "GAB", "GAC", "GAD", "GAE", "GAF"};
  return kNames[i];
}

// A game in which the heroine is downed early and the player continues,
// as often as it takes, until the cap.
RunSpec ContinueSpec() {
  return RunSpec{.stage = 4, .heroine = 3, .variant = 0, .difficulty = 2, .controlType = 2, .frameCap = 6000,
                 .continues = true};
}

// The games a fresh program plays: the chain's, then the continued one.
constexpr int kContinueGame = kChainGames;
RunSpec FreshSpec(int i) { return i == kContinueGame ? ContinueSpec() : ChainSpec(i); }

constexpr const char* kFreshGameVariable = "QUINTARA_WHOLE_RUN_FRESH_GAME";

// The game FreshSpec(i) played in a program of its own: this test program
// runs itself on the test below, which writes the fingerprints to `out`.
std::vector<std::uint64_t> FreshGame(int i, const std::filesystem::path& out) {
  return whole_run::FingerprintsOfAProgramOfItsOwn("WholeRunFreshGame.DISABLED_PlaysOneGame", kFreshGameVariable,
                                                   std::to_string(i) + " " + out.string(), out);
}

// Every heroine with every special, one game right after another in one
// program, each left through the pause menu or, downed, the retry: each is
// the game the same input plays in a fresh program, and the replays of all
// of them, watched afterwards in the same program, are the games again.
TEST_F(WholeRunTest, AGameAfterAnotherIsTheGameOfAFreshProgram) {
  WriteChainTables();
  std::vector<RunTrace> games;
  for (int i = 0; i < kChainGames; ++i) {
    SCOPED_TRACE(ChainName(i));
    games.push_back(whole_run::RecordRun(ChainSpec(i)));
    SaveAs(ChainName(i));
    whole_run::LeaveGame();
  }
  for (int i = 0; i < kChainGames; ++i) {
    SCOPED_TRACE(ChainName(i));
    const std::vector<std::uint64_t> fresh =
        FreshGame(i, std::filesystem::current_path() / (std::string(ChainName(i)) + ".fresh"));
    ASSERT_FALSE(fresh.empty()) << "the fresh program did not play";
    EXPECT_EQ(FirstDifference(games[static_cast<std::size_t>(i)].fingerprints, fresh), -1)
        << "the game after another leaves the fresh program's game";
  }
  for (int i = kChainGames - 1; i >= 0; --i) {
    SCOPED_TRACE(ChainName(i));
    std::vector<std::uint64_t> played;
    const auto& recorded = games[static_cast<std::size_t>(i)].fingerprints;
    whole_run::PlayBack(ChainSpec(i).stage, recorded.size(), &played, {}, ChainName(i));
    EXPECT_EQ(FirstDifference(played, recorded), -1) << "the replay leaves its game";
    whole_run::LeavePlayBack();
  }
}

// A game in which the player continues, after another game in the same
// program: through every continue it is the game the same input plays in a
// fresh program. Its replay plays it up to the continue menu, where a
// replay ends, and goes back to the replay list.
TEST_F(WholeRunTest, AGameWithAContinueIsTheGameOfAFreshProgram) {
  whole_run::RecordRun(ChainSpec(1));
  whole_run::LeaveGame();
  const RunSpec spec = ContinueSpec();
  const RunTrace recorded = whole_run::RecordRun(spec);
  ASSERT_LT(g_ContinuesLeft, g_ContinueAllowance) << "no continue was used";
  ASSERT_EQ(recorded.fingerprints.size(), static_cast<std::size_t>(spec.frameCap)) << "the game ended early";
  SaveAs("CON");
  whole_run::LeaveGame();
  const std::vector<std::uint64_t> fresh =
      FreshGame(kContinueGame, std::filesystem::current_path() / "CON.fresh");
  ASSERT_FALSE(fresh.empty()) << "the fresh program did not play";
  EXPECT_EQ(FirstDifference(recorded.fingerprints, fresh), -1) << "the continued game leaves the fresh program's";

  std::vector<std::uint64_t> played;
  whole_run::PlayBack(spec.stage, recorded.fingerprints.size(), &played, {}, "CON");
  ASSERT_GE(played.size(), 2u);
  ASSERT_LT(played.size(), recorded.fingerprints.size()) << "the replay went on past the fall";
  // Every frame up to the one in which the menu would open; in that one
  // the replay is left.
  played.pop_back();
  const std::vector<std::uint64_t> before(recorded.fingerprints.begin(),
                                          recorded.fingerprints.begin() + static_cast<long>(played.size()));
  EXPECT_EQ(FirstDifference(played, before), -1) << "the replay leaves its game before the fall";
  EXPECT_EQ(g_GameState, GameState::Transition);
  EXPECT_EQ(g_Transition.targetState, static_cast<int>(GameState::ReplaySelect));
  whole_run::LeavePlayBack();
  WriteFingerprints("continued", recorded);
}

// --- A whole game.

// One game from the first stage through the sixth and its ending, without
// story scenes, at quality level 3 (where such a game ends in the ending;
// below it, in the end-of-game menu): one recording and one seed for every
// stage, saved, chosen and played back through every result and stage
// title. The wary player's plan for each stage is one with which she lives.
RunSpec WholeGameSpec() {
  return RunSpec{.heroine = 1, .variant = 1, .difficulty = 1, .frameCap = 400000, .quality = 3, .wholeGame = true,
                 .careful = true, .wary = true, .stageSeeds = {1, 1, 1, 8, 7, 7}};
}

TEST_F(WholeRunTest, AWholeGameFromTheFirstStageToTheEnding) {
  const RunSpec spec = WholeGameSpec();
  // At quality level 3 each stage reads its table from the loose files.
  whole_run::WriteLooseStageTables(spec.difficulty);
  const RunTrace recorded = whole_run::RecordRun(spec);
  ASSERT_TRUE(recorded.seedFresh) << "the enemy generator was drawn from before play began";
  ASSERT_EQ(recorded.endState, static_cast<int>(GameState::Ending))
      << "the game stopped in stage " << g_Stage << " after " << recorded.fingerprints.size() << " frames";
  EXPECT_EQ(g_Stage, 7);
  SaveAs("ALL");
  std::vector<std::uint64_t> played;
  const RunTrace replayed = whole_run::PlayBack(1, recorded.fingerprints.size(), &played, {}, "ALL");
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.scoreBillions, recorded.scoreBillions);
  EXPECT_EQ(replayed.life, recorded.life);
  EXPECT_EQ(FirstDifference(played, recorded.fingerprints), -1) << "the playback leaves the game";
  ASSERT_EQ(played.size(), recorded.fingerprints.size());
  EXPECT_TRUE(g_Replay.frames.empty()) << g_Replay.frames.size() << " recorded frames were not played";
  whole_run::LeavePlayBack();
  WriteFingerprints("whole-game", recorded);
}

// A replay file that ends before its game does: its frames play as they
// were recorded, whatever keys the watcher holds, and the first frame of
// play after the last one ends the playback, back to the replay list; the
// held keys move nothing. A header and a stray byte (49 bytes) ends on the
// first frame of play.
TEST_F(WholeRunTest, AReplayThatRunsOutEndsAfterItsLastFrame) {
  RunSpec spec = SpecOf(whole_run::kStageRuns[0]);
  spec.frameCap = 90;
  const RunTrace recorded = whole_run::RecordRun(spec);
  ASSERT_EQ(recorded.framesRecorded, recorded.fingerprints.size()) << "every frame of the run is in play";
  ASSERT_GE(recorded.framesRecorded, 40u);
  SaveAs("CUT");
  whole_run::LeaveGame();
  const std::string path = g_Replay.path;
  const plat::test::Bytes whole = plat::test::ReadFileBytes(path);
  for (const std::size_t kept : {std::size_t{0}, std::size_t{40}}) {
    SCOPED_TRACE(kept);
    plat::test::Bytes cut(whole.begin(), whole.begin() + static_cast<long>(kReplayFramesOffset + 2 * kept));
    if (kept == 0) cut.push_back(whole[kReplayFramesOffset]);  // half a frame
    plat::test::WriteFileBytes(path, cut);
    ListReplays(g_Replay);
    ASSERT_EQ(g_Replay.headerCount, 1);
    g_MenuCursor = 0;
    StartReplay();
    ASSERT_EQ(g_Replay.loaded, 1);
    ASSERT_EQ(g_Replay.frames.size(), kept);
    g_Stage = spec.stage;
    whole_run::StartTitledStage();
    std::vector<std::uint64_t> played;
    for (std::size_t f = 0; f < kept + 120 && whole_run::InPlay(); ++f) {
      std::memset(g_KeyState, 0, sizeof g_KeyState);
      g_KeyState[plat::key::Down] = 0x80;
      g_KeyState[plat::key::Z] = 0x80;
      whole_run::GameFrame();
      if (whole_run::InPlay()) played.push_back(whole_run::FrameFingerprint());
    }
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    ASSERT_EQ(played.size(), kept) << "the playback went on with the watcher's keys";
    EXPECT_TRUE(std::equal(played.begin(), played.end(), recorded.fingerprints.begin()));
    EXPECT_EQ(g_GameState, GameState::Transition);
    EXPECT_EQ(g_Transition.targetState, static_cast<int>(GameState::ReplaySelect));
    EXPECT_EQ(g_ReplayPlaying, 1);
    for (int f = 0; f < 600 && g_GameState == GameState::Transition; ++f) whole_run::GameFrame();
    ASSERT_EQ(g_GameState, GameState::ReplaySelect);
  }
  LeaveReplaySelect();
}

// Run only by the tests above, in a program of its own.
TEST(WholeRunFreshGame, DISABLED_PlaysOneGame) {
  const char* arg = std::getenv(kFreshGameVariable);
  ASSERT_NE(arg, nullptr);
  int i = 0;
  char path[4096] = {};
  ASSERT_EQ(std::sscanf(arg, "%d %4095s", &i, path), 2);
  plat::test::ScratchFolder scratch;
  ASSERT_TRUE(scratch.Entered());
  whole_run::StartProgram();
  WriteChainTables();
  const RunTrace trace = whole_run::RecordRun(FreshSpec(i));
  std::ofstream out(path);
  for (std::uint64_t v : trace.fingerprints) out << std::hex << v << "\n";
  whole_run::EndProgram();
}

// --- Settings and the collection.

// A game recorded at one quality level by a player whose collection grants
// (an hour of play gives its card, which falls into the field), watched at
// every level once that card is complete and with no card to collect: the
// same game.
TEST_F(WholeRunTest, TheQualityLevelAndTheCollectionDoNotChangeTheGame) {
  RunSpec spec = SpecOf(RunCase{1, 1, 1, 1});
  spec.frameCap = packtool::BossSpawnFrame(1) + 1200;  // the boss's arrival is enough
  spec.quality = 0;
  g_PlaySeconds = 3600;
  const RunTrace recorded = whole_run::RecordRun(spec);
  ASSERT_NE(g_ArcanaCards[kCardReplaySave].complete, 0) << "the recorded game granted no card";
  SaveAs("QLT");
  whole_run::LeaveGame();
  // The top level reads the stage's table from the loose files.
  whole_run::WriteLooseStageTables(spec.difficulty, spec.stage, spec.stage);
  for (int quality : {2, 1, 0, 3}) {
    SCOPED_TRACE(quality);
    g_QualityLevel = quality;
    std::vector<std::uint64_t> played;
    whole_run::PlayBack(spec.stage, recorded.fingerprints.size(), &played, {}, "QLT");
    EXPECT_EQ(FirstDifference(played, recorded.fingerprints), -1) << "the replay leaves its game";
    whole_run::LeavePlayBack();
  }
}

// --- The drawing.

// The loader threads stopped, and the story's pages and pictures given
// back, as the program does when it ends.
void EndStoryScenes() {
  CancelLoaderThreads();
  WaitForLoaderThreads();
  ClearLetters();
  DeleteAllNovelPages();
  ReleaseAdvTextures();
}

// With a device, the generated pack and the stage's pictures, a replay
// played back with every frame drawn is the game recorded undrawn: the
// update never depends on the draw. Drawing is dear without a graphics
// card, so the run is short: the start of stage 6, with the special's
// cut-in and the slowed time it brings.
class WholeRunDrawnTest : public whole_run::DrawnProgramTest {
 protected:
  void TearDown() override {
    EndStoryScenes();
    whole_run::DrawnProgramTest::TearDown();
  }
  // The replay saved as `name` played back with every frame drawn: it must
  // be the game recorded.
  void PlayBackDrawn(int stage, const RunTrace& recorded, const char* name) {
    bool loaded = false;
    std::vector<std::uint64_t> played;
    whole_run::PlayBack(stage, recorded.fingerprints.size(), &played,
                        [this, &loaded] {
                          // The stage loader's pictures, there by the first drawn frame.
                          if (!loaded) LoadStgTextures();
                          loaded = true;
                          Render();
                        },
                        name);
    EXPECT_EQ(FirstDifference(played, recorded.fingerprints), -1) << "the drawn playback leaves the game";
    whole_run::LeavePlayBack();
  }
};

TEST_F(WholeRunDrawnTest, APlaybackDrawnIsTheGameRecordedUndrawn) {
  RunSpec spec;
  spec.stage = 6;
  spec.heroine = 3;
  spec.variant = 1;
  spec.difficulty = 2;
  spec.frameCap = 200;
  spec.specialAt = 30;
  bool special = false;
  const RunTrace recorded = whole_run::RecordRun(spec, [&special] { special = special || g_ArsMagnaRequest != 0 || g_ArsMagnaTimer != 0; });
  EXPECT_TRUE(special) << "the special was not used";
  SaveAs("DRA");
  whole_run::LeaveGame();
  PlayBackDrawn(spec.stage, recorded, "DRA");
}

// --- A story game.

// What a story game showed besides its field: the pages of its scenes, the
// frames that entered a scene, and for each stage whether its boss fell and
// its result came.
struct StoryLog {
  story_pages::PageWatcher pages;
  std::vector<std::size_t> sceneEntries;
  std::array<bool, 8> bossBeaten{};
  std::array<bool, 8> result{};
  bool ending = false;
};

// A story game, played and recorded as the frame tick runs it: from the
// difficulty choice through each stage's scenes, the stage, the boss's
// scenes and the result, on to the next stage, and after the last one the
// ending's scene and the ending. Each stage is played by the script of its
// own seed. After each update the screens step without a device, the
// loader threads read the scenes from the generated pack beside it, and the
// shot key pages through the scenes. The fingerprints are those of the
// frames that start on the field.
RunTrace RecordStoryGame(const RunSpec& spec, StoryLog& log) {
  whole_run::ChooseGame(spec);
  g_NoNovelMode = 0;
  ChangeState(GameState::DifficultySelect, 0, 1);
  g_SelectPhase = 7;  // the difficulty is chosen
  int scriptStage = spec.stage;
  whole_run::KeyScript script(whole_run::ScriptSeedFor(spec, scriptStage), spec.specials, spec.specialAt,
                              spec.careful, spec.wary);
  RunTrace trace;
  int field = 0;
  for (int frame = 0; frame < spec.frameCap &&
                      (g_GameState == GameState::DifficultySelect || whole_run::GameGoesOn());
       ++frame) {
    const bool onField = whole_run::InPlay();
    if (onField && field == 0) {
      // The first stage has started behind the wipe, its seed drawn from
      // the clock: the fixed one instead, before anything has drawn from it.
      trace.seedFresh = g_EnemyRandom.Index() == Random::kWords;
      g_EnemyRandom.Seed(whole_run::kRecordingSeed);
      g_Replay.seed = static_cast<std::int32_t>(whole_run::kRecordingSeed);
    }
    if (onField) {
      if (g_Stage != scriptStage) {
        scriptStage = g_Stage;
        script = whole_run::KeyScript(whole_run::ScriptSeedFor(spec, scriptStage), spec.specials, spec.specialAt,
                                      spec.careful, spec.wary);
      }
      script.Hold(field);
    } else {
      std::memset(g_KeyState, 0, sizeof g_KeyState);
      g_KeyState[plat::key::Z] = 0x80;
    }
    {
      std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
      UpdateFrame();
      if (!whole_run::InPlay()) whole_run::DrawScreensWithoutDevice();
    }
    log.pages.Look();
    const auto stage = static_cast<std::size_t>(std::clamp(g_Stage, 0, 7));
    if (g_GameState == GameState::StageResult) log.result[stage] = true;
    if (!onField) {
      // While a wipe waits for loading work, the loader threads take the
      // lock as the frame waits for its time.
      if (g_GameState == GameState::Transition && g_Transition.loading != 0) plat::SleepMs(1);
      continue;
    }
    ++field;
    if (g_BossDefeated != 0) log.bossBeaten[stage] = true;
    // The frame that enters a scene ends in the scene's state, where the
    // replay's ends in the warning, or in the result with the stage's
    // bonus counted (a story game counts it when the scene is over).
    if (g_GameState == GameState::StageNovel || g_GameState == GameState::BossNovel) {
      log.sceneEntries.push_back(trace.fingerprints.size());
    }
    trace.fingerprints.push_back(whole_run::FrameFingerprint());
    if (g_PlayerAlive == 0) break;
  }
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  log.ending = g_GameState == GameState::Ending;
  whole_run::EndTrace(trace);
  return trace;
}

// The story game's replay is played without its scenes, as every replay
// is: the same game, frame for frame on the field. The scenes come from the
// generated pack, read by the loader threads; there is no device, so
// nothing is drawn and no picture is made (the screens step without one).
class WholeRunStoryTest : public WholeRunTest {
 protected:
  void SetUp() override {
    oldRoot_ = PackRootName();
    SetPackRootName((frontend_test::GeneratedPack().parent_path() / "data").string());
    SetPackPassword("");  // the pack of the build
    WholeRunTest::SetUp();
  }
  void TearDown() override {
    EndStoryScenes();
    WholeRunTest::TearDown();
    g_Transition = Transition{};
    SetPackRootName(oldRoot_);
  }
  std::string oldRoot_;
};

// A whole story game: stage 1 through stage 6, every scene the story shows
// (the generated pack's pages, in order, each in its state and stage),
// every boss beaten and every result, then the ending's scene and the
// ending. Its replay, played from the list, skips the scenes and is the
// same game on every frame of the field.
TEST_F(WholeRunStoryTest, AStoryGamesReplaySkipsItsScenesAndIsTheSameGame) {
  // The wary player's plan for each stage is one with which she lives (her
  // life goes on from stage to stage) and beats the last stage's mid-boss.
  const RunSpec spec{.heroine = 1, .variant = 1, .difficulty = 1, .controlType = 0, .frameCap = 1000000,
                     .careful = true, .wary = true, .stageSeeds = {1, 1, 1, 3, 26, 13}};
  StoryLog log;
  const RunTrace recorded = RecordStoryGame(spec, log);
  ASSERT_TRUE(recorded.seedFresh) << "the enemy generator was drawn from before play began";
  ASSERT_TRUE(log.ending) << "the story game stopped in stage " << g_Stage << ", state " << CurrentState()
                          << ", after " << recorded.fingerprints.size() << " frames of play, alive " << g_PlayerAlive;
  EXPECT_EQ(g_Stage, 7);
  for (int stage = 1; stage <= 6; ++stage) {
    EXPECT_TRUE(log.bossBeaten[static_cast<std::size_t>(stage)]) << "stage " << stage << "'s boss was not beaten";
    EXPECT_TRUE(log.result[static_cast<std::size_t>(stage)]) << "no result after stage " << stage;
  }
  // Every page of every scene, in order: each stage's interlude, its own
  // scene, the boss's before and after the battle (in the last stage the
  // mid-boss's first); then the ending's.
  std::vector<story_pages::SeenPage> expected;
  for (int stage = 1; stage <= 6; ++stage) {
    story_pages::AddScene(expected, 7, packtool::SceneKind::Interlude, spec.heroine, stage);
    story_pages::AddScene(expected, 9, packtool::SceneKind::Stage, spec.heroine, stage);
    if (stage == 6) {
      story_pages::AddScene(expected, 4, packtool::SceneKind::BeforeMidBoss, spec.heroine, stage);
      story_pages::AddScene(expected, 4, packtool::SceneKind::AfterMidBoss, spec.heroine, stage);
    }
    story_pages::AddScene(expected, 4, packtool::SceneKind::BeforeBoss, spec.heroine, stage);
    story_pages::AddScene(expected, 30, packtool::SceneKind::AfterBoss, spec.heroine, stage);
  }
  story_pages::AddScene(expected, 7, packtool::SceneKind::Ending, spec.heroine, 7);
  const std::vector<story_pages::SeenPage>& pages = log.pages.pages;
  for (std::size_t i = 0; i < std::min(pages.size(), expected.size()); ++i) {
    ASSERT_EQ(pages[i], expected[i]) << "the " << i << "th page shown";
  }
  EXPECT_EQ(pages.size(), expected.size());

  // The ending plays on, the shot key held, to the end-of-game menu, where
  // the game is saved.
  for (int f = 0; f < 30000 && g_GameState == GameState::Ending; ++f) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    g_KeyState[plat::key::Z] = 0x80;
    UpdateFrame();
    whole_run::DrawScreensWithoutDevice();
  }
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  EXPECT_EQ(g_GameState, GameState::AfterGameMenu);
  SaveAs("STO");
  std::vector<std::uint64_t> played;
  const RunTrace replayed = whole_run::PlayBack(1, recorded.fingerprints.size(), &played, {}, "STO");
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.scoreBillions, recorded.scoreBillions);
  EXPECT_EQ(replayed.life, recorded.life);
  EXPECT_TRUE(g_Replay.frames.empty()) << g_Replay.frames.size() << " recorded frames were not played";
  // Every frame but those that enter a scene (each boss's, before and
  // after, and the last stage's mid-boss's).
  EXPECT_EQ(log.sceneEntries.size(), 14u);
  std::vector<std::uint64_t> story = recorded.fingerprints;
  ASSERT_EQ(played.size(), story.size());
  for (auto f = log.sceneEntries.rbegin(); f != log.sceneEntries.rend(); ++f) {
    story.erase(story.begin() + static_cast<long>(*f));
    played.erase(played.begin() + static_cast<long>(*f));
  }
  EXPECT_EQ(FirstDifference(played, story), -1) << "the replay without scenes leaves the story game";
  whole_run::LeavePlayBack();
  WriteFingerprints("story-game", recorded);
}

// A boss fought, drawn: stage 2 from its boss's approach (as the stage
// select's boss entry starts it) through every form, each with its title
// card, to the boss's defeat, recorded undrawn and played back with every
// frame drawn. The shortest of the bosses' fights, as drawing without a
// graphics card is dear.
// Each of its thousand frames is drawn by the software rasteriser: some
// thirty seconds in the release build, minutes under the sanitizers, whose
// build has the stage's start drawn above and leaves this one out.
#if !defined(__SANITIZE_ADDRESS__)
TEST_F(WholeRunDrawnTest, ABossFoughtDrawnIsTheFightRecordedUndrawn) {
  const RunSpec spec{.stage = 2, .heroine = 1, .variant = 1, .difficulty = 1, .controlType = 0, .frameCap = 20000,
                     .startAtBoss = 1, .careful = true, .scriptSeed = 3};
  int cards = 0;
  int card = 0;
  const RunTrace recorded = whole_run::RecordRun(spec, [&cards, &card] {
    cards += card != 0 && g_BossTitleCardState == 0 ? 1 : 0;
    card = g_BossTitleCardState;
  });
  ASSERT_EQ(recorded.endState, static_cast<int>(GameState::StageResult)) << "the boss was not beaten";
  EXPECT_GE(cards, 2) << "the later forms' title cards were not shown";
  SaveAs("BOS");
  whole_run::LeaveGame();
  // Watched at quality level 2, which draws one scenery layer less (the
  // level does not change the game).
  g_QualityLevel = 2;
  PlayBackDrawn(spec.stage, recorded, "BOS");
}

// The stage-5 boss cloaks itself in a lens and fades, and while it fades
// shots pass through it: the fade is the game's, not the picture's. Its
// fight from the approach through its first cloak, to the lens's end and
// on while the heroine's shots find it again, recorded undrawn and played
// back drawn.
TEST_F(WholeRunDrawnTest, ACloakedBossFoughtDrawnIsTheFightRecordedUndrawn) {
  const RunSpec spec{.stage = 5, .heroine = 2, .variant = 1, .difficulty = 1, .controlType = 1, .frameCap = 1500,
                     .startAtBoss = 1, .careful = true, .scriptSeed = 2};
  int frame = 0;
  int cloaked = -1;
  int uncloaked = -1;
  const RunTrace recorded = whole_run::RecordRun(spec, [&frame, &cloaked, &uncloaked] {
    ++frame;
    if (g_FifthBossList == nullptr) return;
    for (Task* t = g_FifthBossList->First(); t != g_FifthBossList->ActiveSentinel(); t = t->next) {
      const bool lens = static_cast<FifthBoss*>(t)->drawMode == 1;
      if (lens && cloaked < 0) cloaked = frame;
      if (!lens && cloaked >= 0 && uncloaked < 0) uncloaked = frame;
    }
  });
  ASSERT_GE(cloaked, 0) << "the boss did not cloak";
  ASSERT_GE(uncloaked, 0) << "the boss's lens did not end";
  EXPECT_LT(uncloaked + 50, frame) << "the fight ends too soon after the lens";
  SaveAs("CLO");
  whole_run::LeaveGame();
  PlayBackDrawn(spec.stage, recorded, "CLO");
}
#endif

}  // namespace
