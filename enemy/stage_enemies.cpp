/*
 * Builds the six ordinary enemy classes and composes their pictures for each stage. MakeStageEnemy
 * picks the class from the record's kind, and the constructor then sets sizes from a table by
 * class and stage and adjusts the record. On each draw a Look picks a picture from the animation
 * counter, adds the base quad and, for most enemies, passes the same texture to EffectLayers for
 * the charge and counter effects. The Looks also advance the counters and some write the record's
 * colour, so calling one twice in a frame runs its animation twice as fast.
 */
#include "enemy/stage_enemies.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "enemy/laser_type_a.h"
#include "enemy/partition_water_mirror.h"
#include "sound/sound_manager.h"
#include "world/record_stores.h"  // g_ChildEnemyRecords

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kChannelCharge = 22;

// Sprite half size S, hit half width W and height H (all times the record's
// size), whether the heroine's shots may test the hit box as an upright box,
// whether the quads turn with the motion.
struct SizeRow {
  float s, w, h;
  int box;
  bool rotated;
};

// Indexed by enemy class, then by stage - 1. Rows of zeros mark pairs without a size here; for
// stage 4 of E and F, SetStageEnemySizes fills in the real values afterwards.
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

// Pictures the stage's loader puts in each series (stages 1 to 6).
constexpr int kLoadedA[6] = {2, 4, 3, 8, 6, 4};
// These counts have to cover the highest picture a Look can ask for: B in stage 4 reaches 3 from
// its table plus 4 for an illusion, which is 7 of 8.
constexpr int kLoadedB[6] = {1, 5, 4, 8, 1, 1};
constexpr int kLoadedC[6] = {14, 4, 1, 6, 10, 7};
// Stage 2's eye draws from this separate series and uses pictures up to 11.
constexpr int kLoadedCAttack = 12;
constexpr int kLoadedD = 3;
constexpr int kLoadedE[6] = {4, 9, 4, 4, 8, 9};
constexpr int kLoadedF[6] = {0, 0, 0, 2, 4, 9};

// Clamped so that the per-stage tables are never read out of range; a stage of 0 counts as stage
// 1.
int StageIndex() { return std::clamp(g_Stage, 1, 6) - 1; }

void ApplySizes(EnemyTask& t, float s, float w, float h, float scale) {
  t.halfWidth = t.halfHeight = s * scale;
  t.hitHalfWidth = w * scale;
  t.hitHalfHeight = h * scale;
}

// The counters of the animation tables.
template <class Counter>
void ByTime(Counter& counter) {
  // Moves by the time step, so the animation keeps pace with the game's speed.
  if (g_Paused == 0) counter = static_cast<Counter>(counter + g_TimeStep);
}
template <class Counter>
void ByStep(Counter& counter, std::int32_t step) {
  // Moves by the caller's step whatever the size of the time step; only a time step of 0 holds it.
  if (g_TimeStep != 0) counter = static_cast<Counter>(counter + step);
}
template <class Counter>
void Wrap(Counter& counter, int wrap) {
  // Tests for equality, so the counter has to land exactly on the wrap: from 0, steps of 1 or 2
  // both reach 10.
  if (counter == wrap) counter = 0;
}
// A frame table indexed by counter / 5, held inside the table.
template <std::size_t N>
int TableFrame(const int (&table)[N], int counter) {
  // The clamp turns a negative counter into the first entry and one past the end into the last:
  // with 4 entries, counter 25 gives 5, held to 3.
  return table[static_cast<std::size_t>(std::clamp(counter / 5, 0, static_cast<int>(N) - 1))];
}

enum class Advance { ByTime, ByStep };

// One picture of a cycle: the counter wraps, the picture is counter /
// divisor, then the counter advances.
template <class Counter>
void Advancing(Counter& counter, Advance how, std::int32_t step) {
  if (how == Advance::ByTime) {
    ByTime(counter);
  } else {
    ByStep(counter, step);
  }
}
template <class Counter>
int Cycle(Counter& counter, int wrap, int divisor, Advance how, std::int32_t step) {
  // Wrapping comes before the division, so the wrap value itself is never shown as a picture. With
  // wrap 10 and divisor 5, counts 0 to 4 give picture 0, 5 to 9 picture 1, and 10 becomes 0.
  Wrap(counter, wrap);
  const int frame = counter / divisor;
  Advancing(counter, how, step);
  return frame;
}
// The same with the picture looked up in a table by counter / 5.
template <class Counter, std::size_t N>
int CycleTable(Counter& counter, int wrap, const int (&table)[N], Advance how, std::int32_t step) {
  Wrap(counter, wrap);
  const int frame = TableFrame(table, counter);
  Advancing(counter, how, step);
  return frame;
}

// Picture orders for CycleTable. Each entry lasts 5 counts, so the wrap passed along must be five
// times the table's length: 20 for these 4 entries, 30 for 6, 60 for 12 and 90 for 18. A table
// that changes length needs its callers' wrap changed too.
constexpr int kThere[4] = {0, 1, 2, 1};
constexpr int kThereAndBack[6] = {0, 1, 2, 3, 2, 1};
constexpr int kPropeller[12] = {0, 1, 2, 0, 1, 2, 0, 1, 3, 4, 1, 2};
constexpr int kAngelGem[12] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
constexpr int kDragon[18] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5};

// The base look: one quad over the sprite corners in the record's colour,
// mirrored when the enemy faces right.
void Base(const EnemyTask& t, LookList& look, plat::Texture* texture) {
  look.Add(LookDraw::Quad, false, texture, t.spriteCorners, static_cast<std::uint32_t>(t.definition->colour),
           t.facingLeft);
}

// A square of half size h around the hit centre, raised by the hit half
// height (where the letters stand).
QuadCorners LetterSquare(const EnemyTask& t, float h) {
  const float cx = t.hitCentre[0];
  const float cy = t.hitCentre[1] - t.hitHalfHeight;
  return RectCorners(cx - h, cx + h, cy - h, cy + h);
}

// The fading letter's colour: the grey falls by 4 a frame from frame 6.
std::uint32_t FadingWhite(std::int32_t timer) {
  // Frame 6 gives 0xFFFBFBFB and frame 64 gives 0xFF131313. Up to frame 68 no channel borrows from
  // its neighbour; the callers stop at 64.
  return kWhite - static_cast<std::uint32_t>(timer - 5) * 0x00040404u;
}

}  // namespace

// Adds the effects over a base picture the caller has already added: the red blink of the counter
// action, the charge letter, the counter letter and the charge aura. It advances all their timers
// as well, so it belongs once in a draw. blinkRepeats sets how strongly the red blink is laid on,
// whiteCounterRedraw keeps the counter's redraw white during a fading charge letter, and
// auraNarrowing takes pixels off the first widening of the aura.
void EffectLayers(EnemyTask& t, LookList& look, plat::Texture* base, int blinkRepeats, bool whiteCounterRedraw,
                  float auraNarrowing) {
  const Enemy& e = *t.definition;
  const bool charging = e.charge[std::clamp(t.action, 0, kEnemyActions - 1)] != 0;
  std::uint32_t effect = kWhite;

  if (t.action == static_cast<int>(ActionSlot::Counter)) {
    // The flash counts from -10 to 9 and shows from 0 on, so at a time step of 1 it is ten frames
    // lit and ten dark.
    if (t.counterFlash >= 0) {
      look.Add(LookDraw::Repeated, true, base, t.spriteCorners, 0xFFFF0000u, t.facingLeft, blinkRepeats);
    }
    t.counterFlash += g_TimeStep;
    if (t.counterFlash >= 10) t.counterFlash = -10;
  }

  // The flag is cleared as it is read, so a charge restarts its letter and posts its sound once.
  if (t.chargePending != 0) {
    t.chargePending = 0;
    t.chargeAnimFrame = 0;
    PostEffectRequest(kChannelCharge, 1);
  }

  // Advancing before the test makes a fresh charge start at frame 1 when the time step is 1, with
  // a letter of half size 25; frame 5 gives 125, and 128 is held from then on.
  t.chargeAnimFrame += g_TimeStep;
  if (charging) {
    const std::int32_t timer = t.chargeAnimFrame;
    if (timer <= 5) {
      look.Add(LookDraw::Repeated, true, base, t.spriteCorners, kWhite, t.facingLeft, 2);
      look.Add(LookDraw::Quad, true, g_ChargeLetterTexture, LetterSquare(t, 25.0f * static_cast<float>(timer)),
               kWhite, 1);
    } else if (timer <= 64) {
      // Kept in effect as well, because the counter's redraw below takes this fading colour unless
      // the caller asked for white.
      effect = FadingWhite(timer);
      look.Add(LookDraw::Quad, true, g_ChargeLetterTexture, LetterSquare(t, 128.0f), effect, 1);
    }
  }

  t.counterAnimFrame += g_TimeStep;
  const std::int32_t counter = t.counterAnimFrame;
  if (counter <= 5) {
    look.Add(LookDraw::Repeated, true, base, t.spriteCorners, whiteCounterRedraw ? kWhite : effect, t.facingLeft, 2);
    look.Add(LookDraw::Quad, true, g_CounterLetterTexture, LetterSquare(t, 25.0f * static_cast<float>(counter)),
             kWhite, 1);
  } else if (counter <= 64) {
    look.Add(LookDraw::Quad, true, g_CounterLetterTexture, LetterSquare(t, 128.0f), FadingWhite(counter), 1);
  } else {
    // Pinned just past the last visible frame: nothing is drawn and the timer cannot grow without
    // end until something sets it back.
    t.counterAnimFrame = 65;
  }

  if (charging) {
    // A radius above 0.5 marks a sprite that turns, set by SetRotation, and its aura uses the
    // sprite corners as they are. Otherwise the quad is widened: a half size of 64 without
    // narrowing gives 22 for the first amount and about 6.3 for the other two.
    const QuadCorners aura = t.spriteRadius > 0.5f
                                 ? t.spriteCorners
                                 : Widen(t.spriteCorners, t.halfWidth * 0.5f - 10.0f - auraNarrowing,
                                         t.halfHeight / 3.0f - 15.0f, t.halfHeight / 3.0f - 15.0f);
    look.Add(LookDraw::Quad, true, SeriesFrame(g_ChargeAuraTextures, 8, t.auraFrame / 5), aura, kWhite,
             t.facingLeft);
    t.auraFrame = static_cast<std::uint8_t>(t.auraFrame + g_TimeStep);
    // Forty counts at 5 a picture run through the 8 aura pictures.
    if (t.auraFrame >= 40) t.auraFrame = 0;
  }
}

namespace {

// Stage 5: an enemy made above a closed partition waits in its first
// action; with none below it, a first action that ends by time ends at
// once.
void PartitionCheck(EnemyTask& t) {
  // Outside stage play the record's times are left as they are.
  if (g_GameState != GameState::StagePlay) return;
  if (!ClosedPartitionBelow(t.y)) t.definition->changeValue[0] = static_cast<float>(t.frame - 1);
}

// Must run after the sizes are final, as both radii and the diagonal's angle come from them: a hit
// box of half 50 by 40 gives a radius of about 64. Zero radii mark a sprite that does not turn,
// which EffectLayers relies on.
void SetRotation(EnemyTask& t, bool rotated) {
  if (rotated) {
    t.spriteRadius = std::sqrt(t.halfWidth * t.halfWidth + t.halfHeight * t.halfHeight);
    t.hitRadius = std::sqrt(t.hitHalfWidth * t.hitHalfWidth + t.hitHalfHeight * t.hitHalfHeight);
    t.hitDiagonalAngle = Atan2Tenths(t.hitHalfHeight, t.hitHalfWidth);
  } else {
    t.spriteRadius = t.hitRadius = t.hitDiagonalAngle = 0.0f;
  }
  t.rotation = 0.0f;
}

// Stage 5's gimmick stands its two partition halves on the first two free
// child records.
void MakePartitions(EnemyTypeF& gimmick) {
  int side = 0;
  // With fewer than two free records, fewer halves are made.
  for (Enemy& record : g_ChildEnemyRecords) {
    if (record.inUse != 0) continue;
    // The whole record is copied before the half is built, since its constructor works on the
    // copy. The mark after it keeps the record from being taken again, by the second half among
    // others.
    record = *gimmick.definition;
    record.inUse = 1;
    void* slot = g_PartitionList != nullptr ? Partition::PoolTake() : nullptr;
    if (slot != nullptr) {
      ::new (slot) Partition(record, side, gimmick.serial, 0.0f);
    } else {
      // No half without a slot; its record goes back (the side is used up).
      record.inUse = 0;
    }
    if (++side == 2) break;
  }
}

// Builds an enemy in a slot of its pool, or returns null when the pool is absent or full. The pool
// has to be the one T's constructor names to EnemyTask, because the slot is taken from it here.
template <class T>
Task* MakeOn(TaskList* pool, Enemy& record, float angleOffset) {
  void* slot = pool != nullptr ? pool->Take() : nullptr;
  return slot != nullptr ? ::new (slot) T(record, angleOffset) : nullptr;
}

}  // namespace

// Sets sprite and hit sizes for a class (0 to 5) and a stage (1 to 6); outside those ranges the
// task is left as it was. Needs the task's definition, so the constructors call it after the
// EnemyTask base is built.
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
      // A scale of 1 leaves the record's size out: 0.5 and 0.9 both give a half size of 64.
      ApplySizes(t, 64, 50, 50, 1.0f);
    } else {
      ApplySizes(t, 32, 22, 22, 1.0f);
    }
  }
  if (enemyClass == 5 && stage == 4) {
    if (size < 0.95f) {
      // Here the size does scale: 0.5 gives a sprite half size of 32 and a hit box of half 22.5 by
      // 27.5.
      ApplySizes(t, 64, 45, 55, size);
    } else {
      ApplySizes(t, 128, 53, 74, size);
    }
  }
  // Last, so that the radii follow the stage 4 sizes set above.
  SetRotation(t, row.rotated);
}

// Kinds 0 to 5 map to the classes A to F. Any other kind, or a full pool, gives null, so callers
// have to allow for that.
Task* MakeStageEnemy(Enemy& record, float angleOffset) {
  switch (record.kind) {
    case 0: return MakeOn<EnemyTypeA>(g_EnemyTypeAList, record, angleOffset);
    case 1: return MakeOn<EnemyTypeB>(g_EnemyTypeBList, record, angleOffset);
    case 2: return MakeOn<EnemyTypeC>(g_EnemyTypeCList, record, angleOffset);
    case 3: return MakeOn<EnemyTypeD>(g_EnemyTypeDList, record, angleOffset);
    case 4: return MakeOn<EnemyTypeE>(g_EnemyTypeEList, record, angleOffset);
    case 5: return MakeOn<EnemyTypeF>(g_EnemyTypeFList, record, angleOffset);
    default: return nullptr;
  }
}

// --- Construction.

EnemyTypeA::EnemyTypeA(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeAList, record, angleOffset) {
  SetStageEnemySizes(*this, 0, g_Stage);
  // An illusion is drawn at alpha 0x99, 153 of 255 or 60 percent. The value goes into the record,
  // where Base reads it on each draw.
  if (g_Stage == 4) record.colour = static_cast<std::int32_t>(record.illusory != 0 ? 0x99FFFFFFu : kWhite);
  if (g_Stage == 5) PartitionCheck(*this);
}

EnemyTypeB::EnemyTypeB(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeBList, record, angleOffset) {
  SetStageEnemySizes(*this, 1, g_Stage);
  if (g_Stage == 5) PartitionCheck(*this);
}

EnemyTypeC::EnemyTypeC(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeCList, record, angleOffset) {
  SetStageEnemySizes(*this, 2, g_Stage);
  if (g_Stage == 5) PartitionCheck(*this);
  // Those starting at x 340 or further right face left, the others right.
  if (g_Stage == 6) facingLeft = record.startX >= 340.0f ? 1 : 0;
  // Pose 0 is the idle cycle in EvilEyeFrame.
  poseState = 0;
}

EnemyTypeD::EnemyTypeD(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeDList, record, angleOffset) {
  SetStageEnemySizes(*this, 3, g_Stage);
  if (g_Stage == 5) PartitionCheck(*this);
  intangible = 0;
  record.colour = static_cast<std::int32_t>(kWhite);
  // Only stage 1's enlarged ones are intangible, and the alpha of 0x88 shows it.
  if (g_Stage == 1 && record.size > 1.05f) {
    intangible = 1;
    record.colour = static_cast<std::int32_t>(0x88FFFFFFu);
  }
}

EnemyTypeE::EnemyTypeE(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeEList, record, angleOffset) {
  SetStageEnemySizes(*this, 4, g_Stage);
  if (g_Stage >= 1 && g_Stage <= 3) record.colour = static_cast<std::int32_t>(kWhite);
  if (g_Stage == 2) glowRed = glowGreen = glowBlue = glowAlpha = 1.0f;
  if (g_Stage == 4) {
    glowRed = glowGreen = glowBlue = 1.0f;
    if (record.size > 0.95f) {
      glowAlpha = 0.7333333f;
    } else {
      // The smaller crystals start invisible and fade in.
      glowAlpha = 0.0f;
      const auto c = static_cast<std::uint32_t>(record.colour);
      // Splits the colour into parts from 0 to 1, so that it can be packed again with the same
      // red, green and blue but alpha 0. Look raises that alpha during the first action.
      auto channel = [&](int shift) { return static_cast<float>((c >> shift) & 0xFFu) / 255.0f; };
      record.colour = static_cast<std::int32_t>(PackArgb(channel(16), channel(8), channel(0), 0.0f));
    }
  }
}

EnemyTypeF::EnemyTypeF(Enemy& record, float angleOffset) : EnemyTask(g_EnemyTypeFList, record, angleOffset) {
  // Outside stages 4 and 5 it has no sizes and no look.
  SetStageEnemySizes(*this, 5, g_Stage);
  if (g_Stage == 4) facingLeft = y > 240.0f ? 1 : 0;
  if (g_Stage == 5) {
    // Kept as the full value against which Look measures the wear.
    initialDurability = record.durability;
    record.colour = static_cast<std::int32_t>(0xFFFF0000u);
    // Comes last because each half copies the record as it stands, red colour included.
    MakePartitions(*this);
  }
}

// --- Looks.

void EnemyTypeA::Look(LookList& look) {
  const int s = StageIndex();
  int frame = 0;
  switch (s + 1) {
    case 1:
      frame = Cycle(animCounter, 10, 5, Advance::ByTime, animStep);
      break;
    case 2:
      // Runs the counter from 0 to 19 and back, turning at the ends before the picture is taken.
      // Pictures go 0 to 3 and back to 0 in 38 draws, with each end count shown once.
      if (g_TimeStep != 0) {
        if (animCounter == 19 && animStep == 1) {
          animStep = -1;
        } else if (animCounter == 0 && animStep == -1) {
          animStep = 1;
        }
      }
      frame = animCounter / 5;
      ByStep(animCounter, animStep);
      break;
    case 3:
      frame = CycleTable(animCounter, 20, kThere, Advance::ByStep, animStep);
      break;
    case 4:
      // Illusions use the second four of the eight loaded pictures.
      frame = Cycle(animCounter, 20, 5, Advance::ByTime, animStep) + (definition->illusory != 0 ? 4 : 0);
      break;
    case 5:
      frame = Cycle(animCounter, 30, 5, Advance::ByTime, animStep);
      break;
    default:
      frame = CycleTable(animCounter, 30, kThereAndBack, Advance::ByTime, animStep);
      break;
  }
  plat::Texture* base = SeriesFrame(g_EnemyTexturesA, kLoadedA[s], frame);
  Base(*this, look, base);
  EffectLayers(*this, look, base, 4);
}

void EnemyTypeB::Look(LookList& look) {
  const int s = StageIndex();
  int frame = 0;
  switch (s + 1) {
    case 2:
      frame = CycleTable(animCounter, 60, kPropeller, Advance::ByTime, animStep);
      break;
    case 3:
      frame = CycleTable(animCounter, 30, kThereAndBack, Advance::ByStep, animStep);
      break;
    case 4:
      frame = CycleTable(animCounter, 30, kThereAndBack, Advance::ByStep, animStep) +
              (definition->illusory != 0 ? 4 : 0);
      break;
    // Stages 1, 5 and 6 have one picture each.
    default:  // a still picture
      break;
  }
  plat::Texture* base = SeriesFrame(g_EnemyTexturesB, kLoadedB[s], frame);
  Base(*this, look, base);
  EffectLayers(*this, look, base, 4);
}

// Picks the eye's picture and steps its pose. A laser charge enters at pose 3, which rescales the
// idle cycle to the charge time; pose 4 runs that cycle out to its first picture, pose 1 plays the
// charge pictures, pose 2 alternates two pictures while the blink lasts, and pose 0 is idle again.
// While the time step is 0, counters are not stepped.
int EnemyTypeC::EvilEyeFrame() {
  const bool running = g_TimeStep != 0;
  // The ping-pong of the idle cycle and its rescaled form.
  auto turn = [&](int top) {
    if (animCounter >= top && animStep == 1) {
      animStep = -1;
    } else if (animCounter <= 0 && animStep == -1) {
      animStep = 1;
    }
  };
  auto length = [&] { return std::max(frameLength, 1); };  // also before a charge
  int frame = 0;
  switch (poseState) {
    case 3: {
      const int a = std::clamp(action, 0, kEnemyActions - 1);
      const int q = animCounter / 10;
      // Estimates how many idle pictures are left before picture 0 returns: at picture 2 that is 4
      // on the way up and 2 on the way down. Adding 10 leaves room for the charge pictures that
      // follow.
      const int s = q == 0 ? 0 : (animStep == 1 ? 6 - q : q);
      chargeDuration = LaserChargeFrames(definition->bulletSpeed[a][9]);
      blinkDuration = definition->bulletRoam[a][9];
      // At least a frame a picture, also for a beam whose time runs
      // backwards.
      frameLength = std::max(chargeDuration / (s + 10), 1);
      // Stretches counter and cycle alike, so the current picture does not jump. A charge of 70
      // frames at picture 2 going up gives 70 / 14 = 5 frames a picture, a factor of 0.5: counter
      // 25 becomes 12, and 12 / 5 is still 2.
      const auto f = static_cast<float>(static_cast<double>(frameLength) / 10.0);
      animCounter = TruncToInt(static_cast<float>(animCounter) * f);
      pingPongLength = TruncToInt(40.0f * f);
      turn(pingPongLength - 1);
      frame = animCounter / length();
      if (running) animCounter += animStep;
      poseState = 4;
      // The present frame counts as the first of the charge.
      chargeElapsed = 1;
      break;
    }
    case 4:
      turn(pingPongLength - 1);
      frame = animCounter / length();
      if (running) {
        animCounter += animStep;
        ++chargeElapsed;
      }
      // Back at the first picture the charge pictures can begin; the counter restarts for them.
      if (animCounter / length() == 0) {
        poseState = 1;
        animCounter = 0;
      }
      break;
    case 1:
      // Picture 8 is held for as long as the charge still lasts.
      frame = std::min(animCounter / length(), 8);
      if (running) {
        ++animCounter;
        ++chargeElapsed;
      }
      // A charge time already passed (a negative beam time) opens at once.
      if (chargeElapsed >= chargeDuration) {
        poseState = 2;
        animCounter = 0;
      }
      break;
    case 2:
      // Swaps pictures 10 and 11 every 5 counts.
      frame = animCounter % 10 >= 5 ? 11 : 10;
      if (running) ++animCounter;
      if (animCounter >= blinkDuration) {
        poseState = 0;
        animCounter = 0;
      }
      break;
    default:
      // Idle; also the picture for a pose the eye has none of (the laser
      // from the top): the idle cycle, held inside its four pictures.
      if (running) turn(39);
      frame = std::min(animCounter / 10, 3);
      if (running) animCounter += animStep;
      break;
  }
  return frame;
}

void EnemyTypeC::BatteryLook(LookList& look) {
  const int a = std::clamp(action, 0, kEnemyActions - 1);
  plat::Texture* idle = SeriesFrame(g_EnemyTexturesC, kLoadedC[4], 0);
  // The battery stays idle until 160 frames before the shot: with a fire time of 400 it starts to
  // move at frame 240. A counter below 0 also means idle.
  if (definition->fireTime[a][9] > frame + 160 || animCounter < 0) {
    look.Add(LookDraw::Quad, false, idle, spriteCorners, static_cast<std::uint32_t>(definition->colour), 1);
    return;
  }
  if (g_TimeStep != 0) animCounter += animStep;
  if (poseState == 5) {
    // Its laser came without a burst: idle for good.
    animCounter = -1;
    look.Add(LookDraw::Quad, false, idle, spriteCorners, static_cast<std::uint32_t>(definition->colour), 1);
    return;
  }
  if (animCounter >= 160) animCounter = 0;
  // Counts 0 to 119 climb through pictures 0 to 9 at 12 counts each; 120 to 159 run back from 9 to
  // 0 at 4 counts each.
  int picture = animCounter / 12;
  if (animCounter >= 120) {
    picture = 9 - (animCounter - 120) / 4;
    // The beam's strength goes from 100/120 at count 120 to 119/120 at 139, then from 20/120 at
    // 140 down to 1/120 at 159.
    const float t = animCounter < 140 ? static_cast<float>(animCounter - 20) / 120.0f
                                      : static_cast<float>(160 - animCounter) / 120.0f;
    const std::uint32_t alpha = static_cast<std::uint32_t>(std::lround(std::clamp(t, 0.0f, 1.0f) * 255.0f));
    // The horizontal beam picture stood upright above the battery.
    QuadCorners beam;
    // The corners start at the bottom left instead of the top left, which gives the picture its
    // quarter turn. The beam is 64 wide and runs from 16 to 800 pixels above the centre.
    beam.corner[0] = {x - 32.0f, y - 16.0f};
    beam.corner[1] = {x - 32.0f, y - 800.0f};
    beam.corner[2] = {x + 32.0f, y - 800.0f};
    beam.corner[3] = {x + 32.0f, y - 16.0f};
    look.Add(LookDraw::Quad, false, g_GeneralLaserTexture, beam, alpha << 24 | 0x4D4D4Du, 1);
    look.Add(LookDraw::Repeated, true, g_GeneralLaserTexture, beam, alpha << 24 | 0xFFFFFFu, 1, 3);
  }
  // Added after the beam so that the battery covers its foot.
  look.Add(LookDraw::Quad, false, SeriesFrame(g_EnemyTexturesC, kLoadedC[4], picture), spriteCorners,
           static_cast<std::uint32_t>(definition->colour), 1);
}

void EnemyTypeC::Look(LookList& look) {
  const int s = StageIndex();
  // Returns before the shared part, so the battery gets no charge or counter layers.
  if (s + 1 == 5) {
    BatteryLook(look);
    return;
  }
  plat::Texture* base = nullptr;
  int frame = 0;
  switch (s + 1) {
    case 1:
      // Counts -10 to 9 all show picture 0, twice the 10 counts of each of the other 13.
      if (animCounter == 140) animCounter = -10;  // the first picture held longer
      frame = std::max(animCounter, 0) / 10;
      ByTime(animCounter);
      break;
    case 2:
      frame = EvilEyeFrame();
      break;
    case 4:
      frame = CycleTable(animCounter, 20, kThere, Advance::ByStep, animStep) + (definition->illusory != 0 ? 3 : 0);
      break;
    case 6:
      frame = CycleTable(animCounter, 60, kAngelGem, Advance::ByStep, animStep);
      break;
    default:
      break;
  }
  base = s + 1 == 2 ? SeriesFrame(g_EnemyTexturesCAttack, kLoadedCAttack, frame)
                    : SeriesFrame(g_EnemyTexturesC, kLoadedC[s], frame);
  Base(*this, look, base);
  if (s + 1 == 4 || s + 1 == 6) Base(*this, look, base);  // drawn twice
  EffectLayers(*this, look, base, 2);
}

void EnemyTypeD::Look(LookList& look) {
  // Goes up through pictures 0, 1 and 2 at 8 counts each, and on reaching 23 jumps to 15, straight
  // into picture 1 on the way down. The counter thus stays between 0 and 22, which fits its 8 bits
  // and the three loaded pictures.
  if (g_TimeStep != 0 && animCounter == 0 && animStep == -1) animStep = 1;
  const int frame = animCounter / 8;
  if (g_TimeStep != 0) {
    animCounter = static_cast<std::int8_t>(animCounter + animStep);
    if (animCounter >= 23) {
      animCounter = 15;
      animStep = -1;
    }
  }
  plat::Texture* base = SeriesFrame(g_EnemyTexturesD, kLoadedD, frame);
  Base(*this, look, base);
  EffectLayers(*this, look, base, 4);
}

void EnemyTypeE::Look(LookList& look) {
  const int s = StageIndex();
  const Enemy& e = *definition;
  if (s + 1 == 4) {
    // The same limits, 0.95 and 0.45, as in SetStageEnemySizes, so picture and size agree; change
    // them together.
    const int picture = e.size > 0.95f ? 0 : (e.size > 0.45f ? 1 : 2);
    if (e.size <= 0.95f && action == 0) {
      // Fading in: the alpha rises by a fortieth a draw.
      const auto c = static_cast<std::uint32_t>(e.colour);
      const float alpha = std::min(static_cast<float>(c >> 24) / 255.0f + 0.025f, 1.0f);
      // The packed part supplies just the alpha, and the mask keeps the other channels. The record
      // itself holds the progress of the fade from one draw to the next.
      definition->colour = static_cast<std::int32_t>(PackArgb(0.0f, 0.0f, 0.0f, alpha) | (c & 0x00FFFFFFu));
      Base(*this, look, SeriesFrame(g_EnemyTexturesE, kLoadedE[3], picture));
      return;
    }
    // Sixty draws at 1/120 each move the glow's alpha by 0.5 before the direction turns.
    if (animCounter == 60) {
      animStep = -animStep;
      animCounter = 0;
    }
    glowAlpha += static_cast<float>(animStep) / 120.0f;
    // Scales the glow's margin to the sprite: the fixed half sizes 64 and 32 are 0.5 and 0.25 of
    // the large crystal's 128.
    const float g = e.size > 0.95f ? e.size : (e.size > 0.45f ? 0.5f : 0.25f);
    look.Add(LookDraw::Repeated, false, SeriesFrame(g_EnemyTexturesE, kLoadedE[3], 3),
             Widen(spriteCorners, 10.0f * g, 20.0f * g, 30.0f * g), PackArgb(glowRed, glowGreen, glowBlue, glowAlpha),
             facingLeft, 3);
    Base(*this, look, SeriesFrame(g_EnemyTexturesE, kLoadedE[3], picture));
    ++animCounter;
    return;
  }
  int frame = 0;
  switch (s + 1) {
    case 1:
      frame = Cycle(animCounter, 32, 8, Advance::ByTime, animStep);
      break;
    case 3:
      frame = CycleTable(animCounter, 30, kThereAndBack, Advance::ByStep, animStep);
      break;
    default:  // the dragons of stages 2 and 6
      frame = CycleTable(animCounter, 90, kDragon, Advance::ByTime, animStep);
      break;
  }
  plat::Texture* base = SeriesFrame(g_EnemyTexturesE, kLoadedE[s], frame);
  if (s + 1 == 2 && e.farDefence >= 1000) {
    // The shot-proof dragon's aura breathes out 30 pixels and back.
    animStep = animStep == 30 ? 0 : animStep + 1;
    // The step can serve as the aura's width because the dragon's own cycle advances by time and
    // ignores it. It takes the values 0 to 30, one a draw.
    const auto grow = static_cast<float>(animStep);
    const QuadCorners aura = Widen(spriteCorners, grow, grow, grow);
    look.Add(LookDraw::Quad, false, base, aura, 0x4D4D4D4Du, facingLeft);
    look.Add(LookDraw::Quad, true, base, aura, static_cast<std::uint32_t>(e.colour), facingLeft);
  }
  Base(*this, look, base);
  EffectLayers(*this, look, base, 4);
}

void EnemyTypeF::Look(LookList& look) {
  const int s = StageIndex();
  Enemy& e = *definition;
  if (s + 1 == 4) {
    look.Add(LookDraw::MirrorV, false, SeriesFrame(g_EnemyTexturesF, kLoadedF[3], e.size < 1.0f ? 1 : 0),
             spriteCorners, static_cast<std::uint32_t>(e.colour), facingLeft);
    return;
  }
  if (s + 1 != 5) return;  // no look of its own elsewhere
  if (e.durability > 0.0f) {
    // The ghost of the icon grows by half a pixel a draw on each side, up to 8, so from 128 by 32
    // to 144 by 48, and then starts over. The plain icon is added after it and lies on top.
    const float k = static_cast<float>(animCounter) * 0.5f;
    const QuadCorners ghost = RectCorners(x - 64.0f - k, x + 64.0f + k, y - 46.0f - k, y - 14.0f + k);
    look.Add(LookDraw::Quad, false, g_AttackIconTexture, ghost, 0x4D4D4D4Du, 1);
    look.Add(LookDraw::Quad, true, g_AttackIconTexture, ghost, 0xCCFFFFFFu, 1);
    animCounter = animCounter >= 16 ? 0 : static_cast<std::int8_t>(animCounter + 1);
    look.Add(LookDraw::Quad, false, g_AttackIconTexture, RectCorners(x - 64.0f, x + 64.0f, y - 46.0f, y - 14.0f),
             kWhite, 1);
  }
  // Red at full strength, bluer as it wears down, blue once destroyed.
  const float r = initialDurability != 0.0f ? e.durability / initialDurability : 0.0f;
  // Keeps alpha and green and rebuilds red and blue from the wear. At half durability blue is 0.25
  // x 255, cut to 63, beside full red; at exactly 0 red drops out and blue is full. A starting
  // durability of 0 counts as destroyed, which avoids dividing by it.
  auto c = static_cast<std::uint32_t>(e.colour) & 0xFF00FF00u;
  if (r == 0.0f) {
    c |= 0x000000FFu;
  } else {
    const float blue = std::clamp((0.5f - 0.5f * r) * 255.0f, 0.0f, 255.0f);
    c |= 0x00FF0000u | static_cast<std::uint32_t>(blue);
  }
  e.colour = static_cast<std::int32_t>(c);
  // The first picture stays white; only the second, laid over it, takes the wear colour.
  look.Add(LookDraw::Quad, false, SeriesFrame(g_EnemyTexturesF, kLoadedF[4], 0), spriteCorners, kWhite, facingLeft);
  look.Add(LookDraw::Quad, false, SeriesFrame(g_EnemyTexturesF, kLoadedF[4], 1), spriteCorners, c, facingLeft);
}

// --- Draws.

void EnemyTypeA::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
// The Draws hold no picture logic; what an enemy shows is decided in its Look.
void EnemyTypeB::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
void EnemyTypeC::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
void EnemyTypeD::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
void EnemyTypeE::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
void EnemyTypeF::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }
