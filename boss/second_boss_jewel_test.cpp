#include "boss/second_boss_jewel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "boss/boss_test_support.h"
#include "enemy/laser_type_a.h"
#include "enemy/stage_enemies.h"
#include "world/record_stores.h"

namespace {

using namespace boss_test;

// A jewel record: off at `degrees` in action 0, standing in action 1.
Enemy JewelRecord() {
  Enemy e = BossRecord(50.0f);
  e.startX = 320.0f;
  e.startY = 240.0f;
  for (int a = 0; a < kEnemyActions; ++a) {
    e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Angle);
    e.targetX[a] = 270.0f;
    e.speed[a] = 0.0f;
  }
  e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
  e.changeValue[0] = 0.0f;
  e.nextAction[0] = 1;
  return e;
}

class JewelTest : public LaterStageTest {
 protected:
  JewelTest() : LaterStageTest(2) {}
  Jewel* Make(Enemy& record, int variant, int kind) { return NewJewel(record, variant, kind); }
  static void Frame(Jewel& j) {
    j.Update();
    j.Move();
  }
};

// A ring of beam jewels leaves in eight directions, curves from the
// mirrored angle and comes back the opposite way.
TEST_F(JewelTest, TheBeamRingsCourses) {
  const float out[8] = {0, 180, 90, 270, 45, 135, 225, 315};
  const float start[8] = {0, 1800, 2700, 900, 3150, 2250, 1350, 450};
  const float back[8] = {180, 0, 270, 90, 225, 315, 45, 135};
  std::vector<Enemy> records(8, JewelRecord());
  GiveSlots<Jewel>(g_JewelList, 8);
  for (int v = 0; v < 8; ++v) {
    Jewel* j = Make(records[static_cast<std::size_t>(v)], v, 2);
    ASSERT_NE(j, nullptr);
    const Enemy& e = *j->definition;
    EXPECT_EQ(e.targetX[0], out[v]) << v;
    EXPECT_EQ(e.targetX[2], back[v]) << v;
    EXPECT_EQ(e.phaseAngle[1][0], start[v]) << v;
    EXPECT_EQ(e.bulletTargetX[1][0], out[v]) << v;
    EXPECT_EQ(e.bulletPhaseAngle[1][0][0], start[v]) << v;
    EXPECT_NEAR(j->dirX, std::cos(out[v] * 3.14159265f / 180.0f), 1e-3f) << v;
    EXPECT_NEAR(j->dirY, std::sin(out[v] * 3.14159265f / 180.0f), 1e-3f) << v;
    EXPECT_EQ(e.kind, 6);
    EXPECT_EQ(j->halfWidth, 32.0f);
    EXPECT_EQ(j->hitHalfWidth, 15.0f);
    EXPECT_EQ(j->boxHitTest, 1);
  }
  const JewelCourse held = JewelCourseOf(9);
  EXPECT_EQ(held.out, 315.0f);
}

// Of a spawning pair, the second takes the lower left and leaves downwards.
TEST_F(JewelTest, TheSecondSpawningJewelTakesTheLowerLeft) {
  Enemy first = JewelRecord();
  Enemy second = JewelRecord();
  for (Enemy* e : {&first, &second}) {
    e->moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Point);
    e->targetX[0] = 560.0f;
    e->targetY[0] = 80.0f;
  }
  Jewel* a = Make(first, 0, 1);
  Jewel* b = Make(second, 1, 1);
  EXPECT_EQ(a->definition->targetX[0], 560.0f);
  EXPECT_EQ(a->definition->targetX[2], 270.0f);
  EXPECT_EQ(b->definition->targetX[0], 50.0f);
  EXPECT_EQ(b->definition->targetY[0], 400.0f);
  EXPECT_EQ(b->definition->targetX[2], 90.0f);
  EXPECT_NEAR(b->dirX, -270.0f / std::sqrt(270.0f * 270.0f + 160.0f * 160.0f), 1e-5f);
  EXPECT_NEAR(b->dirY, 160.0f / std::sqrt(270.0f * 270.0f + 160.0f * 160.0f), 1e-5f);
}

// A spawning jewel sends its children from its first frame in action 1 on;
// the second of a pair sends them the other way and leaves the children's
// record as the table holds it.
TEST_F(JewelTest, SpawningJewelsSendTheirChildrenOppositeWays) {
  Enemy& children = Tail(8);
  children = BossRecord(5.0f);
  children.kind = 0;
  children.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
  children.targetX[0] = 89.0f;
  Enemy first = JewelRecord();
  Enemy second = JewelRecord();
  for (Enemy* e : {&first, &second}) {
    e->childDelay[1] = 20;
    e->childCount[1] = 99;
    e->childRecord[1] = 2;  // count - 8
    e->childFanMode[1] = 5;
  }
  Jewel* a = Make(first, 0, 1);
  Jewel* b = Make(second, 1, 1);
  Frame(*a);
  Frame(*b);
  ASSERT_EQ(g_EnemyTypeAList->Count(), 2);
  const auto* fromA = static_cast<EnemyTask*>(g_EnemyTypeAList->First());
  const auto* fromB = static_cast<EnemyTask*>(fromA->next);
  EXPECT_EQ(fromA->definition->targetX[0], 89.0f);
  EXPECT_EQ(fromB->definition->targetX[0], 271.0f);
  EXPECT_EQ(children.targetX[0], 89.0f);
  EXPECT_EQ(a->actionOneStarted, 1);
  // The next ones 20 frames later.
  for (int f = 0; f < 20; ++f) Frame(*a);
  EXPECT_EQ(g_EnemyTypeAList->Count(), 2);
  Frame(*a);
  EXPECT_EQ(g_EnemyTypeAList->Count(), 3);
}

// The beam kind: a word on its first frame in action 1, the beam at cell
// 0's fire time following the jewel, the orbit widening from frame 600.
TEST_F(JewelTest, TheBeamJewelFiresAndWidens) {
  Enemy record = JewelRecord();
  record.moveShape[1] = {static_cast<std::int8_t>(MoveShape::Curve), static_cast<std::int8_t>(MoveShape::None)};
  record.longRadius[1][0] = 100.0f;
  record.shortRadius[1][0] = 100.0f;
  record.fireTime[1][0] = 3;
  record.bulletCount[1][0] = 1;
  record.bulletKind[1][0] = static_cast<std::int8_t>(BulletKind::ButterflyBullet);
  record.bulletRoam[1][0] = 60;
  record.bulletSpeed[1][0] = 0.4f;
  record.bulletAcceleration[1][0] = 0.35f;
  record.bulletAttack[1][0] = 55;
  record.gravity[1][0] = 0.002f;
  g_Random.Seed(9);
  Random probe;
  probe.Seed(9);
  const int clip = 19 + static_cast<int>(probe.Next() % 3u);
  Jewel* j = Make(record, 4, 2);
  Frame(*j);
  EXPECT_EQ(j->action, 1);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 2);
  EXPECT_EQ(g_VoiceRequestClip[1], clip);
  EXPECT_EQ(g_LaserTypeAList->Count(), 0);
  Frame(*j);
  Frame(*j);
  ASSERT_EQ(g_LaserTypeAList->Count(), 1);
  const auto* beam = static_cast<LaserTypeA*>(g_LaserTypeAList->First());
  EXPECT_EQ(beam->anchorX, &j->x);
  EXPECT_EQ(beam->look, 2);
  EXPECT_EQ(beam->ownerSerial, j->serial);
  EXPECT_EQ(beam->beamAttack, 55.0f);
  EXPECT_EQ(beam->fireFrames, 60);
  EXPECT_EQ(beam->chargeFrames, 40);
  EXPECT_FLOAT_EQ(beam->beamAngle, 450.0f);  // out at 45 degrees
  EXPECT_FLOAT_EQ(beam->turnAcceleration, 0.02f);
  while (j->frame < 599) Frame(*j);
  EXPECT_EQ(j->definition->longRadius[1][0], 100.0f);
  Frame(*j);  // frame 600 after the engine's step
  EXPECT_EQ(j->definition->longRadius[1][0], 105.0f);
  Frame(*j);
  EXPECT_EQ(j->definition->longRadius[1][0], 110.0f);
  EXPECT_EQ(j->definition->shortRadius[1][0], 110.0f);
}

TEST_F(JewelTest, TheDrawTurnsSixPictures) {
  Enemy record = JewelRecord();
  Jewel* j = Make(record, 0, 1);
  DeviceContext context;
  RenderResources resources;
  for (int f = 0; f < 30; ++f) j->Draw(context, resources);
  EXPECT_EQ(j->animCounter, 30);
  j->Draw(context, resources);
  EXPECT_EQ(j->animCounter, 1);
}

}  // namespace
