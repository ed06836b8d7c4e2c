/*
 * Runs the boss held in g_BossList as a state machine over the actions of its enemy record. Each
 * Move answers a pending counter request or ends a spent main pattern, then Dispatch runs the
 * current action and, in forms 1 and 2, the timed strikes. The usual round is action 0, the rest
 * 4, a dash or the sword swing, and back to 0. StepPose has to run between moves, because the
 * swing ends only after the pose has reached kStop. The free functions at the end create bosses
 * and read their state for callers, some telling the boss classes apart by the task's list.
 */
#include "boss/boss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "boss/later_stage_boss.h"
#include "boss/second_boss.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/renderer.h"
#include "enemy/boss_calls.h"
#include "enemy/lmd.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

constexpr float kSpriteHalf = 64.0f;
constexpr float kHitHalf = 25.0f;
constexpr std::int8_t kBossKind = 6;
constexpr int kRestFrames = 180;
constexpr int kCounterStandFrames = 120;
constexpr float kLeftPost = 50.0f;
constexpr float kRightPost = 590.0f;
constexpr float kFieldMiddle = 319.5f;
constexpr float kLetterLift = 64.0f;

// The next action comes from the record's data, so it is checked before it is used as an index.
bool IsAction(int a) { return a >= 0 && a < kEnemyActions; }

// The side post nearer to x.
float NearerPost(float x) { return x < kFieldMiddle ? kLeftPost : kRightPost; }

// A weave's phase brought below a whole turn; only whole turns are taken
// off (a negative phase stays as it is and the table read wraps it).
float PhaseBelowTurn(float phase) {
  // An infinite phase would keep the loop below running for ever.
  if (!std::isfinite(phase)) return 0.0f;
  // Ten turns or more go through fmod, which leaves the loop at most nine steps; for a huge float,
  // taking off 3600 might not change the value at all. A phase of 7300 takes two steps and ends at
  // 100.
  if (phase >= 36000.0f) phase = std::fmod(phase, 3600.0f);
  while (phase >= 3600.0f) phase -= 3600.0f;
  return phase;
}

// One strike on a free slot (none when the pool is full).
void DropStrike(float x, float y) {
  if (g_LMDList == nullptr) return;
  if (void* slot = LMD::PoolTake()) ::new (slot) LMD(x, y, 0);
}

void ChargeStartSounds() {
  PostBossEffect(kBossChargeChannel);
  if (g_Stage == 1) {
    PostBossEffect(kBossChargeStage1Channel);
    PostRandomBossVoice(15, 2);
  } else {
    PostBossEffect(kBossChargeOtherChannel);
  }
}

plat::Texture* const* PoseSet(int pose) {
  switch (pose) {
    case Boss::kStop: return g_Boss1StopTextures;
    case Boss::kCharge: return g_Boss1ChargeTextures;
    case Boss::kSword: return g_BossPartTextures5;  // the sword pose's three frames
    default: return g_Boss1NormalTextures;
  }
}

}  // namespace

int BossStrikeInterval(int difficulty) {
  switch (difficulty) {
    case 1: return 250;
    case 2: return 220;
    case 3: return 200;
    case 4: return 180;
    default: return 0;
  }
}

float BossStrikeSpacing(float durability, std::int32_t startLife) {
  if (startLife <= 0) return 50.0f;
  // With a start life of 3000 and 1500 left this is 1500 / 20 + 50 = 125. The check above keeps
  // the divisor from being zero.
  return durability / (static_cast<float>(startLife) / 150.0f) + 50.0f;
}

Boss::Boss(Enemy& record, int formIn) : EnemyTask(g_BossList, record, 0.0f) {
  halfWidth = halfHeight = kSpriteHalf * record.size;
  hitHalfWidth = hitHalfHeight = kHitHalf * record.size;
  boxHitTest = 1;

  form = static_cast<std::uint8_t>(formIn);
  drawnAction = static_cast<std::uint8_t>(action);
  record.kind = kBossKind;

  action = 5;
  if (form == 0) record.nextAction[5] = 0;

  pose = kNormal;
  lmdTimer = 0;
  actionTimer = 0;
  animCounter = 0;
  // The life at creation is the full measure for the strike spacing and for the maximum that
  // BossLifeOf reports, so it must be taken before the boss loses any.
  startLife = TruncToInt(record.durability);
  chargePending = 0;
  chargeAnimFrame = 64;
  counterRequest = 0;
  counterAnimFrame = 64;
  auraFrame = 0;
  dashCharged = 0;

  // Form 0 keeps the cells of action 0, which its entrance leads into.
  if (form != 0) SaveBossCells(*this);

  swordNext = 0;
  // For a difficulty outside 1 to 4 this is 0, which lmdTimer does not meet, as it is raised
  // before it is compared; no strikes fall then.
  difficultyValue = BossStrikeInterval(g_Difficulty);
  defeated = 0;
  defeatCountdown = 0;
  battleReady = 0;
}

void Boss::ShiftTrail() {
  // Runs from the oldest cell down, so that each position is copied on before it is overwritten;
  // the other way round would fill the trail with one position.
  for (std::size_t i = trail.size() - 1; i > 0; --i) trail[i] = trail[i - 1];
  trail[0][0] = x;
  trail[0][1] = y;
}

int Boss::Move() {
  // While the title card is up nothing moves on, neither the trail nor the form's timer.
  if (g_BossTitleCardState != 0) return 1;
  ShiftTrail();

  Enemy& e = *definition;
  // A counter request comes before the end of the main pattern and breaks into whatever action is
  // running. It is cleared here so that the counter starts once.
  if (counterRequest != 0) {
    LeaveBossAction(*this);
    counterAnimFrame = 0;
    counterRequest = 0;
    dashCharged = 0;
    EnterBossAction(*this, 6);
    if (g_Stage == 1) PostRandomBossVoice(10, 2);
  } else if (action == 0 && e.bulletCount[0][0] == 0 && e.bulletCount[0][2] == 0 &&
             e.bulletCount[0][4] == 0 && e.bulletCount[0][6] == 0 && e.bulletCount[0][8] == 0) {
    LeaveBossAction(*this);
    const int next = e.nextAction[0];
    // A charge is announced already during the rest when the action named as next has one and the
    // main pattern has none.
    if (e.charge[0] == 0 && IsAction(next) && e.charge[static_cast<std::size_t>(next)] != 0) chargePending = 1;
    EnterBossAction(*this, 4, [this] { pose = kStop; });
  }

  Dispatch();

  if (!(form == 0 && action == 5)) CountBossFormTimer(form);
  return 1;
}

void Boss::Dispatch() {
  switch (action) {
    case 0:
      // Action 0 follows form 0's entrance, so from its first frame on BossStarted answers 1.
      if (form == 0) battleReady = 1;
      RunAction();
      break;
    case 1:
    case 2:
      DashAction();
      break;
    case 3:
      SwordAction();
      break;
    case 4:
      RestAction();
      break;
    case 5:
      if (form == 0) {
        // Form 0's entrance is the record's own, run by the engine.
        EnemyTask::Update();
        return;
      }
      EntranceAction();
      break;
    case 6:
      CounterAction();
      break;
    default:
      return;
  }
  // The strikes run beside whichever action is on, the rest and the entrance included; form 0 has
  // none.
  if (form == 1) {
    LmdSingle();
  } else if (form == 2) {
    LmdPattern();
  }
}

void Boss::RestAction() {
  if (g_Stage == 6) {
    // In stage 6 the rest is over on its first frame; elsewhere it lasts until the count reaches
    // 180.
    actionTimer = kRestFrames;
  } else {
    actionTimer += 1;
  }
  if (actionTimer != kRestFrames) {
    RunAction();
    return;
  }
  LeaveBossAction(*this);
  int next = 3;
  // Dashes and swings take turns: swordNext starts at 0, so the first rest leads to dash 1 or 2 by
  // a random bit, the one after it to the swing.
  if (swordNext != 0) {
    swordNext = 0;
  } else {
    next = 1 + static_cast<int>(g_EnemyRandom.Next() & 1u);
    swordNext = 1;
  }
  actionTimer = 0;
  Enemy& e = *definition;
  EnterBossAction(*this, next, [&] {
    if (next == 1 || next == 2) {
      const Point2f aim = HeroineHitCentre();
      // The aim is written anew for each dash, because the run back to the post leaves its own
      // target and MoveTarget::Point in the same cells.
      e.moveTarget[static_cast<std::size_t>(next)] = static_cast<std::int8_t>(MoveTarget::Player);
      e.targetX[static_cast<std::size_t>(next)] = aim.x;
      e.targetY[static_cast<std::size_t>(next)] = aim.y;
      pose = kCharge;
    } else if (g_Stage == 1) {
      PostRandomBossVoice(19, 2);
    }
  });
}

void Boss::DashAction() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (e.childDelay[a] != 0) SpawnChildren();

  const float t = time;
  // Distance from the start point at constant acceleration: with speed 4, acceleration 0.2 and
  // time 10 it is 40 + 10 = 50.
  const float d = e.speed[a] * t + e.acceleration[a] * 0.5f * t * t;
  phaseValue[0] = d;
  // The run back to the post goes straight; a weave could carry the boss past the small circle in
  // which its arrival is noticed.
  if (pose == kNormal && e.moveTarget[a] == static_cast<std::int8_t>(MoveTarget::Point)) {
    offsetX = d * dirX;
    offsetY = d * dirY;
  } else {
    // A weave across the heading.
    const float phase = PhaseBelowTurn(e.longRadius[a][0] * t);
    phaseValue[0] = phase;
    const float w = e.shortRadius[a][0] * SinTenths(phase);
    // (-dirY, dirX) is the heading turned by a right angle, so with a heading of (1, 0) the
    // distance d goes into x and the weave w into y.
    offsetX = d * dirX - w * dirY;
    offsetY = d * dirY + w * dirX;
  }
  // Once the dash moves forwards it carries a charge the heroine can break.
  if (pose == kCharge && dashCharged == 0 && ((offsetX > 0.0f && dirX > 0.0f) || (offsetX < 0.0f && dirX < 0.0f))) {
    e.charge[a] = 1;
    chargePending = 1;
    dashCharged = 1;
  }
  UpdatePlacement();
  AdvanceBossClock(*this);

  // At the field's edge the dash turns into a run back to the nearer post.
  if (pose == kCharge && frame >= 30 && (x <= 50.0f || x >= 590.0f || y <= 0.0f || y >= 480.0f)) {
    float ty = y;
    if (y <= 0.0f) {
      ty = y + 50.0f;
    } else if (y >= 480.0f) {
      ty = y - 50.0f;
    }
    // The speed is always kept, so that the return gives back the authored
    // one even when it was not replaced.
    savedStartSpeed = e.speed[a];
    // A negative speed would carry the boss away from the post. The value 1 also serves as the
    // mark by which the arrival below knows to put the saved speed back.
    if (e.speed[a] < 0.0f) e.speed[a] = 1.0f;
    e.moveTarget[a] = static_cast<std::int8_t>(MoveTarget::Point);
    RunBackTo(static_cast<int>(a), NearerPost(x), ty);
    e.charge[a] = 0;
  }
  // Also tested in the frame of the turn itself: a boss stopped at x = 48 is already close to the
  // post at 50 and can go on to action 0 without a run.
  if (pose == kNormal && BossNear(*this, e.targetX[a], e.targetY[a], 10.0f)) {
    if (e.speed[a] == 1.0f) e.speed[a] = savedStartSpeed;
    dashCharged = 0;
    BackToAction0();
  }
}

void Boss::SwordAction() {
  Enemy& e = *definition;
  if (e.childDelay[3] != 0) SpawnChildren();
  if (frame == e.fireTime[3][8]) {
    pose = kSword;
    // The swing's pictures and its length are both counted from here, so the count starts at 0
    // with the pose.
    animCounter = 0;
  }
  RunAction();
  // The pose's step turns the finished swing into the stop pose.
  if (e.bulletCount[3][8] == 0 && pose == kStop) BackToAction0();
}

void Boss::CounterAction() {
  Enemy& e = *definition;
  // After standing for 120 frames the boss runs to the post on the side it is turned away from.
  if (actionTimer == kCounterStandFrames) RunBackTo(6, facingLeft != 0 ? kRightPost : kLeftPost, y);
  if (actionTimer > kCounterStandFrames) StraightBossMove(*this, 6);
  // The pose turns normal with the run, so this test cannot succeed on an old target while the
  // boss still stands.
  if (pose == kNormal && BossNear(*this, e.targetX[6], e.targetY[6], 10.0f)) BackToAction0();
  actionTimer += 1;
}

void Boss::EntranceAction() {
  Enemy& e = *definition;
  if (actionTimer == 0) {
    RunBackTo(5, NearerPost(x), y);
    // The defences are put aside in savedDefence for the length of the entrance, and the same
    // store goes to StartBossForm on arrival.
    HoldBossDefences(e, savedDefence);
  }
  StraightBossMove(*this, 5);
  // At the post the boss still waits for a pending g_ArsMagnaRequest to end before the form
  // begins.
  if (BossNear(*this, e.targetX[5], e.targetY[5], 5.0f) && g_ArsMagnaRequest == 0) {
    int clip = 9;
    if (g_Stage == 1 && form == 1) clip = 1;
    if (g_Stage == 1 && form == 2) clip = 2;
    StartBossForm(e, savedDefence, clip);
    BackToAction0();
  }
  actionTimer += 1;
}

void Boss::RunBackTo(int a, float tx, float ty) {
  Enemy& e = *definition;
  pose = kNormal;
  e.targetX[static_cast<std::size_t>(a)] = tx;
  e.targetY[static_cast<std::size_t>(a)] = ty;
  // Distances are worked out from time and the start point, so both start over together; with the
  // old time the boss would jump ahead on the first frame.
  frame = 0;
  time = 0.0f;
  e.startX = x;
  e.startY = y;
  StartMovement();
}

void Boss::BackToAction0() {
  // Called while action still names the one that is ending.
  LeaveBossAction(*this);
  time = 0.0f;
  action = 0;
  pose = kNormal;
  frame = 0;
  definition->startX = x;
  definition->startY = y;
  // The next rest counts up from this value, so a leftover would shorten it or, above 180, let it
  // miss its end.
  actionTimer = 0;
  StartMovement();
  SaveBossCells(*this);
}

void Boss::LmdSingle() { StrikesOnTimer(false, 23); }

void Boss::LmdPattern() { StrikesOnTimer(true, 26); }

void Boss::StrikesOnTimer(bool pattern, int voiceBase) {
  lmdTimer += 1;
  if (lmdTimer != difficultyValue) return;
  if (pattern) {
    DropBeams();
  } else {
    const Point2f h = HeroineHitCentre();
    DropStrike(h.x, h.y);
  }
  lmdTimer = 0;
  // Now and then a word with it (the number is drawn every time).
  if (g_Random.Next() % 5u == 0 && g_Stage == 1) PostRandomBossVoice(voiceBase, 2);
}

void Boss::DropBeams() {
  const Point2f h = HeroineHitCentre();
  const float hx = h.x;
  const float hy = h.y;
  const float s = BossStrikeSpacing(definition->durability, startLife);
  // The patterns of two or three strikes keep at least 100 apart, while the five-strike one closes
  // in to 50: at a quarter of the life s is 87.5 and clamped is 100.
  const float clamped = std::max(s, 100.0f);
  // The heroine's position and the four corners of a square around it, 2 * d wide.
  auto five = [&](float d) {
    DropStrike(hx, hy);
    DropStrike(hx - d, hy - d);
    DropStrike(hx + d, hy - d);
    DropStrike(hx + d, hy + d);
    DropStrike(hx - d, hy + d);
  };
  if (g_Stage == 6) {
    switch (g_Difficulty) {
      case 1:
      case 2:
        DropStrike(hx, hy);
        break;
      case 3:
        // One random bit picks the diagonal: three strikes through the heroine's position, or two
        // on the other diagonal that leave it free.
        if ((g_EnemyRandom.Next() & 1u) != 0) {
          DropStrike(hx, hy);
          DropStrike(hx - clamped, hy - clamped);
          DropStrike(hx + clamped, hy + clamped);
        } else {
          DropStrike(hx + clamped, hy - clamped);
          DropStrike(hx - clamped, hy + clamped);
        }
        break;
      case 4:
        five(s);
        break;
      default:
        break;
    }
    return;
  }
  switch (g_Difficulty) {
    case 1:
      DropStrike(hx, hy);
      break;
    case 2:
      DropStrike(hx, hy);
      DropStrike(hx - clamped, hy - clamped);
      DropStrike(hx + clamped, hy + clamped);
      break;
    case 3:
    case 4:
      five(s);
      break;
    default:
      break;
  }
}

void Boss::StepPose() {
  if (drawnAction != static_cast<std::uint8_t>(action)) {
    drawnAction = static_cast<std::uint8_t>(action);
    animCounter = 0;
  }
  // The other poses go round after 24 counts, three pictures of 8. The swing runs on to 50,
  // holding its last picture, and then becomes the stop pose that SwordAction waits for.
  animCounter = static_cast<std::uint8_t>(animCounter + g_TimeStep);
  if (animCounter >= 24) {
    if (pose == kSword) {
      if (animCounter >= 50) {
        pose = kStop;
        animCounter = 0;
      }
    } else {
      animCounter = 0;
    }
  }
}

void StepBossPoses() {
  if (g_BossList != nullptr) g_BossList->CallAll(&Boss::StepPose);
}

void Boss::Draw(DeviceContext& device, RenderResources& resources) {
  // Counts 0 to 7 give picture 0, 8 to 15 picture 1 and all above picture 2; the limit matters for
  // the swing, where 49 / 8 = 6 would lie outside the set.
  int f = std::min(animCounter / 8, 2);
  if (pose == kSword && animCounter >= 24) f = 2;

  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  const Enemy& e = *definition;
  const bool charging = IsAction(action) && e.charge[static_cast<std::size_t>(action)] != 0;
  plat::Texture* chargeFrame = g_Boss1ChargeTextures[f];

  // Afterimages of the charge dash, oldest first, smaller and fainter.
  if (g_QualityLevel < 2 && pose == kCharge && charging) {
    for (int k = 5; k >= 0; --k) {
      // Every third position is used, up to cell 15, so the trail must hold at least 16. The
      // oldest image has a half size of 32 and an alpha of 0.1, the newest 64 and 0.6.
      const auto& cell = trail[static_cast<std::size_t>(3 * k)];
      const float h = kSpriteHalf - 6.4f * static_cast<float>(k);
      const std::uint32_t colour = PackArgb(0.0f, 0.0f, 1.0f, 0.6f - 0.1f * static_cast<float>(k));
      DrawQuad(d, quad, chargeFrame, RectCorners(cell[0] - h, cell[0] + h, cell[1] - h, cell[1] + h), colour,
               facingLeft);
    }
  }

  std::uint32_t c = static_cast<std::uint32_t>(e.colour);
  DrawQuad(d, quad, PoseSet(pose)[f], spriteCorners, c, facingLeft);
  if (d) d->SetDestBlend(plat::Blend::One);

  BossOverlayContext overlay{d, quad, chargeFrame, facingLeft, kLetterLift};
  if (action == 6 && pose == kCharge) DrawCounterBlink(overlay, *this, c);
  DrawChargeAura(overlay, *this, c);
  DrawChargeLettering(overlay, *this, c, ChargeStartSounds);
  DrawCounterLettering(overlay, *this, c);

  // Puts normal blending back after the glowing overlays, or whatever is drawn next would be added
  // to the picture too.
  if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

Boss* NewBoss(Enemy& record, int form) {
  if (g_BossList == nullptr) return nullptr;
  void* slot = Boss::PoolTake();
  return slot != nullptr ? ::new (slot) Boss(record, form) : nullptr;
}

void MakeBoss(Enemy& record, int form) { NewBoss(record, form); }

int MoveBoss(Task* boss) { return static_cast<Boss*>(boss)->Move(); }

Boss* FirstBossOfList() {
  if (g_BossList == nullptr || g_BossList->Empty()) return nullptr;
  return static_cast<Boss*>(g_BossList->First());
}

EnemyTask* FirstBoss() { return FirstBossOfList(); }

int BossForm(const EnemyTask* boss) {
  if (boss == nullptr) return 0;
  if (boss->list == g_BossList) return static_cast<const Boss*>(boss)->form;
  if (boss->list == g_SecondBossList) return static_cast<const SecondBoss*>(boss)->form;
  // Any other list is taken to hold a LaterStageBoss, so a boss class not derived from it needs a
  // branch of its own here, in BossStarted and in BossLifeOf.
  return static_cast<const LaterStageBoss*>(boss)->form;
}

int BossStarted(Task* boss) {
  if (boss == nullptr) return 0;
  if (boss->list == g_BossList) return static_cast<Boss*>(boss)->battleReady;
  if (boss->list == g_SecondBossList) return static_cast<SecondBoss*>(boss)->battleReady;
  return static_cast<LaterStageBoss*>(boss)->battleReady;
}

int BossDefeatCountdown(Task* boss) { return boss != nullptr ? static_cast<Boss*>(boss)->defeatCountdown : 0; }

bool BossLifeOf(Task* boss, BossLife& life) {
  if (boss == nullptr) return false;
  life.durability = static_cast<EnemyTask*>(boss)->definition->durability;
  if (boss->list == g_BossList) {
    const auto* b = static_cast<const Boss*>(boss);
    life.maxDurability = static_cast<float>(b->startLife);
    life.form = b->form;
  } else if (boss->list == g_SecondBossList) {
    const auto* b = static_cast<const SecondBoss*>(boss);
    life.maxDurability = static_cast<float>(b->startLife);
    life.form = b->form;
  } else {
    const auto* b = static_cast<const LaterStageBoss*>(boss);
    life.maxDurability = static_cast<float>(b->startLife);
    life.form = b->form;
  }
  return true;
}
