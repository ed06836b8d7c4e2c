/*
 * Runs the stage-2 boss's attacks for its form and action, and keeps the pose that both its hit
 * centre and its picture depend on. Move works after the engine's update, from the record's fire
 * times, shot counts and child delays, and from there sets off jewels and fists on pool slots.
 * RocketStep starts the fist pose through rocketMode and animCounter, StepPose advances it once a
 * stepped frame, and Move and Draw read it. StepPose therefore has to run before Draw, which shows
 * only the counter and set that it noted.
 */
#include "boss/second_boss.h"

#include <algorithm>
#include <new>

#include "boss/second_boss_jewel.h"
#include "boss/second_boss_rocket_punch.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "enemy/enemy_bullet_classes.h"
#include "world/enemy_table_file.h"  // TailRecord
#include "world/record_stores.h"  // g_ChildEnemyRecords
#include "world/stage_state.h"

namespace {

constexpr float kSpriteHalf = 128.0f;
constexpr float kHitHalf = 65.0f;
constexpr std::int8_t kSecondBossKind = 7;
constexpr int kFistCell = 8;
constexpr int kFistAction = 3;
constexpr int kFistLeadFrames = 120;
// Each cycle is its picture table's length times ten counts: 18 pictures give 180 and 20 give 200.
// Change a table and its cycle together, because FrameOf falls back to entry 0 past the end.
constexpr int kNormalCycle = 180;
constexpr int kRocketCycle = 200;
constexpr int kFistVoiceBase = 23;
constexpr int kFistChannel = 27;
constexpr std::uint32_t kFlashRed = 0xFFFF0000u;

// Ten counts share a picture, so counter 57 reads entry 5. A negative counter reads entry 0, and
// so does one past the table.
template <std::size_t N>
int FrameOf(const int (&table)[N], int counter) {
  const auto index = static_cast<std::size_t>(std::max(counter, 0) / 10);
  return table[index < N ? index : 0];
}

void ChargeStartSound() { PostBossEffect(kBossChargeChannel); }

}  // namespace

int JewelSummonCount(int difficulty, int mode) {
  const bool beams = mode == 2;
  switch (difficulty) {
    case 1: return beams ? 2 : 0;
    case 2: return beams ? 4 : 1;
    case 3:
    case 4: return beams ? 8 : 2;
    default: return 0;
  }
}

// The shift follows the picture, not the raw counter: counts 10 to 19 give 0, counts 20 to 29 give
// 14, and the rest, the first ten included, give 33.
float RocketPoseShift(int animCounter) {
  switch (FrameOf(kSecondBossRocketFrames, animCounter)) {
    case 2: return 14.0f;
    case 1: return 0.0f;
    default: return 33.0f;
  }
}

SecondBoss::SecondBoss(Enemy& record, int formIn) : EnemyTask(g_SecondBossList, record, 0.0f) {
  halfWidth = halfHeight = kSpriteHalf;
  hitHalfWidth = hitHalfHeight = kHitHalf;
  boxHitTest = 1;
  form = formIn;
  // The form's clock needs both timerRunning and battleReady. Form 0 starts with the first and
  // gets the second in action 1; later forms start with battleReady and get timerRunning from
  // FormStart.
  timerRunning = 0;
  if (form == 0) {
    timerRunning = 1;
    battleReady = 0;
  } else {
    action = 0;
    battleReady = 1;
    HoldBossDefences(record, savedDefence);
  }
  butterflyColour = 0;
  defeated = 0;
  defeatCountdown = 0;
  timedOut = 0;
  rocketMode = 0;
  animCounter = 0;
  shownCounter = 0;
  shownRocket = 0;
  startLife = TruncToInt(record.durability);
  record.kind = kSecondBossKind;
}

int SecondBoss::Move() {
  switch (form) {
    case 0:
      if (action == 1) {
        battleReady = 1;
        FireButterflies(1);
      } else if (action == 2) {
        FireButterflies(0);
      } else if (action == 3) {
        SummonStep(6, 504, 1);
      }
      break;
    case 1:
      if (action == 1) {
        FormStart();
        FireButterflies(2);
      } else if (action == 2) {
        SummonStep(7, 503, 1);
      } else if (action == 3) {
        RocketStep();
      }
      break;
    case 2:
      if (action == 1) {
        FireButterflies(1);
      } else if (action == 2) {
        FormStart();
        // While time stands still no new summon starts here, even with the delay already at zero.
        if (g_TimeStep == 1) SummonStep(2, 508, 2);
      }
      break;
    default:
      break;
  }

  // The fist pose leans the body: the hit centre moves with it until the
  // engine places the boss again.
  if (rocketMode == 1) {
    // Both axes move by the same amount: at count 25 the centre goes 14 up in x and y when facing
    // left, and 14 down in both otherwise.
    const float d = RocketPoseShift(animCounter);
    const float sign = facingLeft != 0 ? 1.0f : -1.0f;
    hitCentre[0] += sign * d;
    hitCentre[1] += sign * d;
  }

  if (form >= 0 && form < static_cast<int>(g_BossFormTime.size())) {
    int& left = g_BossFormTime[static_cast<std::size_t>(form)];
    // The test comes before the subtraction, so timedOut is set on the call after the one that
    // brings the time to zero.
    if (left != 0) {
      if (timerRunning != 0 && battleReady != 0) left -= g_TimeStep;
    } else if (!(form == 1 && action == kFistAction)) {
      // The fists' action is never cut short.
      timedOut = 1;
    }
  }
  return 1;
}

// Counting down and summoning never share a call. With a delay of 60 and a time step of 1, summons
// come 61 calls apart if nothing else touches childTimer.
void SecondBoss::SummonStep(int fromEnd, int editorIndex, int mode) {
  if (childTimer != 0) {
    childTimer -= g_TimeStep;
  } else {
    SummonJewels(fromEnd, editorIndex, mode);
  }
}

void SecondBoss::RocketStep() {
  FireRocketPunch();
  // Tested after the shot, because firing may already have moved fireTime to the next fist. With a
  // fire time of 300 the pose starts at frame 180, so the fist leaves 120 counts into the
  // 200-count pose.
  if (definition->fireTime[kFistAction][kFistCell] - frame == kFistLeadFrames) {
    rocketMode = 1;
    animCounter = 0;
  }
}

// Called on every frame of the starting action; timerRunning doubles as the latch that lets the
// defences and the clock start only once.
void SecondBoss::FormStart() {
  if (timerRunning != 0) return;
  StartBossForm(*definition, savedDefence, form == 1 ? 1 : 2);
  timerRunning = 1;
}

void SecondBoss::SummonJewels(int fromEnd, int editorIndex, int mode) {
  const int n = JewelSummonCount(g_Difficulty, mode);
  const Enemy* source = TailRecord(fromEnd, editorIndex);
  for (int i = 0; i < n && source != nullptr; ++i) {
    const int index = FindFreeChildRecord();
    // Without a free record this jewel is skipped, but i still advances, so the later ones keep
    // their own numbers in the ring.
    if (index < 0) continue;
    Enemy& copy = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
    copy = *source;
    copy.inUse = 1;
    // The registered record holds the jewel's place relative to the boss.
    copy.startX += x;
    copy.startY += y;
    // A copy that gets no jewel goes back to the free records.
    if (NewJewel(copy, i, mode) == nullptr) copy.inUse = 0;
  }
  // Reloaded even when no jewel was made, so a full pool or a count of 0 waits out the whole delay
  // instead of trying again on the next call.
  childTimer = definition->childDelay[static_cast<std::size_t>(action)];
}

void SecondBoss::FireRocketPunch() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  // A negative action turns into a huge unsigned value, so this one comparison rejects both ends
  // of the range.
  if (a >= static_cast<std::size_t>(kEnemyActions)) return;
  if (e.fireTime[a][kFistCell] != frame || e.bulletCount[a][kFistCell] <= 0) return;
  // The cell holds a place relative to the boss. It is made absolute for this shot and put back
  // below; otherwise every shot would add the boss's position again.
  const float keptX = e.fireX[a][kFistCell];
  const float keptY = e.fireY[a][kFistCell];
  e.fireX[a][kFistCell] += x;
  e.fireY[a][kFistCell] += y;
  if (g_RocketPunchList != nullptr) {
    if (void* slot = RocketPunch::PoolTake()) {
      BulletSpec cells[2];
      StepsFromCells(e, action, kFistCell, 0, cells);
      ::new (slot) RocketPunch(e.fireX[a][kFistCell], e.fireY[a][kFistCell], cells, 0.0f);
    }
  }
  // The shot is spent, and its sounds play, whether or not the pool had a slot.
  if (e.bulletCount[a][kFistCell] != 0) --e.bulletCount[a][kFistCell];
  e.fireX[a][kFistCell] = keptX;
  e.fireY[a][kFistCell] = keptY;
  // The time moves on only while shots remain: time 300, interval 40 and count 3 fire at frames
  // 300, 340 and 380, and the time then stays at 380.
  if (e.burstInterval[a][kFistCell] != 0 && e.bulletCount[a][kFistCell] > 0) {
    e.fireTime[a][kFistCell] += e.burstInterval[a][kFistCell];
  }
  PostRandomBossVoice(kFistVoiceBase, 2);
  PostBossEffect(kFistChannel, 2);
}

void SecondBoss::StepPose() {
  // Noted before the pose can end below, so the picture set changes one step later than
  // rocketMode.
  shownRocket = rocketMode;
  if (rocketMode == 0) {
    if (animCounter >= kNormalCycle) animCounter = 0;
  } else if (animCounter >= kRocketCycle) {
    // The last frame of the fist pose still shows the fist set.
    animCounter = 0;
    rocketMode = 0;
  }
  shownCounter = animCounter;
  animCounter += g_TimeStep;
}

void StepSecondBossPoses() {
  if (g_SecondBossList != nullptr) g_SecondBossList->CallAll(&SecondBoss::StepPose);
}

plat::Texture* SecondBoss::ShownPicture() const {
  return shownRocket == 0 ? g_Boss2NormalTextures[FrameOf(kSecondBossNormalFrames, shownCounter)]
                          : g_Boss2RocketTextures[FrameOf(kSecondBossRocketFrames, shownCounter)];
}

void SecondBoss::Draw(DeviceContext& device, RenderResources& resources) {
  plat::Texture* picture = ShownPicture();
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  const Enemy& e = *definition;
  DrawQuad(d, quad, picture, spriteCorners, static_cast<std::uint32_t>(e.colour), facingLeft);
  if (d) d->SetDestBlend(plat::Blend::One);

  // The overlays read animCounter, which StepPose has already advanced, while the body uses
  // shownCounter. With 9 shown and 10 counted, the body has picture 0 and the overlays picture 1.
  plat::Texture* normalFrame = g_Boss2NormalTextures[FrameOf(kSecondBossNormalFrames, animCounter)];
  plat::Texture* rocketFrame = g_Boss2RocketTextures[FrameOf(kSecondBossRocketFrames, animCounter)];
  std::uint32_t colour = kFlashRed;
  BossOverlayContext overlay{d, quad, normalFrame, facingLeft, hitHalfHeight};
  if (action == 6) DrawCounterBlink(overlay, *this, colour);
  overlay.flash = rocketFrame;
  // The range test must come first, as action indexes the charge table.
  const bool charging = action >= 0 && action < kEnemyActions && e.charge[static_cast<std::size_t>(action)] != 0;
  if (charging) DrawChargeLettering(overlay, *this, colour, ChargeStartSound);
  DrawCounterLettering(overlay, *this, colour);

  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

SecondBoss* NewSecondBoss(Enemy& record, int form) {
  if (g_SecondBossList == nullptr) return nullptr;
  void* slot = SecondBoss::PoolTake();
  return slot != nullptr ? ::new (slot) SecondBoss(record, form) : nullptr;
}

void MakeSecondBoss(Enemy& record, int form) { NewSecondBoss(record, form); }

// The cast is unchecked, so the caller must pass a task that really is a SecondBoss.
int MoveSecondBoss(Task* boss) { return static_cast<SecondBoss*>(boss)->Move(); }
