#include "enemy/knight.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemy/stage_enemy_test_support.h"
#include "sound/sound_manager.h"

namespace {

class KnightTest : public StageEnemyTest {
 protected:
  void SetUp() override {
    StageEnemyTest::SetUp();
    g_Stage = 6;
    pools_.push_back(std::make_unique<TaskList>(static_cast<int>(sizeof(Knight)), 8));
    g_KnightList = pools_.back().get();
    globals_.push_back(&g_KnightList);
    g_SoundRequest[25] = 0;
  }

  // A knight standing at (x, y) whose sword comes due on its first frame
  // (and then not again).
  static Enemy Record(float x, float y) {
    Enemy e = StillRecord(x, y);
    e.kind = 5;
    e.attack = 90;
    e.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
    e.moveShape[0] = {kMeander, kNone};
    e.fireTime[0][kKnightSwordCell] = 1;
    e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
    e.changeValue[0] = 100000.0f;
    return e;
  }
  Knight* Place(Enemy& record) {
    void* slot = Knight::PoolTake();
    if (slot == nullptr) std::abort();
    return ::new (slot) Knight(record);
  }
  static QuadCorners Quad(Point2f a, Point2f b, Point2f c, Point2f d) {
    QuadCorners q;
    q.corner[0] = a;
    q.corner[1] = b;
    q.corner[2] = c;
    q.corner[3] = d;
    return q;
  }
  static void ExpectQuad(const QuadCorners& got, const QuadCorners& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(got.corner[i].x, want.corner[i].x) << what << " point " << i;
      EXPECT_EQ(got.corner[i].y, want.corner[i].y) << what << " point " << i;
    }
  }
};

TEST_F(KnightTest, SizesAndHitBox) {
  Enemy r = Record(300.0f, 200.0f);
  Knight& k = *Place(r);
  EXPECT_EQ(k.halfWidth, 128.0f);
  EXPECT_EQ(k.halfHeight, 64.0f);
  EXPECT_EQ(k.hitHalfWidth, 35.0f);
  EXPECT_EQ(k.hitHalfHeight, 58.0f);
  EXPECT_EQ(k.boxHitTest, 1);
  k.Move();
  ExpectQuad(k.hitCorners, Quad({265, 142}, {335, 142}, {335, 258}, {265, 258}), "hit box");
}

// The swing: 40 frames in phases of 5; the blade hurts from phase 3 on, its
// polygon 170 pixels out on the knight's side and 10 up; all zero after.
TEST_F(KnightTest, TheSwordsPolygonByPhaseAndFacing) {
  for (const bool left : {true, false}) {
    PlaceHeroine(left ? 100.0f : 500.0f, 200.0f);  // a still knight faces her
    Enemy r = Record(300.0f, 200.0f);
    Knight& k = *Place(r);
    std::vector<int> active;
    for (int n = 1; n <= 41; ++n) {
      k.Move();
      active.push_back(k.swordActive);
      // Move n leaves the timer at n - 1.
      if (n == 16) {
        EXPECT_EQ(k.swingTimer, 15);
        const QuadCorners want = left ? Quad({190, 190}, {247, 158}, {247, 222}, {190, 190})
                                      : Quad({410, 190}, {353, 222}, {353, 158}, {410, 190});
        ExpectQuad(k.swordHitQuad, want, left ? "phase 3 left" : "phase 3 right");
      }
      if (n == 36) {
        const QuadCorners want = left ? Quad({14, 190}, {116, 186}, {116, 194}, {14, 190})
                                      : Quad({586, 190}, {484, 194}, {484, 186}, {586, 190});
        ExpectQuad(k.swordHitQuad, want, left ? "phase 7 left" : "phase 7 right");
        // The picture of the sword stands 170 out on the same side.
        EXPECT_EQ(k.swordQuad.corner[0].x, left ? 300.0f - 128.0f - 170.0f : 300.0f - 128.0f + 170.0f);
        EXPECT_EQ(k.swordQuad.corner[0].y, 200.0f - 64.0f - 10.0f);
      }
    }
    std::vector<int> want(41, 0);
    for (int n = 16; n <= 40; ++n) want[static_cast<std::size_t>(n - 1)] = 1;
    EXPECT_EQ(active, want);
    EXPECT_EQ(k.swinging, 0);
    EXPECT_EQ(k.swingTimer, 0);
    ExpectQuad(k.swordHitQuad, QuadCorners{}, "after the swing");
    DeleteTask(&k);
  }
}

TEST_F(KnightTest, TheSwordCellStartsASwingAndItsIntervalTheNext) {
  Enemy r = Record(300.0f, 200.0f);
  r.fireTime[0][kKnightSwordCell] = 3;
  r.burstInterval[0][kKnightSwordCell] = 50;
  r.bulletCount[0][kKnightSwordCell] = 5;
  g_SoundEffectsOff = 0;
  Knight& k = *Place(r);
  std::vector<int> starts;
  for (int n = 1; n <= 110; ++n) {
    const int before = k.swinging;
    k.Move();
    if (before == 0 && k.swinging != 0) starts.push_back(k.frame);
  }
  EXPECT_EQ(starts, (std::vector<int>{3, 53, 103}));
  EXPECT_EQ(r.fireTime[0][kKnightSwordCell], 153);
  EXPECT_EQ(g_SoundRequest[25], 1);
  // The sword's cell fires no bullets.
  EXPECT_TRUE(g_EBulletTypeAList->Empty());
}

TEST_F(KnightTest, APausedGameFreezesTheSwing) {
  Enemy r = Record(300.0f, 200.0f);
  Knight& k = *Place(r);
  for (int n = 1; n <= 5; ++n) k.Move();
  ASSERT_EQ(k.swingTimer, 4);
  g_Paused = 1;
  k.Move();
  EXPECT_EQ(k.swingTimer, 4);
  EXPECT_EQ(k.frame, 6);
  g_Paused = 0;
  k.Move();
  EXPECT_EQ(k.swingTimer, 5);
}

TEST_F(KnightTest, FacingByMotionOrTheHeroineButNotMidSwing) {
  // Walking right with the heroine behind it: it faces right.
  PlaceHeroine(100.0f, 200.0f);
  Enemy r = Record(300.0f, 200.0f);
  r.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
  r.targetX[0] = 0.0f;
  r.speed[0] = 1.0f;
  r.fireTime[0][kKnightSwordCell] = 0;
  Knight& walker = *Place(r);
  walker.Move();
  walker.Move();
  EXPECT_EQ(walker.facingLeft, 0);

  // Standing still it turns to her, except while it swings.
  Enemy s = Record(300.0f, 200.0f);
  Knight& still = *Place(s);
  still.Move();
  EXPECT_EQ(still.facingLeft, 1);
  EXPECT_EQ(still.swinging, 1);
  PlaceHeroine(500.0f, 200.0f);
  still.Move();
  EXPECT_EQ(still.facingLeft, 1);
  for (int n = 0; n < 40; ++n) still.Move();
  EXPECT_EQ(still.swinging, 0);
  EXPECT_EQ(still.facingLeft, 0);
}

// The knight leaves by its sprite, sword's reach and all: with the hit box
// past the margin it stays until the sprite is past too.
TEST_F(KnightTest, ItLeavesWhenItsSpriteIsPastTheMargin) {
  Enemy r = Record(800.0f, 200.0f);
  Knight& k = *Place(r);
  EXPECT_EQ(k.Move(), 1);
  Enemy gone = Record(867.0f, 200.0f);
  gone.inUse = 1;
  Knight& out = *Place(gone);
  EXPECT_EQ(out.Move(), 0);
  EXPECT_EQ(gone.inUse, 0);
  EXPECT_EQ(g_NoEnemyEscaped, 0);
}

// The stop distance is tested after the placement and anywhere on the field.
TEST_F(KnightTest, ItStopsNearTheHeroineEvenAtTheFieldsEdge) {
  PlaceHeroine(60.0f, 200.0f);
  Enemy r = Record(20.0f, 200.0f);
  r.stopDistance[0] = 50.0f;
  Knight& k = *Place(r);
  k.Move();
  EXPECT_EQ(k.action, 5);
}

TEST_F(KnightTest, AHomingKnightReaimsEveryElevenFrames) {
  PlaceHeroine(100.0f, 200.0f);
  Enemy r = Record(300.0f, 200.0f);
  r.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Homing);
  r.speed[0] = 1.0f;
  Knight& k = *Place(r);
  std::vector<int> reaims;
  for (int n = 1; n <= 60; ++n) {
    const int before = k.homingTimer;
    k.Move();
    if (k.homingTimer > before) reaims.push_back(n);
  }
  EXPECT_EQ(k.homingTimer, 4);
  // The first re-aim waits out the constructor's 20.
  EXPECT_EQ(reaims, (std::vector<int>{21, 32, 43, 54}));
}

TEST_F(KnightTest, OnlyTheFirstFourEmittersFire) {
  Enemy r = Record(300.0f, 200.0f);
  for (int cell : {6, 8}) {
    r.fireTime[0][cell] = 1;
    r.bulletCount[0][cell] = 1;
    r.bulletSpeed[0][cell] = 1.0f;
    r.bulletSize[0][cell] = 1.0f;
  }
  Knight& k = *Place(r);
  k.Move();
  k.Move();
  EXPECT_EQ(g_EBulletTypeAList->Count(), 1);
  EXPECT_EQ(r.bulletCount[0][8], 1);
}

// The body picture follows the swing's phase, the blade shows from phase 3
// (additive, white, over the sword quad); a charging knight's aura is the
// usual one narrowed by 100 on each side.
TEST_F(KnightTest, TheLookFollowsTheSwing) {
  Enemy r = Record(300.0f, 200.0f);
  r.charge[0] = 1;
  Knight& k = *Place(r);
  std::vector<std::string> bodies;
  std::vector<std::string> blades;
  for (int n = 1; n <= 40; ++n) {
    k.Move();
    if (n % 5 != 1) continue;
    LookList look;
    k.Look(look);
    bodies.push_back(NameOf(look[0].texture));
    std::string blade = "-";
    for (int i = 1; i < look.Size(); ++i) {
      const std::string name = NameOf(look[i].texture);
      if (name.size() == 2 && name[0] == 'F' && name[1] >= '4') {
        blade = name;
        EXPECT_TRUE(look[i].additive);
        EXPECT_EQ(look[i].colour, 0xFFFFFFFFu);
        ExpectQuad(look[i].corners, k.swordQuad, "sword picture");
      }
      if (name.rfind("aura", 0) == 0) {
        EXPECT_EQ(look[i].corners.corner[0].x, 300.0f - 82.0f);
        EXPECT_EQ(look[i].corners.corner[1].x, 300.0f + 82.0f);
      }
    }
    blades.push_back(blade);
  }
  EXPECT_EQ(bodies, (std::vector<std::string>{"F0", "F1", "F2", "F3", "F3", "F3", "F3", "F3"}));
  EXPECT_EQ(blades, (std::vector<std::string>{"-", "-", "-", "F4", "F5", "F6", "F7", "F8"}));
}

}  // namespace
