/*
 * Builds a sub-shot at the heroine's current position and keeps both pointers, so they must
 * outlive it for the anchor to follow her.
 */
#include "player/player_sub_shot.h"

#include "core/renderer.h"

PlayerSubShot::PlayerSubShot(TaskList* owner, const float* ax, const float* ay, float subPower, float subSpan,
                             float subRate)
    : Move(owner, *ax, *ay), anchorX(ax), anchorY(ay), power(subPower), span(subSpan), rate(subRate) {}

QuadCorners PointCorners(float x, float y) {
  QuadCorners q;
  for (Point2f& c : q.corner) c = {x, y};
  return q;
}
