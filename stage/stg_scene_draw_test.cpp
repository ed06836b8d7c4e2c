/*
 * Checks the order in which WalkStgScene hands out the steps of a frame: a recording sink takes
 * the place of the drawing one and keeps their names. SetUp puts the globals that steer the walk
 * into a known state; a test then changes what it is about, walks the scene and compares the names
 * with an expected sequence. The last two tests call AdvanceHitMarker and DefeatFadeAlpha
 * directly, without a walk.
 */
#include "stage/stg_scene_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/replay.h"
#include "stage/field_test_fixture.h"
#include "world/player_date.h"

namespace {

// The frame's steps by name; "+" and "-" where the additive blend starts
// and ends.
class Recorder final : public FieldDrawSink {
 public:
  // Names in call order, with lists, passes and calls recorded alike. The TaskList pointers are
  // not read, so an entry proves that the walk asked for a step, not that the list holds anything.
  std::vector<std::string> steps;
  void List(const char* name, TaskList*) override { steps.emplace_back(name); }
  void Pass(const char* name, TaskList*, ListPass) override { steps.emplace_back(name); }
  void Additive(bool on) override { steps.emplace_back(on ? "+" : "-"); }
  void Call(const char* name, FieldCall) override { steps.emplace_back(name); }
};

class StgSceneDrawTest : public FieldTest {
 protected:
  // The base fixture goes first, so the values below win over whatever it sets. They keep the
  // replay, special, title card and defeat overlays out of the walk; a test that wants one sets
  // its global itself.
  void SetUp() override {
    FieldTest::SetUp();
    g_PlayerDate.heroine = 1;
    g_PlayerDate.arsMagnaVariant = 1;
    g_PlayerDate.position[1] = 240.0f;
    g_BossFormTime = kBossFormTimeStart;
    g_ArsMagnaRequest = 0;
    g_BossDefeated = 0;
    g_BossTitleCardState = 0;
    g_ReplayPlaying = 0;
  }
  std::vector<std::string> Walk() {
    // A new recorder per walk lets a test change globals and walk again without old names in the
    // result.
    Recorder r;
    WalkStgScene(r);
    return r.steps;
  }
};

using Steps = std::vector<std::string>;

// The middle run shared by the expected orders of stages 1, 2 and 5.
const Steps kItemsAndEffects = {
    "g_HitEffectList",   "g_PlayerShotList",   "g_ItemPointList",    "g_ItemArcanaList", "g_ItemArcanaPieceList",
    "g_ItemManaOneList", "g_ItemManaTenList",  "g_ExplosionList",    "+",                "g_ShotEffectList",
    "g_PhotonParticleList", "g_CrossGlareList", "g_FireEffectList", "-",                "g_DamageEffectList"};

Steps Join(std::initializer_list<Steps> parts) {
  Steps out;
  for (const Steps& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Stage 1 with the first heroine and no special running: the near layer
// comes last, over the bullets and effects.
TEST_F(StgSceneDrawTest, StageOneOrderPutsTheNearLayerOverEverything) {
  g_Stage = 1;
  // The five glow steps share one additive run ahead of the bullet lists and keep the same letter
  // order, so the bullets are drawn over the glows.
  const Steps expected = Join({
      {"g_FarBackGroundList", "g_MiddleBackGroundList", "g_MagicCircleList", "g_PSSCircleSioraList",
       "g_PlayerTaskList", "g_EnemyTypeBList", "g_EnemyTypeCList", "g_EnemyTypeEList", "g_EnemyTypeDList",
       "g_EnemyTypeAList", "g_BossList", "g_LMDList", "PSSSiora"},
      kItemsAndEffects,
      {"+", "glow B", "glow A", "glow C", "glow D", "glow E", "-", "g_EBulletTypeBList", "g_EBulletTypeAList",
       "g_EBulletTypeCList", "g_EBulletTypeDList", "g_EBulletTypeEList", "g_NearBackGroundList", "DrawStgHud",
       "g_BeatList", "DrawPlayerHitMarker"},
  });
  EXPECT_EQ(Walk(), expected);
}

// Heroine 2 with variant 0 brings in the g_SpilitBulletList and g_ArsMagnaSpilitList steps. The
// near layer follows the middle one here, so it lies under the objects, unlike on stage 1.
TEST_F(StgSceneDrawTest, StageTwoDrawsItsButterfliesInsideTheAdditiveRun) {
  g_Stage = 2;
  g_PlayerDate.heroine = 2;
  g_PlayerDate.arsMagnaVariant = 0;
  const Steps expected = Join({
      {"g_FarBackGroundList", "g_MiddleBackGroundList", "g_NearBackGroundList", "g_MagicCircleList",
       "g_PSSCircleLapisList", "g_PlayerTaskList", "g_EnemyTypeBList", "g_EnemyTypeCList", "g_EnemyTypeEList",
       "g_EnemyTypeDList", "g_EnemyTypeAList", "g_SecondBossList", "g_JewelList", "g_SpilitBulletList"},
      kItemsAndEffects,
      {"g_ArsMagnaSpilitList", "g_RocketPunchList", "g_LaserTypeAList", "+", "glow B", "glow A", "glow C",
       "glow D", "glow ButterflyBullet", "g_ButterflyBulletList", "-", "g_EBulletTypeBList", "g_EBulletTypeAList",
       "g_EBulletTypeCList", "g_EBulletTypeDList", "DrawStgHud", "g_BeatList", "DrawPlayerHitMarker"},
  });
  EXPECT_EQ(Walk(), expected);
}

// Stage 5 is compared whole, stage 6 by its first seven steps. Heroine 3 stays set for both walks.
TEST_F(StgSceneDrawTest, StageFiveAndSixLayerTheirSetPiecesBetweenTheBackgrounds) {
  g_Stage = 5;
  g_PlayerDate.heroine = 3;
  const Steps five = Join({
      {"g_FarBackGroundList", "g_EnemyTypeCList", "g_MiddleBackGroundList", "g_NearBackGroundList",
       "g_PartitionList", "g_MagicCircleList", "g_PlayerTaskList", "g_EnemyTypeEList", "g_EnemyTypeDList",
       "g_EnemyTypeAList", "g_CentipedeList", "g_EnemyTypeBList", "FifthBoss", "g_BitList", "g_EnemyTypeFList",
       "g_WaterList", "g_PSSThorezList"},
      kItemsAndEffects,
      {"g_LaserTypeAList", "+", "glow B", "glow E", "glow A", "glow C", "glow D", "-", "g_EBulletTypeBList",
       "g_EBulletTypeEList", "g_EBulletTypeAList", "g_EBulletTypeCList", "g_EBulletTypeDList", "g_MissileList",
       "g_MissileTargetList", "g_PSSCircleThorezList", "DrawStgHud", "g_BeatList", "DrawPlayerHitMarker"},
  });
  EXPECT_EQ(Walk(), five);

  g_Stage = 6;
  const Steps six = Walk();
  const Steps head = {"g_FarBackGroundList", "Debris layer 0", "g_MiddleBackGroundList", "Debris layer 1",
                      "g_NearBackGroundList", "WarpAnime", "g_BlackHoleList"};
  // Must be an ASSERT: with a shorter walk, begin() plus seven would run past the end of the
  // vector.
  ASSERT_GE(six.size(), head.size());
  EXPECT_EQ(Steps(six.begin(), six.begin() + static_cast<long>(head.size())), head);
}

// The special's layers show while it runs, or outside a boss fight's first
// form (its timer at 0); a boss fight without a special shows none.
TEST_F(StgSceneDrawTest, SpecialLayersByHeroineAndSpecial) {
  g_Stage = 3;
  struct Case {
    int heroine, variant, timer, formTime;
    Steps layers;  // what comes between the warps and the spawn circles
  };
  // The last two rows differ in formTime alone: with the timer at 0, a form time of 0 shows
  // heroine 3's layers and 3600 shows none.
  const Case cases[] = {
      {1, 0, 100, 3600, {"g_MagicBackGroundList"}},
      {1, 1, 100, 3600, {"g_ArsMagnaBlackList", "g_ArsMagnaMiniBlackList"}},
      {2, 1, 100, 3600, {"g_ArsMagnaMeteorList", "g_CircleEffectList"}},
      {2, 0, 100, 3600, {}},
      {3, 0, 100, 3600, {"g_MagicBackGroundList", "g_ArsMagnaDSpiralList"}},
      {3, 1, 0, 0, {"g_MagicBackGroundList", "g_ArsMagnaDSpiralList"}},
      {3, 1, 0, 3600, {}},
  };
  for (const Case& c : cases) {
    g_PlayerDate.heroine = c.heroine;
    g_PlayerDate.arsMagnaVariant = c.variant;
    g_ArsMagnaTimer = c.timer;
    g_BossFormTime[0] = c.formTime;
    const Steps steps = Walk();
    Steps between;
    bool in = false;
    // The end name is tested first and the start name last, so neither of the two lands in the
    // result.
    for (const std::string& s : steps) {
      if (s == "g_MagicCircleList") break;
      if (in) between.push_back(s);
      if (s == "WarpAnime") in = true;
    }
    EXPECT_EQ(between, c.layers) << c.heroine << "/" << c.variant << " timer " << c.timer;
  }
}

TEST_F(StgSceneDrawTest, OverlaysFollowTheirStates) {
  g_Stage = 4;
  // Cuts the walk down to the HUD step and what follows. Without a HUD step the result would be
  // empty and the comparison would fail.
  auto tail = [this] {
    const Steps s = Walk();
    const auto hud = std::find(s.begin(), s.end(), "DrawStgHud");
    return Steps(hud, s.end());
  };
  EXPECT_EQ(tail(), (Steps{"DrawStgHud", "g_BeatList", "DrawPlayerHitMarker"}));
  // Setting the states together checks the overlays' order among themselves as well as their
  // presence.
  g_ReplayPlaying = 1;
  g_ArsMagnaRequest = 1;
  g_BossTitleCardState = 2;
  g_Paused = 1;
  g_BossDefeated = 1;
  EXPECT_EQ(tail(), (Steps{"DrawStgHud", "g_BeatList", "DrawPlayerHitMarker", "DrawReplayOverlay",
                           "DrawArsMagnaCutIn", "DrawBossTitleCard", "DrawPauseMenu", "DrawTaskFadeOverlays"}));
  // Downed and fallen out of the field: no marker, no pause menu, the
  // game-over menu instead.
  g_PlayerAlive = 0;
  g_PlayerDate.position[1] = 500.0f;
  // g_Paused stays 1 from above, which is what makes the missing DrawPauseMenu meaningful.
  g_ReplayPlaying = g_ArsMagnaRequest = g_BossTitleCardState = g_BossDefeated = 0;
  EXPECT_EQ(tail(), (Steps{"DrawStgHud", "g_BeatList", "DrawGameOverMenu"}));
}

TEST_F(StgSceneDrawTest, HitMarkerPingPongsBetweenZeroAndOneHundredFour) {
  HitMarkerAnimation m;
  std::vector<int> pictures;
  int highest = 0;
  // A round trip takes 208 calls, 104 up and 104 down, so 300 calls pass both turning points. The
  // expected pictures fit 15 counts per picture: 15 / 15 = 1 and 104 / 15 = 6.
  for (int i = 0; i < 300; ++i) {
    pictures.push_back(AdvanceHitMarker(m, false));
    highest = std::max(highest, m.counter);
    ASSERT_GE(m.counter, 0);
  }
  EXPECT_EQ(highest, 104);
  EXPECT_EQ(pictures[0], 0);
  EXPECT_EQ(pictures[15], 1);
  EXPECT_EQ(pictures[104], 6);  // counter 104
  EXPECT_EQ(pictures[105], 6);  // 103 on the way back
  EXPECT_EQ(pictures[208], 0);  // back at 0
  // The counter is compared, not the picture: a picture spans several counts, so a single step
  // could go unnoticed.
  const int counter = m.counter;
  AdvanceHitMarker(m, true);  // paused: it stands
  EXPECT_EQ(m.counter, counter);
}

TEST_F(StgSceneDrawTest, DefeatFadeDarkensOverFiftyFrames) {
  // Pairs of counter and alpha. The fade runs below zero, and the results fit 255 * n / 50 rounded
  // to nearest: 5.1 gives 5, 127.5 gives 128. Past -50 it stays at 255.
  const int cases[][2] = {{0, 0}, {10, 0}, {-1, 5}, {-25, 128}, {-50, 255}, {-80, 255}};
  for (const auto& c : cases) EXPECT_EQ(DefeatFadeAlpha(c[0]), c[1]) << c[0];
}

}  // namespace
