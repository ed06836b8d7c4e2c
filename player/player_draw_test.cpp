#include "player/player_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "core/asset_tables.h"
#include "core/device_test_fixture.h"
#include "core/trig_table.h"
#include "player/player_task.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

// The drawing with a one-pixel picture in every slot it may show, so the
// picture it chose can be told by its slot.
class PlayerDrawTest : public SharedDeviceTest {
 protected:
  void SetUp() override {
    SharedDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
    BuildTrigTables();
    CreateGamePools();
    for (plat::Texture** set : {g_HeroineNormalTextures, g_HeroineCrossRangeTextures}) {
      for (int i = 0; i < 9; ++i) Fill(&set[i]);
    }
    Fill(&g_HeroineCrossRangeTextures[9]);
    Fill(&g_HeroineTurnTexture);
    task_ = new (PlayerTask::PoolTake()) PlayerTask(320.0f, 240.0f);
    PlayerDate& p = g_PlayerDate;
    p.heroine = 1;
    p.arsMagnaVariant = 1;
    p.facing = 1;
    p.invulnerableTimer = 0;
    p.idleFrame = p.swingFrame = p.turnFrame = p.turned = p.meleeStarted = p.shotHold = 0;
    p.blinkPhase = 0;
    p.swingStep = 60;
    p.meleeGauge = 0.0f;
    p.spriteQuad = BoxAround(320.0f, 240.0f, 64.0f, 64.0f);
    p.trail.fill(p.spriteQuad);
    p.colour[0] = p.colour[1] = p.colour[2] = p.colour[3] = 1.0f;
    g_ArsMagnaTimer = 0;
    g_ArsMagnaRequest = 0;
    g_QualityLevel = 2;
  }
  void TearDown() override {
    for (plat::Texture* t : made_) t->Release();
    for (plat::Texture*& t : g_HeroineNormalTextures) t = nullptr;
    for (plat::Texture*& t : g_HeroineCrossRangeTextures) t = nullptr;
    g_HeroineTurnTexture = nullptr;
    DestroyAllPools();
    FreeTrigTables();
    SharedDeviceTest::TearDown();
  }
  void Fill(plat::Texture** slot) {
    *slot = context_.Get()->CreateTexture(1, 1, plat::Usage::Managed);
    made_.push_back(*slot);
  }
  // The picture of each of `frames` frames, as (set, index): 'N' flight,
  // 'C' cross-range, 'T' turn.
  std::vector<std::pair<char, int>> Play(int frames) {
    std::vector<std::pair<char, int>> out;
    for (int f = 0; f < frames; ++f) {
      task_->Draw(context_, resources_);
      out.push_back(Slot(task_->texture));
    }
    return out;
  }
  static std::pair<char, int> Slot(plat::Texture* t) {
    for (int i = 0; i < 9; ++i) {
      if (t != nullptr && t == g_HeroineNormalTextures[i]) return {'N', i};
    }
    for (int i = 0; i < 10; ++i) {
      if (t != nullptr && t == g_HeroineCrossRangeTextures[i]) return {'C', i};
    }
    return {t != nullptr && t == g_HeroineTurnTexture ? 'T' : '?', 0};
  }

  PlayerTask* task_ = nullptr;
  std::vector<plat::Texture*> made_;
};

using Pictures = std::vector<std::pair<char, int>>;

// Downed, a heroine shows her first downed picture, then from the tenth
// frame her second; the second heroine has one, and keeps it (whatever an
// earlier heroine left in the second slot). The drawing moves nothing.
TEST_F(PlayerDrawTest, DownedEachHeroineShowsOnlyHerOwnPictures) {
  Fill(&g_HeroineDownTextures[0]);
  Fill(&g_HeroineDownTextures[1]);
  g_PlayerAlive = 0;
  g_PlayerDate.position[1] = 240.0f;
  for (int heroine = 1; heroine <= 3; ++heroine) {
    g_PlayerDate.heroine = heroine;
    std::vector<int> shown;
    for (int f = 0; f < 25; ++f) {
      g_PlayerDate.fallFrame = f;
      task_->Draw(context_, resources_);
      shown.push_back(task_->texture == g_HeroineDownTextures[0] ? 0 : task_->texture == g_HeroineDownTextures[1] ? 1 : -1);
    }
    std::vector<int> expected(25, 0);
    if (heroine != 2) std::fill(expected.begin() + 10, expected.end(), 1);
    EXPECT_EQ(shown, expected) << heroine;
    EXPECT_EQ(g_PlayerDate.fallFrame, 24);
    EXPECT_EQ(g_PlayerDate.position[1], 240.0f);
  }
  g_PlayerAlive = 1;
  g_HeroineDownTextures[0] = g_HeroineDownTextures[1] = nullptr;
}

TEST_F(PlayerDrawTest, FlightCyclesOfEachHeroine) {
  const struct {
    int heroine;
    std::vector<int> sequence;  // picture of each 10-frame entry
  } cases[] = {
      {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0}},
      {2, {0, 1, 2, 3, 4, 5, 6, 7, 0, 7, 6, 7, 0}},
      {3, {0, 1, 2, 1, 3, 4, 5, 4, 0, 1, 2, 1, 0}},
  };
  for (const auto& c : cases) {
    g_PlayerDate.heroine = c.heroine;
    g_PlayerDate.idleFrame = 0;
    const Pictures shown = Play(10 * static_cast<int>(c.sequence.size()));
    for (std::size_t e = 0; e < c.sequence.size(); ++e) {
      for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(shown[10 * e + static_cast<std::size_t>(f)], std::make_pair('N', c.sequence[e]))
            << "heroine " << c.heroine << " entry " << e;
      }
    }
  }
}

// The first heroine's 20-frame swing shows pictures 0 to 3; a counter that
// refilled her gauge shows picture 4 in its last 4 frames.
TEST_F(PlayerDrawTest, FirstHeroineSwingAndItsCounterPicture) {
  for (float gauge : {0.0f, 95.0f}) {
    g_PlayerDate.meleeStarted = 1;
    g_PlayerDate.meleeGauge = gauge;
    const Pictures shown = Play(21);
    for (int f = 0; f < 20; ++f) {
      const int expected = f >= 16 && gauge > 80.0f ? 4 : std::min(f / 5, 3);
      EXPECT_EQ(shown[static_cast<std::size_t>(f)], std::make_pair('C', expected)) << f << " gauge " << gauge;
    }
    EXPECT_EQ(shown[20].first, 'N');
    EXPECT_EQ(g_PlayerDate.swingStep, 21);  // the swing effect ran alongside
  }
}

TEST_F(PlayerDrawTest, SecondAndThirdHeroineSwingsRiseTheirCounters) {
  g_PlayerDate.heroine = 2;
  g_PlayerDate.meleeStarted = 1;
  Pictures shown = Play(40);
  const int lapis[8] = {0, 1, 2, 3, 4, 5, 5, 6};  // 6 shows as 5 and 7 as 6
  for (int f = 0; f < 39; ++f) {
    EXPECT_EQ(shown[static_cast<std::size_t>(f)], std::make_pair('C', lapis[(f + 1) / 5])) << f;
  }
  EXPECT_EQ(g_PlayerDate.swingFrame, 0);

  g_PlayerDate.heroine = 3;
  g_PlayerDate.counterToggle = 1;  // the second picture set
  g_PlayerDate.meleeStarted = 1;
  shown = Play(25);
  for (int f = 0; f < 24; ++f) {
    EXPECT_EQ(shown[static_cast<std::size_t>(f)], std::make_pair('C', (f + 1) / 5 + 5)) << f;
  }
  EXPECT_EQ(shown[24].first, 'N');
}

TEST_F(PlayerDrawTest, TurnPicturesByHeroine) {
  g_PlayerDate.turned = 1;
  Pictures shown = Play(11);
  for (int f = 0; f < 10; ++f) EXPECT_EQ(shown[static_cast<std::size_t>(f)].first, 'T') << f;
  EXPECT_EQ(shown[10].first, 'N');

  g_PlayerDate.heroine = 3;
  g_PlayerDate.turned = 1;
  shown = Play(10);
  for (int f = 0; f < 10; ++f) {
    EXPECT_EQ(shown[static_cast<std::size_t>(f)], std::make_pair('C', f / 5)) << f;
  }

  // The second heroine has no picture of her own for it.
  g_PlayerDate.heroine = 2;
  g_PlayerDate.turned = 1;
  shown = Play(3);
  EXPECT_EQ(shown[0].first, 'N');
}

// A pending special keeps the picture and the colour; the aura shows the
// request's picture.
TEST_F(PlayerDrawTest, APendingSpecialHoldsThePicture) {
  Play(3);
  g_PlayerDate.invulnerableTimer = 95;  // would flash red
  g_ArsMagnaRequest = 1;
  g_PlayerDate.arsMagnaVariant = 1;
  task_->Draw(context_, resources_);
  EXPECT_EQ(task_->texture, g_HeroineTurnTexture);  // the first special's aura picture
  EXPECT_FLOAT_EQ(g_PlayerDate.colour[1], 1.0f);
  g_PlayerDate.arsMagnaVariant = 0;
  g_PlayerDate.turnFrame = 0;
  task_->Draw(context_, resources_);
  EXPECT_EQ(Slot(task_->texture), std::make_pair('C', 1));
}

TEST_F(PlayerDrawTest, CountersStandWhileTheHeroinesTimeStands) {
  Play(15);
  const int idle = g_PlayerDate.idleFrame;
  g_PlayerTimeStep = 0;
  Play(30);
  EXPECT_EQ(g_PlayerDate.idleFrame, idle);
}

// Facing left, a draw of 60 past 120 gives 360, which is 0 again (the angle
// indexes the tables at ten times its value).
TEST(MuzzleSpark, AngleStaysOnTheCircle) {
  EXPECT_EQ(MuzzleSparkAngle(0, 1), 120);
  EXPECT_EQ(MuzzleSparkAngle(119, 1), 239);
  EXPECT_EQ(MuzzleSparkAngle(0, 0), 300);
  EXPECT_EQ(MuzzleSparkAngle(59, 0), 359);
  EXPECT_EQ(MuzzleSparkAngle(60, 0), 0);
  EXPECT_EQ(MuzzleSparkAngle(119, 0), 59);
  EXPECT_EQ(MuzzleSparkAngle(240 + 60, 0), 0);
}

}  // namespace
