#include "stage/background_tiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "stage/field_test_fixture.h"

namespace {

using BackgroundTilesTest = FieldTest;

template <class T>
std::vector<T*> Tiles(TaskList* layer) {
  std::vector<T*> out;
  for (Task* t = layer->First(); t != layer->ActiveSentinel(); t = t->next) out.push_back(static_cast<T*>(t));
  return out;
}

// One update of every layer at stage frame `frame`, as the play step runs it.
void UpdateLayers(int frame) {
  g_StageFrame = frame;
  UpdateList(g_FarBackGroundList);
  UpdateList(g_MiddleBackGroundList);
  UpdateList(g_NearBackGroundList);
}

TEST_F(BackgroundTilesTest, ATileIsReplacedOnlyOnceItsRightEdgeIsNegative) {
  g_Stage = 1;
  MakeFarBackGround(256.0f, 240.0f, 1.0f, 0.0f, 0, 0);
  MakeFarBackGround(768.0f, 240.0f, 1.0f, 0.0f, 0, 1);
  MakeFarBackGround(1152.0f, 240.0f, 1.0f, 0.0f, 0, 2);
  for (int i = 0; i < 512; ++i) UpdateList(g_FarBackGroundList);
  auto tiles = Tiles<FarBackGround>(g_FarBackGroundList);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_FLOAT_EQ(RightEdge(tiles[0]->corners), 0.0f);  // exactly 0: it stays
  UpdateList(g_FarBackGroundList);
  tiles = Tiles<FarBackGround>(g_FarBackGroundList);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0]->piece, 1);
  // The successor keeps the piece, takes the next layout index and follows
  // the third tile (right edge 1280 - 513 = 767) edge to edge.
  const FarBackGround& next = *tiles[2];
  EXPECT_EQ(next.piece, 0);
  EXPECT_EQ(next.layoutIndex, 1);
  EXPECT_FLOAT_EQ(next.x, 767.0f + 256.0f);
  EXPECT_FLOAT_EQ(LeftEdge(next.corners), RightEdge(tiles[1]->corners));
}

TEST_F(BackgroundTilesTest, AStoppedScrollOrAPauseHoldsTheLayer) {
  g_Stage = 4;
  MakeNearBackGround(256.0f, 240.0f, 2.0f, 0.0f, 0, 0, 0.5f, 0.005f);
  g_ScrollActive = 0;
  UpdateList(g_NearBackGroundList);
  g_ScrollActive = 1;
  g_TimeStep = 0;
  UpdateList(g_NearBackGroundList);
  EXPECT_FLOAT_EQ(Tiles<NearBackGround>(g_NearBackGroundList)[0]->x, 256.0f);
}

// Stage 2 speeds its layers up, slows them down again before the boss and
// drops the far layer at frame 9000. Columns: stage frame, the speed of each
// layer after that frame's update, and how far the far and near strips have
// moved.
TEST_F(BackgroundTilesTest, StageTwoSpeedScheduleOverTime) {
  g_Stage = 2;
  for (int i = 0; i < 3; ++i) {
    const float x = 512.0f * static_cast<float>(i) + 256.0f - (i == 2 ? 128.0f : 0.0f);
    MakeFarBackGround(x, 240.0f, 1.0f, 0.0f, 0, i);
    MakeMiddleBackGround(x, 240.0f, 1.6f, 0.0f, 0, i, 0.5f, 0.005f);
    MakeNearBackGround(x, 240.0f, 3.2f, 0.0f, 0, i, 0.5f, 0.005f);
  }
  // The speeds step up to just past each target, so the strips run up to
  // a few pixels ahead of the exact sums.
  // Distance a strip of pieces 512, 512, 256 has moved: where the first
  // tile stands in the strip less where it stands on screen.
  auto moved = [](TaskList* layer) {
    const auto* t = static_cast<const FarBackGround*>(layer->First());
    static constexpr float kPieceStart[3] = {0.0f, 512.0f, 1024.0f};
    return 1280.0f * static_cast<float>(t->layoutIndex) + kPieceStart[t->piece] - t->corners.corner[0].x;
  };
  auto nearMoved = [](TaskList* layer) {
    const auto* t = static_cast<const NearBackGround*>(layer->First());
    static constexpr float kPieceStart[3] = {0.0f, 512.0f, 1024.0f};
    return 1280.0f * static_cast<float>(t->layoutIndex) + kPieceStart[t->piece] - t->corners.corner[0].x;
  };
  struct Row {
    int frame;
    float far, middle, near;
    float farMoved, nearMoved;  // < 0: not checked
  };
  const Row rows[] = {
      {0, 1.001f, 1.6016f, 3.2032f, 1.0f, 3.2f},
      {499, 1.5f, 2.4f, 4.8f, 624.75f, 1999.2f},
      {999, 2.0f, 3.2f, 6.4f, 1499.5f, 4798.4f},
      {2700, 2.0f, 3.2f, 6.4f, 4901.5f, 15684.8f},
      {3700, 3.0f, 6.4f, 12.8f, 7401.0f, -1.0f},
      {5750, 3.0f, 6.4f, 12.8f, 13551.0f, -1.0f},
      {6750, 4.0f, 9.6f, 18.2f, 17050.5f, -1.0f},
      {8700, 4.0f, 9.6f, 18.2f, -1.0f, -1.0f},
      {9700, -1.0f, 2.0f, 4.0f, -1.0f, -1.0f},
      {10150, -1.0f, 2.0f, 4.0f, -1.0f, -1.0f},
      {10500, -1.0f, 2.0f, 4.0f, -1.0f, -1.0f},
  };
  int frame = 0;
  for (const Row& row : rows) {
    for (; frame <= row.frame; ++frame) UpdateLayers(frame);
    SCOPED_TRACE(row.frame);
    if (row.far < 0.0f) {
      EXPECT_TRUE(g_FarBackGroundList->Empty());
    } else {
      ASSERT_EQ(g_FarBackGroundList->Count(), 3);
      EXPECT_NEAR(TileSpeedX(g_FarBackGroundList->First()), row.far, 0.0011f);
    }
    for (Task* t = g_MiddleBackGroundList->First(); t != g_MiddleBackGroundList->ActiveSentinel(); t = t->next) {
      EXPECT_NEAR(TileSpeedX(t), row.middle, 0.021f);
    }
    EXPECT_NEAR(TileSpeedX(g_NearBackGroundList->First()), row.near, 0.041f);
    if (row.farMoved >= 0.0f) {
      EXPECT_NEAR(moved(g_FarBackGroundList), row.farMoved, 4.0f);
    }
    if (row.nearMoved >= 0.0f) {
      EXPECT_NEAR(nearMoved(g_NearBackGroundList), row.nearMoved, 8.0f);
    }
  }
}

TEST_F(BackgroundTilesTest, StageTwoFrame8701PushesOnlyPieceZeroMiddleTilesEvenWhilePaused) {
  g_Stage = 2;
  MakeMiddleBackGround(256.0f, 240.0f, 5.0f, 0.0f, 0, 0, 0.5f, 0.005f);
  MakeMiddleBackGround(768.0f, 240.0f, 5.0f, 0.0f, 0, 1, 0.5f, 0.005f);
  g_TimeStep = 0;
  UpdateLayers(8701);
  auto tiles = Tiles<MiddleBackGround>(g_MiddleBackGroundList);
  EXPECT_FLOAT_EQ(tiles[0]->speedX, 5.0f + (400.0f - 512.0f) / 450.0f);
  EXPECT_FLOAT_EQ(tiles[1]->speedX, 5.0f);
}

TEST_F(BackgroundTilesTest, StageTwoEndPictureStandsAllLayersForTheBoss) {
  g_Stage = 2;
  g_MiddleLayout[4] = 7;
  MakeMiddleBackGround(700.0f, 240.0f, 4.0f, 0.0f, 4, 2, 0.5f, 0.005f);
  MakeNearBackGround(256.0f, 240.0f, 8.0f, 0.0f, 0, 0, 0.5f, 0.005f);
  UpdateLayers(9500);  // right edge 824: not yet
  EXPECT_EQ(g_MidBossKills, 0);
  for (int i = 0; i < 60 && g_MidBossKills == 0; ++i) UpdateLayers(9500);
  EXPECT_EQ(g_MidBossKills, 10);
  const float nearX = Tiles<NearBackGround>(g_NearBackGroundList)[0]->x;
  UpdateLayers(9500);
  EXPECT_FLOAT_EQ(Tiles<NearBackGround>(g_NearBackGroundList)[0]->x, nearX);
}

TEST_F(BackgroundTilesTest, EndPictureStopsTheScrollOnlyWithItsLastPiece) {
  g_Stage = 1;
  g_MiddleLayout[3] = 5;
  MakeMiddleBackGround(700.0f, 240.0f, 2.0f, 0.0f, 3, 1, 0.5f, 0.005f);
  for (int i = 0; i < 200; ++i) UpdateList(g_MiddleBackGroundList);
  EXPECT_EQ(g_ScrollActive, 1);  // piece 1 of the end picture does not stop it
  ClearList(g_MiddleBackGroundList);
  MakeMiddleBackGround(796.0f, 240.0f, 2.0f, 0.0f, 3, 2, 0.5f, 0.005f);  // right edge 924
  int updates = 0;
  while (g_ScrollActive != 0 && updates < 1000) {
    UpdateList(g_MiddleBackGroundList);
    ++updates;
  }
  EXPECT_EQ(updates, 130);  // right edge 664 < 666 on the 130th update
  EXPECT_EQ(g_MiddleBackGroundList->Count(), 1);
}

TEST_F(BackgroundTilesTest, StageFiveFarTilesMoveTwiceTheirSpeedAndMiddleTilesStopAfterIndexTwelve) {
  g_Stage = 5;
  MakeFarBackGround(240.0f, 336.0f, 0.0f, -0.03f, 0, 0);
  UpdateList(g_FarBackGroundList);
  EXPECT_NEAR(static_cast<FarBackGround*>(g_FarBackGroundList->First())->y, 336.06f, 1e-4f);

  MakeMiddleBackGround(240.0f, 760.0f, 0.0f, -0.5f, 10, 0, 0.5f, 0.005f);  // top edge 504
  MakeMiddleBackGround(240.0f, 760.0f, 0.0f, -0.5f, 11, 0, 0.5f, 0.005f);
  for (int i = 0; i < 17; ++i) UpdateList(g_MiddleBackGroundList);
  auto tiles = Tiles<MiddleBackGround>(g_MiddleBackGroundList);
  ASSERT_EQ(tiles.size(), 1u);  // index 10 went on as 12, index 11 had no successor
  EXPECT_EQ(tiles[0]->layoutIndex, 12);
}

TEST_F(BackgroundTilesTest, StageFiveGlowPulsesBetweenZeroAndSevenTenths) {
  g_Stage = 5;
  MakeMiddleBackGround(240.0f, 240.0f, 0.0f, 0.0f, 0, 0, 0.5f, 0.005f);
  auto* tile = static_cast<MiddleBackGround*>(g_MiddleBackGroundList->First());
  g_TimeStep = 0;  // the pulse runs paused or not
  std::vector<float> turns;
  float last = tile->glowStep;
  for (int i = 0; i < 400; ++i) {
    UpdateList(g_MiddleBackGroundList);
    if ((tile->glowStep > 0.0f) != (last > 0.0f)) turns.push_back(tile->glowAlpha);
    last = tile->glowStep;
  }
  ASSERT_GE(turns.size(), 3u);
  EXPECT_FLOAT_EQ(turns[0], 0.7f);
  EXPECT_FLOAT_EQ(turns[1], 0.0f);
  EXPECT_FLOAT_EQ(turns[2], 0.7f);
}

TEST_F(BackgroundTilesTest, StageSixMiddlePathPlacesTheNextTileBySide) {
  g_Stage = 6;
  g_MiddleLayout.fill(1);
  g_MiddleLayout[6] = 0;  // the tile after index 3 is a short one
  MakeMiddleBackGround(336.0f, 240.0f, 0.0f, 1.0f, 0, 0, 0.5f, 0.005f);   // moving up
  MakeMiddleBackGround(336.0f, 912.0f, 0.0f, 1.0f, 1, 0, 0.5f, 0.005f);
  MakeMiddleBackGround(336.0f, 1584.0f, 0.0f, 1.0f, 2, 0, 0.5f, 0.005f);
  g_MiddleSpawnSide = 1;
  // The first tile's bottom edge (576) passes 0 on the 577th update.
  for (int i = 0; i < 577; ++i) UpdateList(g_MiddleBackGroundList);
  auto tiles = Tiles<MiddleBackGround>(g_MiddleBackGroundList);
  ASSERT_EQ(tiles.size(), 3u);
  const MiddleBackGround& third = *tiles[1];
  const MiddleBackGround& made = *tiles[2];
  EXPECT_EQ(made.layoutIndex, 3);
  EXPECT_FLOAT_EQ(made.x, third.x);
  EXPECT_FLOAT_EQ(made.y, BottomEdge(third.corners) + 336.0f);

  // A tile moving down leaves once its top edge passes 512; a byte outside
  // 1..12 next puts the successor 80 away.
  ClearList(g_MiddleBackGroundList);
  MakeMiddleBackGround(336.0f, 240.0f, 0.0f, -1.0f, 3, 0, 0.5f, 0.005f);  // top edge -96
  g_MiddleSpawnSide = 2;
  for (int i = 0; i < 608; ++i) UpdateList(g_MiddleBackGroundList);
  tiles = Tiles<MiddleBackGround>(g_MiddleBackGroundList);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_FLOAT_EQ(TopEdge(tiles[0]->corners), 512.0f);  // stays
  UpdateList(g_MiddleBackGroundList);
  tiles = Tiles<MiddleBackGround>(g_MiddleBackGroundList);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0]->layoutIndex, 6);
  // Made 80 above the leaving tile's top edge (513), then moved once in the
  // same walk.
  EXPECT_FLOAT_EQ(tiles[0]->y, 513.0f - 80.0f + 1.0f);
}

// The path turns up but the layout still places tiles to the right: each
// successor would be above the field already and would leave in the same
// walk, making the next, without end. None is made; the layer runs out.
TEST_F(BackgroundTilesTest, StageSixSuccessorAlreadyOffTheFieldIsNotMade) {
  g_Stage = 6;
  g_MiddleLayout.fill(1);
  for (int i = 0; i < 3; ++i) {
    MakeMiddleBackGround(336.0f + 672.0f * static_cast<float>(i), 240.0f, 0.0f, 1.0f, i, 0, 0.5f, 0.005f);
  }
  ASSERT_EQ(g_MiddleSpawnSide, 0);
  // Bottom edges at 576: all three pass 0 on the 577th update.
  for (int i = 0; i < 576; ++i) UpdateList(g_MiddleBackGroundList);
  EXPECT_EQ(Tiles<MiddleBackGround>(g_MiddleBackGroundList).size(), 3u);
  UpdateList(g_MiddleBackGroundList);
  EXPECT_TRUE(Tiles<MiddleBackGround>(g_MiddleBackGroundList).empty());
}

TEST_F(BackgroundTilesTest, StageSixFarTilesOfLowBytesNeverComeBack) {
  g_Stage = 6;
  g_FarLayout[0] = 1;
  g_FarLayout[1] = 3;
  MakeFarBackGround(256.0f, 240.0f, 10.0f, 0.0f, 0, 0);
  MakeFarBackGround(768.0f, 240.0f, 10.0f, 0.0f, 1, 0);
  for (int i = 0; i < 110; ++i) UpdateList(g_FarBackGroundList);
  auto tiles = Tiles<FarBackGround>(g_FarBackGroundList);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_LT(RightEdge(tiles[0]->corners), 0.0f);  // byte 1: scrolls on, never replaced
  EXPECT_EQ(tiles[1]->layoutIndex, 1);            // byte 3: replaced, same index
  EXPECT_GT(tiles[1]->x, 0.0f);
}

TEST_F(BackgroundTilesTest, LayoutBytesAndPicturesOutsideTheirTablesDrawNothing) {
  g_Stage = 1;
  g_FarLayout[255] = 1;
  EXPECT_EQ(LayoutByte(g_FarLayout, 255), 1);
  EXPECT_EQ(LayoutByte(g_FarLayout, 256), 0);
  EXPECT_EQ(LayoutByte(g_FarLayout, -1), 0);
  plat::Texture* texture = nullptr;
  EXPECT_TRUE(TilePicture(TileLayer::Far, 0, 2, texture));
  EXPECT_FALSE(TilePicture(TileLayer::Far, 1, 0, texture));     // stage 1 has one far picture
  EXPECT_FALSE(TilePicture(TileLayer::Far, -1, 0, texture));    // byte 0
  EXPECT_FALSE(TilePicture(TileLayer::Middle, 0, 3, texture));  // three pieces
  EXPECT_TRUE(TilePicture(TileLayer::Middle, 4, 0, texture));
  EXPECT_FALSE(TilePicture(TileLayer::Middle, 5, 0, texture));
  g_Stage = 7;
  EXPECT_FALSE(TilePicture(TileLayer::Far, 0, 0, texture));
  // A negative byte from the file names no picture either.
  g_Stage = 1;
  g_NearLayout[0] = -100;
  EXPECT_EQ(LayoutPicture(g_NearLayout, 0, 3), -1);
}

TEST_F(BackgroundTilesTest, SpeedsAndIndicesOfAnyLayerAndNothingForOtherObjects) {
  g_Stage = 6;
  MakeMiddleBackGround(336.0f, 240.0f, 1.0f, 0.0f, 0, 0, 0.5f, 0.005f);
  Task* tile = g_MiddleBackGroundList->First();
  SetMiddleTileDirection(tile, 0.0f, -1.0f);
  EXPECT_FLOAT_EQ(TileSpeedX(tile), 0.0f);
  EXPECT_FLOAT_EQ(TileSpeedY(tile), -1.0f);
  TileLayoutIndex(tile) = 17;
  EXPECT_EQ(static_cast<MiddleBackGround*>(tile)->layoutIndex, 17);
  EXPECT_FLOAT_EQ(TileSpeedX(nullptr), 0.0f);
  EXPECT_EQ(TileLayoutIndex(nullptr), 0);
}

}  // namespace
