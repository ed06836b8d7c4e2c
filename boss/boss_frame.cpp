/*
 * Carries out the steps the boss classes share: changing actions, moving on a straight path,
 * holding defences through an entrance and drawing the charge and counter overlays. An action's
 * authored cells are copied into the boss on entry and written back to the record on leaving, so
 * the two must be paired around each change of action. The overlays pass one flash colour along by
 * reference, so an overlay drawn earlier affects the colour a later one uses.
 */
#include "boss/boss_frame.h"

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "sound/sound_manager.h"
#include "world/stage_state.h"

void PostBossEffect(int channel, int priority) { PostEffectRequest(channel, priority); }

void PostBossVoice(int clip, int priority) { PostVoiceRequest(kBossVoiceChannel, priority, clip); }

void PostRandomBossVoice(int base, int priority) {
  const std::uint32_t r = g_Random.Next();
  PostBossVoice(base + static_cast<int>(r % 3u), priority);
}

// Reads the row of boss.action, so it must run after BeginBossAction has set the new action;
// earlier it would copy the old action's cells.
void SaveBossCells(EnemyTask& boss) {
  const Enemy& e = *boss.definition;
  const int a = boss.action;
  for (int c = 0; c < kEnemyCells; ++c) {
    boss.savedBulletCount[c] = e.bulletCount[a][c];
    boss.savedFireTime[c] = e.fireTime[a][c];
  }
}

// Must run while boss.action is still the action being left. After the change it would write the
// old action's cells over the new action's row.
void LeaveBossAction(EnemyTask& boss) {
  Enemy& e = *boss.definition;
  const int a = boss.action;
  for (int c = 0; c < kEnemyCells; ++c) {
    e.bulletCount[a][c] = boss.savedBulletCount[c];
    e.fireTime[a][c] = boss.savedFireTime[c];
    boss.emitterAngle[c] = 0.0f;
  }
}

void BeginBossAction(EnemyTask& boss, int a) {
  boss.action = a;
  boss.time = 0.0f;
  boss.frame = 0;
  boss.definition->startX = boss.x;
  boss.definition->startY = boss.y;
}

void AdvanceBossClock(EnemyTask& boss) {
  boss.frame += g_TimeStep;
  // Time is rebuilt from the whole frame count, so the half does not pile up: at frame 7 with a
  // step of 0 it reads 7.5 however often this runs.
  boss.time = static_cast<float>(boss.frame) + (g_TimeStep == 0 ? 0.5f : 0.0f);
}

void StraightBossMove(EnemyTask& boss, int a) {
  const Enemy& e = *boss.definition;
  const float t = boss.time;
  // The clock advances after the move, so the first frame has t = 0 and stays at the base point.
  // With speed 4, acceleration 2 and no phase correction, t = 3 gives 12 + 9 = 21.
  const float d = (e.phaseAngle[a][0] + e.speed[a]) * t + e.acceleration[a] * 0.5f * t * t;
  boss.phaseValue[0] = d;
  boss.offsetX = d * boss.dirX;
  boss.offsetY = d * boss.dirY;
  boss.UpdatePlacement();
  AdvanceBossClock(boss);
}

bool BossNear(const EnemyTask& boss, float tx, float ty, float reach) {
  return tx - reach <= boss.x && boss.x <= tx + reach && ty - reach <= boss.y && boss.y <= ty + reach;
}

// Call once per entrance: a second call before the restore would save 9999 as the old values.
void HoldBossDefences(Enemy& record, SavedDefences& saved) {
  saved = {record.nearDefence, record.farDefence, record.arsMagnaDefence};
  record.nearDefence = kHeldDefence;
  record.farDefence = kHeldDefence;
  record.arsMagnaDefence = kHeldDefence;
}

void RestoreBossDefences(Enemy& record, const SavedDefences& saved) {
  record.nearDefence = saved[0];
  record.farDefence = saved[1];
  record.arsMagnaDefence = saved[2];
}

void StartBossForm(Enemy& record, const SavedDefences& saved, int voiceClip) {
  RestoreBossDefences(record, saved);
  g_BossTitleCardState = 128;
  PostBossEffect(kBossFormStartChannel);
  PostBossVoice(voiceClip, 3);
}

void CountBossFormTimer(int form) {
  // Rejects a negative form before the cast, which would turn it into a huge index.
  if (form < 0 || form >= static_cast<int>(g_BossFormTime.size())) return;
  g_BossFormTime[static_cast<std::size_t>(form)] -= g_TimeStep;
}

// --- Overlays.

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000u;

bool Charging(const EnemyTask& boss) {
  const int a = boss.action;
  return a >= 0 && a < kEnemyActions && boss.definition->charge[static_cast<std::size_t>(a)] != 0;
}

// A letter square of half size h centred `lift` above the hit centre.
QuadCorners LetterSquare(const EnemyTask& boss, float lift, float h) {
  const float cx = boss.hitCentre[0];
  const float cy = boss.hitCentre[1] - lift;
  return RectCorners(cx - h, cx + h, cy - h, cy + h);
}

void DrawLetter(const BossOverlayContext& c, const EnemyTask& boss, plat::Texture* letter, int frames,
                std::uint32_t& flashColour) {
  float half = 0.0f;
  std::uint32_t colour = 0;
  if (!LetterLook(frames, &half, &colour)) return;
  // The flash uses the colour passed in, then turns it white for the overlays that follow.
  if (frames <= 5) {
    DrawQuadRepeated(c.device, c.quad, c.flash, boss.spriteCorners, flashColour, c.mirror, 2);
    flashColour = kOpaqueWhite;
  }
  DrawQuad(c.device, c.quad, letter, LetterSquare(boss, c.lift, half), colour, 1);
}

}  // namespace

bool LetterLook(int frames, float* halfSize, std::uint32_t* colour) {
  if (frames <= 5) {
    *halfSize = 25.0f * static_cast<float>(frames);
    *colour = kOpaqueWhite;
    return true;
  }
  // Each colour byte loses 4 a frame while alpha stays full. At frame 64 the loss is 59 x 4 = 236,
  // leaving 0xFF131313; past 63 steps a byte would borrow from its neighbour.
  if (frames <= 64) {
    *halfSize = 128.0f;
    *colour = kOpaqueWhite - static_cast<std::uint32_t>(frames - 5) * 0x040404u;
    return true;
  }
  return false;
}

void DrawCounterBlink(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour) {
  // The engine's blink counter: lit while 0..9, dark while -10..-1.
  std::int32_t& blink = boss.counterFlash;
  if (blink >= 0) {
    DrawQuadRepeated(c.device, c.quad, c.flash, boss.spriteCorners, kOpaqueRed, c.mirror, 4);
    colour = kOpaqueWhite;
  }
  blink += g_TimeStep;
  if (blink == 10) blink = -10;
}

QuadCorners ChargeAuraQuad(const EnemyTask& boss) {
  // Half sizes of 60 by 60 widen the quad by 20 at each side and 5 at top and bottom. Below 20
  // wide or 45 high the margin turns negative and the quad shrinks.
  const float wx = 0.5f * boss.halfWidth - 10.0f;
  const float wy = boss.halfHeight / 3.0f - 15.0f;
  const QuadCorners& s = boss.spriteCorners;
  return RectCorners(s.corner[0].x - wx, s.corner[2].x + wx, s.corner[0].y - wy, s.corner[2].y + wy);
}

void DrawChargeAura(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour) {
  if (!Charging(boss)) return;
  // Eight images of five frames each make a cycle of 40; frame 37 shows image 7.
  plat::Texture* frame = g_ChargeAuraTextures[(boss.auraFrame / 5) % 8];
  DrawQuadRepeated(c.device, c.quad, frame, ChargeAuraQuad(boss), kOpaqueWhite, c.mirror, 2);
  boss.auraFrame = static_cast<std::uint8_t>(boss.auraFrame + g_TimeStep);
  if (boss.auraFrame >= 40) boss.auraFrame = 0;
  colour = kOpaqueWhite;
}

void DrawChargeLettering(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour,
                         void (*startSounds)()) {
  if (boss.chargePending != 0) {
    boss.chargePending = 0;
    boss.chargeAnimFrame = 0;
    if (startSounds != nullptr) startSounds();
  }
  // Stepped before drawing, so a fresh start at a step of 1 first shows frame 1.
  boss.chargeAnimFrame += g_TimeStep;
  DrawLetter(c, boss, g_ChargeLetterTexture, boss.chargeAnimFrame, colour);
}

void DrawCounterLettering(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour) {
  boss.counterAnimFrame += g_TimeStep;
  // 65 is just past the last frame LetterLook accepts, so the letter stays hidden until the
  // counter is set lower.
  if (boss.counterAnimFrame > 64) boss.counterAnimFrame = 65;
  DrawLetter(c, boss, g_CounterLetterTexture, boss.counterAnimFrame, colour);
}
