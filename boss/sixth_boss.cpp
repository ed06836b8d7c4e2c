/*
 * Drives a boss whose forms 0 to 3 share one class, plus a companion form that Move leaves alone.
 * Each frame Move shifts the trail quads, runs the current form's method, drops debris and then
 * counts the form's time. The form methods switch on the action and use its frame count to set
 * poses, voices, movement and fire. Forms 1 to 3 are built with their defences held and the timer
 * stopped, and StartForm releases them in action 1. The methods also rewrite the enemy record
 * during the fight, so some values are saved and put back later.
 */
#include "boss/sixth_boss.h"

#include <cmath>
#include <new>

#include "boss/boss_forms.h"
#include "core/globals.h"
#include "core/random.h"
#include "enemy/black_hole.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_task.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

constexpr float kSpriteHalf = 64.0f;
constexpr float kHitHalfWidth = 20.0f;
constexpr float kHitHalfHeight = 45.0f;
constexpr std::int8_t kBossKind = 8;       // the engine fires nothing for it in stage 6
constexpr std::int8_t kCompanionKind = 7;  // the engine runs it whole
constexpr int kCompanionForm = 10;
constexpr std::int8_t kLanceKind = 7;
constexpr int kWindowOpenLead = 80;   // frames before the end of form 2 action 1
constexpr int kPoseEndLead = 16;      // the closing poses' length
constexpr int kBlackHoleFrame = 50;

constexpr int kChannelWindow = 29;
constexpr int kChannelBlackHole = 32;

// The change value of an action as a whole frame number. The form methods compare frame with it to
// catch the action's end, or write it into frame to bring that end forward.
int Changes(const Enemy& e, int a) { return TruncToInt(e.changeValue[static_cast<std::size_t>(a)]); }

}  // namespace

// Voices and debris draw from g_Random, while choices that affect the fight draw from
// g_EnemyRandom, so extra speech does not shift the fight's random sequence.
int SixthBossClipPair(int a) { return a + static_cast<int>(g_Random.Next() & 1u); }

// Takes the priority first, the reverse of PostBossVoice's order.
void SixthBossVoice(int priority, int clip) { PostBossVoice(clip, priority); }

bool SixthBossMaybe() { return (g_Random.Next() & 1u) != 0; }

// Picks the screen edge nearest to the heroine and returns a point just beyond it, level with her
// on the other axis. With a half size of 64, a heroine at (500, 100) is 100 from the top and 140
// from the right, so the result is (500, -64). Ties go to the top or bottom edge.
Point2f SixthBossReentryPoint(float px, float py, float w, float h) {
  const Point2f right{639.0f + w, py};
  const Point2f bottom{px, 479.0f + h};
  const Point2f top{px, -h};
  const Point2f left{-w, py};
  if (px >= 320.0f && py >= 240.0f) return 640.0f - px < 480.0f - py ? right : bottom;
  if (px >= 320.0f) return py <= 640.0f - px ? top : right;
  if (py >= 240.0f) return 480.0f - py <= px ? bottom : left;
  return px >= py ? top : left;
}

SixthBoss::SixthBoss(Enemy& record, int formIn) : LaterStageBoss(g_SixthBossList, record, 0.0f) {
  halfWidth = halfHeight = kSpriteHalf;
  boxHitTest = 0;
  form = formIn;
  hitHalfWidth = kHitHalfWidth;
  timerRunning = 0;
  hitHalfHeight = kHitHalfHeight;
  debrisTimer = 0;
  windowZoomIn = 0;
  switch (form) {
    case 0:
      battleReady = 0;
      reentriesLeft = g_Difficulty + 2;
      record.kind = kBossKind;
      // The timer is marked as running at once, but Move also asks for battleReady, so nothing is
      // counted before action 1.
      timerRunning = 1;
      break;
    case 1:
    case 2:
    case 3:
      battleReady = 1;
      action = 0;
      HoldBossDefences(record, savedDefence);
      record.kind = kBossKind;
      if (form == 2) gridColumn = static_cast<std::int32_t>(g_EnemyRandom.Next() & 1u);
      if (form == 3) {
        // Overwrites the bullet kind of these four cells for action 3, whatever the record held.
        for (int c : {8, 6, 4, 2}) record.bulletKind[3][static_cast<std::size_t>(c)] = kLanceKind;
        transformRequest = 0;
      }
      break;
    case kCompanionForm:
      record.kind = kCompanionKind;
      break;
    default:
      break;
  }
  pose = kIdle;
  windowDraw = 0;
  animCounter = 0;
  defeated = 0;
  defeatCountdown = 0;
  startLife = TruncToInt(record.durability);
  g_NextSpawnIndex = 0;
  timedOut = 0;
  // The body touches the heroine once the battle has begun.
  active = battleReady;
}

int SixthBoss::Move() {
  if (form == kCompanionForm) return 1;
  // Runs from the oldest quad to the newest, so each is copied before it is overwritten.
  for (std::size_t k = trailQuads.size() - 1; k > 0; --k) trailQuads[k] = trailQuads[k - 1];
  trailQuads[0] = spriteCorners;

  switch (form) {
    case 0: Form0(); break;
    case 1: Form1(); break;
    case 2: Form2(); break;
    case 3: Form3(); break;
    default: break;
  }
  DropDebris();

  if (form >= 0 && form < static_cast<int>(g_BossFormTime.size())) {
    int& t = g_BossFormTime[static_cast<std::size_t>(form)];
    // Checked before the subtraction, so a timer going from 1 to 0 sets timedOut on the following
    // frame. A g_TimeStep of 0 holds the count.
    if (t == 0) {
      timedOut = 1;
    } else if (timerRunning != 0 && battleReady != 0) {
      t -= g_TimeStep;
    }
  }
  return 1;
}

void SixthBoss::Form0() {
  Enemy& e = *definition;
  switch (action) {
    case 1:
      battleReady = 1;
      active = 1;
      if (FirstFrame()) SetPose(kIdle);
      Fire();
      // Refills the count as action 1 ends; action 2 reads a full count as the sign of a fresh
      // dash.
      if (frame == Changes(e, 1)) reentriesLeft = g_Difficulty + 2;
      break;
    case 2: {
      // A re-entry sets frame back to 1 but has already lowered the count, so the pose, the voice
      // and the reversed heading belong to the dash's first pass only.
      if (FirstFrame() && reentriesLeft == g_Difficulty + 2) {
        SetPose(kCharge);
        dirX = -dirX;
        dirY = -dirY;
        SixthBossVoice(1, SixthBossClipPair(15));
      }
      const Point2f* q = spriteCorners.corner;
      // The screen widened by 100 pixels on each side; the dash re-enters only once the sprite has
      // left that larger area.
      const bool onScreen = q[0].x < 739.0f && q[1].x > -100.0f && q[0].y < 579.0f && q[2].y > -100.0f;
      if (!onScreen) ReenterDash();
      Fire();
      break;
    }
    case 3:
      if (FirstFrame()) {
        SetPose(kWait);
        SixthBossVoice(2, SixthBossClipPair(19));
      }
      LmdStrike(1);
      Fire();
      break;
    case 5:
      if (FirstFrame()) SetPose(kIdle);
      if (frame == Changes(e, 5)) {
        e.actionEnabled[5] = 0;
        e.stopDistance[2] = 0.0f;
      }
      break;
    case 6:
      if (FirstFrame()) SetPose(kWait);
      LmdStrike(0);
      break;
    default:
      break;
  }
}

// Restarts the dash from the edge nearest to the heroine without leaving the action.
void SixthBoss::ReenterDash() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  const Point2f h = HeroinePosition();
  const Point2f p = SixthBossReentryPoint(h.x, h.y, halfWidth, halfHeight);
  x = p.x;
  y = p.y;
  e.startX = p.x;
  e.startY = p.y;
  for (std::size_t s = 0; s < kEnemyCells; ++s) {
    if (e.burstInterval[a][s] == 0) continue;
    std::int32_t& t = e.fireTime[a][s];
    // Frame restarts at 1, so pending shots move back by the frames already spent: at frame 50 a
    // shot due at 70 becomes due at 20, and one due at 30 is clamped to 1. Cells without a burst
    // interval keep their times.
    t -= frame;
    if (t < 1) t = 1;
  }
  time = 1.0f;
  frame = 1;
  StartMovement();
  e.speed[a] += e.acceleration[a] * time;
  reentriesLeft -= 1;
  // At difficulty 3 the count starts at 5, so the fifth re-entry is the one that arms the stop.
  if (reentriesLeft < 1) {
    // The dash then ends in a stop, which action 5 disables again.
    e.actionEnabled[5] = 1;
    e.stopDistance[2] = 150.0f;
  }
}

// Sends the boss to the side it is nearer to, keeping its height unless that is too close to the
// top or bottom: from (200, 20) it heads for (60, 240). The target goes into the record before
// StartMovement is called.
void SixthBoss::SidePointMove() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  e.targetX[a] = x <= 340.0f ? 60.0f : 580.0f;
  e.targetY[a] = (y < 30.0f || y > 450.0f) ? 240.0f : y;
  e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Point);
  StartMovement();
}

// Ends a charge by jumping frame to the action's change value. The side test waits until after
// frame 30 and looks only at the side being approached; the top and bottom limits apply from the
// start.
void SixthBoss::EdgeChargeEndTest() {
  const bool side = frame > 30 && (dirX > 0.0f ? x > 580.0f : x < 60.0f);
  if (y < 30.0f || y > 450.0f || side) frame = Changes(*definition, action);
}

void SixthBoss::Form1() {
  switch (action) {
    case 0:
      if (FirstFrame()) SidePointMove();
      break;
    case 1:
      StartForm();
      Fire();
      break;
    case 2:
      LmdHexagon();
      Fire();
      if (FirstFrame()) SetPose(kWait);
      break;
    case 3:
      // Tested before Fire, so on the ending frame the emitters already see the jumped frame; form
      // 2 fires first and tests afterwards.
      EdgeChargeEndTest();
      Fire();
      if (FirstFrame()) {
        SetPose(kCharge);
        SixthBossVoice(1, SixthBossClipPair(15));
      }
      break;
    case 4:
      if (FirstFrame()) SidePointMove();
      Fire();
      if (FirstFrame()) SetPose(kIdle);
      break;
    default:
      break;
  }
}

void SixthBoss::Form2() {
  switch (action) {
    case 0:
      if (FirstFrame()) SidePointMove();
      break;
    case 1:
      StartForm();
      Fire();
      // With a change value of 300 the window starts to open at frame 220. Action 4 later reverses
      // the zoom.
      if (frame == Changes(*definition, 1) - kWindowOpenLead) {
        windowZoomIn = 1;
        windowZoom = 10.0f;
        windowDraw = 1;
        PostBossEffect(kChannelWindow);
      }
      if (FirstFrame()) SetPose(kWait);
      break;
    case 2:
      Fire();
      EdgeChargeEndTest();
      if (FirstFrame()) {
        SetPose(kCharge);
        SixthBossVoice(1, SixthBossClipPair(15));
      }
      break;
    case 3:
      Fire();
      if (FirstFrame()) {
        SidePointMove();
        SetPose(kIdle);
      }
      break;
    case 4:
      Fire();
      LmdGrid(1);
      if (FirstFrame()) {
        SixthBossVoice(2, SixthBossClipPair(19));
        windowZoomIn = 0;
        SetPose(kWait);
      }
      break;
    case 6:
      LmdGrid(0);
      if (FirstFrame()) SetPose(kWait);
      break;
    default:
      break;
  }
}

void SixthBoss::Form3() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  switch (action) {
    case 0:
      // Action 0 waits here for SetSixthBossGoOn. The request is cleared once taken, and the
      // action ends only when the pose has reached kFinalIdle.
      if (transformRequest != 0) {
        SetPose(kTransform);
        transformRequest = 0;
      }
      if (pose == kFinalIdle) frame = Changes(e, 0);
      return;
    case 1:
      StartForm();
      Fire();
      BurstFeathers();
      if (frame == Changes(e, 1)) {
        // Cells 2, 4, 6 and 8 take back entries 1 to 4 of the saved speeds, after this frame's
        // Fire and BurstFeathers have run.
        for (std::size_t s : {2u, 4u, 6u, 8u}) e.bulletSpeed[1][s] = savedAimSpeed[s / 2];
      }
      return;
    case 2:
      if (frame > 5) {
        // The heading is judged from the movement since the trail's newest position, not from dirX
        // and dirY.
        const float dx = x - trail[0][0];
        const float dy = y - trail[0][1];
        const bool sideways = dx > 0.0f ? x > 580.0f : x < 60.0f;
        const bool upDown = dy >= 0.0f ? y > 450.0f : y < 30.0f;
        if (sideways || upDown) {
          frame = Changes(e, 2);
          SetPose(kFinalIdle);
          e.stopDistance[2] = savedStopTime;
        }
      }
      Fire();
      if (FirstFrame()) {
        SetPose(kFinalCharge);
        if (SixthBossMaybe()) SixthBossVoice(2, SixthBossClipPair(17));
        savedStopTime = e.stopDistance[a];
        // Half of the dashes lose their stop. The saved value returns when the dash reaches an
        // edge, or on the first frame of action 5.
        if ((g_EnemyRandom.Next() & 1u) != 0) e.stopDistance[a] = 0.0f;
      }
      Fire();
      break;
    case 3:
      Fire();
      if (FirstFrame()) {
        SetPose(kLanceRaise);
        SetUpLanceVolley(0);
        if (SixthBossMaybe()) SixthBossVoice(2, 23 + static_cast<int>(g_Random.Next() % 3u));
      }
      FireLanceVolley();
      if (lancesLeft == 0 && pose == kLanceHold) {
        // Set to -1 so that the closing pose is started once and not again on every later frame.
        lancesLeft = -1;
        SetPose(kLanceEnd);
      }
      break;
    case 4:
      if (frame == kBlackHoleFrame) {
        OpenBlackHoles();
        PostBossEffect(kChannelBlackHole);
      }
      Fire();
      if (FirstFrame()) {
        SetPose(kHoleCast);
        if (SixthBossMaybe()) SixthBossVoice(2, 26 + static_cast<int>(g_Random.Next() % 3u));
      }
      if (frame == Changes(e, 4) - kPoseEndLead) SetPose(kHoleEnd);
      break;
    case 5:
      if (FirstFrame()) {
        if (SixthBossMaybe()) SixthBossVoice(2, SixthBossClipPair(21));
        lmdRingCount = 0.0f;
        SetPose(kFinalWait);
        e.stopDistance[2] = savedStopTime;
      }
      LmdRing();
      break;
    case 6:
      Fire();
      if (FirstFrame()) {
        SetPose(kLanceRaise);
        SetUpLanceVolley(1);
      }
      FireLanceVolley();
      if (frame == Changes(e, 6) - kPoseEndLead) SetPose(kLanceEnd);
      break;
    default:
      return;
  }
  // Reached by actions 2 to 6; action 1 makes this call itself, and action 0 goes without it.
  BurstFeathers();
}

void SixthBoss::OpenBlackHoles() {
  const Point2f h = HeroinePosition();
  switch (g_Difficulty) {
    case 1:
      MakeBlackHole(x, y, 1.0f, 200);
      break;
    case 2:
      if ((g_EnemyRandom.Next() & 1u) != 0) {
        MakeBlackHole(x, y, 1.0f, 300);
      } else {
        MakeBlackHole(h.x, h.y, 1.0f, 300);
      }
      break;
    case 3:
      MakeBlackHole(h.x, h.y, 1.5f, 400);
      break;
    case 4: {
      // 0 opens a hole on the heroine, 1 at the fixed point near the top, and 2 opens both.
      const std::uint32_t r = g_EnemyRandom.Next() % 3u;
      if (r == 0 || r == 2) MakeBlackHole(h.x, h.y, 2.0f, 500);
      if (r == 1 || r == 2) MakeBlackHole(340.0f, 30.0f, 2.0f, 300);
      break;
    }
    default:
      break;
  }
}

void SixthBoss::StartForm() {
  // The timer flag doubles as the once-only guard, since action 1 calls this on every frame.
  if (timerRunning != 0) return;
  StartBossForm(*definition, savedDefence, form);
  timerRunning = 1;
}

// The timer is reloaded and lowered in the same frame, so a reload of 60 gives exactly 60 frames
// between pieces. With no free slot the turn is skipped, yet the timer still reloads.
void SixthBoss::DropDebris() {
  if (form != 1 && form != 2) return;
  if (debrisTimer == 0) {
    const auto px = static_cast<float>(g_Random.Next() % 640u);
    const bool free = g_DebrisList != nullptr && g_DebrisList->FreeCount() > 0;
    if (form == 1) {
      if (free) g_BossServices.debris(px, -50.0f, 0);
      debrisTimer = 60;
    } else {
      // The layer is drawn only for a piece that is made.
      if (free) g_BossServices.debris(px, -50.0f, static_cast<int>(g_Random.Next() & 1u));
      debrisTimer = g_BossDefeated != 0 ? 10 : 45;
    }
  }
  debrisTimer -= 1;
}

// Returns null when the list is missing or the pool has no slot left, so callers must check the
// result.
SixthBoss* NewSixthBoss(Enemy& record, int form) {
  if (g_SixthBossList == nullptr) return nullptr;
  void* slot = SixthBoss::PoolTake();
  return slot != nullptr ? ::new (slot) SixthBoss(record, form) : nullptr;
}

void MakeSixthBoss(Enemy& record, int form) { NewSixthBoss(record, form); }

int MoveSixthBoss(Task* boss) { return static_cast<SixthBoss*>(boss)->Move(); }

// The task must be a SixthBoss, as the cast is unchecked. Only form 3 in action 0 acts on the
// request.
void SetSixthBossGoOn(Task* boss) { static_cast<SixthBoss*>(boss)->transformRequest = 1; }

int SixthBossPhase(Task* boss) { return static_cast<SixthBoss*>(boss)->pose; }

// The companion takes its slot from the same pool as the boss; false means there was no record or
// no slot.
bool MakeSixthBossCopy(Enemy* record) { return record != nullptr && NewSixthBoss(*record, kCompanionForm) != nullptr; }
