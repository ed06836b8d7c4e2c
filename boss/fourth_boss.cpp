/*
 * Runs a boss of two bodies through four forms: the constructor prepares the record, then Move
 * steps a body once per frame, choosing its work from form and action. The bodies find each other
 * by their order in g_FourthBossList, so the main body must be created first. In forms 1 and 2
 * both start inactive with their defences held, until FormStart on the main body frees them. The
 * second body follows the main body's action and can end it by moving its clock, which keeps the
 * pair in step.
 */
#include "boss/fourth_boss.h"

#include <new>

#include "core/globals.h"
#include "core/random.h"
#include "enemy/enemy_bullet.h"
#include "world/stage_state.h"

float g_FourthBossSwirl = 0.0f;
int g_FourthBossActionFlag = 1;

namespace {

constexpr float kSpriteHalf = 64.0f;
constexpr float kHitHalf = 37.0f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kSecondFormTwoColour = 0x99FFFFFFu;
constexpr std::uint32_t kCloneColour = 0x77FFFFFFu;

// Guards the per-action arrays of the record, since an action number can lie outside them.
bool IsAction(int a) { return a >= 0 && a < kEnemyActions; }

}  // namespace

FourthBoss* FourthBossMain() {
  if (g_FourthBossList == nullptr || g_FourthBossList->Empty()) return nullptr;
  return static_cast<FourthBoss*>(g_FourthBossList->First());
}

FourthBoss* FourthBossSecond() {
  FourthBoss* main = FourthBossMain();
  // The last body's next is the sentinel, so this test has to come before the cast below.
  if (main == nullptr || main->next == g_FourthBossList->ActiveSentinel()) return nullptr;
  auto* second = static_cast<FourthBoss*>(main->next);
  // Clones come after the main body only in form 3, where it is alone.
  if (second->definition->kind != FourthBoss::kSecondKind || second->cloneIndex != 0) return nullptr;
  return second;
}

void FourthBossCloneAngles(int clone, float* a0, float* a1) {
  // The second leg is the first turned back by 150 degrees: clone 3 leaves at 30 and goes on at
  // 240.
  static constexpr float kLegs[6][2] = {{270.0f, 120.0f}, {150.0f, 0.0f},   {30.0f, 240.0f},
                                        {90.0f, 300.0f},  {330.0f, 180.0f}, {210.0f, 60.0f}};
  // Numbers outside 1 to 6 are clamped to the nearest clone, so the table is never overrun.
  const int i = clone < 1 ? 0 : clone > 6 ? 5 : clone - 1;
  *a0 = kLegs[i][0];
  *a1 = kLegs[i][1];
}

bool WhiteBullet(const EnemyBullet& bullet) { return bullet.steps[0].colour == kWhite; }

bool OwnBullet(const EnemyBullet& bullet, const EnemyTask& body) { return bullet.steps[0].ownerSerial == body.serial; }

FourthBoss::FourthBoss(Enemy& record, int formIn, int kind, int clone)
    : LaterStageBoss(g_FourthBossList, record, 0.0f) {
  halfWidth = halfHeight = kSpriteHalf;
  hitHalfWidth = hitHalfHeight = kHitHalf;
  boxHitTest = 1;
  form = formIn;
  spinSide = 0;
  timerRunning = 0;
  cloneIndex = clone;
  record.kind = static_cast<std::int8_t>(kind);

  // Read before the zeroing below, or the swirl would be lost. Only the main body stores it; a
  // second body would overwrite the shared value with its own.
  if (kind == kMainKind) g_FourthBossSwirl = record.vortex[1][0];
  record.vortex[1][0] = 0.0f;
  record.vortex[2][0] = 0.0f;

  // Held defences also keep a body from touching the heroine until the
  // main body's form start frees both.
  const bool held = form != 0 && (form != 3 || kind == kMainKind);
  // Form 0 skips the hold and starts with the timer flag set, but the countdown waits until action
  // 3 sets battleReady.
  if (form == 0) {
    battleReady = 0;
    timerRunning = 1;
  } else {
    battleReady = 1;
    action = 0;
    if (held) HoldBossDefences(record, savedDefence);
  }
  active = held ? 0 : 1;
  if (form == 2) {
    refillCount = 0;
    // The record's values are kept in the body before being zeroed, so these emitters start out
    // with a phase angle of 0.
    savedParamC1 = record.bulletPhaseAngle[1][0][1];
    record.bulletPhaseAngle[1][0][1] = 0.0f;
    savedParamC3 = record.bulletPhaseAngle[3][0][1];
    record.bulletPhaseAngle[3][0][1] = 0.0f;
    record.nextAction[3] = 0;
    if (kind == kSecondKind) record.colour = static_cast<std::int32_t>(kSecondFormTwoColour);
  }
  if (form == 3) {
    pushSpeed = record.bulletSpeed[2][0];
    swirlSpeed = record.bulletAcceleration[2][0];
    record.bulletSpeed[2][0] = 0.0f;
    record.bulletAcceleration[2][0] = 0.0f;
    if (kind == kSecondKind) {
      // A clone leaves the main body along the first leg of its pair.
      record.colour = static_cast<std::int32_t>(kCloneColour);
      // With no other body at the head of the list, the clone keeps the start position already in
      // its record.
      if (const FourthBoss* main = FourthBossMain(); main != nullptr && main != this) {
        record.startX = main->x;
        record.startY = main->y;
      }
      float a0 = 0.0f;
      float a1 = 0.0f;
      FourthBossCloneAngles(clone, &a0, &a1);
      record.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
      record.targetX[0] = a0;
      StartMovement();
      record.moveTarget[1] = static_cast<std::int8_t>(MoveTarget::Angle);
      record.targetX[1] = a1;
    }
  }
  animCounter = 0;
  defeated = 0;
  defeatCountdown = 0;
  timedOut = 0;
  voicePending = 0;
  startLife = TruncToInt(record.durability);
  // Creating any body, clones included, marks the pattern as whole again.
  g_FourthBossActionFlag = 1;
  g_NextSpawnIndex = 0;
}

int FourthBoss::Move() { return IsMain() ? MoveMain() : MoveSecond(); }

void FourthBoss::Fire() { FireEmitters(1); }

void FourthBoss::EndAction() {
  if (IsAction(action)) frame = TruncToInt(definition->changeValue[static_cast<std::size_t>(action)]);
}

// True one frame before EndsThisFrame: with a change value of 120 this holds at frame 119 and the
// other at 120. Both are false for an action that ends on anything but elapsed time.
bool FourthBoss::LastFrame() const {
  if (!IsAction(action)) return false;
  const auto a = static_cast<std::size_t>(action);
  return definition->changeCondition[a] == static_cast<std::int8_t>(ActionChange::Elapsed) &&
         TruncToInt(definition->changeValue[a]) == frame + 1;
}

bool FourthBoss::EndsThisFrame() const {
  if (!IsAction(action)) return false;
  const auto a = static_cast<std::size_t>(action);
  return definition->changeCondition[a] == static_cast<std::int8_t>(ActionChange::Elapsed) &&
         TruncToInt(definition->changeValue[a]) == frame;
}

int FourthBoss::MoveMain() {
  // Form 1 with action 4 gives 14. The key is unambiguous only while actions stay within 0 to 9;
  // an action 12 in form 1 would run the case of form 2, action 2.
  switch (form * 10 + action) {
    case 1:
    case 2:
      Fire();
      break;
    case 3:
      battleReady = 1;
      Fire();
      break;
    case 11:
      FormStart();
      SpiralFire();
      break;
    case 12:
      SpiralFire();
      break;
    case 14:
      if (frame == 100) SendBulletsBack();
      break;
    case 21:
    case 23:
      RefilledEmitter();
      break;
    case 22:
      Fire();
      break;
    case 31:
      FormStart();
      Fire();
      if (frame == definition->childDelay[1]) MakeClones();
      break;
    case 32:
      if (g_FourthBossActionFlag != 0) Fire();
      break;
    case 33:
      Fire();
      if (frame == 1) Swirl();
      break;
    case 34:
      Fire();
      Push();
      break;
    default:
      break;
  }
  // Counted after the switch, so a battleReady or timerRunning set in this frame already takes
  // effect.
  CountFormTimer();
  return 1;
}

int FourthBoss::MoveSecond() {
  FourthBoss* main = FourthBossMain();
  // -1 stands for an absent main body and matches none of the action tests below.
  const int mainAction = main != nullptr ? main->action : -1;
  switch (form * 10 + action) {
    case 1:
      Fire();
      // Set in action 1 and used up on the first frame of action 2, so the voice plays once per
      // pass even if action 2 starts its clock again.
      if (frame == 1) voicePending = 1;
      break;
    case 2:
      Fire();
      if (voicePending != 0) {
        // The two low bits pick one of four voices, 15 to 18.
        PostBossVoice(15 + static_cast<int>(g_Random.Next() & 3u), 2);
        voicePending = 0;
      }
      EdgeRestart();
      break;
    case 11:
      Fire();
      break;
    case 12:
      Fire();
      // The radii grow in the record itself, so the widening adds up: a swirl of 0.5 makes them 50
      // larger after 100 frames.
      definition->longRadius[2][0] += g_FourthBossSwirl;
      definition->shortRadius[2][0] += g_FourthBossSwirl;
      // Ends the main body's action 3 along with this one, so that both move on together.
      if (LastFrame() && main != nullptr && mainAction == 3) main->EndAction();
      if (frame == 2) PostBossVoice(19 + static_cast<int>(g_Random.Next() & 3u), 2);
      break;
    case 14:
      // Waits until the main body is in one of these actions, then takes the change value this
      // body's own record holds under that action number.
      if (IsAction(mainAction) && (mainAction == 4 || mainAction == 1)) {
        frame = TruncToInt(definition->changeValue[static_cast<std::size_t>(mainAction)]);
      }
      break;
    case 21:
    case 23:
      RefilledEmitter();
      break;
    case 22:
      Fire();
      break;
    case 24:
      // Whichever body reaches action 4 first waits there; both clocks are then ended in the same
      // frame.
      if (main != nullptr && mainAction == 4) {
        main->EndAction();
        EndAction();
      }
      break;
    case 30:
      Fire();
      break;
    case 31:
      if (g_FourthBossActionFlag != 0) Fire();
      break;
    case 32:
      Fire();
      if (!FadeClone()) {
        // The record is released along with the 0 that tells the caller this clone is finished.
        definition->inUse = 0;
        return 0;
      }
      break;
    default:
      break;
  }
  return 1;
}

void FourthBoss::CountFormTimer() {
  if (form < 0 || form >= static_cast<int>(g_BossFormTime.size())) return;
  // A form whose time is already zero counts as timed out even before its timer runs.
  if (g_BossFormTime[static_cast<std::size_t>(form)] == 0) {
    timedOut = 1;
  } else if (timerRunning != 0 && battleReady != 0) {
    CountBossFormTimer(form);
  }
}

void FourthBoss::FormStart() {
  // Called on every frame of the opening action; the flag lets only the first call through, so
  // defences are restored once.
  if (timerRunning != 0) return;
  StartBossForm(*definition, savedDefence, form);
  timerRunning = 1;
  active = 1;
  // The clones of form 3 are created active and without held defences, so there is nothing to give
  // back.
  if (form == 3) return;
  if (FourthBoss* second = FourthBossSecond()) {
    RestoreBossDefences(*second->definition, second->savedDefence);
    second->active = 1;
  }
}

FourthBoss* NewFourthBoss(Enemy& record, int form, int kind, int clone) {
  if (g_FourthBossList == nullptr) return nullptr;
  void* slot = FourthBoss::PoolTake();
  // The body is built in place inside the pool slot, so it must not be freed with delete.
  return slot != nullptr ? ::new (slot) FourthBoss(record, form, kind, clone) : nullptr;
}

void MakeFourthBoss(Enemy& record, int form, int kind, int clone) { NewFourthBoss(record, form, kind, clone); }

int MoveFourthBoss(Task* boss) { return static_cast<FourthBoss*>(boss)->Move(); }
