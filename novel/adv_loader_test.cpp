#include "novel/adv_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/pack_services.h"
#include "novel/story_scenes.h"
#include "world/task_pools.h"

namespace {

using K = NovelScriptKind;

struct PlanCase {
  int kind, stage, heroine;
  bool textures;
  std::vector<int> backdrops;                  // slots 1..3
  std::vector<std::vector<int>> guests;        // characters 5..7: file, pictures
  std::vector<K> scripts;
};

TEST(AdvLoadPlan, PicturesAndScriptsByRequestAndStage) {
  const std::vector<PlanCase> cases = {
      // The result tally of stage 6: stage 6's pictures, the interlude and the story.
      {21, 6, 2, true, {6, 11, 13}, {{0, 0}, {11, 4}, {6, 4}}, {K::Interlude, K::Stage}},
      // The stage loading: no pictures, the boss scripts (stage 6 with its mid-boss).
      {10, 6, 1, false, {0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}, {K::BeforeBoss, K::AfterBoss, K::BeforeMidBoss, K::AfterMidBoss}},
      {9, 2, 1, false, {0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}, {K::BeforeBoss, K::AfterBoss}},
      // A restart: the pictures and the boss scripts.
      {3, 1, 3, true, {1, 2, 5}, {{5, 2}, {0, 0}, {0, 0}}, {K::BeforeBoss, K::AfterBoss}},
      {19, 5, 1, true, {10, 11, 0}, {{10, 2}, {5, 2}, {8, 3}}, {K::Interlude, K::Stage}},
      {20, 4, 1, true, {10, 0, 9}, {{8, 3}, {9, 3}, {0, 0}}, {K::Interlude, K::Stage}},
      // After the last stage: the ending, whatever the request.
      {21, 7, 3, true, {18, 17, 14}, {{0, 0}, {11, 4}, {6, 4}}, {K::Ending}},
      {10, 7, 3, false, {0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}, {K::Ending}},
      // Other states load nothing.
      {5, 1, 1, false, {0, 0, 0}, {{0, 0}, {0, 0}, {0, 0}}, {}},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " stage " << c.stage);
    const AdvLoadPlan p = PlanAdvLoad(c.kind, c.stage, c.heroine);
    EXPECT_EQ(p.textures, c.textures);
    EXPECT_EQ(std::vector<int>(p.backdrops, p.backdrops + 3), c.backdrops);
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(p.standFile[4 + g], c.guests[static_cast<std::size_t>(g)][0]) << "character " << 5 + g;
      EXPECT_EQ(p.standPictures[4 + g], c.guests[static_cast<std::size_t>(g)][1]) << "character " << 5 + g;
    }
    if (c.textures) {
      // The heroines and the fourth character in every stage.
      EXPECT_EQ(std::vector<int>(p.standFile, p.standFile + 4), (std::vector<int>{1, 2, 3, 4}));
      EXPECT_EQ(std::vector<int>(p.standPictures, p.standPictures + 4), (std::vector<int>{3, 6, 5, 1}));
    }
    EXPECT_EQ(p.scripts, c.scripts);
  }
}

TEST(NovelScriptNames, ByKindHeroineAndStage) {
  EXPECT_EQ(NovelScriptFileName(K::Stage, 1, 3), "Novel_Siora_Stage3.txt");
  EXPECT_EQ(NovelScriptFileName(K::BeforeBoss, 2, 1), "BeforeBoss_Lapis_Stage1.txt");
  EXPECT_EQ(NovelScriptFileName(K::AfterBoss, 3, 5), "AfterBoss_Thorez_Stage5.txt");
  EXPECT_EQ(NovelScriptFileName(K::BeforeMidBoss, 1, 6), "BeforeMBoss_Siora_Stage6.txt");
  EXPECT_EQ(NovelScriptFileName(K::AfterMidBoss, 2, 6), "AfterMBoss_Lapis_Stage6.txt");
  EXPECT_EQ(NovelScriptFileName(K::Interlude, 0, 4), "Interlude_Stage4.txt");
  EXPECT_EQ(NovelScriptFileName(K::Ending, 3, 7), "Novel_Thorez_Ending.txt");
  EXPECT_EQ(NovelScriptFileName(K::Stage, 4, 1), "");
  EXPECT_EQ(PageSlotOf(K::Ending).pages, &g_InterludePages);
}

// The scene loader over the generated pack, without a device: the
// scripts and their pages, no pictures.
class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    CreateGamePools();
    g_AdvLoaded = 0;  // as at start-up
    const char* bin = std::getenv("QUINTARA_BINARY_DIR");
    const std::filesystem::path pak = (bin != nullptr ? std::filesystem::path(bin) : std::filesystem::path(".")) / "data.pak";
    ASSERT_TRUE(std::filesystem::exists(pak)) << "build the data_pak target first: " << pak;
    oldRoot_ = PackRootName();
    SetPackRootName((pak.parent_path() / "data").string());
    SetPackPassword("");
  }
  void TearDown() override {
    CancelLoaderThreads();
    WaitForLoaderThreads();
    ClearLetters();
    DeleteAllNovelPages();
    ReleaseAdvTextures();
    DestroyAllPools();
    SetPackRootName(oldRoot_);
    ResetGlobalsToInitialValues();
  }
  std::string oldRoot_;
};

TEST_F(SceneLoad, ResultTallyLoadsTheInterludeAndTheStoryOfTheNextStage) {
  g_AdvLoadKind = 21;
  g_Stage = 2;
  SelectedHeroine() = 2;
  AdvLoadThread();
  EXPECT_EQ(g_AdvLoaded, 1);
  EXPECT_EQ(g_NovelScriptSet, 1);
  EXPECT_GE(g_InterludePageCount, 2);
  EXPECT_GE(g_StageNovelPageCount, 2);
  EXPECT_EQ(g_BeforeBossPages, nullptr);
  ASSERT_TRUE(StartLetter(NovelPages::StageNovel));
  EXPECT_EQ(g_NovelActive, 1);
  // The glyph runs are there, one record a character.
  const NovelPage& first = g_StageNovelPages[0];
  EXPECT_EQ(static_cast<int>(first.textGlyphs[0].size()), first.TextCount(0));
  EXPECT_EQ(static_cast<int>(first.rubyGlyphs[0].size()), first.RubyCount(0));
}

// A heroine with no scripts of her own: the story scene is missing, so it
// has no page and ends at once; the interlude is everyone's and shows.
TEST_F(SceneLoad, MissingScriptEndsItsSceneAtOnce) {
  g_AdvLoadKind = 19;
  g_Stage = 1;
  SelectedHeroine() = 4;
  AdvLoadThread();
  EXPECT_EQ(g_StageNovelPages, nullptr);
  EXPECT_EQ(g_StageNovelPageCount, 0);
  g_NovelActive = 1;
  EXPECT_FALSE(StartLetter(NovelPages::StageNovel));
  EXPECT_EQ(g_NovelActive, 0);
  EXPECT_TRUE(g_LetterList->Empty());
  EXPECT_TRUE(StartLetter(NovelPages::Interlude));
}

// Quitting while the loader waits for its next step: it stops there,
// publishes no pages and reports nothing.
TEST_F(SceneLoad, CancelledLoaderLeavesNothingBehind) {
  g_AdvLoadKind = 10;
  g_Stage = 6;
  SelectedHeroine() = 1;
  {
    std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
    StartAdvLoad();
    CancelLoaderThreads();
  }
  WaitForLoaderThreads();
  EXPECT_EQ(g_AdvLoaded, 0);
  EXPECT_EQ(g_BeforeBossPages, nullptr);
  EXPECT_EQ(g_AfterMidBossPages, nullptr);
  // Loading works again once the loaders have ended.
  AdvLoadThread();
  EXPECT_EQ(g_AdvLoaded, 1);
  EXPECT_GE(g_BeforeMidBossPageCount, 2);
  EXPECT_GE(g_AfterMidBossPageCount, 2);
}

}  // namespace
