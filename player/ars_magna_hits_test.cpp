#include "player/ars_magna_hits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boss/fourth_boss.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/stage_enemies.h"
#include "player/ars_magna_black.h"
#include "player/ars_magna_dspiral.h"
#include "player/ars_magna_spilit.h"
#include "player/player_test_fixture.h"
#include "world/effects.h"

namespace {

// The three specials that hurt by touch, each standing in the phase that
// hurts around (x, y) with a touch quad of half size 80 and a touch
// radius of 80, and the same special outside that phase.
struct Special {
  std::string name;
  std::int32_t hitLock;
  int divisor;
  bool opaqueBossesOnly;
  bool fourthBossRule;
  std::function<Move*(float x, float y, float attack, bool active)> make;
  std::function<void(Move*, TaskList*)> hitEnemies;
  std::function<void(Move*, TaskList*)> hitBoss;
  std::function<void(Move*, TaskList*)> eraseBullets;
  std::function<void(Move*, TaskList*)> eraseBulletsFourthBoss;
};

template <class T>
std::function<void(Move*, TaskList*)> Call(void (T::*routine)(TaskList*)) {
  return [routine](Move* m, TaskList* list) { (static_cast<T*>(m)->*routine)(list); };
}

std::vector<Special> Specials() {
  std::vector<Special> out;
  out.push_back({"sphere", 60, 10, true, false,
                 [](float x, float y, float attack, bool active) -> Move* {
                   auto* s = ::new (ArsMagnaBlack::PoolTake()) ArsMagnaBlack(x, y, attack);
                   s->phase = active ? 1 : 2;
                   s->ringHalfSize = 100.0f;  // reach 0.8 of it
                   s->reachCorners = BoxAround(x, y, 80.0f, 80.0f);
                   return s;
                 },
                 Call(&ArsMagnaBlack::HitEnemies), Call(&ArsMagnaBlack::HitBoss), Call(&ArsMagnaBlack::EraseBullets),
                 Call(&ArsMagnaBlack::EraseBullets)});
  out.push_back({"spiral", 5, 100, false, true,
                 [](float x, float y, float attack, bool active) -> Move* {
                   g_PlayerDate.position[0] = x;
                   g_PlayerDate.position[1] = y;
                   auto* s = ::new (ArsMagnaDSpiral::PoolTake()) ArsMagnaDSpiral(attack);
                   s->phase = active ? 2 : 1;
                   s->innerHalfSize = 80.0f;
                   s->innerCorners = BoxAround(x, y, 80.0f, 80.0f);
                   return s;
                 },
                 Call(&ArsMagnaDSpiral::HitEnemies), Call(&ArsMagnaDSpiral::HitBoss),
                 Call(&ArsMagnaDSpiral::EraseBullets), Call(&ArsMagnaDSpiral::EraseBulletsFourthBoss)});
  out.push_back({"spirit", 5, 100, true, true,
                 [](float x, float y, float attack, bool active) -> Move* {
                   g_PlayerDate.position[0] = x;
                   g_PlayerDate.position[1] = y;
                   auto* s = ::new (ArsMagnaSpilit::PoolTake()) ArsMagnaSpilit(1, attack);
                   s->phase = active ? 1 : 2;
                   s->frame = 32;  // reach 32 x 2 + 16
                   s->reachCorners = BoxAround(x, y, 80.0f, 80.0f);
                   return s;
                 },
                 Call(&ArsMagnaSpilit::HitEnemies), Call(&ArsMagnaSpilit::HitBoss),
                 Call(&ArsMagnaSpilit::EraseBullets), Call(&ArsMagnaSpilit::EraseBulletsFourthBoss)});
  return out;
}

class ArsMagnaHitsTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    CreateHeroinePool(&g_ArsMagnaBlackList);
    CreateHeroinePool(&g_ArsMagnaMiniBlackList);
    MakeRoom<Centipede>(&g_CentipedeList, 4);
    MakeRoom<FourthBoss>(&g_FourthBossList, 1);
    records_.assign(12, Enemy{});
    g_PlayerDate.attack = 999.0f;  // the special's own attack is what counts
    g_ShowDamageNumbers = 1;
  }
  void TearDown() override {
    g_ShowDamageNumbers = 0;
    g_FourthBossActionFlag = 0;
    PlayerFixture::TearDown();
  }

  Enemy& Record(int i, float durability, std::int16_t defence) {
    Enemy& r = records_[static_cast<std::size_t>(i)];
    r.Reset();
    r.size = 1.0f;
    r.durability = durability;
    r.arsMagnaDefence = defence;
    return r;
  }
  template <class T = EnemyTypeA>
  T* Enemy_(TaskList* list, int i, float x, float y, float durability = 500.0f, std::int16_t defence = 250) {
    return PlaceEnemy<T>(list, Record(i, durability, defence), x, y, 10.0f, 10.0f);
  }
  static EnemyBullet* Bullet(float x, float y) {
    BulletSpec cells[2] = {};
    auto* b = ::new (EBulletTypeA::PoolTake()) EBulletTypeA(x, y, cells, 0.0f);
    b->x = x;
    b->y = y;
    b->hitHalfWidth = 4.0f;
    b->hitHalfHeight = 4.0f;
    return b;
  }
  static int LastDamageShown() {
    if (g_DamageEffectList->Empty()) return -1;
    const auto* d = static_cast<const DamageEffect*>(g_DamageEffectList->ActiveSentinel()->previous);
    return d->digits[0] * 1000 + d->digits[1] * 100 + d->digits[2] * 10 + d->digits[3];
  }

  std::vector<Enemy> records_;
};

// An enemy touched in the phase that hurts loses attack - defence /
// divisor (integer division) and is locked for the special's frames; one
// outside the circle, off the screen, illusory or still locked is not hit;
// outside its phase the special hurts nothing.
TEST_F(ArsMagnaHitsTest, EachSpecialHurtsTheEnemiesItTouchesByItsOwnRules) {
  for (const Special& s : Specials()) {
    SCOPED_TRACE(s.name);
    for (bool active : {true, false}) {
      g_EnemyTypeAList->Clear();
      g_DamageEffectList->Clear();
      Move* special = s.make(560.0f, 240.0f, 50.0f, active);
      auto* inside = Enemy_(g_EnemyTypeAList, 0, 620.0f, 240.0f);  // 60 from the centre
      auto* corner = Enemy_(g_EnemyTypeAList, 1, 635.0f, 300.0f);  // in the box, 96 from the centre
      auto* edge = Enemy_(g_EnemyTypeAList, 2, 645.0f, 240.0f);    // its hit box still on screen
      auto* offScreen = Enemy_(g_EnemyTypeAList, 3, 650.0f, 240.0f);  // left edge at 640
      auto* illusory = Enemy_(g_EnemyTypeAList, 4, 560.0f, 240.0f);
      illusory->definition->illusory = 1;
      auto* locked = Enemy_(g_EnemyTypeAList, 5, 560.0f, 250.0f);
      locked->hitTimer = 3;
      auto* immune = Enemy_(g_EnemyTypeAList, 6, 560.0f, 230.0f, 500.0f, 9500);
      s.hitEnemies(special, g_EnemyTypeAList);
      const float damage = 50.0f - static_cast<float>(250 / s.divisor);
      if (!active) {
        for (EnemyTask* e : {inside, corner, edge, offScreen, illusory, immune}) {
          EXPECT_EQ(e->definition->durability, 500.0f);
          EXPECT_EQ(e->hitTimer, 0);
        }
        EXPECT_TRUE(g_DamageEffectList->Empty());
      } else {
        EXPECT_EQ(inside->definition->durability, 500.0f - damage);
        EXPECT_EQ(inside->hitTimer, s.hitLock);
        EXPECT_EQ(corner->definition->durability, 500.0f);
        EXPECT_EQ(edge->definition->durability, 500.0f - damage);
        EXPECT_EQ(offScreen->definition->durability, 500.0f);
        EXPECT_EQ(offScreen->hitTimer, 0);
        EXPECT_EQ(illusory->definition->durability, 500.0f);
        EXPECT_EQ(locked->definition->durability, 500.0f);
        EXPECT_EQ(locked->hitTimer, 3);
        // Immune: no damage, but locked and a 0 shown all the same.
        EXPECT_EQ(immune->definition->durability, 500.0f);
        EXPECT_EQ(immune->hitTimer, s.hitLock);
        EXPECT_EQ(g_DamageEffectList->Count(), 3);
        EXPECT_EQ(LastDamageShown(), 0);
      }
      special->list->Clear();
    }
  }
}

// Bosses: the sphere and the spirits pass over a translucent boss, the
// spiral does not; a boss is never taken below 0 (one pushed below keeps
// 1, one left at exactly 0 stays 0).
TEST_F(ArsMagnaHitsTest, ASpecialHurtsABossButNeverEndsIt) {
  for (const Special& s : Specials()) {
    SCOPED_TRACE(s.name);
    g_EnemyTypeAList->Clear();
    const float damage = 50.0f - static_cast<float>(250 / s.divisor);
    Move* special = s.make(320.0f, 240.0f, 50.0f, true);
    auto* opaque = Enemy_(g_EnemyTypeAList, 0, 300.0f, 240.0f, 1000.0f);
    opaque->definition->colour = static_cast<std::int32_t>(0xEFFFFFFFu);
    auto* faint = Enemy_(g_EnemyTypeAList, 1, 340.0f, 240.0f, 1000.0f);
    faint->definition->colour = static_cast<std::int32_t>(0xEEFFFFFFu);
    auto* low = Enemy_(g_EnemyTypeAList, 2, 320.0f, 250.0f, damage - 3.0f);
    low->definition->colour = static_cast<std::int32_t>(0xFFFFFFFFu);
    auto* exact = Enemy_(g_EnemyTypeAList, 3, 320.0f, 230.0f, damage);
    exact->definition->colour = static_cast<std::int32_t>(0xFFFFFFFFu);
    s.hitBoss(special, g_EnemyTypeAList);
    EXPECT_EQ(opaque->definition->durability, 1000.0f - damage);
    EXPECT_EQ(opaque->hitTimer, s.hitLock);
    EXPECT_EQ(faint->definition->durability, s.opaqueBossesOnly ? 1000.0f : 1000.0f - damage);
    EXPECT_EQ(low->definition->durability, 1.0f);
    EXPECT_EQ(exact->definition->durability, 0.0f);
    // Hit again once its lock is over: still 1.
    low->hitTimer = 0;
    s.hitBoss(special, g_EnemyTypeAList);
    EXPECT_EQ(low->definition->durability, 1.0f);
    special->list->Clear();
  }
}

// Bullets it touches (no screen test) become point items; the others stay.
TEST_F(ArsMagnaHitsTest, TouchedBulletsBecomePointItemsAnywhere) {
  for (const Special& s : Specials()) {
    SCOPED_TRACE(s.name);
    g_EBulletTypeAList->Clear();
    g_ItemPointList->Clear();
    Move* special = s.make(660.0f, 240.0f, 50.0f, true);
    EnemyBullet* beyond = Bullet(700.0f, 240.0f);  // off the screen, 40 away
    EnemyBullet* far = Bullet(660.0f, 330.0f);     // 90 away, outside the box
    EnemyBullet* corner = Bullet(730.0f, 305.0f);  // in the box, 95 away
    EnemyBullet* kept[] = {far, corner};
    s.eraseBullets(special, g_EBulletTypeAList);
    EXPECT_EQ(g_ItemPointList->Count(), 1);
    ASSERT_EQ(g_EBulletTypeAList->Count(), 2);
    EXPECT_EQ(g_EBulletTypeAList->First(), kept[0]);
    EXPECT_EQ(g_EBulletTypeAList->First()->next, kept[1]);
    (void)beyond;
    special->list->Clear();
  }
}

// In stage 5 a centipede's body segment costs its chain's first segment
// 10 whatever the attack; its head takes the formula with divisor 100 and
// the attack of the table (the heroine's for the sphere and the spirits,
// the special's own for the spiral), and its chain's first segment the
// same again: the head that is that segment loses it twice.
TEST_F(ArsMagnaHitsTest, ACentipedeSegmentHurtsItsChainsFirstSegment) {
  g_Stage = 5;
  g_PlayerDate.attack = 70.0f;
  for (const Special& s : Specials()) {
    SCOPED_TRACE(s.name);
    g_CentipedeList->Clear();
    Move* special = s.make(320.0f, 240.0f, 50.0f, true);
    auto* head = Enemy_<Centipede>(g_CentipedeList, 0, 250.0f, 240.0f, 500.0f, 300);
    auto* other = Enemy_<Centipede>(g_CentipedeList, 1, 600.0f, 240.0f, 500.0f, 300);  // out of reach
    auto* body = Enemy_<Centipede>(g_CentipedeList, 2, 330.0f, 240.0f, 500.0f, 300);
    for (Centipede* c : {head, other, body}) c->definition->kind = 4;
    head->chainId = body->chainId = 7;
    other->chainId = 8;
    body->segmentIndex = 1;
    s.hitEnemies(special, g_CentipedeList);
    const float headAttack = s.name == "spiral" ? 50.0f : 70.0f;
    const float headDamage = headAttack - 3.0f;
    EXPECT_EQ(head->definition->durability, 500.0f - 2.0f * headDamage - 10.0f);
    EXPECT_EQ(body->definition->durability, 500.0f);
    EXPECT_EQ(other->definition->durability, 500.0f);
    special->list->Clear();
  }
}

// While the fourth boss is in form 2 or 3, one bullet touched by the
// spiral or a spirit turns the whole list into point items and clears the
// boss's action flag; in another form only the touched bullet goes, and
// without a fourth boss nothing happens.
TEST_F(ArsMagnaHitsTest, InTheFourthBossesClearingModesOneTouchedBulletClearsThemAll) {
  g_Stage = 4;
  struct Case {
    bool boss;
    std::int32_t mode;
    int left;
  };
  for (const Special& s : Specials()) {
    if (!s.fourthBossRule) continue;
    SCOPED_TRACE(s.name);
    for (const Case& c : {Case{true, 2, 0}, Case{true, 3, 0}, Case{true, 1, 2}, Case{false, 2, 3}}) {
      SCOPED_TRACE(c.mode);
      g_EBulletTypeAList->Clear();
      g_ItemPointList->Clear();
      g_FourthBossList->Clear();
      g_FourthBossActionFlag = 1;
      if (c.boss) Enemy_<FourthBoss>(g_FourthBossList, 0, 1000.0f, 1000.0f)->form = c.mode;
      Move* special = s.make(320.0f, 240.0f, 50.0f, true);
      Bullet(600.0f, 400.0f);
      Bullet(330.0f, 240.0f);
      Bullet(20.0f, 20.0f);
      s.eraseBulletsFourthBoss(special, g_EBulletTypeAList);
      EXPECT_EQ(g_EBulletTypeAList->Count(), c.left);
      EXPECT_EQ(g_ItemPointList->Count(), 3 - c.left);
      EXPECT_EQ(g_FourthBossActionFlag, c.left == 0 ? 0 : 1);
      special->list->Clear();
    }
  }
}

}  // namespace
