// Stage 5's centipede: a chain of 12 segments that share one chain number.
// Only the head runs its record's actions, turning towards its aim by at
// most its turn rate a frame; each follower takes the heading its leader had
// a few frames before (read from the leader's heading history) and stands a
// fixed distance behind it, so the body snakes along the head's path.
#pragma once

#include <array>
#include <cstdint>

#include "core/task_list.h"
#include "enemy/enemy_look.h"
#include "enemy/enemy_task.h"
#include "world/task_pools.h"  // g_CentipedeList

class Enemy;

inline constexpr int kCentipedeSegments = 12;
inline constexpr int kHeadingHistory = 60;

// The chain number the next chain receives.
extern std::int32_t g_CentipedeChainCounter;

class Centipede : public EnemyTask {
 public:
  TASK_POOL_HELPERS(g_CentipedeList)
  // Segment `index` (0 the head, 1..11 the body) on its own record.
  Centipede(Enemy& record, std::int32_t index);
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The quad the frame shows, turned to the heading, after the frame's
  // update: the power-up's sweep reads it while the field stands still.
  void StepLook();
  // One draw's quad, as StepLook turned it; runs the animation.
  void Look(LookList& look);

  // The stage loop's call for every segment: the head steers and drags its
  // chain; the others do nothing. 0 once the chain has left the field (the
  // body is gone then, and the loop deletes the head).
  int Move();
  // The head's motion, firing and child spawns for one frame.
  int Steer();
  // Turns the head at the end of a zigzag leg.
  void ZigzagTurn();
  // The stage-5 wall pass against one partition: sets the segment flush
  // against it. Always 1.
  int HitTest(EnemyTask& wall);
  // The engine's action change; the displacement starts again at 0 after a
  // switch.
  void CheckActionChange();

  // The head's turn rate in degrees a frame (made positive in the record).
  float TurnRate();
  // Frames back in its leader's history that a follower reads.
  static int FollowDelay(float spacing, float speed);

  std::int32_t segmentCount = kCentipedeSegments - 1;
  std::int32_t animCounter = 0;
  std::int32_t aimIsDirection = 0;
  float heading = 0.0f;  // degrees, 0..360
  float spacing = 0.0f;
  std::array<float, kHeadingHistory> headingHistory{};  // newest first
  float aimX = 0.0f;
  float aimY = 0.0f;
  // The field corner at which the next children appear.
  float childSpawnX = 590.0f;
  float childSpawnY = 50.0f;
  std::int32_t chainId = 0;
  float headingCos = 0.0f;
  float headingSin = 0.0f;
  std::int32_t segmentIndex = 0;

 private:
  void Aim();
  void Turn();
  void Displace();
  void ChildSpawns();
  void RestartHeadPath();
  void PushHistory(float newest);
  void SetHeading(float degrees);
  // The chain's head (segment 0 of this chain number); null when gone.
  Centipede* Head();
};

// Segment `index` of a chain on the record; false when the pool is full.
bool MakeCentipede(Enemy& record, int index);
// A whole chain: the head on `head` (a child record in use), the others on
// free child records holding copies of it as it was before the head was
// built, each made by `make`. A record that gets no segment is handed back
// and the chain ends there (as it does when no record is free). False when
// not even the head was made.
bool MakeCentipedeChain(Enemy& head, bool (*make)(Enemy& record, int index) = MakeCentipede);
// The stage loop's entries.
int MoveCentipede(Task* segment);
int CentipedeHitTest(Task* segment, Task* wall);
// Every segment's StepLook.
void StepCentipedeLooks();
