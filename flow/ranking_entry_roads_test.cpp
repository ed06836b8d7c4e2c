// The ranking's name entry at the end of a game, on every road that leads
// there: a game chosen on the menus (which lets the front end's pictures
// go), played, loaded and wiped as the game does, and ended by the
// continue menu's RETRY or QUIT, by the game-over menu's RETRY, QUIT or
// END, or by the end-of-game menu's RETRY or QUIT after a cleared stage or
// after the staff roll.
// The name entry's first frame is the ranking's page as the view shows it,
// on its backdrop, whatever the road.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string>

#include "core/heroine_choice.h"
#include "enemy/enemy_task.h"
#include "frontend/ending.h"
#include "flow/play_menus.h"
#include "flow/whole_run_test_fixture.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/test_files.h"
#include "records/ranking.h"
#include "records/save_data.h"
#include "testing/wall_clock_pin.h"
#include "world/player_date.h"
#include "world/task_pools.h"

namespace {

// The day the games end (2023-11-14, shown as 23/11/14).
constexpr std::int64_t kGamesEndOn = 1700000000;

// Earlier games' records, on every page: scores halving from 2,000,000
// row by row, so that each game below ranks part way down; each a month
// older than the one above it.
void WriteEarlierRecords() {
  RankingTable table{};
  for (int k = 0; k < kRankingRows; ++k) {
    RankingEntry& e = table[static_cast<std::size_t>(k)];
    e.score = 2000000u >> k;
    e.beat = 99 - 6 * k;
    const char name[4] = {static_cast<char>('A' + k), static_cast<char>('A' + (7 * k + 3) % 26),
                          static_cast<char>('A' + (3 * k + 11) % 26), 0};
    std::memcpy(e.name, name, 4);
    e.time = kGamesEndOn - std::int64_t{2629800} * (k + 1);
  }
  plat::test::Bytes file(kRankingFileBytes);
  for (int t = 0; t < kRankingTableCount; ++t) {
    EncodeRankingTable(table, file.data() + static_cast<std::size_t>(t) * kRankingTableBytes);
  }
  plat::test::WriteFileBytes(kRankingFilePath, file);
}

// How a game is chosen and played: the whole runs' spec (heroine, stage,
// difficulty, the script's player), and what those runs do not choose.
struct Game {
  whole_run::RunSpec spec;
  bool story = false;            // STORY, else NO NOVEL (or the stage select's one stage)
  int continues = 0;             // continues the player takes before she gives up
  bool bossFallsAtOnce = false;  // each form falls as it comes (the story road's way to the ending)
};

// Downed early in stage 1 on King, by a player who shoots about.
Game FallenEarly() {
  Game g;
  g.spec.difficulty = 4;
  g.spec.scriptSeed = 7;
  g.spec.specials = false;
  return g;
}

// The same game on through every continue to the last fall.
Game FallenForGood() {
  Game g = FallenEarly();
  g.continues = 5;
  return g;
}

// The stage select's first stage from its boss, cleared by the whole runs'
// wary player.
Game StageCleared() {
  Game g;
  g.spec = whole_run::BossClearedFromTheStageSelect(1, 1);
  g.continues = 5;
  return g;
}

// A story game's last stage from its boss, the boss falling at once, on to
// the ending and the whole staff roll.
Game StoryEnded() {
  Game g;
  g.spec.stage = 6;
  g.spec.startAtBoss = 1;
  g.spec.scriptSeed = 3;
  g.story = true;
  g.bossFallsAtOnce = true;
  return g;
}

enum class Menu { Fall, AfterGame };

struct Road {
  const char* name;
  Game (*game)();
  Menu menu;
  int row;             // the row chosen on that menu
  const char* golden;  // the page: the same for every road of one game
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

// A game played through the menus, the loader threads, the wipes and play.
class PlayedRoad : public whole_run::WipedProgramTest {
 protected:
  // One tick as the frame tick runs it, under the update lock; the field
  // is only updated (its drawing is the field tests' business), the other
  // screens step as their draw steps them, and the frame is drawn when
  // asked. Off the field the loader threads then have the lock a while.
  void Tick(bool draw = false) {
    {
      std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
      UpdateFrame();
      if (draw) {
        Render();
      } else {
        whole_run::DrawScreensWithoutDevice();
      }
      if (!seeded_ && g_GameState == GameState::StagePlay) {
        // The seed the stage drew from the clock gives way to the fixed
        // one before anything has drawn from it, as in the whole runs.
        EXPECT_EQ(g_EnemyRandom.Index(), Random::kWords);
        g_EnemyRandom.Seed(whole_run::kRecordingSeed);
        seeded_ = true;
      }
    }
    if (!whole_run::InPlay()) plat::SleepMs(1);
  }

  // A key pressed for two frames and let go for ten.
  void Press(int key) {
    for (int f = 0; f < 12; ++f) {
      std::memset(g_KeyState, 0, sizeof g_KeyState);
      if (f < 2) g_KeyState[key] = 0x80;
      Tick();
    }
  }

  // The cursor taken to `row` and the row chosen.
  void Choose(int row) {
    for (int n = 0; n < 8 && g_MenuCursor != row; ++n) Press(plat::key::Down);
    ASSERT_EQ(g_MenuCursor, row);
    Press(plat::key::Z);
  }

  // The game chosen as the menus choose it, from its difficulty on; the
  // difficulty select closes and the game begins.
  void Begin(const Game& g) {
    whole_run::ChooseGame(g.spec);
    g_NoNovelMode = g.story ? 0 : 1;
    ChangeState(GameState::DifficultySelect, 0, 1);
    g_SelectPhase = 7;  // the difficulty is chosen
  }

  // The game played until `menu` takes keys: in play by the script, Z held
  // elsewhere (the scenes, the tally), every key let go once she is down;
  // at each fall with continues to take, CONTINUE.
  void PlayUntil(const Game& g, Menu menu) {
    const whole_run::RunSpec& spec = g.spec;
    whole_run::KeyScript script(spec.scriptSeed, spec.specials, spec.specialAt, spec.careful, spec.wary);
    int continued = 0;
    // The script's frames are the frames she plays: however long the
    // loading took on this machine, she plays the same game.
    int played = 0;
    for (int f = 0; f < 60000; ++f) {
      std::memset(g_KeyState, 0, sizeof g_KeyState);
      const bool fallMenu = whole_run::InPlay() && g_PlayerAlive == 0 && FallMenuTakesInput();
      if (fallMenu && continued < g.continues && g_ContinuesLeft > 0) {
        ASSERT_NO_FATAL_FAILURE(Choose(0));
        ++continued;
        continue;
      }
      if (menu == Menu::Fall && fallMenu) return;
      if (menu == Menu::AfterGame && g_GameState == GameState::AfterGameMenu && AfterGameMenuTakesInput()) return;
      if (whole_run::InPlay()) {
        if (g_PlayerAlive != 0) script.Hold(played++);
      } else if (g_GameState != GameState::AfterGameMenu && g_GameState != GameState::Ending) {
        g_KeyState[plat::key::Z] = 0x80;
      }
      if (g.bossFallsAtOnce && g_GameState == GameState::BossBattle) {
        for (TaskList* list : {g_BossList, g_SixthBossList}) {
          if (list == nullptr || list->Empty()) continue;
          auto* boss = static_cast<EnemyTask*>(list->First());
          if (boss->definition != nullptr) boss->definition->durability = 0.0f;
        }
      }
      Tick();
    }
    FAIL() << "the menu never came";
  }

  // The page in the wipe's capture at half size against its golden.
  void ExpectCaptured(const std::string& name) {
    plat::Image page;
    ASSERT_TRUE(context_.Get()->ReadSurface(resources_.captureSurface, page));
    const plat::GoldenResult r =
        plat::CompareWithGolden(frontend_test::HalfSize(page), plat::SourcePath("flow/testdata/" + name + ".png"), 4);
    EXPECT_TRUE(r.ok) << r.message;
  }

  bool seeded_ = false;
  frontend_test::UtcClock utc_;  // dates are drawn in local time
  plat::test::WallClockPinnedAt clock_{kGamesEndOn};
};

class RankingEntryRoads : public PlayedRoad, public ::testing::WithParamInterface<Road> {};

TEST_P(RankingEntryRoads, TheNameEntryShowsTheRankingsPage) {
  const Road& road = GetParam();
  const Game game = road.game();
  WriteEarlierRecords();
  Begin(game);
  ASSERT_NO_FATAL_FAILURE(PlayUntil(game, road.menu));
  // The road is the one named: the game-over menu only after the last
  // continue, the story's end-of-game menu only after the whole roll.
  if (road.menu == Menu::Fall) {
    EXPECT_EQ(g_ContinuesLeft == 0, game.continues > 0);
  }
  EXPECT_EQ(g_EndingSeen, game.story ? 1 : 0);
  ASSERT_NO_FATAL_FAILURE(Choose(road.row));
  for (int f = 0; f < 400 && !(g_GameState == GameState::RankingEntry && !WipeShown()); ++f) Tick();
  ASSERT_EQ(g_GameState, GameState::RankingEntry);
  Tick(true);
  ExpectGolden(road.golden, "flow/testdata/");
}

const Road kRoads[] = {
    {"ContinueMenuRetry", &FallenEarly, Menu::Fall, 1, "ranking_entry_after_a_fall"},
    {"ContinueMenuQuit", &FallenEarly, Menu::Fall, 3, "ranking_entry_after_a_fall"},
    {"GameOverMenuRetry", &FallenForGood, Menu::Fall, 0, "ranking_entry_after_the_last_fall"},
    {"GameOverMenuQuit", &FallenForGood, Menu::Fall, 1, "ranking_entry_after_the_last_fall"},
    {"GameOverMenuEnd", &FallenForGood, Menu::Fall, 2, "ranking_entry_after_the_last_fall"},
    {"ClearedStageRetry", &StageCleared, Menu::AfterGame, 0, "ranking_entry_after_a_cleared_stage"},
    {"ClearedStageQuit", &StageCleared, Menu::AfterGame, 1, "ranking_entry_after_a_cleared_stage"},
    {"StaffRollRetry", &StoryEnded, Menu::AfterGame, 0, "ranking_entry_after_the_staff_roll"},
    {"StaffRollQuit", &StoryEnded, Menu::AfterGame, 1, "ranking_entry_after_the_staff_roll"},
};

INSTANTIATE_TEST_SUITE_P(EveryRoad, RankingEntryRoads, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& road) { return std::string(road.param.name); });

}  // namespace

namespace {

// The end-of-game menu left by RETRY or QUIT for the name entry: the wipe
// turns away the page she saw (the result or the ending, with the menu
// over it) and fades in the name entry's page as its first frame shows it.
struct AfterGameWipe {
  const char* name;
  Game (*game)();
  int row;
  const char* outgoing;  // the end-of-game menu's page
  const char* revealed;  // the name entry's first frame
};

void PrintTo(const AfterGameWipe& wipe, std::ostream* out) { *out << wipe.name; }

class AfterGameWipes : public PlayedRoad, public ::testing::WithParamInterface<AfterGameWipe> {};

TEST_P(AfterGameWipes, TurnAwayThePageShownAndRevealTheNameEntrysPage) {
  const AfterGameWipe& wipe = GetParam();
  const Game game = wipe.game();
  WriteEarlierRecords();
  Begin(game);
  ASSERT_NO_FATAL_FAILURE(PlayUntil(game, Menu::AfterGame));
  for (int n = 0; n < 8 && g_MenuCursor != wipe.row; ++n) Press(plat::key::Down);
  ASSERT_EQ(g_MenuCursor, wipe.row);
  // Z held until the wipe begins, every frame drawn; the frame that begins
  // it takes the last frame shown away as it stands and moves none of the
  // ending's counters.
  Tick(true);
  plat::Image shown;
  ASSERT_TRUE(context_.Get()->ReadBackBuffer(shown));
  for (int f = 0; f < 12 && g_GameState == GameState::AfterGameMenu; ++f) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    g_KeyState[plat::key::Z] = 0x80;
    const int counters[4] = {g_EndingPhase, g_EndingPhaseFrame, g_StaffRollFrame, g_ClosingPictureFade};
    Tick(true);
    if (g_GameState != GameState::Transition) {
      ASSERT_TRUE(context_.Get()->ReadBackBuffer(shown));
      continue;
    }
    EXPECT_EQ(counters[0], g_EndingPhase);
    EXPECT_EQ(counters[1], g_EndingPhaseFrame);
    EXPECT_EQ(counters[2], g_StaffRollFrame);
    EXPECT_EQ(counters[3], g_ClosingPictureFade);
  }
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  ASSERT_EQ(g_GameState, GameState::Transition);
  ASSERT_EQ(g_Transition.phase, kPhasePageTurn);
  plat::Image captured;
  ASSERT_TRUE(context_.Get()->ReadSurface(resources_.captureSurface, captured));
  for (plat::Image* picture : {&captured, &shown}) {
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4) picture->rgba[i] = 255;  // colour only
  }
  EXPECT_TRUE(captured.rgba == shown.rgba);
  ExpectCaptured(wipe.outgoing);
  // Half way through the fade, drawn: the page coming in is in the capture.
  for (int f = 0; f < 400 && !(g_Transition.phase == kPhaseFade && g_Transition.counter >= kFadeFrames / 2); ++f) {
    Tick();
  }
  Tick(true);
  ASSERT_EQ(g_GameState, GameState::Transition);
  ASSERT_EQ(g_Transition.phase, kPhaseFade);
  ExpectCaptured(wipe.revealed);
}

const AfterGameWipe kAfterGameWipes[] = {
    {"ClearedStageRetry", &StageCleared, 0, "after_game_menu_retry_after_a_cleared_stage",
     "ranking_entry_after_a_cleared_stage"},
    {"ClearedStageQuit", &StageCleared, 1, "after_game_menu_quit_after_a_cleared_stage",
     "ranking_entry_after_a_cleared_stage"},
    {"StaffRollRetry", &StoryEnded, 0, "after_game_menu_retry_after_the_staff_roll",
     "ranking_entry_after_the_staff_roll"},
};

INSTANTIATE_TEST_SUITE_P(EndOfGameMenu, AfterGameWipes, ::testing::ValuesIn(kAfterGameWipes),
                         [](const ::testing::TestParamInfo<AfterGameWipe>& wipe) { return std::string(wipe.param.name); });

}  // namespace
