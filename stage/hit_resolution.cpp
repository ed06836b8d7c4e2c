/*
 * Settles what hits lead to: the running special's effect on enemies, bosses and bullets, the
 * destruction of enemies whose durability has run out, and the heroine's own hits. The
 * ApplyArsMagna functions hand RunSpecial a set of actions, and it picks those that fit the
 * heroine and her special. These only lower durability or convert bullets; ResolveEnemyDestruction
 * later finds enemies at zero or below and runs the stage's rules, the drops, return fire and
 * bullet removal before erasing them. Stage rules may zero other enemies' durability, which sends
 * them down the same path. HandlePlayerHit works apart from this, on the heroine's state.
 */
#include "stage/hit_resolution.h"

#include <cmath>
#include <functional>
#include <new>

#include "boss/fourth_boss.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "enemy/anchor.h"
#include "enemy/centipede.h"
#include "enemy/enemy_bullet.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/enemy_task.h"
#include "enemy/laser_type_a.h"
#include "enemy/partition_water_mirror.h"
#include "enemy/stage_enemies.h"
#include "player/ars_magna_black.h"
#include "player/ars_magna_control.h"
#include "player/ars_magna_dspiral.h"
#include "player/ars_magna_spilit.h"
#include "player/list_walk.h"
#include "player/player_sub_shot.h"
#include "player/pss_circle_lapis.h"
#include "sound/sound_manager.h"
#include "stage/game_setup.h"
#include "world/beat.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

// Value put in hitTimer by the sweep. It is far longer than the sweep's 60 frames, so a target
// already swept is not struck again by the same sweep.
constexpr std::int32_t kSweepLock = 300;
constexpr int kPowerUpStart = 1199;
constexpr int kSweepEnd = 1140;
constexpr float kSweepBand = 120.0f;
// Compared with the whole colour as an unsigned number: a top byte of F0 or more passes, and EF
// passes only when the lower three bytes are all FF.
constexpr std::uint32_t kOpaqueBoss = 0xEFFFFFFFu;

// A variant other than 0 is the first special, variant 0 the second.
bool FirstSpecial() { return SelectedArsMagnaVariant() != 0; }
int Heroine() { return SelectedHeroine(); }

// The power-up sweep runs over its first 60 frames: its line then stands
// at x = (1199 - timer) x 16.
bool SweepRuns() { return g_ArsMagnaTimer >= kSweepEnd; }
// Runs from x = 0 at timer 1199 to x = 944 at timer 1140, the last frame for which SweepRuns
// holds.
float SweepLine() { return static_cast<float>((kPowerUpStart - g_ArsMagnaTimer) * 16); }

void ShowDamage(float damage, const EnemyTask& target, float shownDurability) {
  if (g_ShowDamageNumbers == 0) return;
  MakeDamageEffect(static_cast<int>(damage), target.x, target.y, shownDurability, target.maxDurability,
                   target.hitHalfWidth, target.hitHalfHeight);
}

// Durability may go below zero here; nothing is destroyed until ResolveEnemyDestruction looks at
// it. The number is shown with the durability left after the hit.
void Damage(EnemyTask& target, float damage, bool showNumber = true) {
  target.definition->durability -= damage;
  if (showNumber) ShowDamage(damage, target, target.definition->durability);
}

// A grouped enemy of stage 5 (a centipede segment): the first task of the
// list with its chain number, and whether it is a body segment.
struct Group {
  EnemyTask* head;
  bool body;
};
Group GroupOf(TaskList* list, EnemyTask& task) {
  // The cast below is valid only for tasks of the centipede list, so a task of another list is
  // returned as its own head.
  if (list != g_CentipedeList) return {&task, false};
  const auto& segment = static_cast<const Centipede&>(task);
  Centipede* head = nullptr;
  WalkList<Centipede>(list, [&](Centipede& c, TaskIter&) {
    if (c.chainId != segment.chainId) return false;
    head = &c;
    return true;
  });
  // If no task matches the chain number, the task stands in for its head, so callers can use the
  // pointer without a null check.
  return {head != nullptr ? head : &task, segment.segmentIndex >= 1};
}

}  // namespace

// Takes one special hit off an enemy by the rules of the current stage. `headAttack` counts only
// for a centipede segment that is not a body segment; other hits use `attack`. The divisor weakens
// the defence, as SpecialDamage works out. In a stage outside 1 to 6 nothing is hurt.
void HurtEnemyBySpecial(TaskList* list, EnemyTask& e, float attack, float headAttack, int divisor) {
  const Enemy& record = *e.definition;
  switch (g_Stage) {
    case 1:
    case 2:
    case 3:
    case 6:
      Damage(e, SpecialDamage(attack, record.arsMagnaDefence, divisor));
      break;
    case 4:
      // An illusory enemy can't be hurt directly; StageFourRules ends it together with its real
      // twin.
      if (record.illusory != 0) return;
      Damage(e, SpecialDamage(attack, record.arsMagnaDefence, divisor), record.kind != 4);
      break;
    case 5:
      if (record.kind == 4) {
        const Group group = GroupOf(list, e);
        if (group.body) {
          // A body hit costs the head a fixed 10, whatever the attack or defence. The number
          // appears at the segment that was struck, with that segment's own unchanged durability.
          group.head->definition->durability -= 10.0f;
          ShowDamage(10.0f, e, record.durability);
        } else {
          const float damage = SpecialDamage(headAttack, record.arsMagnaDefence, 100);
          Damage(e, damage);
          group.head->definition->durability -= damage;
        }
      } else {
        Damage(e, SpecialDamage(attack, record.arsMagnaDefence, divisor));
      }
      break;
    default:
      break;
  }
}

namespace {

// The impacts and the sweep hit with the heroine's attack, a centipede
// head's as well.
void HitByStageRules(TaskList* list, EnemyTask& e, int divisor) {
  HurtEnemyBySpecial(list, e, g_PlayerDate.attack, g_PlayerDate.attack, divisor);
}

// The sprite quad reaches the band y +- 120 around the heroine's hit
// centre, and its left edge has been passed by the sweep line.
bool SweptOver(const EnemyTask& e) {
  // With the hit centre at y = 240, the quad has to touch the range 120 to 360. Corner 0 serves as
  // the upper left and corner 2 as the lower edge.
  const QuadCorners& q = e.spriteCorners;
  const float y = g_PlayerDate.hitCentre[1];
  return q.corner[0].y <= y + kSweepBand && q.corner[2].y >= y - kSweepBand && q.corner[0].x <= SweepLine();
}

// A swept charging enemy is sent into its counter action, and the chain
// grows.
void LockAndCounter(EnemyTask& e) {
  // Set before the early returns, so an enemy that isn't charging is locked too and takes the
  // sweep's damage once.
  e.hitTimer = kSweepLock;
  Enemy& record = *e.definition;
  // The action indexes the charge array, so a value outside the table ends the function here.
  if (e.action < 0 || e.action >= kEnemyActions) return;
  std::int32_t& charge = record.charge[static_cast<std::size_t>(e.action)];
  if (charge == 0) return;
  // Clearing the charge keeps the same charge from asking for a second counter or raising the
  // chain twice.
  charge = 0;
  e.counterRequest = 1;
  RaiseBeat();
}

// Hits the whole list with neither a position test nor a hit lock, so each call made while impacts
// are counted hurts every enemy again, except where the stage's rules spare it. A divisor of 10
// leaves a tenth of the defence.
void ImpactPass(TaskList* list) {
  WalkList<EnemyTask>(list, [list](EnemyTask& e, TaskIter&) {
    HitByStageRules(list, e, 10);
    return false;
  });
}

void SweepPass(TaskList* list) {
  WalkList<EnemyTask>(list, [list](EnemyTask& e, TaskIter&) {
    // Illusory, locked and not yet reached enemies are passed over without a lock, so one that the
    // line reaches on a later frame is still hit then.
    if (e.definition->illusory != 0 || e.hitTimer != 0 || !SweptOver(e)) return false;
    LockAndCounter(e);
    HitByStageRules(list, e, 1);
    return false;
  });
}

// The bullet's vertical extent reaches the sweep band and its left edge
// has been passed by the line.
bool BulletSwept(const EnemyBullet& b) {
  // No lock is needed as for enemies, because a swept bullet is erased at once.
  const float y = g_PlayerDate.hitCentre[1];
  return b.y - b.hitHalfHeight <= y + kSweepBand && b.y + b.hitHalfHeight >= y - kSweepBand &&
         b.x - b.hitHalfWidth <= SweepLine();
}

void ConvertAll(TaskList* list) {
  WalkList<Move>(list, [](Move& bullet, TaskIter& it) {
    // The point item takes its place from the bullet, so it has to be made before the bullet is
    // erased. Erasing through the iterator lets the walk go on.
    ConvertBulletToPoint(bullet);
    it.EraseCurrent();
    return false;
  });
}

}  // namespace

// False without a fourth boss on the list, so callers need no check of their own.
bool FourthBossClearsAll() {
  const FourthBoss* boss = FirstOf<FourthBoss>(g_FourthBossList);
  return boss != nullptr && (boss->form == 2 || boss->form == 3);
}

// Besides emptying the list it resets the boss's action flag, which plain conversion leaves alone.
void FourthBossClear(TaskList* list) {
  ConvertAll(list);
  g_FourthBossActionFlag = 0;
}

// The cast matters: a colour with its top bit set is negative as a signed number and would fail
// the comparison.
bool OpaqueBoss(const EnemyTask& boss) { return static_cast<std::uint32_t>(boss.definition->colour) >= kOpaqueBoss; }

// Keeps a special from finishing a boss: with 5 left and 12 damage, durability falls to -7, which
// the number effect receives, and is then put back to 1.
void HurtBossBySpecial(EnemyTask& boss, float damage) {
  Damage(boss, damage);
  if (boss.definition->durability < 0.0f) boss.definition->durability = 1.0f;
}

namespace {

// A half extent of 100 or more in either direction shakes the screen for 16 frames and posts an
// effect request; smaller enemies play on a free channel instead.
void Noise(const EnemyTask& e) {
  if (e.halfWidth >= 100.0f || e.halfHeight >= 100.0f) {
    g_ShakeFrames = 16;
    PostEffectRequest(21, 1);
  } else {
    g_SoundManager.PlayOnFreeChannel();
  }
}

// Quality level 0 gives 4 and each level above takes one off, so higher levels mean less work.
int ExplosionChain() { return 4 - g_QualityLevel; }

// On a square of `half` around the hit centre when `square`, else on the
// sprite quad.
void ExplodeOn(const EnemyTask& e, bool square, float half) {
  if (square) {
    MakeExplosion(BoxAround(e.hitCentre[0], e.hitCentre[1], half, half), ExplosionChain(), 0);
  } else {
    MakeExplosion(e.spriteCorners, ExplosionChain(), 0);
  }
}

// Lasers are matched by the serial of the enemy that owns them and moved to the closing state, not
// erased, so this walk leaves the list as it is.
void EndOwnedLasers(const EnemyTask& e) {
  WalkList<LaserTypeA>(g_LaserTypeAList, [&e](LaserTypeA& laser, TaskIter&) {
    if (laser.ownerSerial == e.serial) laser.laserState = kLaserClosing;
    return false;
  });
}

void StageOneToThree(const EnemyTask& e) {
  ExplodeOn(e, e.spriteRadius > 0.5f, e.hitHalfWidth);
  Noise(e);
}

// Ending for stages 5 and 6. Unlike StageOneToThree it sizes the square from halfWidth instead of
// the hit box, forces the square for kind 5, and closes the lasers of kinds 2 and 6.
void CommonEnding(const EnemyTask& e) {
  const int kind = e.definition->kind;
  ExplodeOn(e, e.spriteRadius > 0.5f || kind == 5, e.halfWidth);
  Noise(e);
  if (kind == 2 || kind == 6) EndOwnedLasers(e);
}

void StageThreeRules(const EnemyTask& e) {
  const int kind = e.definition->kind;
  if (kind == 4) {
    // Each warp animation bursts at its own place, so the burst comes before the erase.
    WalkList<Move>(g_WarpAnimeList, [](Move& warp, TaskIter& it) {
      SpawnPhotonBurst(warp);
      it.EraseCurrent();
      return false;
    });
  } else if (kind == 7 && e.action != 2) {
    WalkList<EnemyTask>(g_AnchorList, [](EnemyTask& anchor, TaskIter&) {
      // Zero durability only marks the anchors; they go when ResolveEnemyDestruction is run on
      // their list. Anchors already in action 2 are left as they are.
      if (anchor.action != 2) anchor.definition->durability = 0.0f;
      return false;
    });
    WalkList<EnemyBullet>(g_EBulletTypeEList, [](EnemyBullet& link, TaskIter& it) {
      // Links past step 0 stay on the field; only those still in their first step become points.
      if (link.step != 0) return false;
      ConvertBulletToPoint(link);
      it.EraseCurrent();
      return false;
    });
    CalmThirdBoss();
  }
}

// Particles around a destroyed crystal: offsets within its hit half
// height, a further two draws spent, and a mostly rightward angle.
void CrystalParticles(const EnemyTask& e, int count) {
  const int spread = static_cast<int>(e.hitHalfHeight);
  for (int i = 0; i < count; ++i) {
    float a = static_cast<float>(ModOrZero(g_Random.Next(), spread));
    float b = static_cast<float>(ModOrZero(g_Random.Next(), spread));
    if ((g_Random.Next() & 1u) != 0) a = -a;
    if ((g_Random.Next() & 1u) != 0) b = -b;
    // The two results are thrown away on purpose: dropping these draws would shift every later
    // value taken from g_Random.
    g_Random.Next();
    g_Random.Next();
    // The signed remainder lies between -59 and 59; -20 becomes 340. The angles therefore run from
    // 301 through 359 and from 0 to 59.
    int degrees = static_cast<std::int32_t>(g_Random.Next()) % 60;
    if (degrees < 0) degrees += 360;
    MakePhotonParticle(e.x + a, e.y + b, degrees, 3.0f);
  }
}

void StageFourRules(TaskList* list, EnemyTask& e) {
  const Enemy& record = *e.definition;
  if (record.kind == 4) {
    // Runs while the dying enemy's record is still in use, so a child can't be given the record
    // its parent's values are read from.
    SplitEnemyTypeE(e);
    if (g_QualityLevel < 2) {
      static constexpr int kGlares[2][3] = {{30, 15, 6}, {10, 6, 3}};
      // Rows are quality levels 0 and 1, columns the size classes large, medium and small. A
      // crystal of size 1.0 at level 0 gives 30 glares and 15 particles; one of size 0.5 at level
      // 1 gives 6 glares and no particles.
      const int sizeClass = record.size > 0.95f ? 0 : record.size > 0.45f ? 1 : 2;
      const int n = kGlares[g_QualityLevel][sizeClass];
      SpawnCrossGlareBurst(n, e.x, e.y, e.hitHalfHeight);
      if (g_QualityLevel == 0) CrystalParticles(e, n / 2);
    }
  }
  MakeExplosion(e.spriteCorners, ExplosionChain(), 0);
  Noise(e);
  // The illusory twin dies with the real one.
  WalkList<EnemyTask>(list, [&record](EnemyTask& twin, TaskIter&) {
    // The two are paired by equal spawn time. The twin is only marked here and then passes through
    // the destruction steps itself; the walk ends at the first match.
    if (twin.definition->spawnTime != record.spawnTime || twin.definition->illusory == 0) return false;
    twin.definition->durability = 0.0f;
    return true;
  });
}

// Enemies waiting above a closed partition in their first action, with
// y strictly between `below` and `above`, leave it at once.
void ReleaseHeldEnemies(float above, float below) {
  auto release = [above, below](EnemyTask& e, int conditionAction) {
    if (e.definition->changeCondition[static_cast<std::size_t>(conditionAction)] != 1) return;
    if (!(e.y > below && e.y < above)) return;
    // Puts the limit of the first action one frame behind the enemy's present frame, so it already
    // counts as passed.
    e.definition->changeValue[0] = static_cast<float>(e.frame - 1);
  };
  // An action outside the table is read as 0, which keeps the index into changeCondition in range.
  auto current = [](const EnemyTask& e) { return e.action >= 0 && e.action < kEnemyActions ? e.action : 0; };
  WalkList<EnemyTask>(g_EnemyTypeAList, [&](EnemyTask& e, TaskIter&) {
    release(e, 0);
    return false;
  });
  for (TaskList* list : {g_EnemyTypeBList, g_EnemyTypeDList, g_CentipedeList}) {
    WalkList<EnemyTask>(list, [&](EnemyTask& e, TaskIter&) {
      release(e, current(e));
      return false;
    });
  }
}

// Counts from 0 in list order and gives null when the list is shorter, which the caller must
// check.
Partition* PartitionAt(int index) {
  int i = 0;
  Partition* found = nullptr;
  WalkList<Partition>(g_PartitionList, [&](Partition& p, TaskIter&) {
    if (i++ != index) return false;
    found = &p;
    return true;
  });
  return found;
}

float PartitionYAfter(const Partition* p) {
  // Without a following partition, -500 serves as the lower bound, so enemies well above the top
  // of the field are still included.
  if (p == nullptr || p->next == g_PartitionList->ActiveSentinel()) return -500.0f;
  return static_cast<const Partition*>(p->next)->y;
}

// The switch of stage 5 opens its two partitions. It stays on the field.
void OpenPartitions(EnemyTask& gimmick) {
  Enemy& record = *gimmick.definition;
  PostEffectRequest(29, 1);
  // 9999 is above the 9500 at which SpecialDamage gives 0, so specials no longer hurt the switch.
  // StageFiveRules also reads farDefence 9999 as already open, so the opening runs once.
  record.nearDefence = record.farDefence = record.arsMagnaDefence = 9999;
  int opened = 0;
  Partition* stop = nullptr;
  WalkList<Partition>(g_PartitionList, [&](Partition& p, TaskIter&) {
    // Remembers the last partition visited: the second one opened when both are found, otherwise
    // the end of the list. The release below starts from its y.
    stop = &p;
    if (p.ownerSerial != gimmick.serial) return false;
    Enemy& r = *p.definition;
    const auto a = static_cast<std::size_t>(p.action >= 0 && p.action < kEnemyActions ? p.action : 0);
    r.nextAction[a] = 1;
    r.changeCondition[1] = 1;
    r.nextAction[1] = 2;
    r.actionEnabled[1] = 1;
    // Limit and frame get the same high value, which ends the present action at once; the
    // partition then goes on to action 1 and from there to 2.
    r.changeValue[a] = 99999.0f;
    p.frame = 99999;
    // Returning true ends the walk, so a third partition with the same owner would stay closed.
    return ++opened == 2;
  });
  if (stop != nullptr) ReleaseHeldEnemies(stop->y, PartitionYAfter(stop));
}

// Stage 5's kind rules; false when the enemy is passed over (the switch).
bool StageFiveRules(TaskList* list, EnemyTask& e) {
  Enemy& record = *e.definition;
  switch (record.kind) {
    case 0:
    case 1:
      StageOneToThree(e);
      break;
    case 3:
      MakeExplosion(e.spriteCorners, ExplosionChain(), 0);
      Noise(e);
      // Both counters are moved together to keep them equal; a large enemy's end jumps the stage
      // to frame 7450.
      if (record.size >= 2.5f) g_StageClock = g_StageFrame = 7450;
      break;
    case 4: {
      // The whole chain goes with it.
      if (list == g_CentipedeList) {
        // The chain number is copied out before the walk. The other segments are only marked, and
        // each is destroyed in its own turn.
        const std::int32_t chain = static_cast<const Centipede&>(e).chainId;
        WalkList<Centipede>(list, [chain](Centipede& c, TaskIter&) {
          if (c.chainId == chain) c.definition->durability = 0.0f;
          return false;
        });
      }
      // The same jump as for kind 3, here to frame 12600.
      if (record.size >= 1.9f) g_StageClock = g_StageFrame = 12600;
      break;
    }
    case 5:
      if (record.farDefence != 9999) OpenPartitions(e);
      // Durability stays at 0, so the switch comes back here on every later call, and `false`
      // keeps it from dropping items or being erased.
      record.durability = 0.0f;
      return false;
    case 6: {
      const Partition* first = PartitionAt(0);
      const Partition* second = PartitionAt(1);
      // Only while the first partition is on side 0 and still in action 0 are the enemies between
      // the second and the one after it released.
      if (first != nullptr && second != nullptr && first->side == 0 && first->action == 0) {
        ReleaseHeldEnemies(second->y, PartitionYAfter(second));
      }
      MakeExplosion(e.spriteCorners, ExplosionChain(), 0);
      Noise(e);
      break;
    }
    default:
      break;
  }
  CommonEnding(e);
  return true;
}

// Explosions, noise and the stage's own consequences; false when the
// enemy is passed over.
bool StageRules(TaskList* list, EnemyTask& e) {
  switch (g_Stage) {
    case 1:
    case 2:
    case 3:
      StageOneToThree(e);
      if (g_Stage == 2 && (e.definition->kind == 2 || e.definition->kind == 6)) EndOwnedLasers(e);
      if (g_Stage == 3) StageThreeRules(e);
      return true;
    case 4:
      StageFourRules(list, e);
      return true;
    case 5:
      return StageFiveRules(list, e);
    case 6:
      CommonEnding(e);
      return true;
    default:
      // In any other stage an enemy still gets its drops and is erased, only without an explosion.
      return true;
  }
}

TaskList* BulletList(int i) {
  // Filled on each call, because the list pointers are set when the pools are created; a static
  // table could keep pointers to destroyed lists. The index must be 0 to 4.
  TaskList* lists[5] = {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                        g_EBulletTypeEList};
  return lists[i];
}

void VanishBullets(const EnemyTask& e) {
  // Modes 1 to 5 clear a single list, so 3 empties type C; 6 empties all five, and 7 takes from
  // all five only the bullets this enemy fired. Other values clear nothing.
  const int mode = e.definition->eraseBullets;
  if (mode >= 1 && mode <= 5) {
    ConvertBulletsToPoints(BulletList(mode - 1));
  } else if (mode == 6) {
    for (int i = 0; i < 5; ++i) ConvertBulletsToPoints(BulletList(i));
  } else if (mode == 7) {
    for (int i = 0; i < 5; ++i) ConvertBulletsByOwner(BulletList(i), e.serial);
  }
}

void CountMidBossKill(const EnemyTask& e) {
  // Kills count only while one of the two mid-boss windows is open.
  if (g_MidBossWindow1 == 0 && g_MidBossWindow2 == 0) return;
  const Enemy& record = *e.definition;
  if (g_Stage == 1) {
    // On difficulty 1 each such kill counts double, so half as many are enough.
    if (record.kind == 1) g_MidBossKills += g_Difficulty == 1 ? 2 : 1;
    if (record.kind == 4 && record.size >= 1.4f) g_MidBossKills += 1;
  } else if (g_Stage == 2 || g_Stage == 3) {
    if (record.kind == 3 && record.size >= 1.9f) g_MidBossKills += 1;
    if (record.kind == 4) g_MidBossKills += 1;
  }
}

void ClearHitLocks(TaskList* list) {
  WalkList<EnemyTask>(list, [](EnemyTask& e, TaskIter&) {
    e.hitTimer = 0;
    return false;
  });
}

void PostHeroineVoice(int priority, int firstClip) {
  // A waiting request of higher priority is kept; one of equal or lower priority is replaced.
  // Being downed posts 3 and a hit posts 2, so a hit can't displace the voice of being downed.
  if (g_VoiceOff != 0 || g_SoundRequest[kHeroineVoiceChannel] > priority) return;
  // Picks one of three clips in a row: with firstClip 12 it plays 12, 13 or 14.
  PostVoiceRequest(kHeroineVoiceChannel, priority, firstClip + static_cast<int>(g_Random.Next() % 3u));
}

// The second heroine's circles have a Dismiss of their own; the others are sent to state 5. Any
// heroine other than 1 and 2 is treated as the third.
void ScatterSubShotCircles(int heroine) {
  if (heroine == 2) {
    WalkList<PSSCircleLapis>(g_PSSCircleLapisList, [](PSSCircleLapis& c, TaskIter&) {
      c.Dismiss();
      return false;
    });
    return;
  }
  TaskList* circles = heroine == 1 ? g_PSSCircleSioraList : g_PSSCircleThorezList;
  WalkList<PlayerSubShot>(circles, [](PlayerSubShot& c, TaskIter&) {
    c.state = 5;
    return false;
  });
}

void Downed() {
  PlayerDate& p = g_PlayerDate;
  // From now on HandlePlayerHit returns at its first line, so this clean-up isn't repeated on
  // later calls while she is down.
  g_PlayerAlive = 0;
  for (TaskList* items : {g_ItemPointList, g_ItemManaOneList, g_ItemManaTenList}) ClearList(items);
  ClearBeatChain();
  // Taken before the switch, whose branches set the timer to 0.
  const bool running = g_ArsMagnaTimer != 0;
  switch (Heroine()) {
    case 1:
      ClearList(g_PSSCircleSioraList);
      ClearList(g_PSSSioraList);
      // The list owned these circles, so the pointers to them must go too or they would dangle.
      p.sioraCircles[0] = p.sioraCircles[1] = nullptr;
      if (running) {
        if (!FirstSpecial()) ClearList(g_MagicBackGroundList);
        g_ArsMagnaTimer = 0;
      }
      // A power-up cut short takes its bonus with it.
      TakeBackPowerUpBonus();
      break;
    case 2:
      ClearList(g_PSSCircleLapisList);
      p.lapisCircle = nullptr;
      p.spiritCount = 0;
      if (running) {
        if (!FirstSpecial()) ClearList(g_ArsMagnaSpilitList);
        g_ArsMagnaTimer = 0;
      }
      break;
    case 3:
      if (running) {
        ClearList(g_MagicBackGroundList);
        ClearList(g_ArsMagnaDSpiralList);
        // The first special's end also puts the time step back to 1, since being downed cuts that
        // special short.
        if (FirstSpecial()) g_TimeStep = 1;
        g_ArsMagnaTimer = 0;
      }
      ClearList(g_PSSThorezList);
      ClearList(g_PSSCircleThorezList);
      p.thorezCircle = nullptr;
      break;
    default:
      break;
  }
  // A special cut short can leave locks of up to 300 on targets; clearing them lets the next
  // attack strike at once.
  for (TaskList* list : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList}) {
    ClearHitLocks(list);
  }
  switch (g_Stage) {
    case 1:
      ClearHitLocks(g_BossList);
      break;
    case 2:
      ClearHitLocks(g_SecondBossList);
      ClearHitLocks(g_JewelList);
      break;
    case 3:
      ClearHitLocks(g_ThirdBossList);
      ClearHitLocks(g_AnchorList);
      break;
    case 4:
      ClearHitLocks(g_FourthBossList);
      break;
    case 5:
      ClearHitLocks(g_FifthBossList);
      break;
    case 6:
      ClearHitLocks(g_SixthBossList);
      break;
    default:
      break;
  }
  PostHeroineVoice(3, 15);
}

// What the running special does, by heroine and special: the black
// sphere and then the impacts (first heroine, first special), the sweep of
// the power-up (her second, over its first 60 frames), the meteor impacts
// (second heroine, first special), the spirits (her second), the spiral
// (third heroine).
struct SpecialActions {
  // Filled by position in the ApplyArsMagna functions, so the order of these fields must match the
  // order of their lambdas.
  std::function<void(ArsMagnaBlack&)> black;
  std::function<void()> impact;
  std::function<void()> sweep;
  std::function<void(ArsMagnaSpilit&)> spirit;
  std::function<void(ArsMagnaDSpiral&)> spiral;
};

template <class Special>
void ForEachSpecial(TaskList* list, const std::function<void(Special&)>& run) {
  WalkList<Special>(list, [&run](Special& s, TaskIter&) {
    run(s);
    return false;
  });
}

void RunSpecial(const SpecialActions& a) {
  // Read before the black spheres run, so nothing they do can change whether the impacts follow in
  // this call.
  const bool impacts = g_MeteorImpactCount != 0;
  switch (Heroine()) {
    case 1:
      if (FirstSpecial()) {
        ForEachSpecial<ArsMagnaBlack>(g_ArsMagnaBlackList, a.black);
        if (impacts) a.impact();
      } else if (SweepRuns()) {
        a.sweep();
      }
      break;
    case 2:
      if (!FirstSpecial()) ForEachSpecial<ArsMagnaSpilit>(g_ArsMagnaSpilitList, a.spirit);
      else if (impacts) a.impact();
      break;
    case 3:
      // Both specials of the third heroine use this list. When it is empty, the walk simply does
      // nothing.
      ForEachSpecial<ArsMagnaDSpiral>(g_ArsMagnaDSpiralList, a.spiral);
      break;
    default:
      break;
  }
}

}  // namespace

float SpecialDamage(float attack, std::int16_t defence, int divisor) {
  // A defence of 9500 or more means immune, whatever the attack.
  if (defence >= 9500) return 0.0f;
  // The division is between integers and drops the fraction: attack 40 against defence 255 with
  // divisor 10 gives 40 - 25 = 15. The divisor must not be 0. Damage that would be negative
  // becomes 0, so a hit never heals.
  const float damage = attack - static_cast<float>(defence / divisor);
  return damage < 0.0f ? 0.0f : damage;
}

void ApplyArsMagnaToEnemies(TaskList* list) {
  RunSpecial({[list](ArsMagnaBlack& s) { s.HitEnemies(list); }, [list] { ImpactPass(list); },
              [list] { SweepPass(list); }, [list](ArsMagnaSpilit& s) { s.HitEnemies(list); },
              [list](ArsMagnaDSpiral& s) { s.HitEnemies(list); }});
}

void ApplyArsMagnaToBoss(TaskList* list) {
  // Outside the boss battle, and once the boss is beaten, specials leave it alone.
  if (g_GameState != GameState::BossBattle || g_BossDefeated != 0) return;
  const float attack = g_PlayerDate.attack;
  // Only an opaque boss can be struck by the impacts and the sweep, and
  // only its form handlers may end it.
  auto impact = [&]() {
    WalkList<EnemyTask>(list, [&](EnemyTask& b, TaskIter&) {
      if (!OpaqueBoss(b)) return false;
      HurtBossBySpecial(b, SpecialDamage(attack, b.definition->arsMagnaDefence, 10));
      return false;
    });
  };
  auto sweep = [&]() {
    WalkList<EnemyTask>(list, [&](EnemyTask& b, TaskIter&) {
      if (!OpaqueBoss(b) || b.hitTimer != 0 || !SweptOver(b)) return false;
      LockAndCounter(b);
      const float damage = SpecialDamage(attack, b.definition->arsMagnaDefence, 1);
      // Done by hand instead of through HurtBossBySpecial, which would show the durability after
      // the hit.
      ShowDamage(damage, b, b.definition->durability);  // before the hit
      b.definition->durability -= damage;
      if (b.definition->durability < 0.0f) b.definition->durability = 1.0f;
      return false;
    });
  };
  RunSpecial({[list](ArsMagnaBlack& s) { s.HitBoss(list); }, impact, sweep,
              [list](ArsMagnaSpilit& s) { s.HitBoss(list); }, [list](ArsMagnaDSpiral& s) { s.HitBoss(list); }});
}

void ApplyArsMagnaToBullets(TaskList* list) {
  RunSpecial({[list](ArsMagnaBlack& s) { s.EraseBullets(list); }, [list] { ConvertAll(list); },
              [list] {
                // Tests each bullet against the line, while the impact action above converts the
                // whole list without regard to position.
                WalkList<EnemyBullet>(list, [](EnemyBullet& b, TaskIter& it) {
                  if (!BulletSwept(b)) return false;
                  ConvertBulletToPoint(b);
                  it.EraseCurrent();
                  return false;
                });
              },
              [list](ArsMagnaSpilit& s) { s.EraseBullets(list); },
              [list](ArsMagnaDSpiral& s) { s.EraseBullets(list); }});
}

void ApplyArsMagnaToFourthBossBullets() {
  TaskList* list = g_EBulletTypeAList;
  RunSpecial({[list](ArsMagnaBlack& s) { s.EraseBullets(list); },
              [list] {
                ConvertAll(list);
                if (FourthBossClearsAll()) FourthBossClear(list);
              },
              [list] {
                // In the modes that clear all, the first swept bullet ends it.
                WalkList<EnemyBullet>(list, [list](EnemyBullet& b, TaskIter& it) {
                  if (!BulletSwept(b)) return false;
                  ConvertBulletToPoint(b);
                  it.EraseCurrent();
                  if (!FourthBossClearsAll()) return false;
                  // This empties the very list being walked, so the iterator is no longer usable
                  // and the walk has to end with true.
                  FourthBossClear(list);
                  return true;
                });
              },
              [list](ArsMagnaSpilit& s) { s.EraseBulletsFourthBoss(list); },
              [list](ArsMagnaDSpiral& s) { s.EraseBulletsFourthBoss(list); }});
}

// Call order inside matters: being downed is tested first, then protection, then a new hit. After
// a real hit the timer starts at 120 and loses 1 a call; 30 calls bring it to 90, and the next
// call clears wasHit and sets 89. Until then wasHit stays set but can't count again, because the
// timer isn't 0.
void HandlePlayerHit() {
  if (g_PlayerAlive == 0) return;
  PlayerDate& p = g_PlayerDate;
  if (p.life <= 0.0f) {
    Downed();
    return;
  }
  if (p.wasHit == 0 || p.invulnerableTimer != 0) {
    if (p.invulnerableTimer == 90) {
      p.wasHit = 0;
      p.invulnerableTimer = 89;
    } else if (p.invulnerableTimer > 0 && p.entryTimer == 0) {
      p.invulnerableTimer -= 1;
    }
    return;
  }
  if (p.hitShake != 0) {
    // The spirits took the hit.
    p.invulnerableTimer = 90;
    // The spirits are sent to phase 5 only when no special is running. Starting the timer at 90
    // above means the next call clears wasHit straight away.
    if (g_ArsMagnaTimer == 0) {
      WalkList<ArsMagnaSpilit>(g_ArsMagnaSpilitList, [](ArsMagnaSpilit& s, TaskIter&) {
        s.phase = 5;
        s.frame = 0;
        return false;
      });
      p.spiritCount = 0;
    }
    PostEffectRequest(7, 1);
    return;
  }
  p.invulnerableTimer = 120;
  ClearBeatChain();
  // Three separate marks for the stage, the boss battle and the whole run; a hit taken by the
  // spirits returns earlier and sets none of them.
  g_HitThisStage = 1;
  if (g_GameState == GameState::BossBattle) g_HitInBoss = 1;
  g_HitThisRun = 1;
  p.swingFrame = 0;
  p.subShotEngaged = 0;
  ScatterSubShotCircles(Heroine());
  PostHeroineVoice(2, 12);
}

void ResolveEnemyDestruction(TaskList* list) {
  WalkList<EnemyTask>(list, [list](EnemyTask& e, TaskIter& it) {
    // Counts down the sweep's lock for living and dying enemies alike, one step for each call on
    // this list.
    if (e.hitTimer > 0) e.hitTimer -= 1;
    if (e.definition->durability > 0.0f) return false;
    if (!StageRules(list, e)) return false;
    DropItems(e);
    const Enemy& record = *e.definition;
    if (e.action != 6 && (record.returnFire == 2 || record.returnFire == 3)) {
      // The bullets get the fixed serial 100000 instead of the enemy's own, which is the one that
      // mode 7 of VanishBullets looks for just below.
      SprayBullets(record.returnFireKind, e.hitCentre[0], e.hitCentre[1], 100000);
    }
    VanishBullets(e);
    if (Beat* beat = TheBeat(); beat != nullptr && beat->count > 0) beat->hitFlag = 1;
    CountMidBossKill(e);
    // Released last, because the steps above still read the record; once free, it may be handed to
    // a new enemy.
    e.definition->inUse = 0;
    it.EraseCurrent();
    return false;
  });
}

// Differs from DropPointItem only in the last argument, 1 instead of 0; both are worth 10.
void ConvertBulletToPoint(const Move& bullet) { MakeItemPoint(bullet.x, bullet.y, 10, 1); }

void ConvertBulletsToPoints(TaskList* list) { ConvertAll(list); }

void ConvertBulletsByOwner(TaskList* list, std::int32_t owner) {
  WalkList<EnemyBullet>(list, [owner](EnemyBullet& b, TaskIter& it) {
    // Asks the step the bullet is in now for its owner, not the bullet as a whole.
    if (b.Current().ownerSerial != owner) return false;
    ConvertBulletToPoint(b);
    it.EraseCurrent();
    return false;
  });
}

void DropPointItem(float x, float y) { MakeItemPoint(x, y, 10, 0); }

void SpawnCrossGlareBurst(int count, float x, float y, float spread) {
  const int s = static_cast<int>(spread);
  for (int i = 0; i < count; ++i) {
    float dx = static_cast<float>(ModOrZero(g_Random.Next(), s));
    float dy = static_cast<float>(ModOrZero(g_Random.Next(), s));
    if ((g_Random.Next() & 1u) != 0) dx = -dx;
    if ((g_Random.Next() & 1u) != 0) dy = -dy;
    // Unused draws, as in CrystalParticles; they keep the sequence of g_Random in step.
    g_Random.Next();
    g_Random.Next();
    const int degrees = static_cast<int>(g_Random.Next() % 360u);
    MakeCrossGlare(x + dx, y + dy, degrees, 1.0f);
  }
}

// Return fire by kind: 0 is one bullet at speed 3 and 1 is one at speed 1, both at the heroine.
// Kinds 2 and 3 are five bullets at points near her, at speeds 3 and 1. Kind 4 is five at speed 3,
// with only the first aimed directly at her. Other kinds fire nothing, though the first four
// random draws are still spent.
void SprayBullets(int kind, float x, float y, std::int32_t serial) {
  static constexpr std::int16_t kPower[4] = {70, 80, 90, 100};
  Enemy record;
  record.Reset();
  record.fireX[0][0] = x;
  record.fireY[0][0] = y;
  record.bulletColour[0][0] = static_cast<std::int32_t>(0xFFFFFF00u);
  record.bulletSize[0][0] = 1.0f;
  // Difficulties 1 to 4 give 70, 80, 90 and 100; a value outside that range falls back to 70,
  // which keeps the index in bounds.
  record.bulletAttack[0][0] = kPower[g_Difficulty >= 1 && g_Difficulty <= 4 ? g_Difficulty - 1 : 0];
  // A point near the heroine: two distances, then their signs.
  auto nearHeroine = [&record]() {
    float ox = static_cast<float>(g_EnemyRandom.Next() % 100u);
    float oy = static_cast<float>(g_EnemyRandom.Next() % 100u);
    if ((g_EnemyRandom.Next() & 1u) != 0) ox = -ox;
    if ((g_EnemyRandom.Next() & 1u) != 0) oy = -oy;
    record.bulletMoveTarget[0][0] = static_cast<std::int8_t>(MoveTarget::Point);
    record.bulletTargetX[0][0] = g_PlayerDate.hitCentre[0] + ox;
    record.bulletTargetY[0][0] = g_PlayerDate.hitCentre[1] + oy;
  };
  nearHeroine();
  int count = 0;
  float speed = 0.0f;
  switch (kind) {
    case 0:
    case 1:
    case 4:
      // Replaces the point target for the first bullet only, since nearHeroine sets it back to a
      // point after each shot.
      record.bulletMoveTarget[0][0] = static_cast<std::int8_t>(MoveTarget::Player);
      speed = kind == 1 ? 1.0f : 3.0f;
      count = kind == 4 ? 5 : 1;
      break;
    case 2:
    case 3:
      speed = kind == 3 ? 1.0f : 3.0f;
      count = 5;
      break;
    default:
      break;
  }
  record.bulletSpeed[0][0] = speed;
  for (int i = 0; i < count; ++i) {
    BulletSpec cells[2];
    StepsFromCells(record, 0, 0, serial, cells);
    MakeEmitterBullet(0, x, y, cells, 0.0f, 0);
    // Picks a new target, up to 99 away on each axis, for the next bullet. It also runs after the
    // last one, so the number of draws is four more than four per bullet.
    nearHeroine();
  }
}

void SplitEnemyTypeE(EnemyTask& task) {
  const float x = task.x;
  const float y = task.y;
  // Mirrors the pattern by the side of the heroine the parent is on: 1 to her right, -1 to her
  // left or level with her.
  const float s = x > g_PlayerDate.position[0] ? 1.0f : -1.0f;
  const Enemy& parent = *task.definition;
  auto child = [&](float size, float cx, float cy) {
    Enemy* record = TakeChildRecord();
    // With no free record this child is left out and the rest are still tried.
    if (record == nullptr) return;
    record->kind = 4;
    record->size = size;
    record->attack = parent.attack;
    record->colour = static_cast<std::int32_t>(0xFFFFFFFFu);
    record->startX = cx;
    record->startY = cy;
    record->nextAction[0] = 1;
    record->changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
    record->changeValue[0] = 40.0f;
    record->actionEnabled[1] = 1;
    record->speed[1] = 0.5f;
    record->acceleration[1] = -0.1f;
    record->speedLimit[1] = -1.0f;
    record->moveShape[1][0] = static_cast<std::int8_t>(MoveShape::Meander);
    record->moveTarget[1] = static_cast<std::int8_t>(MoveTarget::Angle);
    record->targetX[1] = static_cast<float>(g_EnemyRandom.Next() % 30u);
    void* slot = EnemyTypeE::PoolTake();
    if (slot == nullptr) {
      // Gives the record back when the pool has no slot, otherwise it would stay taken with no
      // enemy using it.
      record->inUse = 0;
      return;
    }
    new (slot) EnemyTypeE(*record, 0.0f);
  };
  // A large parent breaks into three children of 0.5 and five of 0.2. Those of 0.5 are above 0.45
  // and split again into two of 0.2, which are too small to split, so the chain ends there.
  if (parent.size > 0.95f) {
    struct Offset {
      float dx, dy;
    };
    static constexpr Offset kLarge[3][3] = {{{0, -62}, {-43, 78}, {82, 65}},
                                            {{-43, -28}, {72, -38}, {40, 97}},
                                            {{-43, -58}, {72, -48}, {-28, 77}}};
    static constexpr Offset kSmall[3][5] = {{{-48, -8}, {17, 12}, {77, -73}, {85, -13}, {22, 122}},
                                            {{8, -93}, {17, 27}, {-43, 47}, {-33, 122}, {103, 42}},
                                            {{-88, 17}, {12, -108}, {17, 5}, {102, 32}, {52, 72}}};
    const std::uint32_t c = g_EnemyRandom.Next() % 3u;
    // One draw chooses the same row in both tables, so the pieces fit together. With row 0 and s =
    // -1, the offset (-43, 78) lands at x + 43, y + 78; only x is mirrored.
    for (const Offset& o : kLarge[c]) child(0.5f, x + o.dx * s, y + o.dy);
    for (const Offset& o : kSmall[c]) child(0.2f, x + o.dx * s, y + o.dy);
  } else if (parent.size > 0.45f) {
    const bool even = (g_EnemyRandom.Next() & 1u) == 0;
    const float side = even ? -1.0f : 1.0f;
    // The two halves lie opposite each other: an even draw with s = 1 puts them at (x - 18, y -
    // 15) and (x + 18, y + 15).
    child(0.2f, x + side * 18.0f * s, y - 15.0f);
    child(0.2f, x - side * 18.0f * s, y + 15.0f);
  }
}

void DropItems(EnemyTask& task) {
  const Enemy& record = *task.definition;
  const float x = task.hitCentre[0];
  const float y = task.hitCentre[1];
  // Hundreds, then what is left (1..100). Once a pool is full every later
  // item of it fails too, drawing nothing: the walk stops there.
  const std::uint32_t points = record.score;
  if (points != 0) {
    // 250 points give two hundreds and a 50; 200 give one hundred and a last item of 100, so the
    // remainder is never 0. From 1 to 100 points there is just the one item.
    const std::uint32_t hundreds = points > 100 ? (points - 101) / 100 + 1 : 0;
    bool room = true;
    for (std::uint32_t i = 0; i < hundreds && room; ++i) room = MakeItemPoint(x, y, 100, 0);
    if (room) MakeItemPoint(x, y, points - 100 * hundreds, 0);
  }
  // Mana: what is above the last whole ten (up to 10) as ones and a
  // fraction, then the tens. Counted in closed form, so that no value
  // keeps the walk going; for the values a table holds it is exact.
  const float mana = record.gaugeGain;
  // An infinite or undefined value would have no usable remainder, so it drops nothing.
  if (mana == 0.0f || !std::isfinite(mana)) return;
  const double whole = mana;
  double tens = 0.0;
  float rest = mana;
  if (whole > 10.0) {
    double above = std::fmod(whole, 10.0);
    // A whole multiple of ten keeps one ten back for the ones: 20 becomes one item of ten and ten
    // of one, while 12.5 becomes one ten, two ones and a half.
    if (above == 0.0) above = 10.0;
    tens = (whole - above) / 10.0;
    rest = static_cast<float>(above);
  }
  bool room = true;
  // Stops at 1 or below, leaving the last piece, whole or a fraction, to the call after the loop.
  while (rest > 1.0f && room) {
    room = MakeItemManaOne(x, y, 1.0f);
    rest -= 1.0f;
  }
  if (room) MakeItemManaOne(x, y, rest);
  // The tens come from a different pool, so a full pool of ones must not hold them back.
  room = true;
  for (double i = 0.0; i < tens && room; i += 1.0) room = MakeItemManaTen(x, y, 10.0f);
}
