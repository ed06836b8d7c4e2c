/*
 * Rescales an enemy record in place, field by field, for each action, its two movement phases and
 * its bullet cells.
 */
#include "world/edit_units.h"

#include <cmath>

#include "core/trig_table.h"

namespace {

std::int32_t ColourOf(std::int32_t index) {
  // Values outside the table are kept as they are. An opaque ARGB colour is negative as a signed
  // number, so it passes through unchanged.
  if (index < 0 || index >= static_cast<std::int32_t>(kEnemyColours.size())) return index;
  return static_cast<std::int32_t>(kEnemyColours[static_cast<std::size_t>(index)]);
}

// ÷ 100, and for the shapes that read it as a curve angle × 10 into one turn.
float PhaseAngle(float stored, bool curve) {
  const float a = stored / 100.0f;
  // A stored -9000 is -90 degrees, or -900 tenths, which wraps to 2700 for a curve; other shapes
  // get -90.
  return curve ? WrapTenths(a * 10.0f) : a;
}

}  // namespace

// Must run just once on a record, since a second call would divide every scaled field again.
void ConvertToPlayUnits(Enemy& e) {
  e.size /= 10.0f;
  e.colour = ColourOf(e.colour);
  for (int a = 0; a < kEnemyActions; ++a) {
    e.speed[a] /= 100.0f;
    e.speedLimit[a] /= 100.0f;
    e.acceleration[a] /= 1000.0f;
    e.stopDistance[a] /= 10.0f;
    for (int p = 0; p < 2; ++p) {
      const int shape = e.moveShape[a][p];
      // Enemy movement reads shapes 0 and 3 as curve angles, while the bullets below do so for
      // shape 0 only.
      e.phaseAngle[a][p] = PhaseAngle(e.phaseAngle[a][p], shape == 0 || shape == 3);
    }
    e.childAngle[a] /= 10.0f;
    e.childReverse[a] /= 10.0f;
    e.childFanAngle[a] /= 10.0f;
    e.childLineSpeedStep[a] /= 100.0f;
    e.childLineAccelerationStep[a] /= 1000.0f;
    for (int c = 0; c < kEnemyCells; ++c) {
      e.bulletSpeed[a][c] /= 100.0f;
      e.bulletSpeedLimit[a][c] /= 100.0f;
      e.vortex[a][c] /= 100.0f;
      e.lineSpeedStep[a][c] /= 100.0f;
      e.bulletAcceleration[a][c] /= 1000.0f;
      e.gravity[a][c] /= 1000.0f;
      e.bulletSize[a][c] /= 1000.0f;
      e.lineAccelerationStep[a][c] /= 1000.0f;
      e.bulletColour[a][c] = ColourOf(e.bulletColour[a][c]);
      for (int p = 0; p < 2; ++p) {
        e.bulletPhaseAngle[a][c][p] = PhaseAngle(e.bulletPhaseAngle[a][c][p], e.bulletMoveShape[a][c][p] == 0);
      }
      e.fanAngle[a][c] /= 10.0f;
      e.burstAngle[a][c] /= 10.0f;
      e.splitAngle[a][c] /= 10.0f;
    }
  }
}
