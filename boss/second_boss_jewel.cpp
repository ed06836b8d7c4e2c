/*
 * Builds and steps the ring jewels as tasks on g_JewelList. The constructor writes a jewel's way
 * out and way back into the record it is given, and the engine's Update then flies it by that
 * record. Move runs after Update and acts only in action 1, where kinds 0 and 1 send children
 * through a tail record the pair shares, and kind 2 fires its beam and widens its orbit. Draw also
 * advances the picture counter.
 */
#include "boss/second_boss_jewel.h"

#include <algorithm>
#include <new>

#include "boss/boss_frame.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "enemy/laser_type_a.h"
#include "world/enemy_table_file.h"  // TailRecord

namespace {

constexpr float kSpriteHalf = 32.0f;
constexpr float kHitHalf = 15.0f;
constexpr std::int8_t kJewelRecordKind = 6;
constexpr int kWidenFrame = 600;
constexpr float kWidenStep = 5.0f;
constexpr int kBeamLook = 2;
constexpr int kSpawnVoiceBase = 15;
constexpr int kBeamVoiceBase = 19;
// Six pictures turn; the seventh is never shown.
constexpr int kJewelAnimFrames = 30;

// The children's record of a spawning kind and the headings it is given:
// toward `away` while another jewel spawns, `home` after (the table holds
// `home`).
struct ChildCourse {
  // Counted back from the end of the enemy table: 8 is the record at count - 8.
  int fromEnd;
  int editorIndex;
  float away;
  float home;
};
ChildCourse ChildCourseOf(int jewelKind) {
  return jewelKind == 0 ? ChildCourse{9, 501, 281.0f, 19.0f} : ChildCourse{8, 502, 271.0f, 89.0f};
}

}  // namespace

JewelCourse JewelCourseOf(int variant) {
  // Start is the out angle mirrored and in tenths, back is out plus half a turn: for out 45, (360
  // - 45) * 10 = 3150 and 45 + 180 = 225.
  static constexpr JewelCourse kCourses[8] = {{0.0f, 0.0f, 180.0f},     {180.0f, 1800.0f, 0.0f},
                                              {90.0f, 2700.0f, 270.0f}, {270.0f, 900.0f, 90.0f},
                                              {45.0f, 3150.0f, 225.0f}, {135.0f, 2250.0f, 315.0f},
                                              {225.0f, 1350.0f, 45.0f}, {315.0f, 450.0f, 135.0f}};
  return kCourses[std::clamp(variant, 0, 7)];
}

// The jewel keeps using this record through definition and writes to it, so each jewel needs a
// record of its own that outlives it.
Jewel::Jewel(Enemy& record, int variantIn, int kind) : EnemyTask(g_JewelList, record, 0.0f) {
  halfWidth = halfHeight = kSpriteHalf;
  hitHalfWidth = hitHalfHeight = kHitHalf;
  jewelKind = kind;
  variant = variantIn;
  boxHitTest = 1;
  Enemy& e = record;
  const auto a = static_cast<std::size_t>(action);
  if ((kind == 0 || kind == 1) && variant == 1) {
    // The second jewel of a spawning pair takes the lower left.
    e.targetX[a] = 50.0f;
    e.targetY[a] = 400.0f;
    // StartMovement works out the direction from the current action's target, so it has to follow
    // the new target.
    StartMovement();
    e.targetX[2] = 90.0f;
  } else if (kind == 2) {
    const JewelCourse course = JewelCourseOf(variant);
    // FireLaser reads this in action 1, so the beam points the way the jewel left: 45 degrees
    // gives a beam angle of 450 tenths.
    e.bulletTargetX[1][0] = course.out;
    e.bulletPhaseAngle[1][0][0] = course.start;
    e.phaseAngle[1][0] = course.start;
    e.targetX[a] = course.out;
    StartMovement();
    e.targetX[2] = course.back;
  }
  e.kind = kJewelRecordKind;
  spriteRadius = 0.0f;
  animCounter = 0;
  actionOneStarted = 0;
}

int Jewel::Move() {
  if (action != 1) return 1;
  if (jewelKind == 0 || jewelKind == 1) {
    // On the first frame in action 1 the zeroed timer makes a child due at once instead of after
    // the record's delay.
    if (actionOneStarted == 0) {
      childTimer = 0;
      actionOneStarted = 1;
    }
    // A child is due: now and then the boss has a word for it.
    if (childTimer == 0 && g_Random.Next() % 5u == 0) PostRandomBossVoice(kSpawnVoiceBase, 2);
    if (variant == 0) {
      SpawnChildren();
    } else {
      // Both jewels of a pair spawn from the same tail record, so the heading is changed for this
      // one call and put back: for kind 1, 89 becomes 271 and then 89 again. If home differed from
      // the table's value, the first jewel's children would turn too.
      const ChildCourse course = ChildCourseOf(jewelKind);
      Enemy* child = TailRecord(course.fromEnd, course.editorIndex);
      if (child != nullptr) child->targetX[0] = course.away;
      SpawnChildren();
      if (child != nullptr) child->targetX[0] = course.home;
    }
  } else if (jewelKind == 2) {
    if (frame == 1) PostRandomBossVoice(kBeamVoiceBase, 2);
    FireLaser();
    // Both radii grow on every call from here on: 100 is 105 at frame 600 and 110 at frame 601.
    if (frame >= kWidenFrame) {
      definition->longRadius[1][0] += kWidenStep;
      definition->shortRadius[1][0] += kWidenStep;
    }
  }
  return 1;
}

void Jewel::FireLaser() {
  const Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  // The exact match gives one beam for the frame named by cell 0. The beam receives the addresses
  // of x and y, not their values, and so follows the jewel.
  if (e.fireTime[a][0] != frame) return;
  if (g_LaserTypeAList == nullptr) return;
  void* slot = LaserTypeA::PoolTake();
  if (slot == nullptr) return;
  ::new (slot) LaserTypeA(&x, &y, e.fireX[a][0], e.fireY[a][0], static_cast<float>(e.bulletAttack[a][0]),
                          e.bulletRoam[a][0], e.bulletSpeed[a][0], e.bulletAcceleration[a][0],
                          e.bulletSpeedLimit[a][0], static_cast<std::uint8_t>(e.bulletMoveTarget[a][0]),
                          e.bulletTargetX[a][0], e.bulletTargetY[a][0], facingLeft, serial, kBeamLook,
                          e.gravity[a][0] * 10.0f);
}

void Jewel::Draw(DeviceContext& device, RenderResources& resources) {
  // The wrap comes before the use, so the counter may rest at 30 between draws; the next draw
  // starts again at picture 0.
  if (animCounter >= kJewelAnimFrames) animCounter = 0;
  plat::Texture* picture = g_BossPartTextures2[std::clamp(animCounter, 0, kJewelAnimFrames - 1) / 5];
  DrawQuad(device.Get(), resources.sharedQuad, picture, spriteCorners, static_cast<std::uint32_t>(definition->colour),
           facingLeft);
  animCounter += g_TimeStep;
}

Jewel* NewJewel(Enemy& record, int variant, int jewelKind) {
  // The record is left untouched when there is no list or no free slot, as only the constructor
  // writes to it.
  if (g_JewelList == nullptr) return nullptr;
  void* slot = Jewel::PoolTake();
  return slot != nullptr ? ::new (slot) Jewel(record, variant, jewelKind) : nullptr;
}

int MoveJewel(Task* jewel) { return static_cast<Jewel*>(jewel)->Move(); }
