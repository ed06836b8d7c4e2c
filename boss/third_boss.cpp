#include "boss/third_boss.h"

#include <algorithm>
#include <new>

#include "core/globals.h"
#include "core/random.h"
#include "enemy/anchor.h"
#include "enemy/boss_calls.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

constexpr float kSpriteHalf = 64.0f;
constexpr float kHitHalf = 37.0f;
constexpr std::int8_t kBossKind = 6;
constexpr int kWarpAction = 1;
constexpr int kAttackAction = 2;
constexpr int kFormStartAction = 3;
// The engine's spawn counter after the one spawn of an attack: it never
// counts down to a second one inside the action.
constexpr std::int32_t kNoMoreSpawns = 10000;

// The registered records of the anchors: form 1 summons (kind 7), form 2
// sends warping ones (kind 8).
constexpr int AnchorRecord(int form) { return form == 1 ? 8 : 9; }
constexpr std::int8_t AnchorKind(int form) { return form == 1 ? 7 : 8; }

// x made non-negative (facing right) or non-positive (facing left).
float OnFacingSide(float x, int facingLeft) {
  const float magnitude = x < 0.0f ? -x : x;
  return facingLeft != 0 ? -magnitude : magnitude;
}

}  // namespace

ThirdBoss::ThirdBoss(Enemy& record, int formIn) : LaterStageBoss(g_ThirdBossList, record, 0.0f) {
  halfWidth = halfHeight = kSpriteHalf;
  hitHalfWidth = hitHalfHeight = kHitHalf;
  boxHitTest = 1;
  form = formIn;
  pose = kNormal;
  if (form == 0) {
    battleReady = 0;
    timerRunning = 1;
  } else {
    battleReady = 1;
    action = 0;
    timerRunning = 0;
    HoldBossDefences(record, savedDefence);
    record.childRecord[kAttackAction] = static_cast<std::int8_t>(AnchorRecord(form));
    if (Enemy* anchor = RegisteredRecord(AnchorRecord(form))) anchor->kind = AnchorKind(form);
  }
  active = timerRunning;
  animCounter = 0;
  defeated = 0;
  defeatCountdown = 0;
  warping = 0;
  spawnDone = 0;
  timedOut = 0;
  startLife = TruncToInt(record.durability);
  record.kind = kBossKind;
  g_NextSpawnIndex = 0;
}

int ThirdBoss::Move() {
  const Enemy& e = *definition;
  const bool warpAction = form == 0 ? (action == 0 || action == 1) : action == kWarpAction;
  if (warpAction && action >= 0 && action < kEnemyActions) {
    // Keyed to the frames left before the action changes; a half frame
    // (the world standing still) never matches.
    const float left = e.changeValue[static_cast<std::size_t>(action)] - time;
    if (left == 241.0f || left == 121.0f || left == 1.0f) Warp(static_cast<int>(left));
  }
  if (form == 0 && action == kAttackAction) battleReady = 1;
  if (form != 0 && action == kAttackAction) AimAnchors();
  if (form != 0 && action == kFormStartAction) {
    FormStart();
    if (pose == kNormal) pose = kSummon;
  }
  CountFormTimer();
  return 1;
}

void ThirdBoss::AimAnchors() {
  Enemy& e = *definition;
  if (spawnDone != 0) {
    childTimer = kNoMoreSpawns;
    spawnDone = 0;
  }
  if (childTimer == 1) {
    // The frame before the spawn: the anchors come out on the side the boss
    // faces and fly at the heroine, and so does the shot that follows them.
    const Point2f h = HeroinePosition();
    if (Enemy* anchor = RegisteredRecord(AnchorRecord(form))) {
      anchor->moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Point);
      anchor->targetX[0] = h.x;
      anchor->targetY[0] = h.y;
      anchor->startX = OnFacingSide(anchor->startX, facingLeft);
    }
    e.bulletMoveTarget[kAttackAction][0] = static_cast<std::int8_t>(MoveTarget::Point);
    e.bulletTargetX[kAttackAction][0] = h.x;
    e.bulletTargetY[kAttackAction][0] = h.y;
    e.fireX[kAttackAction][0] = OnFacingSide(e.fireX[kAttackAction][0], facingLeft);
  } else if (childTimer == 0) {
    pose = kAttack;
    spawnDone = 1;
    e.fireTime[kAttackAction][0] = frame + 4;
    PostRandomBossVoice(form == 1 ? 19 : 23, 2);
  }
  if (form == 2 && e.fireTime[kAttackAction][0] == 0) PostBossEffect(26);
}

void ThirdBoss::FormStart() {
  if (timerRunning != 0) return;
  StartBossForm(*definition, savedDefence, form == 1 ? 1 : 2);
  timerRunning = 1;
  active = 1;
}

void ThirdBoss::CountFormTimer() {
  if (form < 0 || form >= static_cast<int>(g_BossFormTime.size())) return;
  int& left = g_BossFormTime[static_cast<std::size_t>(form)];
  if (left != 0) {
    if (timerRunning != 0 && battleReady != 0) CountBossFormTimer(form);
  } else if (action != kWarpAction) {
    // Never inside the warp action: the form ends on its first frame after.
    timedOut = 1;
  }
}

void CalmThirdBoss() {
  if (g_ThirdBossList == nullptr || g_ThirdBossList->Empty()) return;
  auto& boss = *static_cast<ThirdBoss*>(g_ThirdBossList->First());
  boss.pose = ThirdBoss::kNormal;
  boss.animCounter = 0;
  if (boss.action >= 0 && boss.action < kEnemyActions) {
    boss.definition->bulletCount[static_cast<std::size_t>(boss.action)][0] = 0;
  }
}

ThirdBoss* NewThirdBoss(Enemy& record, int form) {
  if (g_ThirdBossList == nullptr) return nullptr;
  void* slot = ThirdBoss::PoolTake();
  return slot != nullptr ? ::new (slot) ThirdBoss(record, form) : nullptr;
}

void MakeThirdBoss(Enemy& record, int form) { NewThirdBoss(record, form); }

int MoveThirdBoss(Task* boss) { return static_cast<ThirdBoss*>(boss)->Move(); }

EnemyTask* FirstThirdBoss() {
  if (g_ThirdBossList == nullptr || g_ThirdBossList->Empty()) return nullptr;
  return static_cast<EnemyTask*>(g_ThirdBossList->First());
}
