// The pack's story scripts read with the game's own parser: every scene has
// pages, and every page draws only what the scene loader loads for its
// stage; together they show every effect, window, motion and music number.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "novel/adv_loader.h"
#include "novel/novel_page.h"
#include "tools/asset_table.h"
#include "tools/story_texts.h"

namespace {

// The request kind whose load precedes a scene of the kind.
int LoaderKindFor(packtool::SceneKind kind) {
  switch (kind) {
    case packtool::SceneKind::Stage:
    case packtool::SceneKind::Interlude:
    case packtool::SceneKind::Ending:
      return 21;
    default:
      return 3;
  }
}

TEST(NovelScriptsCheck, EveryPageDrawsOnlyWhatItsStageLoads) {
  std::set<int> effects, windows, motions, music;
  int scripts = 0;
  for (const packtool::AssetFile& f : packtool::ExpandAssetTable(packtool::AssetTable())) {
    if (f.row->kind != packtool::AssetKind::Script) continue;
    SCOPED_TRACE(f.name);
    packtool::SceneKind kind;
    int heroine = 0, stage = 0;
    ASSERT_TRUE(packtool::SceneOfFileName(f.name, kind, heroine, stage));
    ++scripts;
    const std::string text = packtool::MakeNovelScript(kind, heroine, stage);
    int32_t count = 0;
    NovelPage* pages = ParseNovelScript(&count, text.data(), text.size());
    ASSERT_GE(count, 2);
    // The loader that ran before the scene, for a heroine of the script
    // (the interludes are the same for all three).
    const AdvLoadPlan plan = PlanAdvLoad(LoaderKindFor(kind), stage, heroine >= 1 ? heroine : 1);
    // The boss scenes draw with the pictures of the stage's earlier load.
    const AdvLoadPlan pictures = PlanAdvLoad(21, stage, heroine >= 1 ? heroine : 1);
    ASSERT_TRUE(pictures.textures);
    bool found = false;
    for (NovelScriptKind k : plan.scripts) {
      if (static_cast<int>(k) == static_cast<int>(kind)) found = true;
    }
    EXPECT_TRUE(found) << "the loader never reads this script";
    for (int p = 0; p < count; ++p) {
      SCOPED_TRACE(p);
      const NovelPage& page = pages[p];
      EXPECT_GE(page.backdrop, 1);
      EXPECT_LE(page.backdrop, 3);
      if (page.backdrop >= 1 && page.backdrop <= 3) {
        EXPECT_GT(pictures.backdrops[page.backdrop - 1], 0);
      }
      EXPECT_GE(page.windowStyle, 0);
      EXPECT_LE(page.windowStyle, 3);
      EXPECT_GE(page.effect, 0);
      EXPECT_LE(page.effect, 6);
      EXPECT_TRUE(page.music == 99 || (page.music >= 0 && page.music <= 5)) << int{page.music};
      EXPECT_GE(page.TextCount(0), 1);
      bool speaker = false;
      for (const StandRow& s : page.stands) {
        if (s.character == 0) continue;
        ASSERT_GE(s.character, 1);
        ASSERT_LE(s.character, 7);
        EXPECT_GT(pictures.standFile[s.character - 1], 0) << "character " << int{s.character};
        if (s.picture != 10) {
          EXPECT_LT(s.picture, pictures.standPictures[s.character - 1]);
        }
        speaker = speaker || s.speaking != 0;
        motions.insert(s.motion);
      }
      EXPECT_TRUE(speaker);
      effects.insert(page.effect);
      windows.insert(page.windowStyle);
      music.insert(page.music);
    }
    // Ruby on the first page (the last page of a script shows none).
    EXPECT_GE(pages[0].RubyCount(0) + pages[0].RubyCount(1), 1);
    DeleteNovelPages(pages, count);
  }
  EXPECT_EQ(scripts, 3 * 21 + 6);
  EXPECT_EQ(effects, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(windows, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(motions, (std::set<int>{0, 2, 3, 4, 5, 6}));
  EXPECT_EQ(music, (std::set<int>{0, 1, 2, 3, 4, 5, 99}));
}

}  // namespace
