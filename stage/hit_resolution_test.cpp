#include "stage/hit_resolution.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "boss/boss.h"
#include "boss/fourth_boss.h"
#include "core/game_state.h"
#include "enemy/centipede.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/partition_water_mirror.h"
#include "enemy/stage_enemies.h"
#include "player/ars_magna_control.h"
#include "stage/field_effects_fixture.h"
#include "world/beat.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/task_pools.h"

namespace {

// One item as the drop made it: its class's list, place, value, flight.
struct Drop {
  TaskList* list;
  float x, y, value, dirX, dirY, speed;
  bool operator==(const Drop&) const = default;
};

class HitResolutionTest : public FieldEffectsTest {
 protected:
  void SetUp() override {
    FieldEffectsTest::SetUp();
    records_.assign(20, Enemy{});
  }

  // An enemy of class T standing at (x, y) from record i.
  template <class T>
  T* Place(int i, float x, float y, float durability = 100.0f) {
    Enemy& r = records_[static_cast<std::size_t>(i)];
    r.Reset();
    r.size = 1.0f;
    r.startX = x;
    r.startY = y;
    r.durability = durability;
    r.moveShape[0] = {static_cast<std::int8_t>(MoveShape::None), static_cast<std::int8_t>(MoveShape::None)};
    r.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
    void* slot = T::PoolTake();
    EXPECT_NE(slot, nullptr);
    return ::new (slot) T(r, 0.0f);
  }

  static std::vector<Drop> Drops() {
    std::vector<Drop> out;
    for (TaskList* list : {g_ItemPointList, g_ItemManaOneList, g_ItemManaTenList}) {
      for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
        const auto* i = static_cast<const Item*>(t);
        out.push_back({list, i->x, i->y, i->value, i->dirX, i->dirY, i->scatterSpeed});
      }
    }
    return out;
  }
  static std::vector<float> Values(TaskList* list) {
    std::vector<float> out;
    for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
      out.push_back(static_cast<const Item*>(t)->value);
    }
    return out;
  }
  static void ClearField() {
    for (TaskList* l : {g_ItemPointList, g_ItemManaOneList, g_ItemManaTenList, g_ExplosionList, g_CrossGlareList,
                        g_PhotonParticleList, g_EnemyTypeAList, g_EnemyTypeEList}) {
      l->Clear();
    }
  }

  std::vector<Enemy> records_;
};

// Replays depend on the order of g_EnemyRandom draws. One enemy worth 250
// points and 2.5 mana, destroyed with the same seed in each stage: the
// same items in the same order, and the generator advanced by five draws
// per scattered item (three point items, then three mana) and none for the
// explosions (stage 5 gives kinds 0 and 1 two), which only the eye sees.
TEST_F(HitResolutionTest, TheSameSeedDropsTheSameItemsInTheSameOrderInEveryStage) {
  struct Case {
    int stage;
    int explosions;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{6, 1}}) {
    SCOPED_TRACE(c.stage);
    g_Stage = c.stage;
    std::vector<Drop> first;
    for (int run = 0; run < 2; ++run) {
      ClearField();
      Enemy& record = *Place<EnemyTypeA>(0, 320, 240, 0.0f)->definition;
      record.score = 250;
      record.gaugeGain = 2.5f;
      g_EnemyRandom.Seed(4242);
      ResolveEnemyDestruction(g_EnemyTypeAList);
      EXPECT_TRUE(g_EnemyTypeAList->Empty());
      EXPECT_EQ(record.inUse, 0);
      EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(4242, 6 * 5));
      EXPECT_EQ(g_ExplosionList->Count(), c.explosions);
      EXPECT_EQ(Values(g_ItemPointList), (std::vector<float>{100, 100, 50}));
      EXPECT_EQ(Values(g_ItemManaOneList), (std::vector<float>{1, 1, 0.5f}));
      if (run == 0) first = Drops();
      else EXPECT_EQ(Drops(), first);
    }
  }
}

// A large crystal of stage 4 splits first: its pattern draw and one draw
// per child, then its items; its explosion, glares and particles come from
// g_Random.
TEST_F(HitResolutionTest, ALargeCrystalSplitsBeforeItExplodes) {
  g_Stage = 4;
  HeroineAt(100, 240);  // left of it: its children spread to the right
  EnemyTypeE* crystal = Place<EnemyTypeE>(0, 320, 240, 0.0f);
  crystal->definition->kind = 4;
  crystal->definition->attack = 33;
  g_EnemyRandom.Seed(99);
  const std::uint32_t pattern = NextAfter(99, 0) % 3u;
  ResolveEnemyDestruction(g_EnemyTypeEList);
  EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(99, 1 + 8));
  ASSERT_EQ(g_EnemyTypeEList->Count(), 8);
  static constexpr float kFirstX[3] = {0, -43, -43};
  int small = 0;
  for (Task* t = g_EnemyTypeEList->First(); t != g_EnemyTypeEList->ActiveSentinel(); t = t->next) {
    const auto* child = static_cast<const EnemyTypeE*>(t);
    EXPECT_EQ(child->definition->kind, 4);
    EXPECT_EQ(child->definition->attack, 33);
    EXPECT_EQ(child->definition->changeValue[0], 40.0f);
    EXPECT_LT(child->definition->targetX[1], 30.0f);
    if (child->definition->size == 0.2f) ++small;
  }
  EXPECT_EQ(small, 5);
  EXPECT_EQ(static_cast<const EnemyTypeE*>(g_EnemyTypeEList->First())->definition->startX,
            320.0f + kFirstX[pattern]);
  EXPECT_EQ(g_CrossGlareList->Count(), 30);
  EXPECT_EQ(g_PhotonParticleList->Count(), 15);
}

TEST_F(HitResolutionTest, DropsSplitPointsIntoHundredsAndManaIntoOnesAndTens) {
  struct Case {
    std::uint32_t points;
    float mana;
    std::vector<float> pointItems, ones, tens;
  };
  const Case cases[] = {
      {0, 0.0f, {}, {}, {}},
      {101, 0.0f, {100, 1}, {}, {}},
      {200, 0.0f, {100, 100}, {}, {}},
      {100, 0.0f, {100}, {}, {}},
      {0, 25.0f, {}, {1, 1, 1, 1, 1}, {10, 10}},
      {0, 0.5f, {}, {0.5f}, {}},
      {0, 10.0f, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {}},
      {0, 20.0f, {}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {10}},
      {0, 10.5f, {}, {0.5f}, {10}},
      {0, 32.25f, {}, {1, 1, 0.25f}, {10, 10, 10}},
      {0, -3.0f, {}, {-3.0f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " " << c.mana);
    ClearField();
    EnemyTypeA* e = Place<EnemyTypeA>(0, 320, 240);
    e->definition->score = c.points;
    e->definition->gaugeGain = c.mana;
    DropItems(*e);
    EXPECT_EQ(Values(g_ItemPointList), c.pointItems);
    EXPECT_EQ(Values(g_ItemManaOneList), c.ones);
    EXPECT_EQ(Values(g_ItemManaTenList), c.tens);
  }
}

// Values no table may hold any more still end the drop at once: the pools
// fill and the rest is left, infinite mana drops none.
TEST_F(HitResolutionTest, AHugeDropFillsThePoolsAndEnds) {
  ClearField();
  EnemyTypeA* e = Place<EnemyTypeA>(0, 320, 240);
  e->definition->score = 0xFFFFFFFFu;
  e->definition->gaugeGain = 268435456.0f;  // 2^28: 6 above the last ten
  DropItems(*e);
  EXPECT_EQ(g_ItemPointList->Count(), kPointItemSlots);
  EXPECT_EQ(Values(g_ItemManaOneList), (std::vector<float>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(g_ItemManaTenList->Count(), kManaItemSlots);
  ClearField();
  e = Place<EnemyTypeA>(0, 320, 240);
  e->definition->gaugeGain = std::numeric_limits<float>::infinity();
  DropItems(*e);
  EXPECT_TRUE(g_ItemManaOneList->Empty());
  EXPECT_TRUE(g_ItemManaTenList->Empty());
}

TEST_F(HitResolutionTest, TheSpecialsDamageIsImmuneFromNineThousandFiveHundredAndNeverNegative) {
  EXPECT_EQ(SpecialDamage(100, 9500, 10), 0.0f);
  EXPECT_EQ(SpecialDamage(5000, 9499, 1), 0.0f);
  EXPECT_EQ(SpecialDamage(100, 9499, 10), 0.0f);
  EXPECT_EQ(SpecialDamage(100, 200, 10), 80.0f);
  EXPECT_EQ(SpecialDamage(100, 55, 10), 95.0f);
  EXPECT_EQ(SpecialDamage(100, -100, 1), 200.0f);
}

// The power-up sweeps a line from the left over its first 60 frames: x =
// (1199 - timer) x 16, at 944 on the 60th. A swept enemy is locked for 300
// frames; a charging one goes to its counter and the chain grows.
TEST_F(HitResolutionTest, ThePowerUpSweepHitsOnceAndCountersACharge) {
  g_Stage = 1;
  SelectedArsMagnaVariant() = 0;
  MakeBeat();
  HeroineAt(100, 240);
  g_PlayerDate.attack = 50.0f;
  EnemyTypeA* near = Place<EnemyTypeA>(0, 400, 300, 1000.0f);
  EnemyTypeA* far = Place<EnemyTypeA>(1, 1100, 240, 1000.0f);
  EnemyTypeA* off = Place<EnemyTypeA>(2, 200, 480, 1000.0f);  // out of the band
  for (EnemyTypeA* e : {near, far, off}) {
    e->definition->arsMagnaDefence = 0;
    e->spriteCorners = BoxAround(e->x, e->y, e->halfWidth, e->halfHeight);  // as placed by its update
  }
  near->definition->charge[0] = 1;
  int nearHitAt = 0;
  for (int frame = 1; frame <= 200; ++frame) {
    g_ArsMagnaTimer = 1200 - frame;
    const float before = near->definition->durability;
    ApplyArsMagnaToEnemies(g_EnemyTypeAList);
    ResolveEnemyDestruction(g_EnemyTypeAList);
    if (near->definition->durability != before) {
      EXPECT_EQ(nearHitAt, 0);
      nearHitAt = frame;
    }
  }
  // The frame on which the line passes its sprite's left edge.
  int expected = 1;
  while (static_cast<float>((expected - 1) * 16) < near->spriteCorners.corner[0].x) ++expected;
  EXPECT_EQ(nearHitAt, expected);
  EXPECT_EQ(near->definition->durability, 950.0f);
  EXPECT_EQ(near->definition->charge[0], 0);
  EXPECT_EQ(near->counterRequest, 1);
  EXPECT_EQ(TheBeat()->count, 1);
  EXPECT_EQ(far->definition->durability, 1000.0f);  // beyond 944
  EXPECT_EQ(off->definition->durability, 1000.0f);
}

TEST_F(HitResolutionTest, AStageFourEnemyTakesItsIllusoryTwinAlong) {
  g_Stage = 4;
  EnemyTypeA* real = Place<EnemyTypeA>(0, 300, 200, 0.0f);
  EnemyTypeA* twin = Place<EnemyTypeA>(1, 300, 280);
  EnemyTypeA* other = Place<EnemyTypeA>(2, 300, 360);
  real->definition->spawnTime = twin->definition->spawnTime = 500;
  other->definition->spawnTime = 600;
  twin->definition->illusory = 1;
  other->definition->illusory = 1;
  ResolveEnemyDestruction(g_EnemyTypeAList);
  ASSERT_EQ(g_EnemyTypeAList->Count(), 1);
  EXPECT_EQ(g_EnemyTypeAList->First(), other);
}

TEST_F(HitResolutionTest, LargeStageFiveEnemiesMoveTheStageClock) {
  g_Stage = 5;
  g_StageClock = g_StageFrame = 3000;
  EnemyTypeD* small = Place<EnemyTypeD>(0, 300, 200, 0.0f);
  small->definition->kind = 3;
  small->definition->size = 2.4f;
  ResolveEnemyDestruction(g_EnemyTypeDList);
  EXPECT_EQ(g_StageClock, 3000);
  EnemyTypeD* large = Place<EnemyTypeD>(1, 300, 200, 0.0f);
  large->definition->kind = 3;
  large->definition->size = 2.5f;
  ResolveEnemyDestruction(g_EnemyTypeDList);
  EXPECT_EQ(g_StageClock, 7450);
  EXPECT_EQ(g_StageFrame, 7450);
}

TEST_F(HitResolutionTest, TheMidBossCounterCountsItsParts) {
  g_Stage = 1;
  g_MidBossWindow1 = 1;
  g_Difficulty = 1;
  EnemyTypeB* part = Place<EnemyTypeB>(0, 300, 200, 0.0f);
  part->definition->kind = 1;
  ResolveEnemyDestruction(g_EnemyTypeBList);
  EXPECT_EQ(g_MidBossKills, 2);
  g_Difficulty = 3;
  part = Place<EnemyTypeB>(1, 300, 200, 0.0f);
  part->definition->kind = 1;
  ResolveEnemyDestruction(g_EnemyTypeBList);
  EXPECT_EQ(g_MidBossKills, 3);
}

class PlayerHitTest : public HitResolutionTest {
 protected:
  void SetUp() override {
    HitResolutionTest::SetUp();
    MakeBeat();
    RaiseBeat();
    g_PlayerDate.entryTimer = 0;
    g_PlayerDate.invulnerableTimer = 0;
    g_PlayerAlive = 1;
  }
};

TEST_F(PlayerHitTest, AHitCostsTheChainAndGivesTwoSecondsOfSafety) {
  g_GameState = GameState::BossBattle;
  g_PlayerDate.wasHit = 1;
  g_PlayerDate.swingFrame = 4;
  g_Random.Seed(1);
  HandlePlayerHit();
  EXPECT_EQ(g_PlayerDate.invulnerableTimer, 120);
  EXPECT_EQ(TheBeat()->count, 0);
  EXPECT_EQ(g_HitThisStage, 1);
  EXPECT_EQ(g_HitInBoss, 1);
  EXPECT_EQ(g_HitThisRun, 1);
  EXPECT_EQ(g_PlayerDate.swingFrame, 0);
  EXPECT_EQ(g_SoundRequest[1], 2);
  EXPECT_EQ(g_VoiceRequestClip[0], 12 + static_cast<int>(NextAfter(1, 0) % 3u));
  // The timer runs down; at 90 the hit is forgotten.
  for (int i = 0; i < 30; ++i) HandlePlayerHit();
  EXPECT_EQ(g_PlayerDate.invulnerableTimer, 90);
  EXPECT_EQ(g_PlayerDate.wasHit, 1);
  HandlePlayerHit();
  EXPECT_EQ(g_PlayerDate.invulnerableTimer, 89);
  EXPECT_EQ(g_PlayerDate.wasHit, 0);
  // Not during her fly-in.
  g_PlayerDate.entryTimer = 5;
  HandlePlayerHit();
  EXPECT_EQ(g_PlayerDate.invulnerableTimer, 89);
}

TEST_F(PlayerHitTest, AHitTheSpiritsTakeCostsNoChain) {
  g_PlayerDate.wasHit = 1;
  g_PlayerDate.hitShake = 55;
  g_PlayerDate.spiritCount = 3;
  HandlePlayerHit();
  EXPECT_EQ(g_PlayerDate.invulnerableTimer, 90);
  EXPECT_EQ(TheBeat()->count, 1);
  EXPECT_EQ(TheBeat()->hitFlag, 1);
  EXPECT_EQ(g_PlayerDate.spiritCount, 0);
  EXPECT_EQ(g_HitThisStage, 0);
  EXPECT_EQ(g_SoundRequest[7], 1);
}

TEST_F(PlayerHitTest, WhenSheIsDownedTheItemsGoAndEveryLockIsLifted) {
  g_Stage = 1;
  g_PlayerDate.life = 0.0f;
  MakeItemPoint(100, 100, 10, 0);
  MakeItemManaOne(100, 100, 1);
  MakeItemArcana(100, -50);
  EnemyTypeC* locked = Place<EnemyTypeC>(0, 300, 200);
  locked->hitTimer = 200;
  HandlePlayerHit();
  EXPECT_EQ(g_PlayerAlive, 0);
  EXPECT_TRUE(g_ItemPointList->Empty());
  EXPECT_TRUE(g_ItemManaOneList->Empty());
  EXPECT_EQ(g_ItemArcanaList->Count(), 1);  // cards stay
  EXPECT_EQ(TheBeat()->count, 0);
  EXPECT_EQ(locked->hitTimer, 0);
  EXPECT_EQ(g_SoundRequest[1], 3);
  // Once.
  g_SoundRequest[1] = 0;
  HandlePlayerHit();
  EXPECT_EQ(g_SoundRequest[1], 0);
}

// Downed while her power-up runs: the special ends and the bonus it gave
// goes back with it; downed before it was given, nothing is taken.
TEST_F(PlayerHitTest, ThePowerUpsBonusGoesBackWhenSheIsDownedDuringIt) {
  SelectedArsMagnaVariant() = 0;
  for (bool given : {true, false}) {
    SCOPED_TRACE(given);
    g_PlayerAlive = 1;
    g_PlayerDate.life = 0.0f;
    g_PlayerDate.meleeReach = 90.0f;
    g_PowerUpBonusGiven = 0;
    if (given) GivePowerUpBonus();
    g_ArsMagnaTimer = 700;
    HandlePlayerHit();
    EXPECT_EQ(g_ArsMagnaTimer, 0);
    EXPECT_EQ(g_PlayerDate.meleeReach, 90.0f);
    EXPECT_EQ(g_PowerUpBonusGiven, 0);
  }
}

// Return fire: ox, oy, then their signs, drawn again after every bullet.
TEST_F(HitResolutionTest, SprayedBulletsAndTheirOwnersPoints) {
  HeroineAt(100, 240);
  g_EnemyRandom.Seed(5);
  SprayBullets(4, 400, 240, 7);
  EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(5, 4 + 5 * 4));
  EXPECT_EQ(g_EBulletTypeAList->Count(), 5);
  g_EnemyRandom.Seed(5);
  SprayBullets(0, 400, 240, 9);
  EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(5, 4 + 4));
  ASSERT_EQ(g_EBulletTypeAList->Count(), 6);
  const auto* bullet = static_cast<const EnemyBullet*>(g_EBulletTypeAList->First());
  EXPECT_EQ(bullet->steps[0].attack, 70);
  EXPECT_EQ(bullet->steps[0].ownerSerial, 7);
  ConvertBulletsByOwner(g_EBulletTypeAList, 7);
  EXPECT_EQ(g_EBulletTypeAList->Count(), 1);
  ASSERT_EQ(g_ItemPointList->Count(), 5);
  const auto* point = static_cast<const Item*>(g_ItemPointList->First());
  EXPECT_EQ(point->value, 10.0f);
  EXPECT_EQ(point->homing, 1);
  ConvertBulletsToPoints(g_EBulletTypeAList);
  EXPECT_TRUE(g_EBulletTypeAList->Empty());
  EXPECT_EQ(g_ItemPointList->Count(), 6);
  DropPointItem(10, 10);
  EXPECT_EQ(static_cast<const Item*>(g_ItemPointList->ActiveSentinel()->previous)->homing, 0);
}

// Makes a pool again with room for `capacity` objects of T.
template <class T>
void MakeRoom(TaskList** list, int capacity) {
  if (*list != nullptr) {
    (*list)->Clear();
    delete *list;
  }
  *list = new TaskList(static_cast<int>(sizeof(T)), capacity);
}

// Stage 5's switch, destroyed once: its two partitions (found by its
// serial) open, the enemies waiting above the second of them leave their
// first action, and it stays on the field with every defence at 9999.
// Destroyed again it does nothing more.
TEST_F(HitResolutionTest, TheStageFiveSwitchOpensItsPartitionsAndStays) {
  g_Stage = 5;
  EnemyTypeA* gimmick = Place<EnemyTypeA>(0, 320, 60, 0.0f);
  gimmick->definition->kind = 5;
  auto partition = [this](int i, int side, std::int32_t owner, float y) {
    Enemy& r = records_[static_cast<std::size_t>(i)];
    r.Reset();
    r.size = 1.0f;
    auto* p = ::new (Partition::PoolTake()) Partition(r, side, owner, 0.0f);
    p->y = y;
    p->frame = 5;
    return p;
  };
  Partition* foreign = partition(1, 0, gimmick->serial + 1, 400);
  Partition* left = partition(2, 0, gimmick->serial, 300);
  Partition* right = partition(3, 1, gimmick->serial, 250);
  // Waiting in an elapsed-frames first action: above the last opened
  // partition, below it, and one that waits on something else.
  auto waiting = [this](int i, float y, std::int8_t condition) {
    EnemyTypeA* e = Place<EnemyTypeA>(i, 320, y);
    e->y = y;
    e->frame = 7;
    e->definition->changeCondition[0] = condition;
    e->definition->changeValue[0] = 500.0f;
    return e;
  };
  EnemyTypeA* above = waiting(4, 200, 1);
  EnemyTypeA* below = waiting(5, 260, 1);
  EnemyTypeA* other = waiting(6, 200, 2);

  ResolveEnemyDestruction(g_EnemyTypeAList);
  EXPECT_EQ(g_EnemyTypeAList->First(), gimmick);
  EXPECT_EQ(gimmick->definition->durability, 0.0f);
  EXPECT_EQ(gimmick->definition->nearDefence, 9999);
  EXPECT_EQ(gimmick->definition->farDefence, 9999);
  EXPECT_EQ(gimmick->definition->arsMagnaDefence, 9999);
  EXPECT_EQ(g_SoundRequest[29], 1);
  EXPECT_EQ(g_ExplosionList->Count(), 0);
  EXPECT_TRUE(g_ItemPointList->Empty());
  for (Partition* p : {left, right}) {
    const Enemy& r = *p->definition;
    EXPECT_EQ(r.nextAction[0], 1);
    EXPECT_EQ(r.changeCondition[1], 1);
    EXPECT_EQ(r.nextAction[1], 2);
    EXPECT_EQ(r.actionEnabled[1], 1);
    EXPECT_EQ(r.changeValue[0], 99999.0f);
    EXPECT_EQ(p->frame, 99999);
  }
  EXPECT_EQ(foreign->frame, 5);
  EXPECT_EQ(above->definition->changeValue[0], 6.0f);
  EXPECT_EQ(below->definition->changeValue[0], 500.0f);
  EXPECT_EQ(other->definition->changeValue[0], 500.0f);

  g_SoundRequest[29] = 0;
  left->frame = 5;
  ResolveEnemyDestruction(g_EnemyTypeAList);
  EXPECT_EQ(g_EnemyTypeAList->First(), gimmick);
  EXPECT_EQ(g_SoundRequest[29], 0);
  EXPECT_EQ(left->frame, 5);
}

// A destroyed stage-5 centipede segment takes its whole chain with it (the
// segments after it in this pass, those before it in the next), and a
// large one moves the stage clock.
TEST_F(HitResolutionTest, AStageFiveChainGoesWithItsSegment) {
  g_Stage = 5;
  g_StageClock = g_StageFrame = 9000;
  MakeRoom<Centipede>(&g_CentipedeList, 8);
  auto segment = [this](int i, std::int32_t chain, float durability) {
    Enemy& r = records_[static_cast<std::size_t>(i)];
    r.Reset();
    r.kind = 4;
    r.size = 1.9f;
    r.durability = durability;
    auto* c = ::new (g_CentipedeList->Take()) Centipede(r, 0);
    c->chainId = chain;
    return c;
  };
  Centipede* first = segment(0, 1, 50.0f);
  segment(1, 1, 0.0f);
  segment(2, 1, 50.0f);
  Centipede* stranger = segment(3, 2, 50.0f);
  ResolveEnemyDestruction(g_CentipedeList);
  ASSERT_EQ(g_CentipedeList->Count(), 2);
  EXPECT_EQ(g_CentipedeList->First(), first);
  EXPECT_EQ(first->definition->durability, 0.0f);
  EXPECT_EQ(stranger->definition->durability, 50.0f);
  EXPECT_EQ(g_StageClock, 12600);
  EXPECT_EQ(g_StageFrame, 12600);
  ResolveEnemyDestruction(g_CentipedeList);
  ASSERT_EQ(g_CentipedeList->Count(), 1);
  EXPECT_EQ(g_CentipedeList->First(), stranger);
}

// The meteor impacts strike only an opaque boss, and only in an undecided
// boss battle; a boss is never brought below 1 by them.
TEST_F(HitResolutionTest, ASpecialLeavesABossAtLeastOne) {
  g_Stage = 1;
  SelectedHeroine() = 2;
  SelectedArsMagnaVariant() = 1;
  g_ArsMagnaTimer = 100;
  g_MeteorImpactCount = 1;
  g_PlayerDate.attack = 100.0f;
  MakeRoom<Boss>(&g_BossList, 2);
  auto boss = [this](int i, std::uint32_t colour) {
    Enemy& r = records_[static_cast<std::size_t>(i)];
    r.Reset();
    r.durability = 30.0f;
    r.arsMagnaDefence = 100;
    r.colour = static_cast<std::int32_t>(colour);
    return NewBoss(r, 0);
  };
  Boss* opaque = boss(0, 0xEFFFFFFFu);
  Boss* fading = boss(1, 0xEFFFFFFEu);
  g_GameState = GameState::StagePlay;
  ApplyArsMagnaToBoss(g_BossList);
  EXPECT_EQ(opaque->definition->durability, 30.0f);
  g_GameState = GameState::BossBattle;
  g_BossDefeated = 1;
  ApplyArsMagnaToBoss(g_BossList);
  EXPECT_EQ(opaque->definition->durability, 30.0f);
  g_BossDefeated = 0;
  ApplyArsMagnaToBoss(g_BossList);
  EXPECT_EQ(opaque->definition->durability, 1.0f);  // 30 - (100 - 100 / 10), floored
  EXPECT_EQ(fading->definition->durability, 30.0f);
}

// The children of a split crystal lie on the side away from the heroine:
// with her on the other side the same draws give the mirror image.
TEST_F(HitResolutionTest, ASplitCrystalsChildrenMirrorWithTheHeroinesSide) {
  g_Stage = 4;
  g_QualityLevel = 2;  // no glares or particles
  auto childX = [this](float heroineX) {
    g_EnemyTypeEList->Clear();
    HeroineAt(heroineX, 240);
    EnemyTypeE* crystal = Place<EnemyTypeE>(0, 320, 240, 0.0f);
    crystal->definition->kind = 4;
    g_EnemyRandom.Seed(77);
    ResolveEnemyDestruction(g_EnemyTypeEList);
    std::vector<std::pair<float, float>> out;
    for (Task* t = g_EnemyTypeEList->First(); t != g_EnemyTypeEList->ActiveSentinel(); t = t->next) {
      const Enemy& r = *static_cast<const EnemyTypeE*>(t)->definition;
      out.emplace_back(r.startX - 320.0f, r.startY);
    }
    return out;
  };
  const auto right = childX(600);  // she is right of it
  const auto left = childX(100);
  ASSERT_EQ(right.size(), 8u);
  ASSERT_EQ(left.size(), 8u);
  for (std::size_t i = 0; i < right.size(); ++i) {
    EXPECT_EQ(left[i].first, -right[i].first);
    EXPECT_EQ(left[i].second, right[i].second);
  }
}

// A class-A bullet of size 1 at (x, y), standing still.
EnemyBullet* BulletAt(float x, float y) {
  Enemy r;
  r.Reset();
  r.bulletSize[0][0] = 1.0f;
  BulletSpec cells[2];
  StepsFromCells(r, 0, 0, 0, cells);
  MakeEmitterBullet(0, x, y, cells, 0.0f, 0);
  auto* b = static_cast<EnemyBullet*>(g_EBulletTypeAList->ActiveSentinel()->previous);
  b->x = x;
  b->y = y;
  return b;
}

// The power-up's sweep turns into points the bullets that reach the band
// around the heroine and that its line has passed. Against the fourth boss
// in its clearing modes the first such bullet takes all the others along
// and releases the boss's waiting attack.
TEST_F(HitResolutionTest, ThePowerUpSweepsBulletsIntoPoints) {
  SelectedArsMagnaVariant() = 0;
  HeroineAt(100, 240);
  g_ArsMagnaTimer = 1189;  // its line at x = 160
  MakeRoom<FourthBoss>(&g_FourthBossList, 1);
  Enemy& record = records_[0];
  record.Reset();
  auto* boss = ::new (g_FourthBossList->Take()) FourthBoss(record, 0, 8, 0);
  struct Case {
    const char* name;
    bool fourthBoss;
    std::int8_t mode;
    int left;  // bullets left of the three
  };
  for (const Case& c : {Case{"any stage", false, 2, 2}, Case{"the fourth boss, form 0", true, 0, 2},
                        Case{"the fourth boss, form 2", true, 2, 0}, Case{"the fourth boss, mode 3", true, 3, 0}}) {
    SCOPED_TRACE(c.name);
    g_EBulletTypeAList->Clear();
    g_ItemPointList->Clear();
    g_FourthBossActionFlag = 1;
    boss->form = c.mode;
    BulletAt(600, 240);  // beyond the line
    BulletAt(150, 240);  // passed
    BulletAt(150, 420);  // below the band
    if (c.fourthBoss) {
      ApplyArsMagnaToFourthBossBullets();
    } else {
      ApplyArsMagnaToBullets(g_EBulletTypeAList);
    }
    EXPECT_EQ(g_EBulletTypeAList->Count(), c.left);
    EXPECT_EQ(g_ItemPointList->Count(), 3 - c.left);
    EXPECT_EQ(static_cast<const Item*>(g_ItemPointList->First())->homing, 1);
    EXPECT_EQ(g_FourthBossActionFlag, c.left == 0 ? 0 : 1);
  }
  // Once the timer is below 1140 the sweep is over.
  g_ArsMagnaTimer = 1139;
  g_EBulletTypeAList->Clear();
  BulletAt(150, 240);
  ApplyArsMagnaToBullets(g_EBulletTypeAList);
  EXPECT_EQ(g_EBulletTypeAList->Count(), 1);
}

}  // namespace
