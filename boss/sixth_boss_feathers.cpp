// Form 3 turns its class-B bullets into bunches of feathers at the moment
// they would take their second step.
#include <cstdlib>

#include "boss/boss_forms.h"
#include "boss/sixth_boss.h"
#include "core/globals.h"
#include "core/random.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/feather.h"

namespace {

constexpr int kBurstParticles = 5;

// Difficulties outside 1 to 4 give no feathers, yet the caller still spends the particles and
// removes the bullet.
int FeathersPerBurst(int difficulty) {
  switch (difficulty) {
    case 1: return 3;
    case 2: return 5;
    case 3: return 7;
    case 4: return 10;
    default: return 0;
  }
}

}  // namespace

// Walks the class-B list once a call, and does nothing while that list has not been made.
void SixthBoss::BurstFeathers() {
  if (g_EBulletTypeBList == nullptr) return;
  const int feathers = FeathersPerBurst(g_Difficulty);
  TaskIter it(g_EBulletTypeBList);
  while (it.HasNext()) {
    auto& b = *static_cast<EBulletTypeB*>(it.Next());
    // Tests for equality, so a bullet already past its change frame stays a plain bullet.
    if (b.frame != b.steps[1].changeFrame) continue;
    for (int i = 0; i < feathers; ++i) MakeFeather(b.x, b.y, 3.0f, 0.2f);
    // Particle spread in whole pixels: 6.5 becomes 6, giving offsets of 0 to 5 either way. Zero
    // must skip the modulo below.
    const auto s = static_cast<std::uint32_t>(b.hitHalfHeight > 0.0f ? static_cast<int>(b.hitHalfHeight) : 0);
    for (int i = 0; i < kBurstParticles; ++i) {
      const std::uint32_t rx = g_Random.Next();
      const std::uint32_t ry = g_Random.Next();
      auto dx = static_cast<float>(s == 0 ? 0u : rx % s);
      auto dy = static_cast<float>(s == 0 ? 0u : ry % s);
      if ((g_Random.Next() & 1u) != 0) dx = -dx;
      if ((g_Random.Next() & 1u) != 0) dy = -dy;
      g_Random.Next();  // not used
      g_Random.Next();  // flips the sign of a zero term
      // The signed remainder runs from -359 to 359, so the absolute value is 0 to 359.
      const int angle = std::abs(static_cast<std::int32_t>(g_Random.Next()) % 360);
      g_BossServices.photon(b.x + dx, b.y + dy, angle, 3.0f);
    }
    it.EraseCurrent();
  }
}
