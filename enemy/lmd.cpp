/*
 * Runs a strike in two phases that share one frame counter: a square warning picture, then a tall
 * column. The constructor places the warning; Update switches the phase, sets the strike box, then
 * calls BossFire and, at one fixed frame, MakeCopy. During the strike y is raised by kRise, so
 * code that needs the point on the ground uses strikePoint or adds kRise back.
 */
#include "enemy/lmd.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_task.h"
#include "world/enemy_record.h"
#include "enemy/sound_posts.h"
#include "world/enemy_table_file.h"
#include "world/record_stores.h"

namespace {

constexpr float kHalfSide = 96.0f;
constexpr float kRise = 246.0f;        // the strike column stands this far above the point
constexpr float kColumnHalf = 384.0f;  // half height of the column

void Box(QuadCorners& q, float left, float top, float right, float bottom) {
  q.corner[0] = {left, top};
  q.corner[1] = {right, top};
  q.corner[2] = {right, bottom};
  q.corner[3] = {left, bottom};
}

}  // namespace

LMD::LMD(float px, float py, int copy) : Move(g_LMDList, px, py) {
  Box(corners, px - kHalfSide, py - kHalfSide, px + kHalfSide, py + kHalfSide);
  strikePoint[0] = px;
  strikePoint[1] = py;
  Box(strikeBox, 0.0f, 0.0f, 0.0f, 0.0f);
  striking = 0;
  lmdFrame = 0;
  strikeRadius = 50.0f;
  fireCooldown = 0;
  static constexpr float kDamage[5] = {0.0f, 70.0f, 80.0f, 90.0f, 100.0f};
  // The clamp means entry 0 is not read: difficulty 0 gives 70 and 5 gives 100.
  strikeDamage = kDamage[std::clamp(g_Difficulty, 1, 4)];
  makesCopy = copy;
}

int LMD::Update() {
  const int ts = g_TimeStep;
  // Tests strikePoint and not y, because the raised y may lie above the field during a valid
  // strike.
  if (strikePoint[0] < -50.0f || strikePoint[0] > 690.0f || strikePoint[1] < -50.0f || strikePoint[1] > 530.0f) {
    return 0;
  }
  lmdFrame += ts;
  if (lmdFrame >= 72) {
    // The second time the counter reaches 72 the strike is over.
    if (striking) return 0;
    striking = 1;
    lmdFrame = 0;
    // A point at y 300 gives a centre at 54 and a column from -330 to 438.
    y -= kRise;
    Box(corners, x - kHalfSide, y - kColumnHalf, x + kHalfSide, y + kColumnHalf);
  }
  if (striking && lmdFrame == 18) {
    strikePoint[0] = x;
    strikePoint[1] = y + kRise;
    Box(strikeBox, strikePoint[0] - 50.0f, strikePoint[1] - 50.0f, strikePoint[0] + 50.0f, strikePoint[1] + 50.0f);
    PostEffectRequest(g_Stage == 1 ? kChannelStrikeStage1 : kChannelStrike, 1);
  }
  BossFire();
  if (makesCopy && striking == 1 && lmdFrame == 62) MakeCopy();
  // Counted down after BossFire in the same update, so an interval of 20 fires at frames 18, 38
  // and 58.
  if (fireCooldown > 0) fireCooldown -= ts;
  return 1;
}

void LMD::BossFire() {
  EnemyTask* boss = FirstBoss();
  if (!boss || BossForm(boss) != 2 || striking != 1 || lmdFrame < 18 || fireCooldown != 0) return;
  // The boss fires the first cells of emitters 0 to 2 of its action 1 from
  // the strike point.
  const int kept = boss->action;
  boss->action = 1;
  Enemy& e = *boss->definition;
  for (int c : {0, 2, 4}) {
    // An emitter with no shots keeps its 0 and stays silent.
    if (e.bulletCount[1][c] != 0) e.bulletCount[1][c] = 1000;
    e.fireTime[1][c] = boss->frame;
    e.fireX[1][c] = strikePoint[0];
    e.fireY[1][c] = strikePoint[1];
  }
  boss->FireEmitters(0);
  // Without an interval, 100 outlasts the rest of the strike, so the boss fires once.
  fireCooldown += e.burstInterval[1][0] != 0 ? e.burstInterval[1][0] : 100;
  // Only the action is put back; the record keeps the values written above.
  boss->action = kept;
}

void LMD::MakeCopy() {
  // Cleared first, so a second update at the same frame, or a failed try, brings no further copy.
  makesCopy = 0;
  const int free = FindFreeChildRecord();
  // Every record taken: no copy.
  if (free < 0) return;
  Enemy* record = &g_ChildEnemyRecords[static_cast<std::size_t>(free)];
  const int index = g_EditorMode ? 509 : g_StageEnemyCount - 11;
  // Leaves before the record is marked, so it stays free.
  if (index < 0 || index >= static_cast<int>(g_StageEnemyTable.size())) return;
  *record = g_StageEnemyTable[static_cast<std::size_t>(index)];
  // Marked after the copy, which brings the table record's own mark along.
  record->inUse = 1;
  record->startX = x;
  record->startY = y + kRise;
  // No slot for the copy: the record goes back.
  if (!MakeSixthBossCopy(record)) record->inUse = 0;
}

void LMD::Draw(DeviceContext& device, RenderResources& resources) {
  // Six frames for each of 12 pictures fill the 72 frames of a phase.
  const int f = std::clamp(lmdFrame / 6, 0, 11);
  plat::Texture* picture = nullptr;
  // The shared global quad serves as scratch space and is overwritten here.
  QuadCorners& glow = g_QuadCorners;
  const Point2f* c = corners.corner;
  if (!striking) {
    picture = g_BossPartTextures2[f];
    Box(glow, c[0].x - 2.0f, c[0].y - 2.0f, c[2].x + 2.0f, c[2].y + 2.0f);
  } else {
    picture = g_BossPartTextures1[f];
    Box(glow, c[0].x - 4.0f, c[0].y - 26.0f, c[2].x + 4.0f, c[2].y - 6.0f);
  }
  plat::GraphicsDevice* d = device.Get();
  if (d) d->SetDestBlend(plat::Blend::One);
  DrawQuadRepeated(d, resources.sharedQuad, picture, glow, 0x44FFFFFFu, 1, 2);
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
  DrawQuad(d, resources.sharedQuad, picture, corners, 0xFFFFFFFFu, 1);
}
