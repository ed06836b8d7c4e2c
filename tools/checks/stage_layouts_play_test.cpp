// The layouts a fresh game folder starts with, played by the game's own
// background layers and stage timeline: every stage's scenery covers the
// field up to its boss and ends on its end picture, whenever the
// mid-bosses fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "records/save_data.h"
#include "stage/background_tiles.h"
#include "stage/stage_start.h"
#include "stage/stage_timeline.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "tools/pack_builder.h"
#include "tools/placeholder_art.h"
#include "tools/stage_layouts.h"

namespace {

enum Layer { kFar, kMiddle, kNear, kLayerCount };

// The stage's slot of the file into the three tables, as the stage start
// reads it.
void LoadSlot(int stage) {
  const std::vector<std::uint8_t> file = packtool::MakeStageLayoutFile();
  const std::size_t at = static_cast<std::size_t>(stage - 1) * kStageSlotSize;
  for (std::size_t i = 0; i < kLayoutSize; ++i) {
    g_NearLayout[i] = static_cast<std::int8_t>(file[at + i]);
    g_MiddleLayout[i] = static_cast<std::int8_t>(file[at + kLayoutSize + i]);
    g_FarLayout[i] = static_cast<std::int8_t>(file[at + 2 * kLayoutSize + i]);
  }
}

struct TileView {
  QuadCorners box;
  int byte;
};

template <typename T>
std::vector<TileView> TilesOf(TaskList* list, const TileLayout& layout) {
  std::vector<TileView> tiles;
  const int count = list->Count();
  Task* t = list->First();
  for (int k = 0; k < count; ++k, t = t->next) {
    const auto* tile = static_cast<const T*>(t);
    tiles.push_back({tile->corners, LayoutByte(layout, tile->layoutIndex)});
  }
  return tiles;
}

std::vector<TileView> Tiles(Layer layer) {
  switch (layer) {
    case kFar:
      return TilesOf<FarBackGround>(g_FarBackGroundList, g_FarLayout);
    case kMiddle:
      return TilesOf<MiddleBackGround>(g_MiddleBackGroundList, g_MiddleLayout);
    default:
      return TilesOf<NearBackGround>(g_NearBackGroundList, g_NearLayout);
  }
}

int PictureCount(int stage, Layer layer) {
  const BackgroundSetSize size = BackgroundSetSizeOf(stage);
  return layer == kFar ? size.far : layer == kMiddle ? size.middle : size.near;
}

// Every point of a grid over the field lies on a tile of the layer that
// shows a picture.
bool Covers(int stage, Layer layer) {
  const std::vector<TileView> tiles = Tiles(layer);
  const int count = PictureCount(stage, layer);
  for (float y = 0.5f; y < 480.0f; y += 16.0f) {
    for (float x = 0.5f; x < 640.0f; x += 16.0f) {
      bool covered = false;
      for (const TileView& t : tiles) {
        covered = covered || (t.byte >= 1 && t.byte <= count && x >= t.box.corner[0].x &&
                              x <= t.box.corner[2].x && y >= t.box.corner[0].y && y <= t.box.corner[2].y);
      }
      if (!covered) return false;
    }
  }
  return true;
}

// Every tile of the layer that reaches into the field shows `byte`.
bool ShowsOnly(Layer layer, int byte) {
  for (const TileView& t : Tiles(layer)) {
    const bool onField = t.box.corner[2].x > 0.0f && t.box.corner[0].x < 640.0f;
    if (onField && t.byte != byte) return false;
  }
  return true;
}

struct StageCase {
  int stage;
  int endLayer;        // the layer whose end picture stops the scroll
  int endByte;         // -1: the stage has none
  int lastFightEnd;    // the end picture may not stand before this frame
  int bossFrame;       // the scenery must stand (or still cover) until here
};

const StageCase kStages[] = {
    {1, kMiddle, 5, 7020, 10700},  {2, kMiddle, 7, 9000, 10450}, {3, kNear, 5, 10250, 11700},
    {4, kMiddle, 6, 6900, 12600},  {5, kMiddle, -1, 0, 12700},   {6, kMiddle, -1, 0, 13434},
};

// The pictures of the stage's middle layer that the pack paints opaque
// everywhere: they hide whatever lies behind them.
std::vector<bool> OpaqueMiddlePictures(int stage) {
  std::vector<std::uint8_t> font;
  EXPECT_TRUE(packtool::ReadWholeFile(packtool::kDefaultFontPath, font));
  packtool::TextPainter text(font);
  const int count = BackgroundSetSizeOf(stage).middle;
  std::vector<bool> opaque(static_cast<std::size_t>(count + 1), false);
  const std::string prefix = "32_STG_BACKGROUND_STAGE" + std::to_string(stage) + "_MIDDLE_";
  for (const packtool::AssetFile& f : packtool::ExpandAssetTable(packtool::AssetTable())) {
    if (f.name.rfind(prefix, 0) != 0) continue;
    const int picture = std::stoi(f.name.substr(prefix.size()));
    if (picture < 1 || picture > count) continue;
    const packtool::Canvas c = packtool::PaintPicture(f, text);
    bool whole = true;
    for (int y = 0; y < c.Height() && whole; ++y) {
      for (int x = 0; x < c.Width() && whole; ++x) whole = c.Pixel(x, y)[3] >= 0.999f;
    }
    // A picture is opaque when every one of its pieces is.
    const bool firstPiece = f.name.substr(prefix.size()).find("_1.") != std::string::npos;
    opaque[static_cast<std::size_t>(picture)] = (firstPiece || opaque[static_cast<std::size_t>(picture)]) && whole;
  }
  return opaque;
}

// Every point of a grid over the field lies on a far tile or on a middle
// tile whose picture is opaque: the sky shows no bare screen.
bool SkyCovered(const std::vector<bool>& opaqueMiddle) {
  std::vector<TileView> cover = Tiles(kFar);
  for (const TileView& t : Tiles(kMiddle)) {
    if (t.byte >= 1 && t.byte < static_cast<int>(opaqueMiddle.size()) && opaqueMiddle[static_cast<std::size_t>(t.byte)]) {
      cover.push_back(t);
    }
  }
  for (float y = 0.5f; y < 480.0f; y += 16.0f) {
    for (float x = 0.5f; x < 640.0f; x += 16.0f) {
      bool covered = false;
      for (const TileView& t : cover) {
        covered = covered || (x >= t.box.corner[0].x && x <= t.box.corner[2].x && y >= t.box.corner[0].y &&
                              y <= t.box.corner[2].y);
      }
      if (!covered) return false;
    }
  }
  return true;
}

struct Scenery {
  int standFrame = -1;                        // the end picture holds the layers from here
  int bareSky = -1;                           // the first frame the sky left the screen bare
  int firstGap[kLayerCount] = {-1, -1, -1};  // a layer first left part of the field bare
  int lastGap[kLayerCount] = {-1, -1, -1};
};

class StageLayoutsPlay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    BuildTrigTables();
    CreateGamePools();
    g_GameState = GameState::StagePlay;
    g_NoNovelMode = 1;
    g_QualityLevel = 0;  // all three layers
  }
  void TearDown() override {
    DestroyAllPools();
    FreeTrigTables();
    for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) layout->fill(1);
    ResetGlobalsToInitialValues();
  }

  // Plays the stage's scenery up to its boss, as the stage start lays it
  // out and the play step moves it; each mid-boss falls `killAfter` frames
  // into its fight (never when negative).
  static Scenery Play(const StageCase& c, int killAfter, const std::vector<bool>* opaqueMiddle = nullptr) {
    Scenery run;
    g_Stage = c.stage;
    LoadSlot(c.stage);
    g_StageClock = g_StageFrame = 0;
    g_ScrollActive = 1;
    g_TimeStep = 1;
    g_MidBossKills = g_MidBossWindow1 = g_MidBossWindow2 = g_BeatHold = 0;
    ClearSceneryChange();
    g_PlayerDate.position[0] = 100.0f;
    g_PlayerDate.position[1] = 240.0f;
    // As the stage start empties them.
    for (TaskList* l : {g_FarBackGroundList, g_MiddleBackGroundList, g_NearBackGroundList}) ClearList(l);
    LayOutBackgrounds(c.stage);
    int fightOpened = -1;
    int fightNeeds = 0;
    while (g_StageClock <= c.bossFrame && g_StageExitPhase == 0) {
      g_StageFrame = g_StageClock;
      const int f = g_StageFrame;
      if (killAfter >= 0 && fightOpened >= 0 && f == fightOpened + killAfter) g_MidBossKills = fightNeeds;
      UpdateList(g_FarBackGroundList);
      UpdateList(g_MiddleBackGroundList);
      UpdateList(g_NearBackGroundList);
      const int windows = g_MidBossWindow1 + g_MidBossWindow2;
      RunStageTimeline();
      if (g_MidBossWindow1 + g_MidBossWindow2 > windows || (c.stage == 6 && f == 5545)) {
        fightOpened = f;
        fightNeeds = c.stage == 1 && g_MidBossWindow2 == 0 ? 2 : 1;
      }
      const bool stands = c.stage == 2 ? g_MidBossKills == 10 : g_ScrollActive == 0;
      if (run.standFrame < 0 && c.endByte > 0 && stands && ShowsOnly(static_cast<Layer>(c.endLayer), c.endByte)) {
        run.standFrame = f;
      }
      if (opaqueMiddle != nullptr && run.bareSky < 0 && !SkyCovered(*opaqueMiddle)) run.bareSky = f;
      for (int layer = 0; layer < kLayerCount; ++layer) {
        // Stage 3's island stands by itself; stage 5's middle layer ends
        // at its row 12 by design, the near layer then shows its picture.
        if ((c.stage == 3 || c.stage == 5) && layer == kMiddle) continue;
        if (!Covers(c.stage, static_cast<Layer>(layer))) {
          if (run.firstGap[layer] < 0) run.firstGap[layer] = f;
          run.lastGap[layer] = f;
        }
      }
      ++g_StageClock;
    }
    return run;
  }
};

TEST_P(StageLayoutsPlay, EveryLayerCoversTheFieldAndTheEndPictureStandsForTheBoss) {
  const StageCase& c = kStages[GetParam() - 1];
  for (int killAfter : {-1, 1, 600}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", mid-bosses fall after " << killAfter);
    const Scenery run = Play(c, killAfter);
    if (c.endByte > 0) {
      EXPECT_GT(run.standFrame, c.lastFightEnd);
      EXPECT_LE(run.standFrame, c.bossFrame);
    }
    for (int layer = 0; layer < kLayerCount; ++layer) {
      SCOPED_TRACE(testing::Message() << "layer " << layer);
      if (c.stage == 2 && layer == kFar) {
        // The far layer goes at frame 9000 and comes back with the end
        // picture, before that stands.
        EXPECT_TRUE(run.firstGap[layer] < 0 || run.firstGap[layer] >= 9000);
        EXPECT_LT(run.lastGap[layer], run.standFrame);
        continue;
      }
      EXPECT_EQ(run.firstGap[layer], -1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageLayoutsPlay, ::testing::Range(1, 7));

// Stage 2's far layer goes at frame 9000 and comes back with the end
// picture: meanwhile the middle layer's own sky covers the screen, so no
// frame shows it bare behind the clouds, whenever the mid-bosses fall.
TEST_F(StageLayoutsPlay, StageTwosSkyNeverLeavesTheScreenBare) {
  const std::vector<bool> opaque = OpaqueMiddlePictures(2);
  for (int killAfter : {-1, 1, 600}) {
    SCOPED_TRACE(testing::Message() << "mid-bosses fall after " << killAfter);
    const Scenery run = Play(kStages[1], killAfter, &opaque);
    EXPECT_EQ(run.bareSky, -1);
  }
}

TEST(StageLayoutFile, SevenSlotsOfNearMiddleAndFarWithEveryByteAPicture) {
  const std::vector<std::uint8_t> file = packtool::MakeStageLayoutFile();
  ASSERT_EQ(file.size(), static_cast<std::size_t>(kStageFileSize));
  for (int stage = 1; stage <= 6; ++stage) {
    for (int layer = 0; layer < kLayerCount; ++layer) {
      // The file's order: near, middle, far.
      const int table = layer == kNear ? 0 : layer == kMiddle ? 1 : 2;
      const int count = PictureCount(stage, static_cast<Layer>(layer));
      for (int i = 0; i < kLayoutSize; ++i) {
        const int byte = file[static_cast<std::size_t>((stage - 1) * kStageSlotSize + table * kLayoutSize + i)];
        if (count > 0) {
          EXPECT_TRUE(byte >= 1 && byte <= count) << stage << "/" << layer << "/" << i << ": " << byte;
        }
      }
    }
  }
  // The seventh slot, which no stage reads, holds the file's fill byte.
  for (int i = 6 * kStageSlotSize; i < kStageFileSize; ++i) EXPECT_EQ(file[static_cast<std::size_t>(i)], 1);
}

}  // namespace
