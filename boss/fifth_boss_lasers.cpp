// The last form's beams from the screen edges: cells 8 and 9 of the action
// are placed on the edges (their fire points are screen positions here),
// stepped along them shot by shot, or fired all at once.
#include <new>

#include "boss/fifth_boss.h"
#include "core/random.h"
#include "enemy/laser_type_a.h"

namespace {

constexpr std::size_t k8 = 8;
constexpr std::size_t k9 = 9;
constexpr std::int8_t kAimAngle = 1;
constexpr std::int8_t kAimHeroine = 2;
constexpr int kLook8 = 2;
constexpr int kLook9 = 3;

std::uint32_t Roll() { return g_EnemyRandom.Next(); }
// A jitter below x (x is at least 1).
float Jitter(int x) { return static_cast<float>(Roll() % static_cast<std::uint32_t>(x < 1 ? 1 : x)); }

// A view of one action's cells in the stage record. x, y and Aim write to the record itself, so a
// setup overwrites the action's fire points, and the firing code reads them from there.
struct Cells {
  Enemy& e;
  std::size_t a;
  float& x(std::size_t c) { return e.fireX[a][c]; }
  float& y(std::size_t c) { return e.fireY[a][c]; }
  void Aim(std::size_t c, std::int8_t target, float angle) {
    e.bulletMoveTarget[a][c] = target;
    e.bulletTargetX[a][c] = angle;
  }
  int N(std::size_t c) const { return LaserCellCount(e.warpCount[a][c]); }
  // The spacing of N beams along an edge, rounded down: 5 beams across 639 give 127. N is at least
  // 1, so these divisions never meet zero.
  int W(std::size_t c) const { return 639 / N(c); }
  int H(std::size_t c) const { return 479 / N(c); }
  // 1118 is 639 + 479: a 45-degree beam must start up to a whole field height beyond the side to
  // reach the far corner there.
  int D(std::size_t c) const { return 1118 / N(c); }
};

}  // namespace

// The start point, angle and bullet values are taken from the record at the moment of the call, so
// callers set or step the record around it.
void FifthBoss::LaunchLaser(int cell, float dx, float dy, int look) {
  if (g_LaserTypeAList == nullptr) return;
  void* slot = LaserTypeA::PoolTake();
  // With the pool full the beam is dropped without a sign to the caller, which still counts the
  // shot.
  if (slot == nullptr) return;
  const Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  const auto c = static_cast<std::size_t>(cell);
  ::new (slot) LaserTypeA(e.fireX[a][c], e.fireY[a][c], dx, dy, e.bulletAttack[a][c], e.bulletRoam[a][c],
                          e.bulletSpeed[a][c], e.bulletAcceleration[a][c], e.bulletSpeedLimit[a][c],
                          static_cast<std::uint8_t>(e.bulletMoveTarget[a][c]), e.bulletTargetX[a][c],
                          e.bulletTargetY[a][c], facingLeft, serial, look, 0.0f);
}

// --- Setups.

namespace {

// Unless every beam goes at once, the start points move back one step so
// that the first beam lands on them.
void StepBack(Cells& s, const std::array<float, 2>& step8, const std::array<float, 2>& step9, bool both) {
  // With 5 beams and a jitter of 40, the start 40 is stored as -87; the first shot adds the step
  // of 127 and lands on 40, the next on 167.
  s.x(k8) -= step8[0];
  s.y(k8) -= step8[1];
  if (!both) return;
  s.x(k9) -= step9[0];
  s.y(k9) -= step9[1];
}

}  // namespace

// Cell 8 sits on the edge that laserEdge names (0 top, 1 bottom, 2 right, otherwise left), and
// cell 9 on an adjacent edge picked by laserReverse. The edge coordinate lies 30 pixels outside
// the field. Angles are in degrees with y pointing down, so 90 fires down and 270 up.
void FifthBoss::SetupCrossLasers() {
  Cells s{*definition, static_cast<std::size_t>(action)};
  const bool rev = laserReverse != 0;
  const auto w8 = static_cast<float>(s.W(k8));
  const auto w9 = static_cast<float>(s.W(k9));
  const auto h8 = static_cast<float>(s.H(k8));
  // Each case below sets one axis of a step; a leftover on the other axis from an earlier setup
  // would make the row drift.
  laserStep8 = {0.0f, 0.0f};
  laserStep9 = {0.0f, 0.0f};
  switch (laserEdge) {
    case 0:
    case 1:
      s.Aim(k8, kAimAngle, laserEdge == 0 ? 90.0f : 270.0f);
      s.y(k8) = laserEdge == 0 ? -30.0f : 509.0f;
      if (rev) {
        s.x(k8) = 639.0f - Jitter(s.W(k8));
        laserStep8[0] = -w8;
      } else {
        s.x(k8) = Jitter(s.W(k8));
        laserStep8[0] = w8;
      }
      s.x(k9) = rev ? 669.0f : -30.0f;
      s.Aim(k9, kAimAngle, rev ? 180.0f : 0.0f);
      if (laserEdge == 0) {
        s.y(k9) = Jitter(s.H(k9));
        laserStep9[1] = rev ? w9 : w8;
      } else {
        s.y(k9) = 479.0f + Jitter(s.H(k9));
        laserStep9[1] = -w8;
      }
      break;
    default:
      s.x(k8) = laserEdge == 2 ? 669.0f : -30.0f;
      s.Aim(k8, kAimAngle, laserEdge == 2 ? 180.0f : 0.0f);
      if (rev) {
        s.y(k8) = Jitter(s.H(k8));
        laserStep8[1] = h8;
      } else {
        s.y(k8) = 479.0f - Jitter(s.H(k8));
        laserStep8[1] = -h8;
      }
      s.y(k9) = rev ? -30.0f : 509.0f;
      s.Aim(k9, kAimAngle, rev ? 90.0f : 270.0f);
      if (laserEdge == 2) {
        s.x(k9) = 639.0f - Jitter(s.W(k9));
        laserStep9[0] = -w9;
      } else {
        s.x(k9) = 0.0f - Jitter(s.W(k9));
        laserStep9[0] = w9;
      }
      break;
  }
  laserShotsLeft = s.N(k9);
  if (laserAllAtOnce == 0) StepBack(s, laserStep8, laserStep9, true);
}

void FifthBoss::SetupDiagonalLasers() {
  Cells s{*definition, static_cast<std::size_t>(action)};
  const bool rev = laserReverse != 0;
  const bool slot8OnTop = laserEdge == 0 || laserEdge == 1;
  for (std::size_t c : {k8, k9}) {
    // True for exactly one of the two cells, so they take opposite edges.
    const bool top = (c == k8) == slot8OnTop;
    const int d = s.D(c);
    s.y(c) = top ? -30.0f : 509.0f;
    auto& step = c == k8 ? laserStep8 : laserStep9;
    if (rev) {
      // Reversed beams lean left, so the row starts beyond the right end and steps left: 135 is
      // down and left, 225 up and left.
      s.x(c) = 1118.0f - Jitter(d);
      step = {-static_cast<float>(d), 0.0f};
      s.Aim(c, kAimAngle, top ? 135.0f : 225.0f);
    } else {
      s.x(c) = -479.0f + Jitter(d);
      step = {static_cast<float>(d), 0.0f};
      s.Aim(c, kAimAngle, top ? 45.0f : 315.0f);
    }
  }
  laserShotsLeft = s.N(k9);
  if (laserAllAtOnce == 0) StepBack(s, laserStep8, laserStep9, true);
}

// Both cells stay at the middle of opposite edges and only their angles move, so element 0 of each
// step holds degrees, not pixels. There is no step back, because FireRotatingLasers launches at
// the stored angle and adds the step afterwards.
void FifthBoss::SetupRotatingLasers() {
  Cells s{*definition, static_cast<std::size_t>(action)};
  const bool rev = laserReverse != 0;
  const auto n8 = static_cast<float>(s.N(k8));
  const auto n9 = static_cast<float>(s.N(k9));
  const float plus = rev ? 180.0f : -180.0f;  // the turn of the first-named cell
  float start = rev ? 0.0f : 180.0f;
  switch (laserEdge) {
    case 0:
      s.x(k8) = s.x(k9) = 319.5f;
      s.y(k8) = -30.0f;
      s.y(k9) = 509.0f;
      // Not reversed and with 6 beams each, cell 8 fires at 180, 150, 120, 90, 60 and 30, turning
      // from left through down, while cell 9 climbs from 180 to 330 through straight up.
      laserStep8 = {plus / n8, 0.0f};
      laserStep9 = {-plus / n9, 0.0f};
      break;
    case 1:
      s.x(k8) = s.x(k9) = 319.5f;
      s.y(k8) = 509.0f;
      s.y(k9) = -30.0f;
      laserStep8 = {-plus / n8, 0.0f};
      laserStep9 = {plus / n9, 0.0f};
      break;
    case 2:
      s.x(k8) = -30.0f;
      s.x(k9) = 669.0f;
      s.y(k8) = s.y(k9) = 239.5f;
      laserStep8 = {plus / n8, 0.0f};
      laserStep9 = {-plus / n9, 0.0f};
      start = rev ? 270.0f : 90.0f;
      break;
    default:
      s.x(k8) = 669.0f;
      s.x(k9) = -30.0f;
      s.y(k8) = s.y(k9) = 239.5f;
      laserStep8 = {plus / n9, 0.0f};
      laserStep9 = {-plus / n8, 0.0f};
      start = rev ? 270.0f : 90.0f;
      break;
  }
  s.Aim(k8, kAimAngle, start);
  s.Aim(k9, kAimAngle, start);
  laserShotsLeft = s.N(k9);
}

void FifthBoss::SetupAimedLasers() {
  Cells s{*definition, static_cast<std::size_t>(action)};
  const bool rev = laserReverse != 0;
  for (std::size_t c : {k8, k9}) s.e.bulletMoveTarget[s.a][c] = kAimHeroine;
  if (laserEdge == 0 || laserEdge == 1) {
    const bool slot8OnTop = laserEdge == 0;
    for (std::size_t c : {k8, k9}) {
      const bool top = (c == k8) == slot8OnTop;
      const int w = s.W(c);
      s.y(c) = top ? -30.0f : 509.0f;
      auto& step = c == k8 ? laserStep8 : laserStep9;
      if (rev) {
        s.x(c) = 639.0f - Jitter(w);
        step = {-static_cast<float>(w), 0.0f};
      } else {
        s.x(c) = top ? Jitter(w) : 0.0f - Jitter(w);
        step = {static_cast<float>(w), 0.0f};
      }
    }
  } else {
    for (std::size_t c : {k8, k9}) {
      const bool right = (c == k8) == (laserEdge == 2);
      const int h = s.H(c);
      s.x(c) = right ? 669.0f : -30.0f;
      auto& step = c == k8 ? laserStep8 : laserStep9;
      if (rev) {
        s.y(c) = Jitter(h);
        step = {0.0f, static_cast<float>(h)};
      } else {
        s.y(c) = 479.0f + Jitter(h);
        step = {0.0f, -static_cast<float>(h)};
      }
    }
  }
  // One shot above N: with 5 beams on the top edge, the all-at-once row has offsets of 0 to 5
  // steps, or 0 to 635 pixels at a spacing of 127.
  laserShotsLeft = s.N(k9) + 1;
}

void FifthBoss::SetupEdgeSweep() {
  Cells s{*definition, static_cast<std::size_t>(action)};
  const bool rev = laserReverse != 0;
  const int w = s.W(k8);
  const int h = s.H(k8);
  s.e.bulletMoveTarget[s.a][k8] = kAimHeroine;
  switch (laserEdge) {
    case 0:
    case 1:
      s.y(k8) = laserEdge == 0 ? -30.0f : 509.0f;
      if (rev) {
        s.x(k8) = 639.0f - Jitter(w);
        laserStep8 = {-static_cast<float>(w), 0.0f};
      } else {
        s.x(k8) = laserEdge == 0 ? Jitter(w) : 0.0f - Jitter(w);
        laserStep8 = {static_cast<float>(w), 0.0f};
      }
      break;
    default:
      s.x(k8) = laserEdge == 2 ? 669.0f : -30.0f;
      if (rev) {
        s.y(k8) = Jitter(h);
        laserStep8 = {0.0f, static_cast<float>(h)};
      } else {
        s.y(k8) = 479.0f + Jitter(h);
        laserStep8 = {0.0f, -static_cast<float>(h)};
      }
      break;
  }
  laserShotsLeft = s.N(k9);
  // The sweep goes shot by shot whatever laserAllAtOnce says, so its step back has no condition,
  // and it moves cell 8 alone.
  StepBack(s, laserStep8, laserStep9, false);
}

// --- Firing.

void FifthBoss::FireLaserPair() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  // The test is for equality, so a fire time that frame jumps over is missed along with the later
  // shots of the row. Cell 8's time serves both cells.
  if (frame != e.fireTime[a][k8] || laserShotsLeft <= 0) return;
  if (laserAllAtOnce != 0) {
    for (int i = 0; i < laserShotsLeft; ++i) {
      const auto f = static_cast<float>(i);
      LaunchLaser(8, f * laserStep8[0], f * laserStep8[1], kLook8);
      LaunchLaser(9, f * laserStep9[0], f * laserStep9[1], kLook9);
    }
    return;
  }
  LaunchLaser(8, laserStep8[0], laserStep8[1], kLook8);
  LaunchLaser(9, laserStep9[0], laserStep9[1], kLook9);
  for (std::size_t c : {k8, k9}) e.fireTime[a][c] += e.splitTime[a][c];
  e.fireX[a][k8] += laserStep8[0];
  e.fireY[a][k8] += laserStep8[1];
  e.fireX[a][k9] += laserStep9[0];
  e.fireY[a][k9] += laserStep9[1];
  --laserShotsLeft;
}

void FifthBoss::FireRotatingLasers() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (frame != e.fireTime[a][k8] || laserShotsLeft <= 0) return;
  if (laserAllAtOnce != 0) {
    const float angle8 = e.bulletTargetX[a][k8];
    const float angle9 = e.bulletTargetX[a][k9];
    for (int i = 0; i < laserShotsLeft; ++i) {
      const auto f = static_cast<float>(i);
      // LaunchLaser has no angle argument, so each beam's angle goes into the record just for its
      // launch. The saved start angles are put back after the loop.
      e.bulletTargetX[a][k8] = angle8 + f * laserStep8[0];
      e.bulletTargetX[a][k9] = angle9 + f * laserStep9[0];
      LaunchLaser(8, 0.0f, 0.0f, kLook8);
      LaunchLaser(9, 0.0f, 0.0f, kLook9);
    }
    e.bulletTargetX[a][k8] = angle8;
    e.bulletTargetX[a][k9] = angle9;
    return;
  }
  LaunchLaser(8, 0.0f, 0.0f, kLook8);
  LaunchLaser(9, 0.0f, 0.0f, kLook9);
  for (std::size_t c : {k8, k9}) e.fireTime[a][c] += e.splitTime[a][c];
  e.bulletTargetX[a][k8] += laserStep8[0];
  e.bulletTargetX[a][k9] += laserStep9[0];
  --laserShotsLeft;
}

void FifthBoss::FireEdgeSweep() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  // bulletCount is the sweep's total over all its edges, spent in the record itself;
  // laserShotsLeft counts the current edge only.
  if (frame != e.fireTime[a][k8] || e.bulletCount[a][k8] <= 0) return;
  LaunchLaser(8, laserStep8[0], laserStep8[1], kLook8);
  e.fireTime[a][k8] += e.splitTime[a][k8];
  e.fireX[a][k8] += laserStep8[0];
  e.fireY[a][k8] += laserStep8[1];
  --laserShotsLeft;
  e.bulletCount[a][k8] = static_cast<std::int16_t>(e.bulletCount[a][k8] - 1);
  // The turn comes below zero, not at zero: from a count of 5, the sixth shot on an edge brings -1
  // and rounds the corner.
  if (laserShotsLeft >= 0) return;
  // Round the screen to the next edge, keeping the direction of the circuit.
  const bool rev = laserReverse != 0;
  // From the top, unreversed, the path is 0, 2, 1, 3 and back to 0, clockwise; reversed it is 0,
  // 3, 1, 2. laserReverse changes on the way because its sense depends on the edge: leftwards on
  // top and bottom, downwards on the sides.
  switch (laserEdge) {
    case 0:
      laserEdge = rev ? 3 : 2;
      laserReverse = 1;
      break;
    case 1:
      laserEdge = rev ? 3 : 2;
      laserReverse = 0;
      break;
    case 2:
      laserEdge = rev ? 1 : 0;
      laserReverse = 1;
      break;
    default:
      laserEdge = rev ? 1 : 0;
      laserReverse = 0;
      break;
  }
  // This sets a new start, step and count with a fresh jitter. The fire time and bulletCount carry
  // over, so the rhythm runs on round the corner.
  SetupEdgeSweep();
}
