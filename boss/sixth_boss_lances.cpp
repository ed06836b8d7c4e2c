// Form 3's Lance volleys: along an edge of the screen, diagonally across
// the top, or in a ring around the heroine; all at once or one by one.
#include "boss/sixth_boss.h"
#include "core/random.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/enemy_task.h"
#include "enemy/lance.h"
#include "world/player_date.h"

namespace {

constexpr int kLanceChannel = 30;
constexpr int kRingPattern = 6;
constexpr float kRingRadius = 200.0f;
// The fixed flight angle of patterns 0..5, degrees.
constexpr float kPatternAngle[6] = {0.0f, 180.0f, 90.0f, 270.0f, 60.0f, 120.0f};

}  // namespace

// Picks the volley's pattern, side, pacing and aim, then puts cell 8's launch point at the start.
// Run it before FireLanceVolley, which reads what it leaves behind.
void SixthBoss::SetUpLanceVolley(int ring) {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (ring != 0) {
    ringAngle = 0.0f;
    volleyPattern = kRingPattern;
  } else {
    volleyPattern = static_cast<std::int32_t>(g_EnemyRandom.Next() % 6u);
  }
  volleyAllAtOnce = static_cast<std::int32_t>(g_EnemyRandom.Next() & 1u);
  volleySide = static_cast<std::int32_t>(g_EnemyRandom.Next() & 1u);
  // The draw stands first in the test so that a ring uses it up too. A ring then aims at the
  // heroine whatever was drawn, which also keeps index 6 away from the six-entry angle table.
  if ((g_EnemyRandom.Next() & 1u) != 0 || volleyPattern == kRingPattern) {
    e.bulletMoveTarget[a][8] = static_cast<std::int8_t>(MoveTarget::Player);
  } else {
    e.bulletMoveTarget[a][8] = static_cast<std::int8_t>(MoveTarget::Angle);
    e.bulletTargetX[a][8] = kPatternAngle[volleyPattern];
  }
  const bool side = volleySide != 0;
  float& fx = e.fireX[a][8];
  float& fy = e.fireY[a][8];
  switch (volleyPattern) {
    case 0: fx = 0.0f; fy = side ? 0.0f : 480.0f; break;
    case 1: fx = 640.0f; fy = side ? 0.0f : 480.0f; break;
    case 2: fx = side ? 0.0f : 640.0f; fy = 0.0f; break;
    case 3: fx = side ? 0.0f : 640.0f; fy = 480.0f; break;
    case 4: fx = 0.0f; fy = 0.0f; break;
    case 5: fx = 640.0f; fy = 0.0f; break;
    default: {
      const Point2f h = HeroinePosition();
      // ringAngle counts tenths of a degree, 3600 to the turn, and is cut to a whole tenth here.
      const auto theta = static_cast<float>(static_cast<int>(ringAngle));
      fx = h.x + kRingRadius * CosTenths(theta);
      fy = side ? h.y + kRingRadius * SinTenths(theta) : h.y - kRingRadius * SinTenths(theta);
      break;
    }
  }
  g_EnemyRandom.Next();  // not used
  lancesLeft = e.warpCount[a][8];
}

// Moves cell 8's launch point one lance further. With 4 lances an upright edge goes by 120, a
// level one by 160.
void SixthBoss::AdvanceLaunchPoint() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  const auto n = static_cast<float>(e.warpCount[a][8]);
  const bool side = volleySide != 0;
  float& fx = e.fireX[a][8];
  float& fy = e.fireY[a][8];
  switch (volleyPattern) {
    case 0:
    case 1:
      fy += side ? 480.0f / n : -480.0f / n;
      break;
    case 2:
    case 3:
      fx += side ? 640.0f / n : -640.0f / n;
      break;
    case 4:
      // The diagonal patterns cover two thirds of the width: 4 lances step by about 106.7 each.
      fx += 640.0f / n / 1.5f;
      break;
    case 5:
      fx -= 640.0f / n / 1.5f;
      break;
    default: {
      if (side) {
        ringAngle += 3600.0f / n;
        if (ringAngle >= 3600.0f) ringAngle -= 3600.0f;
      } else {
        ringAngle -= 3600.0f / n;
        if (ringAngle < 0.0f) ringAngle += 3600.0f;
      }
      // The heroine is looked up again for each lance, so a ring fired one by one follows her.
      const Point2f h = HeroinePosition();
      const auto theta = static_cast<float>(static_cast<int>(ringAngle));
      fx = h.x + kRingRadius * CosTenths(theta);
      fy = side ? h.y + kRingRadius * SinTenths(theta) : h.y - kRingRadius * SinTenths(theta);
      break;
    }
  }
}

void SixthBoss::FireLanceVolley() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  // A count below 1 leaves here, before AdvanceLaunchPoint could divide by a zero warpCount.
  if (e.fireTime[a][8] != frame || lancesLeft < 1) return;
  auto one = [&] {
    BulletSpec cells[2];
    StepsFromCells(e, action, 8, serial, cells);
    MakeLance(e.fireX[a][8], e.fireY[a][8], cells, emitterAngle[4]);
    // The point moves on whether or not the spear was made.
    AdvanceLaunchPoint();
  };
  if (volleyAllAtOnce != 0) {
    for (int i = lancesLeft; i > 0; --i) one();
    PostBossEffect(kLanceChannel);
    // Emptying the count ends the volley, since fireTime stays as it was on this path.
    lancesLeft = 0;
    return;
  }
  one();
  // Books the next lance: from frame 1 with a split time of 5 they leave at 1, 6, 11 and 16.
  e.fireTime[a][8] += e.splitTime[a][8];
  e.fireTime[a][9] += e.splitTime[a][9];
  lancesLeft -= 1;
  PostBossEffect(kLanceChannel);
}
