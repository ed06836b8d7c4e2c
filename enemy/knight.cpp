#include "enemy/knight.h"

#include <algorithm>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "enemy/stage_enemies.h"  // EffectLayers
#include "sound/sound_manager.h"
#include "world/player_date.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kLoadedPictures = 9;
constexpr int kChannelSwing = 25;
constexpr float kReach = 170.0f;
constexpr float kRaise = 10.0f;
// The aura is the ordinary one narrowed on each side (the sprite holds the
// sword's reach).
constexpr float kAuraNarrowing = 100.0f;

// By swing phase (swingTimer / 5): the body picture, and the sword picture
// with its hit shape from phase 3 on.
constexpr int kPhases = kKnightSwingFrames / 5;
constexpr int kBodyPicture[kPhases] = {0, 1, 2, 3, 3, 3, 3, 3};
constexpr int kFirstBladePhase = 3;
constexpr int kFirstSwordPicture = 4;

// The blade's four points by shape, from the sword's centre, for a knight
// facing left; facing right mirrors both coordinates.
constexpr Point2f kBlade[kPhases - kFirstBladePhase][4] = {
    {{60, 0}, {117, -32}, {117, 32}, {60, 0}},
    {{-20, 0}, {108, -32}, {108, 32}, {-20, 0}},
    {{-104, 0}, {100, -32}, {100, 32}, {-104, 0}},
    {{-106, 0}, {-8, -16}, {-8, 16}, {-106, 0}},
    {{-116, 0}, {-14, -4}, {-14, 4}, {-116, 0}},
};

int Phase(std::int32_t swingTimer) { return std::clamp(swingTimer / 5, 0, kPhases - 1); }
bool BladeOut(int phase) { return phase >= kFirstBladePhase; }

}  // namespace

Knight::Knight(Enemy& record) : EnemyTask(g_KnightList, record, 0.0f) {
  halfWidth = 128.0f;  // the sprite holds the sword's reach
  halfHeight = 64.0f;
  hitHalfWidth = 35.0f;
  hitHalfHeight = 58.0f;
  swingTimer = swinging = swordActive = 0;
  boxHitTest = 1;
  spriteRadius = hitRadius = hitDiagonalAngle = 0.0f;
}

int Knight::Move() {
  CheckActionChange();
  const int result = RunAction();
  Swing();
  Enemy& e = *definition;
  const int a = action;
  if (e.fireTime[a][kKnightSwordCell] == frame) {
    swinging = 1;
    PostEffectRequest(kChannelSwing, 1);
    e.fireTime[a][kKnightSwordCell] += e.burstInterval[a][kKnightSwordCell];
  }
  return result;
}

void Knight::Swing() {
  if (swinging != 0) {
    if (g_Paused == 0) swingTimer += g_TimeStep;
    if (swingTimer >= kKnightSwingFrames) {
      swinging = swordActive = swingTimer = 0;
      swordHitQuad = QuadCorners{};
    }
  }
  const float reach = facingLeft != 0 ? -kReach : kReach;
  for (int i = 0; i < 4; ++i) {
    swordQuad.corner[i] = {spriteCorners.corner[i].x + reach, spriteCorners.corner[i].y - kRaise};
  }
  const int phase = swingTimer / 5;
  if (phase < kFirstBladePhase || phase >= kPhases) return;
  swordActive = 1;
  for (int i = 0; i < 4; ++i) {
    const Point2f s = kBlade[phase - kFirstBladePhase][i];
    swordHitQuad.corner[i] = facingLeft != 0 ? Point2f{x + s.x - kReach, y + s.y - kRaise}
                                             : Point2f{x - s.x + kReach, y - s.y - kRaise};
  }
}

int Knight::RunAction() {
  Enemy& e = *definition;
  // A knight re-aims twice as often as other homing enemies.
  const bool reaims = e.moveTarget[action] == static_cast<std::int8_t>(MoveTarget::Homing) && homingTimer == 0;
  HomingReaim();
  if (reaims) homingTimer = 10;
  TestSpeedLimit();
  MovePhases();
  UpdatePlacement();

  // Near the heroine it stops, wherever on the field it is.
  const float stop = e.stopDistance[action];
  if (stop > 0.0f) {
    const Point2f heroine = HeroinePosition();
    const float dx = heroine.x - x;
    const float dy = heroine.y - y;
    if (dx * dx + dy * dy < stop * stop) SwitchAction(0);
  }
  TestRoam();
  TestZigzagTurn();

  // Gone once the whole sprite, sword's reach and all, is off the margin.
  const QuadCorners& q = spriteCorners;
  if (!(q.corner[0].x < 739.0f && q.corner[1].x > -100.0f && q.corner[0].y < 579.0f && q.corner[2].y > -100.0f)) {
    g_NoEnemyEscaped = 0;
    definition->inUse = 0;
    return 0;
  }

  FireEmitters(true);
  ChildStep();
  EndFrame();
  return 1;
}

void Knight::UpdatePlacement() {
  const Enemy& e = *definition;
  const float previousX = x;
  trail[0][0] = x;
  trail[0][1] = y;
  x = e.startX + offsetX + offset2X;
  y = e.startY + offsetY + offset2Y;
  movedX = x - previousX;
  if (swinging == 0) {
    facingLeft = movedX < 0.0f || (movedX == 0.0f && HeroineHitCentre().x <= x) ? 1 : 0;
  }
  PlaceUprightQuads();
}

void Knight::FireEmitters(bool relative) { EnemyTask::FireEmitters(relative ? 1 : 0, 4); }

void Knight::Look(LookList& look) {
  const int phase = Phase(swingTimer);
  plat::Texture* body = SeriesFrame(g_EnemyTexturesF, kLoadedPictures, kBodyPicture[phase]);
  look.Add(LookDraw::Quad, false, body, spriteCorners, static_cast<std::uint32_t>(definition->colour), facingLeft);
  EffectLayers(*this, look, body, 4, true, kAuraNarrowing);
  if (swinging != 0 && BladeOut(phase)) {
    look.Add(LookDraw::Quad, true,
             SeriesFrame(g_EnemyTexturesF, kLoadedPictures, kFirstSwordPicture + phase - kFirstBladePhase), swordQuad,
             kWhite, facingLeft);
  }
}

void Knight::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }

void MakeKnight(Enemy& record) {
  void* slot = g_KnightList != nullptr ? Knight::PoolTake() : nullptr;
  if (slot != nullptr) ::new (slot) Knight(record);
}

int MoveKnight(Task* knight) { return static_cast<Knight*>(knight)->Move(); }
