/*
 * Picks a branch by heroine and variant, updates that special's objects, then takes one from the
 * timer they all share. While the timer is 0 nothing runs, but a pending request zeroes the meteor
 * delays, which starts all four spawners at once and also arms the spirit summoning. Branches with
 * something to clean up do it when the timer reads 1, before the countdown takes it to 0.
 */
#include "player/ars_magna_control.h"

#include <new>

#include "core/globals.h"
#include "core/random.h"
#include "core/task_list.h"
#include "player/ars_magna_black.h"
#include "player/ars_magna_meteor.h"
#include "player/ars_magna_spilit.h"
#include "player/list_walk.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

std::array<std::int32_t, 4> g_MeteorDelay = {};
std::int32_t g_MeteorsLeft = 0;
int g_PowerUpBonusGiven = 0;

namespace {

constexpr int kSpecialChannel = 12;
constexpr std::int32_t kMeteorsARain = 20;
constexpr int kMostSpirits = 4;

// The meteor spawners' regions: start corner, end corner.
struct MeteorSpawner {
  float startX, startY, endX, endY;
};
constexpr MeteorSpawner kMeteorSpawners[4] = {
    {-320.0f, -600.0f, 0.0f, 0.0f},
    {0.0f, -600.0f, 480.0f, 0.0f},
    {-320.0f, -360.0f, 160.0f, 240.0f},
    {0.0f, -360.0f, 320.0f, 240.0f},
};

void AddPowerUpBonus(float sign) {
  PlayerDate& p = g_PlayerDate;
  p.meleeReach += 50.0f * sign;
  p.meleeAngle += 20.0f * sign;
  p.meleeGaugeRate += 3.0f * sign;
}

void RainMeteors() {
  for (int i = 0; i < 4; ++i) {
    std::int32_t& delay = g_MeteorDelay[static_cast<std::size_t>(i)];
    if (delay == 0) {
      const MeteorSpawner& s = kMeteorSpawners[i];
      // The delay goes in by reference and is refilled there. With no meteors left it stays 0, so
      // this branch and its sound request repeat every frame.
      SpawnArsMagnaMeteor(s.startX, s.startY, s.endX, s.endY, delay);
      PostEffectRequest(kSpecialChannel, 1);
    } else {
      delay -= 1;
    }
  }
  // Tested after the spawners, or the still empty list would end the rain on its first frame.
  // Tested before the update, so the last meteor's removal is noticed one frame later.
  if (g_ArsMagnaMeteorList->Empty()) g_ArsMagnaTimer = 1;
  g_ArsMagnaMeteorList->UpdateAll();
}

// One spirit more with each use, or, with four, all of them marked for the
// wide formation; the marked ones are dismissed when the special ends.
void SummonSpirit() {
  PlayerDate& p = g_PlayerDate;
  // Serves as a once-per-use latch: the release zeroes it, and the 1 set here blocks later frames.
  if (g_MeteorDelay[0] == 0) {
    g_MeteorDelay[0] = 1;
    if (p.spiritCount < kMostSpirits) {
      if (void* slot = ArsMagnaSpilit::PoolTake()) {
        p.spiritCount += 1;
        ::new (slot) ArsMagnaSpilit(p.spiritCount, p.attack);
      }
      PostEffectRequest(kSpecialChannel, 1);
    } else {
      g_ArsMagnaSpilitList->MarkAll(&ArsMagnaSpilit::wideFormation);
    }
  }
  if (g_ArsMagnaTimer != 1) return;
  WalkList<ArsMagnaSpilit>(g_ArsMagnaSpilitList, [&p](ArsMagnaSpilit& spirit, TaskIter&) {
    // Returning true stops the walk at the first unmarked spirit. Resetting the count below lets
    // the next use begin again at type 1.
    if (spirit.wideFormation == 0) return true;
    spirit.phase = 5;
    spirit.frame = 0;
    p.spiritCount = 0;
    return false;
  });
}

}  // namespace

void GivePowerUpBonus() {
  AddPowerUpBonus(1.0f);
  g_PowerUpBonusGiven = 1;
}

bool TakeBackPowerUpBonus() {
  if (g_PowerUpBonusGiven == 0) return false;
  AddPowerUpBonus(-1.0f);
  g_PowerUpBonusGiven = 0;
  return true;
}

void SpawnArsMagnaMeteor(float startX, float startY, float endX, float endY, std::int32_t& delay) {
  if (g_MeteorsLeft == 0) return;
  // Drawn in separate statements because the order of evaluating constructor arguments is not
  // fixed. Drawing before taking a slot keeps the sequence the same when the pool has none.
  const std::uint32_t r1 = g_EnemyRandom.Next();
  const std::uint32_t r2 = g_EnemyRandom.Next();
  const std::uint32_t r3 = g_EnemyRandom.Next();
  const std::uint32_t r4 = g_EnemyRandom.Next();
  const std::uint32_t r5 = g_EnemyRandom.Next();
  if (void* slot = ArsMagnaMeteor::PoolTake()) {
    ::new (slot) ArsMagnaMeteor(startX + static_cast<float>(r1 % 320), startY + static_cast<float>(r2 % 240),
                                endX + static_cast<float>(r3 % 320), endY + static_cast<float>(r4 % 240),
                                static_cast<std::int32_t>(r5 % 20 + 20));
  }
  // A draw of 47 gives 27: the next 27 frames count down to 0 and the one after fires.
  delay = static_cast<std::int32_t>(g_EnemyRandom.Next() % 20 + 20);
  g_MeteorsLeft -= 1;
}

void UpdateArsMagna() {
  const int heroine = g_PlayerDate.heroine;
  const bool first = g_PlayerDate.arsMagnaVariant != 0;
  if (g_ArsMagnaTimer == 0) {
    // A cut-in is under way: the spawners start afresh.
    if (g_ArsMagnaRequest != 0) {
      g_MeteorDelay.fill(0);
      if (heroine == 2 && first) g_MeteorsLeft = kMeteorsARain;
    }
    return;
  }
  if (heroine == 1 && first) {
    UpdateList(g_ArsMagnaBlackList);
    UpdateList(g_ArsMagnaMiniBlackList);
  } else if (heroine == 1) {
    UpdateList(g_MagicBackGroundList);
    if (g_ArsMagnaTimer == 1) {
      ClearList(g_MagicBackGroundList);
      // A pause can hold the timer at 1 and repeat this branch; the given mark stops a second
      // subtraction.
      TakeBackPowerUpBonus();
    }
  } else if (heroine == 2 && first) {
    RainMeteors();
  } else if (heroine == 2) {
    SummonSpirit();
  } else {
    UpdateList(g_ArsMagnaDSpiralList);
    UpdateList(g_MagicBackGroundList);
    if (g_ArsMagnaTimer == 1) {
      ClearList(g_MagicBackGroundList);
      if (first) g_TimeStep = 1;
    }
  }
  if (g_Paused == 0) g_ArsMagnaTimer -= 1;
}
