/*
 * Flies one main shot and settles what it hits. Update computes the position from the origin and
 * the frame count, rebuilds the sprite and hit quads, and tests the field's edge. HitPass relies
 * on the hit quad and hit centre left by Update, so a shot must be updated once before it can hit.
 * HitPass walks the stage's lists in a fixed order, and each hit routine finds its first touched
 * target with HitTest and applies the effects, mostly through Strike. Both Update and HitPass
 * return 0 when the shot is finished. Draw only reads the sprite quad that Update built.
 */
#include "player/player_shot.h"

#include <cmath>
#include <cstdint>

#include "boss/boss.h"
#include "boss/sixth_boss.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/centipede.h"
#include "enemy/stage_enemies.h"
#include "player/hit_geometry.h"
#include "player/hit_targets.h"
#include "player/list_walk.h"
#include "player/player_task.h"
#include "sound/sound_manager.h"
#include "world/effects.h"
#include "world/player_date.h"
#include "world/stage_calls.h"
#include "world/stage_state.h"

namespace {

// In the counter action (6) the defence is still subtracted during the boss
// battle, unless the stage-1 boss is in its mode 2.
bool CounterKeepsDefence() {
  // An empty g_BossList counts as keeping the defence, so only a listed boss in form 2 lifts it
  // during the battle.
  if (g_GameState != GameState::BossBattle) return false;
  const Boss* boss = FirstOf<Boss>(g_BossList);
  return boss == nullptr || boss->form != 2;
}

// The 1-in-1000 cry of a boss that was hit: one draw always, a second one
// picks the clip only on a multiple of 1000.
template <class Clip>
void MaybeBossCry(Clip clipOf) {
  if (g_Random.Next() % 1000 != 0) return;
  PostVoiceRequest(kBossVoiceChannel, 2, clipOf(g_Random.Next()));
}

// Per-target variations that Strike reads; the hit routines below each choose one of the
// constants, so the common steps of a hit stay in one place.
struct StrikeRules {
  int sparkGenerations;     // outside a charge; -1: 3 - quality level
  bool counterRule;         // the boss-battle rule of CounterKeepsDefence
  bool neutralChannelSix;   // every non-charge hit sounds on channel 6
};

// With counterRule false, action 6 drops the defence in the boss battle as well. The other sets
// make it depend on CounterKeepsDefence.
constexpr StrikeRules kGeneric{-1, false, false};
constexpr StrikeRules kStrict{-1, true, true};
constexpr StrikeRules kStrictBrightSpark{3, true, true};
constexpr StrikeRules kSixthBossRules{3, true, false};
constexpr StrikeRules kFourthBossRules{-1, true, false};

}  // namespace

PlayerShot::PlayerShot(const PlayerDate& player, std::int32_t shotVariant)
    : PlayerShot(g_PlayerShotList, player, shotVariant) {}

// Speed, power, heroine and facing are copied here, so changes to the player after firing do not
// bend or strengthen a shot in flight.
PlayerShot::PlayerShot(TaskList* owner, const PlayerDate& player, std::int32_t shotVariant)
    : Move(owner, player.position[0], player.position[1]) {
  const float px = player.position[0];
  const float py = player.position[1];
  right = player.facing;
  // The sign of speed carries the direction; the path formulas, the field test and the spark
  // direction all depend on it.
  speed = right != 0 ? player.shotSpeed : -player.shotSpeed;
  damage = player.shotPower;
  heroine = player.heroine;
  variant = shotVariant;
  previousX = px;
  previousY = py;
  const float side = right != 0 ? 1.0f : -1.0f;
  if (heroine == 1) {
    startX = px + 64.0f * side;
    // Variant 0 starts 5 above the player and variant 1 starts 5 below.
    startY = static_cast<float>(py - 5.0 + 10.0 * variant);
    pathAngle = 0.0f;
    halfWidth = 64.0f;
    halfHeight = 32.0f;
    hitHalfWidth = 33.0f;
    hitHalfHeight = 25.0f;
  } else if (heroine == 2) {
    startX = px + 30.0f * side;
    startY = variant > 0 ? py + 15.0f : py - 15.0f;
    // The two innermost shots, 1 and -1, both get step 0 and fly parallel; the outer ones count
    // from there. With a spread of 30, variant 2 gives 1 * 30 * 10 = 300 tenths, and variant -2
    // gives -300, which wraps to 3300.
    const double step = variant > 0 ? variant - 1.0 : variant + 1.0;
    pathAngle = WrapTenths(step * player.shotSpread * 10.0);
    spinStep = variant > 0 ? 100.0f : -100.0f;
    halfWidth = 20.0f;
    halfHeight = 20.0f;
    hitHalfWidth = 12.0f;
    hitHalfHeight = 12.0f;
  } else {
    startX = px + 30.0f * side;
    startY = py;
    // Variant 1, the straight shot, is drawn larger than its companions, but the hit box is the
    // same for all three.
    halfWidth = variant == 1 ? 60.0f : 40.0f;
    halfHeight = variant == 1 ? 74.0f : 56.0f;
    hitHalfWidth = 12.0f;
    hitHalfHeight = 12.0f;
  }
}

int PlayerShot::Update() {
  // Positions are computed afresh from the origin instead of being added up, so rounding errors do
  // not build up. The first update runs with n = 0 and leaves the shot on its origin.
  const double n = frameCount;
  const double s = speed;
  if (heroine == 1) {
    x = static_cast<float>(startX + n * s);
    // The phase advances 80 degrees per frame. The 1800 tenths given to variant 0 put it half a
    // turn from its partner, so the two weave in mirror image.
    const long long phase = static_cast<long long>(frameCount) * 800 + (variant == 0 ? 1800 : 0);
    y = static_cast<float>(startY + 10.0 * TableSin(phase));
    spriteQuad = BoxAround(x, y, halfWidth, halfHeight);
  } else if (heroine == 2) {
    // The sine table is addressed in whole tenths of a degree, so the fraction is cut off. A
    // negative speed reverses both components below: a shot fired left starts on the same side but
    // crosses to the other.
    const long long a = static_cast<long long>(pathAngle);
    x = static_cast<float>(startX + s * TableCos(a) * n);
    y = static_cast<float>(startY + n * s * TableSin(a));
    spriteAngle += spinStep;
    // One correction is enough because the angle changes by only 100 per update.
    if (spriteAngle > 3600.0f) spriteAngle -= 3600.0f;
    if (spriteAngle < 0.0f) spriteAngle += 3600.0f;
    // Corners TL, TR, BR, BL at 225, 315, 45 and 135 degrees past the angle.
    static constexpr int kCornerOffsets[4] = {2250, 3150, 450, 1350};
    for (int i = 0; i < 4; ++i) {
      const long long c = static_cast<long long>(spriteAngle + static_cast<float>(kCornerOffsets[i]));
      spriteQuad.corner[i] = {static_cast<float>(x + TableCos(c) * static_cast<double>(halfWidth)),
                              static_cast<float>(y + TableSin(c) * static_cast<double>(halfHeight))};
    }
  } else {
    // Saved before the move, because the heading below is taken from the last step actually flown.
    previousX = x;
    previousY = y;
    x = static_cast<float>(startX + n * s);
    if (variant != 1) {
      const long long phase = static_cast<long long>(frameCount) * 400 + (variant == 2 ? 1800 : 0);
      // The weave widens as the shot flies: the amplitude is 10 at n = 0 and 3 * 4 + 10 = 22 at n
      // = 4. Variant 1 skips this and keeps the height it was created with.
      y = static_cast<float>(startY + TableSin(phase) * (3.0 * n + 10.0));
    }
    const double dx = static_cast<double>(x) - previousX;
    const double dy = static_cast<double>(y) - previousY;
    // Without movement there is no direction to normalise, and the division by length would be by
    // zero; the previous angle and quad then stay.
    if (dx != 0.0 || dy != 0.0) {
      const double length = std::sqrt(dx * dx + dy * dy);
      // Radians become tenths of a degree, wrapped so that headings above the horizontal do not
      // stay negative. Level flight to the left gives 1800, so the quad itself is already turned
      // round.
      spriteAngle = WrapTenths(std::atan2(dy / length, dx / length) * 57.2957763671875 * 10.0);
      // Only halfWidth is passed, so the sprite is a turned square.
      RotatedQuadCornersOffset(x, y, spriteQuad, spriteAngle, 0.0f, halfWidth);
    }
  }
  // The hit box stays upright even when the sprite is turned.
  hitCentre[0] = x;
  hitCentre[1] = y;
  hitQuad = BoxAround(x, y, hitHalfWidth, hitHalfHeight);
  ++frameCount;
  // The side margins move with the signed speed. At speed 20 a shot goes once its left edge passes
  // 619; at -20 it goes once its right edge is below -20. The top and bottom edges have no margin.
  // The frame has already been counted at this point.
  if (hitQuad.corner[0].x > 639.0f - speed || hitQuad.corner[1].x < speed ||
      hitQuad.corner[1].y > 479.0f || hitQuad.corner[2].y < 0.0f) {
    return 0;
  }
  return 1;
}

int PlayerShot::HitTest(const EnemyTask& target) {
  const QuadCorners& t = target.hitCorners;
  // Round targets: the box test is a cheap rejection, then the shot is treated as a circle of
  // radius hitHalfWidth. Half widths 33 and 20 touch at a centre distance of 53 or less.
  if (target.boxHitTest != 0) {
    if (!BoxesOverlap(t, hitQuad)) return 1;
    const double dx = static_cast<double>(hitCentre[0]) - target.hitCentre[0];
    const double dy = static_cast<double>(hitCentre[1]) - target.hitCentre[1];
    const double reach = static_cast<double>(target.hitHalfWidth) + hitHalfWidth;
    return std::sqrt(dx * dx + dy * dy) <= reach ? 0 : 1;
  }
  if (heroine == 1) {
    // For these targets contact means that two outlines cross, so each edge of one quad is tried
    // against each edge of the other. The first crossing found gets its own spark, which makes
    // this test more than a query: the calling hit routine adds another spark afterwards.
    if (target.spriteRadius > 0.5f) {
      for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
          Point2f at;
          if (SegmentsCross(t.corner[i], t.corner[(i + 1) % 4], hitQuad.corner[j],
                            hitQuad.corner[(j + 1) % 4], &at)) {
            MakeHitEffect(at.x, at.y, 0, 1, target.halfWidth, 0);
            return 0;
          }
        }
      }
      return 1;
    }
    return BoxesOverlap(t, hitQuad) ? 0 : 1;
  }
  // The other heroines' shots see a quad target as a circle of its hitHalfWidth, so overlapping
  // boxes alone are not enough near a corner.
  if (!BoxesOverlap(t, hitQuad)) return 1;
  const Point2f centre{target.hitCentre[0], target.hitCentre[1]};
  return CircleTouchesQuad(centre, target.hitHalfWidth, hitQuad) ? 0 : 1;
}

namespace {

// The spark of a hit: halfway between shot and target, towards the shot's
// flight, spread by the target's size.
void Spark(const PlayerShot& shot, const EnemyTask& target, int generations) {
  MakeHitEffect(static_cast<float>((static_cast<double>(shot.x) + target.x) / 2.0),
                static_cast<float>((static_cast<double>(shot.y) + target.y) / 2.0), generations,
                shot.speed >= 0.0f ? 1 : 0, target.halfWidth, 0);
}

// A charging target that returns fire does so at most every
// (5 - difficulty) x 10 frames.
void FireBack(EnemyTask& target) {
  // Whether the target is charging is left to the caller: Strike calls this only in its charging
  // branch, HitEnemyTypeE on every hit. At difficulty 2 the cooldown is set to (5 - 2) * 10 = 30.
  const Enemy& record = *target.definition;
  if ((record.returnFire != 1 && record.returnFire != 3) || target.returnFireCooldown != 0) return;
  target.returnFireCooldown = static_cast<std::uint8_t>((5 - g_Difficulty) * 10);
  SprayBullets(record.returnFireKind, target.hitCentre[0], target.hitCentre[1], target.serial);
}

// Steps 2 to 7 of a hit on `target`; `shown` is the enemy whose durability
// the damage number shows.
void Strike(const PlayerShot& shot, EnemyTask& target, const StrikeRules& rules, const EnemyTask& shown) {
  // The durability lives in the Enemy record the target points to, so writing through this
  // reference is what wounds the target.
  Enemy& record = *target.definition;
  const bool charging = ActionCharges(target);
  int generations = rules.sparkGenerations < 0 ? 3 - g_QualityLevel : rules.sparkGenerations;
  Spark(shot, target, charging ? 0 : generations);
  double damage = shot.damage;
  // In action 6 no defence is subtracted at all, unless the rules ask for the boss-battle
  // exception. With power 50, far defence 20 and rush defence 35, a normal hit deals 30, a
  // charging one 15 and a countered one 50.
  const bool counter = target.action == 6 && !(rules.counterRule && CounterKeepsDefence());
  if (!counter) damage -= charging ? record.rushFarDefence : record.farDefence;
  if (charging) {
    FireBack(target);
    PostEffectRequest(7, 1);
  } else if (rules.neutralChannelSix) {
    PostEffectRequest(6, 1);
  } else {
    // The sound is chosen from the unclamped value, so this must come before the clamp: 50 - 80 =
    // -30 sounds on channel 7, while exactly 0 still sounds on 6.
    PostEffectRequest(damage < 0.0 ? 7 : 6, 1);
  }
  // Without the clamp, a shot weaker than the defence would add durability.
  if (damage < 0.0) damage = 0.0;
  record.durability = static_cast<float>(record.durability - damage);
  // The number shown drops the fraction that the durability did lose.
  ShowDamageNumber(static_cast<int>(damage), target, shown);
}

// The first target of the list that the shot touches, passing over those
// `skip` names; null when none.
template <class T, class Skip>
T* FirstTouched(PlayerShot& shot, TaskList* list, Skip skip) {
  // List order decides, not distance. `skip` is asked before HitTest, so a target passed over
  // cannot leave the spark of the edge test.
  T* found = nullptr;
  WalkList<T>(list, [&](T& t, TaskIter&) {
    if (skip(t) || shot.HitTest(t) != 0) return false;
    found = &t;
    return true;
  });
  return found;
}

auto NoSkip = [](const EnemyTask&) { return false; };

// Stage 5 draws from clips 4 to 9, the other stages from 4 to 6.
int GenericBossClip(std::uint32_t r) { return 4 + static_cast<int>(r % (g_Stage == 5 ? 6u : 3u)); }

}  // namespace

// Covers the targets with no special rule; the damage number shows the target's own durability.
bool PlayerShot::HitList(TaskList* list) {
  EnemyTask* target = FirstTouched<EnemyTask>(*this, list, NoSkip);
  if (target == nullptr) return false;
  Strike(*this, *target, kGeneric, *target);
  return true;
}

bool PlayerShot::HitEnemyTypeD() {
  EnemyTypeD* target =
      FirstTouched<EnemyTypeD>(*this, g_EnemyTypeDList, [](const EnemyTypeD& d) { return d.intangible != 0; });
  if (target == nullptr) return false;
  Strike(*this, *target, kStrictBrightSpark, *target);
  return true;
}

// Illusory enemies let the shot through to whatever comes later in the list.
bool PlayerShot::HitSolidEnemies(TaskList* list) {
  EnemyTask* target =
      FirstTouched<EnemyTask>(*this, list, [](const EnemyTask& e) { return e.definition->illusory != 0; });
  if (target == nullptr) return false;
  // The second body of the stage-4 boss shows the first body's durability.
  const EnemyTask* shown = target;
  if (target->definition->kind == 9) {
    // Only the display changes: the damage still goes to the body that was touched, and an empty
    // boss list leaves its own durability shown.
    if (const EnemyTask* first = FirstOf<EnemyTask>(g_FourthBossList)) shown = first;
  }
  Strike(*this, *target, kStrict, *shown);
  return true;
}

bool PlayerShot::HitFourthBoss() {
  EnemyTask* target = nullptr;
  WalkList<EnemyTask>(g_FourthBossList, [&](EnemyTask& t, TaskIter&) {
    // A second body that has not come up fully ends the walk without a hit.
    if (t.definition->kind == 9 && static_cast<std::uint32_t>(t.definition->colour) < 0xEFFFFFFFu) return true;
    if (HitTest(t) != 0) return false;
    target = &t;
    return true;
  });
  if (target == nullptr) return false;
  Strike(*this, *target, kFourthBossRules, *target);
  // The second body cries with clips 4 to 6, the first with 7 to 9.
  const int offset = target->definition->kind == 9 ? 4 : 7;
  MaybeBossCry([offset](std::uint32_t r) { return offset + static_cast<int>(r % 3); });
  return true;
}

bool PlayerShot::HitSixthBoss() {
  // In form 10 the boss cannot be hit and the shot flies on.
  SixthBoss* target =
      FirstTouched<SixthBoss>(*this, g_SixthBossList, [](const SixthBoss& b) { return b.form == 10; });
  if (target == nullptr) return false;
  Strike(*this, *target, kSixthBossRules, *target);
  // Form 3 uses clips 6 and 7, the other forms 4 and 5.
  const int first = target->form == 3 ? 6 : 4;
  MaybeBossCry([first](std::uint32_t r) { return first + static_cast<int>(r & 1u); });
  return true;
}

bool PlayerShot::HitEnemyTypeE() {
  EnemyTask* target = nullptr;
  WalkList<EnemyTask>(g_EnemyTypeEList, [&](EnemyTask& t, TaskIter&) {
    // A small crystal still in its first action shields every one after it.
    if (t.definition->size <= 0.95f && t.action == 0) return true;
    if (HitTest(t) != 0) return false;
    target = &t;
    return true;
  });
  if (target == nullptr) return false;
  // No durability is taken here: the shot is spent, and the target may fire back whether it is
  // charging or not.
  Spark(*this, *target, 0);
  PostEffectRequest(7, 1);
  FireBack(*target);
  return true;
}

bool PlayerShot::HitWallEnemies() {
  EnemyTask* target = FirstTouched<EnemyTask>(*this, g_EnemyTypeFList, NoSkip);
  if (target == nullptr) return false;
  Spark(*this, *target, 0);
  PostEffectRequest(7, 1);
  // Each hit costs a flat 10, whatever the shot's power or the target's defence. At zero or below,
  // the target still stops shots but shows no number.
  if (target->definition->durability > 0.0f) {
    target->definition->durability -= 10.0f;
    ShowDamageNumber(10, *target, *target);
  }
  return true;
}

bool PlayerShot::HitWalls(TaskList* list) {
  EnemyTask* target = FirstTouched<EnemyTask>(*this, list, NoSkip);
  if (target == nullptr) return false;
  // The spark sits on the shot itself, not halfway to the target as in Spark. Walls lose no
  // durability.
  MakeHitEffect(x, y, 0, speed >= 0.0f ? 1 : 0, target->halfWidth, 0);
  PostEffectRequest(6, 1);
  return true;
}

bool PlayerShot::HitCentipedes() {
  Centipede* target = FirstTouched<Centipede>(*this, g_CentipedeList, NoSkip);
  if (target == nullptr) return false;
  // The damage lands on the chain's first segment.
  Centipede* head = &ChainHead(*target);
  Spark(*this, *target, ActionCharges(*target) ? 0 : 3 - g_QualityLevel);
  // The defence is that of the segment touched, even though the head pays. Charging changes only
  // the spark here, not the defence.
  double amount = static_cast<double>(damage) - target->definition->farDefence;
  if (amount < 0.0) amount = 0.0;
  PostEffectRequest(6, 1);
  head->definition->durability = static_cast<float>(head->definition->durability - amount);
  ShowDamageNumber(static_cast<int>(amount), *target, *head);
  return true;
}

bool PlayerShot::HitAnchors() {
  EnemyTask* target = FirstTouched<EnemyTask>(*this, g_AnchorList, NoSkip);
  if (target == nullptr) return false;
  // Unlike Strike, this subtracts the far defence in every action, never returns fire and always
  // sounds on channel 7.
  Spark(*this, *target, ActionCharges(*target) ? 0 : 3 - g_QualityLevel);
  double amount = static_cast<double>(damage) - target->definition->farDefence;
  if (amount < 0.0) amount = 0.0;
  PostEffectRequest(7, 1);
  target->definition->durability = static_cast<float>(target->definition->durability - amount);
  ShowDamageNumber(static_cast<int>(amount), *target, *target);
  return true;
}

int PlayerShot::HitPass() {
  bool hit = false;
  // The || chains stop at the first routine that hits, so their order is a priority and one shot
  // strikes at most one target per pass.
  switch (g_Stage) {
    case 1:
      hit = HitList(g_EnemyTypeAList) || HitList(g_EnemyTypeBList) || HitList(g_EnemyTypeCList) ||
            HitEnemyTypeD() || HitList(g_EnemyTypeEList) || HitList(g_EnemyTypeFList);
      break;
    case 2:
      hit = HitList(g_EnemyTypeAList) || HitList(g_EnemyTypeBList) || HitList(g_EnemyTypeCList) ||
            HitEnemyTypeD() || HitList(g_EnemyTypeEList) || HitList(g_JewelList) ||
            HitList(g_EnemyTypeFList);
      break;
    case 3:
      hit = HitList(g_EnemyTypeAList) || HitList(g_EnemyTypeBList) || HitList(g_EnemyTypeCList) ||
            HitEnemyTypeD() || HitList(g_EnemyTypeEList) || HitAnchors() || HitList(g_EnemyTypeFList);
      break;
    case 4:
      // Here the type D list is tested for illusory enemies, not for intangible ones as in the
      // other stages.
      hit = HitSolidEnemies(g_EnemyTypeAList) || HitSolidEnemies(g_EnemyTypeBList) ||
            HitSolidEnemies(g_EnemyTypeCList) || HitSolidEnemies(g_EnemyTypeDList) || HitEnemyTypeE() ||
            HitWalls(g_EnemyTypeFList);
      break;
    case 5:
      hit = HitList(g_EnemyTypeAList) || HitList(g_EnemyTypeBList) || HitEnemyTypeD() ||
            HitCentipedes() || HitWallEnemies() || HitWalls(g_PartitionList) || HitList(g_BitList);
      break;
    case 6:
      // In this stage g_BossList is an ordinary target list, struck outside the boss battle too
      // and without the cry.
      hit = HitList(g_EnemyTypeAList) || HitList(g_EnemyTypeBList) || HitList(g_EnemyTypeCList) ||
            HitEnemyTypeD() || HitList(g_EnemyTypeEList) || HitList(g_KnightList) || HitList(g_BossList);
      break;
    default:
      break;
  }
  if (hit) return 0;
  // The battle's own boss is tried only after everything else was missed, and no longer once it is
  // defeated.
  if (g_GameState != GameState::BossBattle || g_BossDefeated != 0) return 1;
  TaskList* generic = nullptr;
  switch (g_Stage) {
    case 1: generic = g_BossList; break;
    case 2: generic = g_SecondBossList; break;
    case 3: generic = g_ThirdBossList; break;
    case 5: generic = g_FifthBossList; break;
    case 4: return HitFourthBoss() ? 0 : 1;
    case 6: return HitSixthBoss() ? 0 : 1;
    default: return 1;
  }
  if (!HitList(generic)) return 1;
  // Reached only after a hit, so a miss draws no random number.
  MaybeBossCry(GenericBossClip);
  return 0;
}

void PlayerShot::Draw(DeviceContext& context, RenderResources& resources) {
  plat::GraphicsDevice* device = context.Get();
  if (device == nullptr) return;
  plat::VertexBuffer* quad = resources.sharedQuad;
  const bool third = heroine == 3;
  // The third heroine's quad is already turned along its flight, so mirroring it as well would
  // reverse a shot fired to the left.
  const int mirror = third ? 1 : right;
  DrawQuad(device, quad, g_MainShotTexture, spriteQuad, third ? 0xEE555555u : 0x55555555u, mirror);
  // The second pass adds its light over the first. The blend mode stays set on the device, so it
  // is put back afterwards for whatever is drawn next.
  device->SetDestBlend(plat::Blend::One);
  DrawQuad(device, quad, g_MainShotTexture, spriteQuad, third ? 0xAAFFFFFFu : 0x88FFFFFFu, mirror);
  device->SetDestBlend(plat::Blend::InvSrcAlpha);
}
