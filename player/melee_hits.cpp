/*
 * Resolves the heroine's cross-range swing against whatever the current stage holds.
 * RunCrossRangeHits picks the lists, and the MeleeHit methods walk them, test contact against the
 * melee quad or the second heroine's circle, and hand most touched targets to Strike. A charge on
 * the target's running action usually turns the hit into a counter, which raises the chain and
 * sets the gauge. Struck targets carry meleeMark and are passed over while it is set, so one swing
 * does not hit them on every call.
 */
#include "player/melee_hits.h"

#include <algorithm>
#include <cmath>

#include "boss/fifth_boss.h"
#include "boss/fifth_boss_missile.h"
#include "boss/fourth_boss.h"
#include "boss/second_boss_rocket_punch.h"
#include "boss/sixth_boss.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/random.h"
#include "enemy/centipede.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/feather.h"
#include "enemy/lance.h"
#include "enemy/stage_enemies.h"
#include "player/hit_geometry.h"
#include "player/list_walk.h"
#include "player/player_task.h"
#include "sound/sound_manager.h"
#include "world/beat.h"
#include "world/effects.h"
#include "world/stage_state.h"

namespace {

// The gauge is set to this value, not raised by it.
constexpr float kCounterGauge = 95.0f;
// Compared as unsigned, because a colour with its top bit set is negative as a signed number. The
// top byte decides: 0xF0000000 passes as opaque, 0xEF000000 does not.
constexpr std::uint32_t kOpaque = 0xEFFFFFFFu;

struct AreaBox {
  float left, right, top, bottom;
};
// Takes the extremes of all four corners, so the box is right for a turned quad whatever its
// corner order. Y grows downwards, hence the top is the smallest y.
AreaBox BoxOf(const QuadCorners& q) {
  AreaBox b{q.corner[0].x, q.corner[0].x, q.corner[0].y, q.corner[0].y};
  for (const Point2f& c : q.corner) {
    b.left = std::min(b.left, c.x);
    b.right = std::max(b.right, c.x);
    b.top = std::min(b.top, c.y);
    b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

// A round object's box overlaps the box of the cross-range area.
bool InAreaBox(const PlayerDate& p, float x, float y, float radiusX, float radiusY) {
  // Edges that just meet count as overlapping. This is a coarse gate; the callers still test the
  // exact shape afterwards.
  const AreaBox area = BoxOf(p.meleeQuad);
  return x + radiusX >= area.left && x - radiusX <= area.right && y - radiusY <= area.bottom &&
         y + radiusY >= area.top;
}

// The second heroine's reach: a circle around her hit centre.
bool WithinReach(const PlayerDate& p, Point2f centre, float radius) {
  // Compares squares to avoid a root. With a reach of 40 and a radius of 10, a centre exactly 50
  // away is still touched.
  const double dx = static_cast<double>(p.hitCentre[0]) - centre.x;
  const double dy = static_cast<double>(p.hitCentre[1]) - centre.y;
  const double r = static_cast<double>(p.meleeReach) + radius;
  return dx * dx + dy * dy <= r * r;
}

// Stricter than the state alone: it turns false as soon as the boss is beaten, even if the state
// is still BossBattle.
bool InBossBattle() { return g_GameState == GameState::BossBattle && g_BossDefeated == 0; }

// Points into the definition, so writing through it changes the stored charge. An action outside
// the table gives null, which callers must treat as no charge.
std::int32_t* RunningCharge(EnemyTask& e) {
  if (e.action < 0 || e.action >= kEnemyActions) return nullptr;
  return &e.definition->charge[static_cast<std::size_t>(e.action)];
}

// The power less a defence; in the counter action the whole power.
float MeleeDamage(const PlayerDate& p, const EnemyTask& e, std::int16_t defence) {
  // A power of 80 against a defence of 30 does 50; against 100 it does 0, since a negative result
  // would add durability.
  const float damage = e.action == 6 ? p.meleePower : p.meleePower - static_cast<float>(defence);
  return damage < 0.0f ? 0.0f : damage;
}

// The counter's reward: the chain, the shake, the sound, the toggle and
// the gauge. `raiseMax` keeps the highest chain of the stage.
void CounterReward(PlayerDate& p, int channel, bool raiseMax) {
  g_MeleeHitCount += 1;
  const int count = RaiseBeat();
  if (raiseMax && g_MaxBeat < count) g_MaxBeat = count;
  g_ShakeFrames = 10;
  PostEffectRequest(channel, 1);
  // Flips the lowest bit, so two counters in one pass leave the toggle where it was.
  p.counterToggle ^= 1;
  p.meleeGauge = kCounterGauge;
}

void BossCry(int clip) { PostVoiceRequest(kBossVoiceChannel, 2, clip); }

// The third heroine's first special drains life from her swings.
void LifeDrain(PlayerDate& p, float damage) {
  // A strike of 250 gives back 2.5 life, up to 100. Life already at or over 100 is left alone,
  // because the minimum below would otherwise pull it down.
  if (g_ArsMagnaTimer == 0 || p.arsMagnaVariant != 0 || p.heroine != 3 || p.life >= 100.0f) return;
  p.life = std::min(p.life + damage / 100.0f, 100.0f);
}

// The number appears at the place and size of `at` but reports the durability of `shown`; the two
// differ for the fourth boss's second body and for centipede segments. The damage is cut to a
// whole number, so 12.9 shows as 12.
void ShowDamage(float damage, const EnemyTask& at, const EnemyTask& shown) {
  if (g_ShowDamageNumbers == 0) return;
  MakeDamageEffect(static_cast<int>(damage), at.x, at.y, shown.definition->durability, shown.maxDurability,
                   at.hitHalfWidth, at.hitHalfHeight);
}

// One touched target: counter or ordinary hit, damage, number, mark and
// drain. `shown` is whose durability the number shows; `raiseMax` as in
// CounterReward.
void Strike(PlayerDate& p, EnemyTask& target, bool counter, EnemyTask& shown, bool raiseMax = true) {
  float damage = 0.0f;
  if (counter) {
    CounterReward(p, 10, raiseMax);
    // Counters are weighed against their own defence value, though a target in action 6 still
    // takes the whole power.
    damage = MeleeDamage(p, target, target.definition->rushNearDefence);
  } else {
    damage = MeleeDamage(p, target, target.definition->nearDefence);
    g_ShakeFrames = 5;
    PostEffectRequest(9, 1);
  }
  // May go below zero. Nothing here removes the target, and the number shown next relies on the
  // durability already being lowered.
  target.definition->durability -= damage;
  ShowDamage(damage, target, shown);
  target.meleeMark = 1;
  LifeDrain(p, damage);
}

// Takes the charge of the running action: the target will enter its
// counter action.
void TakeCharge(EnemyTask& e) {
  // With the charge gone, another strike in the same action is an ordinary hit unless the charge
  // is set again.
  if (std::int32_t* charge = RunningCharge(e)) *charge = 0;
  e.counterRequest = 1;
}

// Walks the whole list, so one swing can strike several targets. `skip` names the targets that
// cannot be struck at the moment; they get no mark and can be hit later. T must be a class that
// the list's objects really have, as the walk casts without checking.
template <class T, class Skip>
void HitList(PlayerTask& task, TaskList* list, Skip skip) {
  WalkList<T>(list, [&](T& e, TaskIter&) {
    if (e.meleeMark != 0 || skip(e) || !task.MeleeTouchesEnemy(e)) return false;
    const std::int32_t* charge = RunningCharge(e);
    const bool counter = charge != nullptr && *charge != 0;
    // The counter is decided before this call because TakeCharge zeroes the value that `charge`
    // points to.
    if (counter) TakeCharge(e);
    Strike(*task.player, e, counter, e);
    return false;
  });
}

// Feathers along a - b: `count` of them, from a in steps of (b - a) /
// `divisions`.
void FeathersAlong(Point2f a, Point2f b, int count, int divisions) {
  // The end point b is left out when count does not exceed divisions, so neighbouring sides do not
  // double a corner. A count of 0 never enters the loop, which keeps divisions of 0 from being
  // used.
  for (int k = 0; k < count; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(divisions);
    MakeFeather(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 3.0f, 0.2f);
  }
}

}  // namespace

// Round targets, marked by boxHitTest, pass a box test first and are then treated as a circle of
// radius hitHalfWidth; the others are tested by their quad. For the second heroine the circle of
// meleeReach takes the place of the melee quad in the final test.
bool PlayerTask::MeleeTouchesEnemy(const EnemyTask& enemy) const {
  const PlayerDate& p = *player;
  if (enemy.boxHitTest != 0) {
    const AreaBox area = BoxOf(p.meleeQuad);
    const QuadCorners& t = enemy.hitCorners;
    // Reads corner 0 as left and top, corner 1 as right and corner 3 as bottom, which holds only
    // for a quad that is not turned.
    if (!(t.corner[1].x >= area.left && t.corner[0].x <= area.right && t.corner[0].y <= area.bottom &&
          t.corner[3].y >= area.top)) {
      return false;
    }
    const Point2f centre{enemy.hitCentre[0], enemy.hitCentre[1]};
    if (p.heroine == 2) return WithinReach(p, centre, enemy.hitHalfWidth);
    return CircleTouchesQuad(centre, enemy.hitHalfWidth, p.meleeQuad);
  }
  if (p.heroine == 2) return CircleTouchesQuad(HeroinePosition(), p.meleeReach, enemy.hitCorners);
  return QuadTouchesQuad(enemy.hitCorners, p.meleeQuad);
}

// For round objects: radiusY counts in the box test alone, while the exact test uses radiusX as
// the radius.
bool PlayerTask::MeleeTouchesObject(float x, float y, float radiusX, float radiusY) const {
  const PlayerDate& p = *player;
  if (!InAreaBox(p, x, y, radiusX, radiusY)) return false;
  if (p.heroine == 2) return WithinReach(p, {x, y}, radiusX);
  return CircleTouchesQuad({x, y}, radiusX, p.meleeQuad);
}

bool PlayerTask::MeleeTouchesBullet(float x, float y, float radiusX, float radiusY) const {
  const PlayerDate& p = *player;
  // The box gate comes first, so the extra circle below cannot reach a bullet whose box lies clear
  // of the melee area.
  if (!InAreaBox(p, x, y, radiusX, radiusY)) return false;
  // The first and third heroines reach round bullets with the second
  // heroine's circle as well.
  if (p.heroine != 2 && CircleTouchesQuad({x, y}, radiusX, p.meleeQuad)) return true;
  return WithinReach(p, {x, y}, radiusX);
}

// A lance in state 0 cannot be touched. In state 1 the swing must meet the outline as well as the
// shaft or head; in other states the shaft or head is enough.
bool PlayerTask::MeleeTouchesLance(const Lance& lance) const {
  const PlayerDate& p = *player;
  if (lance.lanceState == 0) return false;
  auto touches = [this, &p](const QuadCorners& q) {
    if (p.heroine == 2) return CircleTouchesQuad(HeroinePosition(), p.meleeReach, q);
    return QuadTouchesQuad(q, p.meleeQuad);
  };
  if (lance.lanceState == 1 && !touches(lance.outlinePoints)) return false;
  return touches(lance.hitPoints) || touches(lance.headPoints);
}

// Only a bullet in step 1 can be cut. True tells the caller to erase it; nothing is deleted here.
// The reward sets the gauge and toggle but, unlike CounterReward, leaves the chain and the hit
// count alone.
bool PlayerTask::MeleeCutsWarpBullet(const EnemyBullet& bullet) {
  if (bullet.step != 1) return false;
  if (!MeleeTouchesObject(bullet.x, bullet.y, bullet.hitHalfWidth, bullet.hitHalfHeight)) return false;
  PlayerDate& p = *player;
  MakeExplosion(bullet.corners, 2, 0);
  g_ShakeFrames = 5;
  PostEffectRequest(10, 1);
  // One cut in a thousand draws a cry, from clips 10 to 12.
  if (g_Random.Next() % 1000u == 0) BossCry(10 + static_cast<int>(g_Random.Next() % 3u));
  p.counterToggle ^= 1;
  p.meleeGauge = kCounterGauge;
  return true;
}

void PlayerTask::MeleeHit(TaskList* list) {
  HitList<EnemyTask>(*this, list, [](const EnemyTask&) { return false; });
}

void PlayerTask::MeleeHitEnemyTypeD() {
  HitList<EnemyTypeD>(*this, g_EnemyTypeDList, [](const EnemyTypeD& d) { return d.intangible != 0; });
}

void PlayerTask::MeleeHitSolidEnemies(TaskList* list) {
  HitList<EnemyTask>(*this, list, [](const EnemyTask& e) { return e.definition->illusory != 0; });
}

void PlayerTask::MeleeBreakEnemyTypeE() {
  PlayerDate& p = *player;
  WalkList<EnemyTask>(g_EnemyTypeEList, [&](EnemyTask& e, TaskIter&) {
    // A small crystal still in its first action stops the walk.
    if (e.definition->size <= 0.95f && e.action == 0) return true;
    if (!MeleeTouchesEnemy(e)) return false;
    g_MeleeHitCount += 1;
    RaiseBeat();
    g_ShakeFrames = 10;
    PostEffectRequest(26, 1);
    p.counterToggle ^= 1;
    p.meleeGauge = kCounterGauge;
    // Breaks the crystal whatever its defence, without a damage number or a mark.
    e.definition->durability = 0.0f;
    return false;
  });
  // The highest chain is updated once after the walk, which also covers a walk that stopped early.
  // There may be no beat object, hence the null check.
  if (const Beat* beat = TheBeat(); beat != nullptr && g_MaxBeat < beat->count) g_MaxBeat = beat->count;
}

void PlayerTask::MeleeHitFourthBoss() {
  PlayerDate& p = *player;
  // Null when the list is empty, but then the walk below never runs its body, so `first` is valid
  // wherever it is used. The first body must stand at the head of the list.
  FourthBoss* first = FirstOf<FourthBoss>(g_FourthBossList);
  WalkList<FourthBoss>(g_FourthBossList, [&](FourthBoss& b, TaskIter&) {
    // The second body cannot be struck while it is translucent; nor can
    // what follows it.
    if (b.definition->kind == 9 && static_cast<std::uint32_t>(b.definition->colour) < kOpaque) return true;
    if (b.meleeMark != 0 || !MeleeTouchesEnemy(b)) return false;
    const std::int32_t* charge = RunningCharge(b);
    const bool counter = charge != nullptr && *charge != 0;
    if (counter) {
      TakeCharge(b);
      // A counter on either body also sends the first body into its counter.
      first->counterRequest = 1;
      // The mask gives four clips, 10 to 13, where the other bosses choose among three.
      BossCry(10 + static_cast<int>(g_Random.Next() & 3u));
    }
    // The second body's number shows the first body's durability. Passing false keeps these
    // counters from raising g_MaxBeat.
    Strike(p, b, counter, b.definition->kind == 9 ? *first : b, false);
    return false;
  });
}

void PlayerTask::MeleeHitFifthBoss() {
  PlayerDate& p = *player;
  WalkList<FifthBoss>(g_FifthBossList, [&](FifthBoss& b, TaskIter&) {
    if (b.meleeMark != 0 || !MeleeTouchesEnemy(b)) return false;
    // This boss is countered on its counterReady flag, not on a charge; the flag is cleared below
    // so that the same opening pays only once.
    const bool counter = b.counterReady == 1;
    if (counter) {
      if (std::int32_t* charge = RunningCharge(b)) *charge = 0;
      b.counterReady = 0;
      b.counterRequest = 1;
      b.definition->colour = static_cast<std::int32_t>(0xFFFFFFFFu);
      b.stagger = 15.0f;
      WalkList<MissileTarget>(g_MissileTargetList, [](MissileTarget& t, TaskIter&) {
        t.targetState = 2;
        return false;
      });
      BossCry(10 + static_cast<int>(g_Random.Next() % 3u));
    }
    Strike(p, b, counter, b);
    return false;
  });
}

void PlayerTask::MeleeHitSixthBoss() {
  PlayerDate& p = *player;
  WalkList<SixthBoss>(g_SixthBossList, [&](SixthBoss& b, TaskIter&) {
    // Form 10 is a detached part, which cannot be struck itself.
    if (b.meleeMark != 0 || b.form == 10 || !MeleeTouchesEnemy(b)) return false;
    const std::int32_t* charge = RunningCharge(b);
    const bool counter = charge != nullptr && *charge != 0;
    if (counter) {
      TakeCharge(b);
      if (b.windowDraw != 0) {
        b.windowZoom = 10.0f;
        b.windowDraw = 0;
        b.windowZoomIn = 0;
        b.definition->colour = static_cast<std::int32_t>(0xFFFFFFFFu);
      }
      // A counter shakes off every detached part.
      const int particles = g_QualityLevel == 0 ? 50 : g_QualityLevel == 1 ? 10 : 0;
      // A second walk over the list being walked. It erases only parts of form 10, and `b` has
      // another form, so the object struck below is still there.
      WalkList<SixthBoss>(g_SixthBossList, [particles](SixthBoss& part, TaskIter& it) {
        if (part.form != 10) return false;
        SpawnCutBurst(part.x, part.y, particles);
        it.EraseCurrent();
        return false;
      });
      BossCry(10 + static_cast<int>(g_Random.Next() % 3u));
    }
    Strike(p, b, counter, b);
    return false;
  });
}

void PlayerTask::MeleeHitCentipedes() {
  PlayerDate& p = *player;
  WalkList<Centipede>(g_CentipedeList, [&](Centipede& segment, TaskIter&) {
    if (segment.meleeMark != 0 || !MeleeTouchesEnemy(segment)) return false;
    // The damage lands on the chain's first segment.
    Centipede* first = &segment;
    WalkList<Centipede>(g_CentipedeList, [&](Centipede& c, TaskIter&) {
      if (c.chainId != segment.chainId) return false;
      first = &c;
      return true;
    });
    // Segments behind the head take a flat 10, whatever the power or defence. With a power of 80
    // and a defence of 30 the head takes 50.
    float damage = 10.0f;
    if (segment.segmentIndex < 1) {
      damage = p.meleePower - static_cast<float>(segment.definition->nearDefence);
      if (damage < 0.0f) damage = 0.0f;
    }
    g_ShakeFrames = 5;
    PostEffectRequest(9, 1);
    first->definition->durability -= damage;
    ShowDamage(damage, segment, *first);
    // The mark goes on the touched segment, not on the first one, so three body segments caught in
    // one swing cost the chain 30.
    segment.meleeMark = 1;
    LifeDrain(p, damage);
    return false;
  });
}

void PlayerTask::MeleeShatterLances() {
  static constexpr int kTriangle[5] = {1, 1, 3, 4, 5};
  static constexpr int kOutline[5] = {10, 10, 10, 15, 5};
  // Keeps the index between 1 and 4; entry 0 of both tables is not reached.
  const int d = std::clamp(g_Difficulty, 1, 4);
  const int c1 = kTriangle[d];
  const int c2 = kOutline[d];
  // Leaves the last part of each side bare: 10 gives 7 feathers spaced in ninths, the last at 6/9
  // of the side.
  const int m = c2 - c2 / 3;
  WalkList<Lance>(g_LanceList, [&](Lance& lance, TaskIter& it) {
    if (!MeleeTouchesLance(lance)) return false;
    const QuadCorners& head = lance.headPoints;
    // On difficulty 1 this is a count of 0, so the head sheds no feathers; on difficulty 4 each
    // side sheds 4.
    for (int i = 0; i < 3; ++i) FeathersAlong(head.corner[i], head.corner[(i + 1) % 3], c1 - 1, c1 - 1);
    const QuadCorners& body = lance.hitPoints;
    for (int i = 0; i < 4; ++i) FeathersAlong(body.corner[i], body.corner[(i + 1) % 4], m, c2 - 1);
    PostEffectRequest(31, 1);
    // Erased last, because `head` and `body` refer to points inside the lance.
    it.EraseCurrent();
    return false;
  });
}

void PlayerTask::MeleeReflectRocketPunches() {
  PlayerDate& p = *player;
  WalkList<RocketPunch>(g_RocketPunchList, [&](RocketPunch& punch, TaskIter&) {
    if (punch.hostile == 0) return false;
    if (!MeleeTouchesObject(punch.x, punch.y, punch.hitHalfWidth, punch.hitHalfHeight)) return false;
    punch.Reflect();
    punch.counterAnimFrame = 0;
    punch.charged = 0;
    // Every reflected punch is rewarded as a counter, whether or not it was charged.
    CounterReward(p, 10, true);
    return false;
  });
}

// Runs one pass of the swing for g_Stage; a stage outside 1 to 6 does nothing. Most boss lists
// wait for an open battle, while lists that do not exist are passed over by the walk.
void RunCrossRangeHits(PlayerTask& task) {
  const auto [a, b, c, d, e, f] = EnemyTypeLists();
  const bool boss = InBossBattle();
  switch (g_Stage) {
    case 1:
      for (TaskList* l : {a, b, c}) task.MeleeHit(l);
      task.MeleeHitEnemyTypeD();
      for (TaskList* l : {e, f}) task.MeleeHit(l);
      if (boss) task.MeleeHit(g_BossList);
      break;
    case 2:
      for (TaskList* l : {a, b, c}) task.MeleeHit(l);
      task.MeleeHitEnemyTypeD();
      for (TaskList* l : {e, f}) task.MeleeHit(l);
      if (boss) {
        task.MeleeHit(g_SecondBossList);
        task.MeleeHit(g_JewelList);
        task.MeleeReflectRocketPunches();
      }
      WalkList<EnemyBullet>(g_ButterflyBulletList, [&task](EnemyBullet& bullet, TaskIter& it) {
        if (!task.MeleeTouchesBullet(bullet.x, bullet.y, bullet.hitHalfWidth, bullet.hitHalfHeight)) return false;
        SpawnCutBurst(bullet.x, bullet.y);
        it.EraseCurrent();
        return false;
      });
      break;
    case 3:
      for (TaskList* l : {a, b, c}) task.MeleeHit(l);
      task.MeleeHitEnemyTypeD();
      for (TaskList* l : {e, f}) task.MeleeHit(l);
      if (boss) {
        task.MeleeHit(g_ThirdBossList);
        task.MeleeHit(g_AnchorList);
      }
      // Checks the state alone, so the links can still be cut after the boss is beaten, as long as
      // the state stays BossBattle.
      if (g_GameState == GameState::BossBattle) {
        WalkList<EnemyBullet>(g_EBulletTypeEList, [&task](EnemyBullet& link, TaskIter& it) {
          if (task.MeleeCutsWarpBullet(link)) it.EraseCurrent();
          return false;
        });
      }
      break;
    case 4:
      for (TaskList* l : {a, b, c, d}) task.MeleeHitSolidEnemies(l);
      task.MeleeBreakEnemyTypeE();
      if (boss) task.MeleeHitFourthBoss();
      WalkList<EnemyBullet>(g_EBulletTypeEList, [&task](EnemyBullet& crystal, TaskIter& it) {
        if (!task.MeleeTouchesBullet(crystal.x, crystal.y, crystal.hitHalfWidth, crystal.hitHalfHeight)) {
          return false;
        }
        SpawnCutBurst(crystal.x, crystal.y);
        PostEffectRequest(10, 1);
        it.EraseCurrent();
        return false;
      });
      break;
    case 5:
      // Lists C and E are not tested in this stage.
      for (TaskList* l : {a, b}) task.MeleeHit(l);
      task.MeleeHitEnemyTypeD();
      task.MeleeHitCentipedes();
      task.MeleeHit(f);
      if (boss) {
        task.MeleeHit(g_BitList);
        task.MeleeHitFifthBoss();
      }
      WalkList<Missile>(g_MissileList, [&task](Missile& missile, TaskIter& it) {
        if (missile.armed == 0) return false;
        if (!task.MeleeTouchesObject(missile.x, missile.y, missile.hitHalfWidth, missile.hitHalfHeight)) {
          return false;
        }
        SpawnCutBurst(missile.x, missile.y);
        PostEffectRequest(10, 1);
        it.EraseCurrent();
        return false;
      });
      break;
    case 6:
      for (TaskList* l : {a, b, c}) task.MeleeHit(l);
      task.MeleeHitEnemyTypeD();
      // The boss list here is struck outside the battle too, unlike in stage 1.
      for (TaskList* l : {e, g_KnightList, g_BossList}) task.MeleeHit(l);
      if (boss) {
        task.MeleeHitSixthBoss();
        task.MeleeShatterLances();
        WalkList<Feather>(g_FeatherList, [&task](Feather& feather, TaskIter&) {
          if (feather.meleeMark != 0) return false;
          if (!task.MeleeTouchesObject(feather.x, feather.y, feather.hitHalfWidth, feather.hitHalfHeight)) {
            return false;
          }
          feather.KnockBack();
          // Feathers are knocked back, not erased, so the mark is what stops the same feather from
          // being knocked back again on the next call.
          feather.meleeMark = 1;
          return false;
        });
      }
      break;
    default:
      break;
  }
}
