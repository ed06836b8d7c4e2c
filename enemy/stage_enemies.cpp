#include "enemy/stage_enemies.h"

#include <cmath>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"

namespace {

// Sprite half size S, hit half width W and height H (all times the record's
// size), whether the heroine's shots may test the hit box as an upright box,
// whether the quads turn with the motion.
struct SizeRow {
  float s, w, h;
  int box;
  bool rotated;
};

constexpr SizeRow kSizes[6][6] = {
    // A
    {{64, 30, 30, 1, false}, {64, 50, 40, 0, true}, {64, 55, 30, 0, false},
     {64, 35, 60, 0, false}, {64, 32, 32, 0, false}, {64, 56, 56, 1, false}},
    // B
    {{128, 80, 80, 1, false}, {64, 50, 50, 1, false}, {64, 40, 40, 1, false},
     {128, 80, 120, 0, false}, {64, 56, 32, 0, true}, {64, 44, 58, 0, true}},
    // C (the stage-5 battery has no hit box)
    {{128, 60, 80, 0, false}, {64, 50, 50, 1, false}, {64, 55, 30, 0, true},
     {64, 30, 55, 0, false}, {64, 0, 0, 0, false}, {64, 50, 50, 1, false}},
    // D
    {{64, 25, 25, 1, false}, {64, 25, 25, 1, false}, {64, 25, 25, 1, false},
     {64, 25, 25, 1, false}, {64, 25, 25, 1, false}, {64, 25, 25, 1, false}},
    // E (stage 4 by size class below; none in stage 5)
    {{128, 55, 55, 1, false}, {256, 200, 200, 1, false}, {128, 100, 100, 1, false},
     {0, 0, 0, 1, false}, {0, 0, 0, 1, false}, {256, 200, 200, 1, false}},
    // F (stage 4 by size class below; no sizes outside stages 4 and 5)
    {{0, 0, 0, 0, false}, {0, 0, 0, 0, false}, {0, 0, 0, 0, false},
     {0, 0, 0, 0, false}, {20, 32, 32, 0, false}, {0, 0, 0, 0, false}},
};

void ApplySizes(EnemyTask& t, float s, float w, float h, float scale) {
  t.halfWidth = t.halfHeight = s * scale;
  t.hitHalfWidth = w * scale;
  t.hitHalfHeight = h * scale;
}

void Construct(EnemyTask& t, int enemyClass) { SetStageEnemySizes(t, enemyClass, g_Stage); }

// The first picture of the class's series, over the sprite quad, mirrored
// when the enemy faces right.
void DrawFirstFrame(EnemyTask& t, plat::Texture* texture, DeviceContext& device,
                    RenderResources& resources) {
  if (texture == nullptr) return;
  DrawQuad(device.Get(), resources.sharedQuad, texture, t.spriteCorners,
           static_cast<std::uint32_t>(t.definition->colour), t.facingLeft);
}

}  // namespace

void SetStageEnemySizes(EnemyTask& t, int enemyClass, int stage) {
  if (enemyClass < 0 || enemyClass > 5 || stage < 1 || stage > 6) return;
  const float size = t.definition->size;
  const SizeRow& row = kSizes[enemyClass][stage - 1];
  ApplySizes(t, row.s, row.w, row.h, size);
  t.boxHitTest = row.box;
  if (enemyClass == 4 && stage == 4) {
    // Crystals: the two smaller classes have fixed sizes.
    if (size > 0.95f) {
      ApplySizes(t, 128, 105, 105, size);
    } else if (size > 0.45f) {
      ApplySizes(t, 64, 50, 50, 1.0f);
    } else {
      ApplySizes(t, 32, 22, 22, 1.0f);
    }
  }
  if (enemyClass == 5 && stage == 4) {
    if (size < 0.95f) {
      ApplySizes(t, 64, 45, 55, size);
    } else {
      ApplySizes(t, 128, 53, 74, size);
    }
  }
  if (row.rotated) {
    t.spriteRadius = std::sqrt(t.halfWidth * t.halfWidth + t.halfHeight * t.halfHeight);
    t.hitRadius = std::sqrt(t.hitHalfWidth * t.hitHalfWidth + t.hitHalfHeight * t.hitHalfHeight);
    t.hitDiagonalAngle = Atan2Tenths(t.hitHalfHeight, t.hitHalfWidth);
  } else {
    t.spriteRadius = t.hitRadius = t.hitDiagonalAngle = 0.0f;
  }
  t.rotation = 0.0f;
}

EnemyTypeA::EnemyTypeA(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeAList, record, angleOffset) {
  Construct(*this, 0);
}
EnemyTypeB::EnemyTypeB(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeBList, record, angleOffset) {
  Construct(*this, 1);
}
EnemyTypeC::EnemyTypeC(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeCList, record, angleOffset) {
  Construct(*this, 2);
}
EnemyTypeD::EnemyTypeD(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeDList, record, angleOffset) {
  Construct(*this, 3);
  intangible = 0;
  record.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
  if (g_Stage == 1 && record.size > 1.05f) {
    intangible = 1;
    record.colour = static_cast<std::int32_t>(0x88FFFFFFu);
  }
}
EnemyTypeE::EnemyTypeE(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeEList, record, angleOffset) {
  Construct(*this, 4);
}
EnemyTypeF::EnemyTypeF(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeFList, record, angleOffset) {
  Construct(*this, 5);
}

void EnemyTypeA::Draw(DeviceContext& d, RenderResources& r) { DrawFirstFrame(*this, g_EnemyTexturesA[0], d, r); }
void EnemyTypeB::Draw(DeviceContext& d, RenderResources& r) { DrawFirstFrame(*this, g_EnemyTexturesB[0], d, r); }
void EnemyTypeC::Draw(DeviceContext& d, RenderResources& r) {
  // The stage-2 eye draws from its attack series.
  DrawFirstFrame(*this, g_Stage == 2 ? g_EnemyTexturesCAttack[0] : g_EnemyTexturesC[0], d, r);
}
void EnemyTypeD::Draw(DeviceContext& d, RenderResources& r) { DrawFirstFrame(*this, g_EnemyTexturesD[0], d, r); }
void EnemyTypeE::Draw(DeviceContext& d, RenderResources& r) { DrawFirstFrame(*this, g_EnemyTexturesE[0], d, r); }
void EnemyTypeF::Draw(DeviceContext& d, RenderResources& r) {
  if (g_Stage == 4 || g_Stage == 5) DrawFirstFrame(*this, g_EnemyTexturesF[0], d, r);
}
