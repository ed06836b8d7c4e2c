/*
 * Provides three enemy tasks whose constructors write fixed sizes and movement settings into the
 * enemy record they are given, so that record must be writable. Draw goes through DrawLook, and
 * each Look adds one picture to a LookList. The Look methods of Water and MirrorThorez also
 * advance counters by the time step, so their pace depends on how often they are called. The
 * remaining functions build a task in its pool or search the partitions.
 */
#include "enemy/partition_water_mirror.h"

#include <algorithm>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "world/beat.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kLoadedGimmick = 4;
constexpr int kLoadedMirror = 6;
// Twelve steps of ten frames each; pictures come up more than once in a cycle.
constexpr int kMirrorFrames[12] = {0, 1, 2, 1, 3, 4, 5, 4, 0, 1, 2, 1};

void FixedSizes(EnemyTask& t, float s, float hs, float w, float h) {
  t.halfWidth = s;
  t.halfHeight = hs;
  t.hitHalfWidth = w;
  t.hitHalfHeight = h;
  t.spriteRadius = 0.0f;
  t.rotation = 0.0f;
}

// Builds a T in a slot of the pool. With no pool or no free slot nothing is made, and the caller
// is not told.
template <class T>
void MakeOnPool(TaskList* pool, Enemy& record) {
  void* slot = pool != nullptr ? pool->Take() : nullptr;
  if (slot != nullptr) ::new (slot) T(record, 0.0f);
}

}  // namespace

Partition::Partition(Enemy& record, std::int32_t whichSide, std::int32_t owner, float angleOffset)
    : EnemyTask(g_PartitionList, record, angleOffset), ownerSerial(owner), side(whichSide) {
  const float size = record.size;
  FixedSizes(*this, 256.0f * size, 32.0f * size, 160.0f * size, 16.0f * size);
  boxHitTest = 0;
  // It drifts down with the gimmick (kind 6) and, once opened, slides out
  // to its own side.
  record.kind = 6;
  record.startX = side == 0 ? 160.0f : 480.0f;
  record.moveTarget[1] = static_cast<std::int8_t>(MoveTarget::Angle);
  // Angles in degrees: the left half leaves to the left, the right half to the right.
  record.targetX[1] = side == 0 ? 180.0f : 0.0f;
  StartMovement();
  // Set after StartMovement, from the task's y: with y 100 and a limit of 2 it becomes 80.
  record.startY = y - 10.0f * record.speedLimit[0];
  record.nearDefence = record.farDefence = record.arsMagnaDefence = 9999;
  record.colour = static_cast<std::int32_t>(kWhite);
}

void Partition::Look(LookList& look) {
  // The right half is the left one's picture mirrored.
  look.Add(LookDraw::Quad, false, SeriesFrame(g_EnemyTexturesF, kLoadedGimmick, 2), spriteCorners,
           static_cast<std::uint32_t>(definition->colour), side == 0 ? 1 : 0);
}

Water::Water(Enemy& record, float angleOffset) : EnemyTask(g_WaterList, record, angleOffset) {
  FixedSizes(*this, 350.0f, 16.0f, 350.0f, 16.0f);
  boxHitTest = 0;
  fireCounter = 0;
  record.kind = 7;
  record.startX = 319.5f;
  // Gives 471, so a surface 16 pixels to each side of it reaches past the bottom row at 479.
  record.startY = 479.0f - 16.0f * 0.5f;
  // Difficulty 1 gives 60, difficulty 4 gives 90.
  record.attack = static_cast<std::int16_t>(g_Difficulty * 10 + 50);
  record.colour = static_cast<std::int32_t>(kWhite);
}

void Water::Look(LookList& look) {
  // Fire rises from the surface, less of it at the lower qualities.
  for (int pass = 0; pass < 2 - g_QualityLevel; ++pass) {
    // The counter is shared by the passes. With a time step of 1, two passes make one fire per
    // call and a single pass one every second call.
    fireCounter += g_TimeStep;
    if (fireCounter < 2) continue;
    // Separate statements fix the order of the three draws, which function arguments would not.
    const std::uint32_t a = g_Random.Next();
    const std::uint32_t b = g_Random.Next();
    const std::uint32_t c = g_Random.Next();
    const auto spread = static_cast<float>(a % 320u);
    // Up to 319 pixels to either side of the centre and up to 15 above the surface.
    MakeFireEffect(x + ((b & 1u) != 0 ? -spread : spread), y - static_cast<float>(c & 15u), 0);
    fireCounter = 0;
  }
  look.Add(LookDraw::Quad, true, SeriesFrame(g_EnemyTexturesF, kLoadedGimmick, 3), spriteCorners,
           static_cast<std::uint32_t>(definition->colour), facingLeft);
}

MirrorThorez::MirrorThorez(Enemy& record, float angleOffset) : EnemyTask(g_MirrorThorezList, record, angleOffset) {
  FixedSizes(*this, 64.0f, 64.0f, 25.0f, 25.0f);
  hitRadius = 0.0f;
  hitDiagonalAngle = 0.0f;
  boxHitTest = 1;
  animCounter = 0;
  record.kind = 10;  // faces the side the heroine stands on
}

void MirrorThorez::Look(LookList& look) {
  animCounter += g_TimeStep;
  if (animCounter >= 120) animCounter = 0;
  // A counter of 35 picks entry 3, which is picture 1.
  const int frame = kMirrorFrames[std::clamp(animCounter / 10, 0, 11)];
  look.Add(LookDraw::Repeated, false, SeriesFrame(g_BossPartTextures5, kLoadedMirror, frame), spriteCorners,
           0x99999999u, facingLeft, 1);
}

void Partition::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
void Water::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
void MirrorThorez::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }

void MakeWater(Enemy& record) { MakeOnPool<Water>(g_WaterList, record); }
void MakeMirrorThorez(Enemy& record) { MakeOnPool<MirrorThorez>(g_MirrorThorezList, record); }

// Action 0 counts as closed, and a larger y is lower on the screen. Either half is enough; one
// exactly at y does not count.
bool ClosedPartitionBelow(float y) {
  if (g_PartitionList == nullptr) return false;
  // The active tasks end at the list's sentinel, not at a null pointer.
  for (Task* t = g_PartitionList->First(); t != g_PartitionList->ActiveSentinel(); t = t->next) {
    const auto* p = static_cast<const Partition*>(t);
    if (p->action == 0 && p->y > y) return true;
  }
  return false;
}
