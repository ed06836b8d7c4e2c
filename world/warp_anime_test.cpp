/*
 * Drives warps through list updates and checks fade, jump, mesh, drift and picture order against
 * numbers worked out by hand. Each test makes one warp with MakeWarpAnime, steps it with
 * UpdateList and reads its fields through OnlyWarp. The pool and the globals are expected ready
 * from the fixture, and the frame counts hold for a g_TimeStep of 1.
 */
#include "world/warp_anime.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/asset_tables.h"
#include "core/trig_table.h"
#include "stage/background_tiles.h"
#include "stage/field_test_fixture.h"

namespace {

using WarpAnimeTest = FieldTest;

// The oldest warp (the caller knows there is one).
WarpAnime* OnlyWarp() { return static_cast<WarpAnime*>(g_WarpAnimeList->First()); }

TEST_F(WarpAnimeTest, ModeZeroFadesOutJumpsAndFadesInThenEnds) {
  g_Stage = 3;
  MakeWarpAnime(300.0f, 200.0f, 0, 64.0f, 64.0f, 0, 5, 100.0f, 150.0f);
  ASSERT_EQ(g_WarpAnimeList->Count(), 1);
  WarpAnime* w = OnlyWarp();
  // Leaves frame at 120 with mode still 0, since the jump waits for the start of the next update.
  for (int i = 0; i < 120; ++i) UpdateList(g_WarpAnimeList);
  // Adding up 1/120 steps rounds, hence the tolerance; the 0.5 steps of the amplitude are exact.
  EXPECT_NEAR(w->alpha, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(w->amplitude, 60.0f);
  EXPECT_EQ(w->mode, 0);
  UpdateList(g_WarpAnimeList);  // frame 120: the jump
  EXPECT_EQ(w->mode, 2);
  EXPECT_FLOAT_EQ(w->x, 100.0f);
  EXPECT_FLOAT_EQ(w->y, 150.0f);
  // The jump restarts at 60 and the same update already takes off 0.5.
  EXPECT_FLOAT_EQ(w->amplitude, 59.5f);
  EXPECT_NEAR(w->alpha, 1.0f / 120.0f, 1e-6f);
  // With the jump's own step these make 120 fade-in steps. The warp is still listed afterwards, so
  // w may be read until the next update.
  for (int i = 0; i < 119; ++i) UpdateList(g_WarpAnimeList);
  EXPECT_NEAR(w->alpha, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(w->amplitude, 0.0f);
  UpdateList(g_WarpAnimeList);  // frame 120 of mode 2: gone
  EXPECT_TRUE(g_WarpAnimeList->Empty());
}

TEST_F(WarpAnimeTest, LookSixFadesInAtHalfRateFromHalfGrey) {
  MakeWarpAnime(300.0f, 200.0f, 0, 64.0f, 64.0f, 2, 6, 0.0f, 0.0f);
  WarpAnime* w = OnlyWarp();
  EXPECT_FLOAT_EQ(w->red, 0.5f);
  EXPECT_FLOAT_EQ(w->alpha, 0.5f);
  UpdateList(g_WarpAnimeList);
  EXPECT_NEAR(w->alpha, 0.5f + 1.0f / 240.0f, 1e-6f);
}

TEST_F(WarpAnimeTest, MeshRowsCarryOneTravellingWave) {
  MakeWarpAnime(320.0f, 240.0f, 0, 50.0f, 40.0f, 2, 0, 0.0f, 0.0f);
  WarpAnime* w = OnlyWarp();
  UpdateList(g_WarpAnimeList);  // amplitude 59.5, phase 3500
  // Reset sets phase 0 and the first step back by 100 wraps to 3500.
  float a = 3500.0f;
  for (int j = 0; j < kWarpMeshSide; ++j) {
    const float wave = 59.5f * TableSin(static_cast<long long>(a));
    for (int i = 0; i < kWarpMeshSide; ++i) {
      // Column spacing is 2 * 50 / 10 = 10 and row spacing 2 * 40 / 10 = 8.
      EXPECT_FLOAT_EQ(w->mesh[i][j].x, 320.0f - 50.0f + static_cast<float>(j) * 10.0f) << i << "," << j;
      EXPECT_NEAR(w->mesh[i][j].y, 240.0f - 40.0f + static_cast<float>(i) * 8.0f + wave, 1e-3f) << i << "," << j;
    }
    a += 101.0f;
    // The angles run 3500, 1, 102 and so on up to 910 for the last column.
    if (a > 3600.0f) a -= 3600.0f;
  }
}

TEST_F(WarpAnimeTest, TheWarpDriftsWithTheFirstNearTile) {
  g_Stage = 1;
  MakeWarpAnime(300.0f, 200.0f, 0, 64.0f, 64.0f, 2, 0, 0.0f, 0.0f);
  UpdateList(g_WarpAnimeList);
  EXPECT_FLOAT_EQ(OnlyWarp()->x, 300.0f);  // no near tile: no drift
  MakeNearBackGround(256.0f, 240.0f, 3.0f, 0.0f, 0, 0, 0.5f, 0.005f);
  UpdateList(g_WarpAnimeList);
  EXPECT_FLOAT_EQ(OnlyWarp()->x, 297.0f);
  // With scrolling off the warp stays put although the near tile still exists.
  g_ScrollActive = 0;
  UpdateList(g_WarpAnimeList);
  EXPECT_FLOAT_EQ(OnlyWarp()->x, 297.0f);
}

// Look 5 shows the warp pictures 0..4 over its first 24 frames and holds
// picture 4; after the jump it plays them back from 4 to 0, 24 frames each.
TEST_F(WarpAnimeTest, WarpPicturesOfLookFive) {
  plat::Texture* fake[5];
  for (int i = 0; i < 5; ++i) {
    // Made-up addresses serve as distinct labels; they are only compared, never dereferenced.
    fake[i] = reinterpret_cast<plat::Texture*>(static_cast<std::uintptr_t>(0x1000 + 16 * i));
    g_Boss3WarpTextures[i] = fake[i];
  }
  MakeWarpAnime(300.0f, 200.0f, 0, 64.0f, 64.0f, 0, 5, 100.0f, 100.0f);
  WarpAnime* w = OnlyWarp();
  std::vector<int> shown;
  auto index = [&](plat::Texture* t) {
    for (int i = 0; i < 5; ++i) {
      if (t == fake[i]) return i;
    }
    return -1;
  };
  // One picture per update, as in a drawn frame. The warp lives through all 240 updates, so w
  // stays valid.
  for (int f = 0; f < 240; ++f) {
    UpdateList(g_WarpAnimeList);
    shown.push_back(index(WarpPicture(*w)));
  }
  // Cleared before the checks so that no made-up pointer stays in the global table.
  for (plat::Texture*& slot : g_Boss3WarpTextures) slot = nullptr;
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(shown[4], 0);
  EXPECT_EQ(shown[5], 1);
  EXPECT_EQ(shown[20], 4);
  EXPECT_EQ(shown[119], 4);
  // After the jump (update 121): 119 / 24 = 4, down to 0.
  EXPECT_EQ(shown[120], 4);
  // 24 calls later the counter is 95, and 95 / 24 = 3; after 118 calls it is 1, which gives
  // picture 0.
  EXPECT_EQ(shown[120 + 24], 3);
  EXPECT_EQ(shown[120 + 118], 0);
}

}  // namespace
