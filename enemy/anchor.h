// The stage-3 boss's anchors. A summoned anchor (mode 0) flies out from the
// boss; when it reaches its action 2 it sets every anchor moving again from
// where it stands and releases the chain links. A warping anchor (mode 1)
// that leaves the field comes back in from the edge nearest the heroine a
// few times; once enough of them have used up their warps, the links are
// released, the boss stops its attack and the anchors go. The chain links
// (class-E bullets of stage 3) come back in where their anchor did.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"

class Anchor : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_AnchorList)
  enum Mode : std::int32_t { kSummoned = 0, kWarping = 1 };

  Anchor(Enemy& record, int mode, float angleOffset, int fanIndex);

  // After the engine's update; 0 deletes the anchor.
  int Move();
  // The quad the frame shows, turned along the last move (no turning in
  // action 2), after the frame's update: the power-up's sweep reads it
  // while the field stands still.
  void StepLook();
  void Draw(DeviceContext& device, RenderResources& resources) override;

  float heading = 0.0f;  // drawn angle, tenths of a degree
  // 0 while an anchor outside action 2 did not move in its last update: it
  // is not drawn, and its quad stays upright.
  std::int32_t shown = 0;
  std::int32_t done = 0;
  std::int32_t removeRequest = 0;
  std::int32_t warpsLeft = 0;
  std::int32_t released = 0;
  float glowSize = 0.0f;
  float glowRed = 0.5f;
  float glowGreen = 0.5f;
  float glowBlue = 0.5f;
  float glowAlpha = 0.5f;
  std::int32_t anchorMode = kSummoned;
  std::int32_t fanIndex = 0;
  // Where the anchor came back in: the return made with w warps left is
  // entry 3 - w. An entry is read only once it has been written.
  std::array<Point2f, 3> warpPoints{};
  std::array<bool, 3> warpPointSet{};

 private:
  int MoveSummoned();
  int MoveWarping();
  // Out of the game: its record goes back to the free child records.
  int Leave();
};

// Warps an anchor gets by difficulty (1: 1, 2 and 3: 2, 4: 3), and the
// number of finished warping anchors that ends the attack (1, 1, 3, 5).
// A difficulty outside 1..4 counts as the nearest one.
int AnchorWarps(int difficulty);
int AnchorDoneThreshold(int difficulty);
// Where an anchor outside the field comes back in: on the edge nearest the
// heroine at (hx, hy), `halfWidth`/`halfHeight` beyond it.
Point2f AnchorReentryPoint(float hx, float hy, float halfWidth, float halfHeight);

// Every chain link turns to its second step now.
void ReleaseChainLinks();

// An anchor on a free slot of g_AnchorList; false when the pool is full.
bool MakeAnchor(Enemy& record, int mode, float angleOffset, int fanIndex);
// The stage loop's call of Anchor::Move.
int MoveAnchor(Task* anchor);
// Every anchor's StepLook.
void StepAnchorLooks();
// The re-entry point of the first anchor of a lane for the given warps
// left; false when there is no such anchor (or it has not re-entered yet).
bool AnchorWarpPoint(int lane, int warpsLeft, Point2f* out);

// The stage-3 boss back in its normal pose with the first emitter of its
// current action spent; nothing when there is no stage-3 boss. Defined with
// the boss.
void CalmThirdBoss();
