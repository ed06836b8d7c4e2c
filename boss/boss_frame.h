// What every boss class shares on top of the enemy engine: leaving and
// entering an action by its own logic, holding the defences through an
// entrance, the start of a form (title card, sound and voice), the form
// timer, straight moves from the base point, the sound requests and the
// charge and counter overlays of the draw.
#pragma once

#include <array>
#include <cstdint>

#include "world/enemy_record.h"
#include "enemy/enemy_task.h"

namespace plat {
class Texture;
}

// Sound channels the bosses post on.
inline constexpr int kBossFormStartChannel = 24;
inline constexpr int kBossChargeChannel = 22;
inline constexpr int kBossChargeStage1Channel = 26;
inline constexpr int kBossChargeOtherChannel = 28;
inline constexpr int kBossExplosionChannel = 21;

// Defences held while an entrance runs.
inline constexpr std::int16_t kHeldDefence = 9999;
using SavedDefences = std::array<std::int16_t, 3>;  // near, far, Ars Magna

// An effect request (unless effects are off, and only over a request of no
// higher priority) and a boss voice request with its clip.
void PostBossEffect(int channel, int priority = 1);
void PostBossVoice(int clip, int priority);
// A clip drawn from g_Random: base + r mod 3. The number is drawn whether or
// not voices are on.
void PostRandomBossVoice(int base, int priority);

// Leaving the current action: its authored bullet counts and fire times go
// back into the record and the emitter angles are cleared.
void LeaveBossAction(EnemyTask& boss);
// The current action's bullet counts and fire times as authored.
void SaveBossCells(EnemyTask& boss);
// Entering action a at the current position: its clock starts, its path
// starts where the boss stands; `settings` (the class's own choices of
// target and pose) run before the movement is aimed.
void BeginBossAction(EnemyTask& boss, int a);
template <class Settings>
void EnterBossAction(EnemyTask& boss, int a, Settings settings) {
  BeginBossAction(boss, a);
  settings();
  boss.StartMovement();
  SaveBossCells(boss);
}
inline void EnterBossAction(EnemyTask& boss, int a) {
  EnterBossAction(boss, a, [] {});
}

// The path clock after a move made by the class itself.
void AdvanceBossClock(EnemyTask& boss);
// One frame of a straight run of action a from the base point:
// d = (phase correction + speed) t + acceleration t^2 / 2 along the heading.
void StraightBossMove(EnemyTask& boss, int a);
// Within `reach` of (tx, ty) on both axes, limits included.
bool BossNear(const EnemyTask& boss, float tx, float ty, float reach);

// The three defences held at 9999 (the old values kept), and given back.
void HoldBossDefences(Enemy& record, SavedDefences& saved);
void RestoreBossDefences(Enemy& record, const SavedDefences& saved);
// The end of an entrance: defences back, the title card requested, the form
// start sound and the boss's voice clip at priority 3.
void StartBossForm(Enemy& record, const SavedDefences& saved, int voiceClip);
// The form timer of `form` counts down by the frame step.
void CountBossFormTimer(int form);

// --- Overlays, drawn with additive blending after the sprite. `colour` is
// the flash colour; it turns opaque white once an overlay has been drawn.
struct BossOverlayContext {
  plat::GraphicsDevice* device = nullptr;
  plat::VertexBuffer* quad = nullptr;
  plat::Texture* flash = nullptr;  // the flash image (the charge pose's frame)
  int mirror = 0;                  // the sprite's mirror flag
  float lift = 0.0f;               // letters stand this far above the hit centre
};
// In the counter action, while the blink counter is lit: the flash image
// four times in opaque red. The counter steps 10 lit, 10 dark.
void DrawCounterBlink(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour);
// While the action has a charge: the aura's frame twice on the widened
// sprite quad.
void DrawChargeAura(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour);
// The sprite quad widened to the aura's quad.
QuadCorners ChargeAuraQuad(const EnemyTask& boss);
// The charge start: a pending start restarts the lettering and posts the
// class's sounds; the flash, then the growing and fading letter.
void DrawChargeLettering(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour,
                         void (*startSounds)());
// The counter lettering, grown and faded the same way, held at 65 after.
void DrawCounterLettering(const BossOverlayContext& c, EnemyTask& boss, std::uint32_t& colour);
// Half size and colour of a letter `frames` into its show: 25 x frames up to
// 5, then 128 fading by 0x040404 a frame up to 64; false after that.
bool LetterLook(int frames, float* halfSize, std::uint32_t* colour);
