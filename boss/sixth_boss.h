// The boss of stage 6 and the final boss: one class in three roles by its
// form. Forms 0 to 2 are the stage-6 boss, form 3 the final boss after its
// transformation, form 10 the half-transparent companion that a summoning
// beam brings. Forms 0 to 3 run their record's movement and action changes
// on the engine (their kind, 8, fires nothing there); every bullet and
// special attack of theirs comes from Move: the class's own emitter pass,
// beams, Lance volleys, black holes and feathers. The companion (kind 7) is
// run by the engine alone.
#pragma once

#include <array>
#include <cstdint>

#include "boss/boss_frame.h"
#include "boss/later_stage_boss.h"
#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

class SixthBoss : public LaterStageBoss {
 public:
  TASK_POOL_HELPERS(g_SixthBossList)
  // On a slot of g_SixthBossList; the record's start point is where it
  // stands. `form` is 0..3 or 10.
  SixthBoss(Enemy& record, int form);

  // One frame of the class's own logic; always 1.
  int Move();
  // Drawn by the stage's draw pass (the virtual draw stays empty).
  void DrawBoss(DeviceContext& device, RenderResources& resources);
  // The pose's next counted frame (and, at its end, the next pose).
  void StepPose();
  // One stepped frame of what the draw shows and the game reads: the pose,
  // a pending charge start, and while it is open form 2's window. The
  // frame shows the pose, picture and window from before the step.
  void StepLook();
  // This frame's picture: the pose and counter the step started from.
  plat::Texture* ShownPicture() const;
  // Form 2's window one frame on: its zoom (shut once back at 10) and the
  // boss's fade (out while it opens, back while it shuts).
  void StepWindow();
  // Form 2's window in place of the sprite and overlays.
  void DrawWindow(DeviceContext& device, RenderResources& resources, plat::Texture* picture);
  // A pending charge start: the charge pose and its sounds.
  void StartChargeLook();

  // The emitter pass of forms 0 to 3 (`relative`: fire points relative to
  // the boss), and the bullets of one emitter cell.
  void FireOwnEmitters(int relative);
  void SpawnBullet(int cell, int lane);

  // Poses: the picture set and sequence the draw plays.
  enum Pose : std::int32_t {
    kIdle = 0, kCharge = 1, kWait = 2,
    kFinalIdle = 3, kFinalCharge = 4, kFinalWait = 5,
    kHoleCast = 6, kHoleHold = 7, kHoleEnd = 8,
    kLanceRaise = 9, kLanceHold = 10, kLanceEnd = 11,
    kTransform = 12,
  };

  // The first frames of a form: defences back, title card, timer running.
  void StartForm();
  void DropDebris();
  // Form 0's dash has left the screen: it comes back at the edge nearest the
  // heroine.
  void ReenterDash();
  // The side post away from the middle: x 60 or 580, y kept inside.
  void SidePointMove();
  // A charge ends at the field's side or top and bottom.
  void EdgeChargeEndTest();
  void OpenBlackHoles();

  // Special attacks (their own files).
  void LmdStrike(int volley);
  void LmdHexagon();
  void LmdGrid(int cross);
  void LmdRing();
  void SetUpLanceVolley(int ring);
  void FireLanceVolley();
  void BurstFeathers();

  SavedDefences savedDefence{};
  std::int32_t animCounter = 0;
  // What this frame shows: the pose and counter its picture is chosen by
  // (the charge pose shows from the frame after it starts), and the window
  // (still drawn on the frame it shuts).
  std::int32_t shownPose = kIdle;
  std::int32_t shownCounter = 0;
  std::int32_t shownWindow = 0;
  std::int32_t timerRunning = 0;
  std::array<QuadCorners, 20> trailQuads{};  // the sprite quad of the last 20 frames, newest first
  std::int32_t pose = kIdle;
  std::int32_t debrisTimer = 0;
  std::int32_t reentriesLeft = 0;
  float windowZoom = 0.0f;
  std::int32_t windowZoomIn = 0;
  std::int32_t windowDraw = 0;
  std::int32_t gridColumn = 0;
  std::int32_t transformRequest = 0;
  std::int32_t volleyAllAtOnce = 0;
  std::int32_t volleySide = 0;
  std::int32_t volleyPattern = 0;
  std::int32_t lancesLeft = 0;
  float ringAngle = 0.0f;
  std::array<float, 5> savedAimSpeed{};  // by cell / 2
  float lmdRingCount = 0.0f;
  float savedStopTime = 0.0f;

 private:
  void Form0();
  void Form1();
  void Form2();
  void Form3();
  // Fire, as every action row says it: the class's pass, relative.
  void Fire() { FireOwnEmitters(1); }
  bool FirstFrame() const { return frame == 1; }
  void SetPose(std::int32_t p) {
    animCounter = 0;
    pose = p;
  }
  void AdvanceLaunchPoint();
};

// The boss on a free slot of g_SixthBossList; null when the pool is full.
SixthBoss* NewSixthBoss(Enemy& record, int form);
// The makers the scenery change and the form handlers call.
void MakeSixthBoss(Enemy& record, int form);
int MoveSixthBoss(Task* boss);
// The after-battle scenery change tells every object to transform, and
// waits for one in the final idle pose.
void SetSixthBossGoOn(Task* boss);
int SixthBossPhase(Task* boss);
// Every object's look one frame on (StepLook), once a stepped frame after
// all that reads it (the form-3 logic, the stage's timeline, the heroine's
// counter) has run. The form-3 logic waits for poses and the cross-range
// attack reads the window, so they are part of the game and move on whether
// or not the frame is drawn.
void StepSixthBossPoses();

// The draw pass of g_SixthBossList, head to tail.
void DrawSixthBossPass(TaskList* list, DeviceContext& device, RenderResources& resources);
// Counted frames of a pose (0 outside 0..12) and its picture at a count.
int SixthBossPoseLength(int pose);
plat::Texture* SixthBossPicture(int pose, int animCounter);
// Defined by the stage's drawing: every far tile, then every middle tile,
// drawn displaced around (x, y) into the current target.
void DrawSceneryAroundBoss(DeviceContext& device, RenderResources& resources, float x, float y, float zoom);

// Boss voice and effect requests with the rules of this boss: a clip a or
// a + 1 from g_Random; "maybe" posts only when a first g_Random draw is odd.
int SixthBossClipPair(int a);
void SixthBossVoice(int priority, int clip);
bool SixthBossMaybe();

// The quadrant rule of the re-entry: the point just outside the screen edge
// nearest the heroine at (px, py), for sprite half sizes w, h.
Point2f SixthBossReentryPoint(float px, float py, float w, float h);
// Beam spacing of form 2's grid by difficulty.
float SixthBossGridSpacing(int difficulty);
// The angle (degrees) in which the boss at (bx, by) sees the heroine at
// (px, py), as the aiming pre-pass takes it: 0 when they coincide.
float SixthBossAimDegrees(float bx, float by, float px, float py);
