// The heroine record: her tunable parameters (Player) and everything the
// run keeps about her (PlayerDate). One instance, g_PlayerDate, lives for the
// whole program; every subsystem that needs the heroine reads it directly.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"  // QuadCorners

struct HeroineParamTable;
class PSSCircleSiora;
class PSSCircleLapis;
class PSSCircleThorez;

// The 26 tunable parameters, all 32 bits wide (floats unless marked int32).
class Player {
 public:
  // Heroine 1, first special, every parameter 0 but the special's duration
  // 100 and its gauge rate 0.00025.
  Player();

  // The built-in parameters of heroine 1 (Siora), 2 (Lapis) or 3 (Thorez);
  // the special's duration follows arsMagnaVariant, which is kept. Any other
  // number is stored and changes nothing else.
  void SetHeroine(std::int32_t number);
  // Takes 21 parameters from column `index` (heroine - 1) of the saved table.
  // A value that is not finite or lies outside what its use can bear takes
  // the heroine's built-in value; a column outside 0..2 changes nothing.
  // Life, gauges, heroine number, duration and variant are never touched.
  void ApplyParamColumn(const HeroineParamTable& table, std::int32_t index);

  float life = 0.0f;                // 0..100; 0 means downed
  float arsMagnaGauge = 0.0f;       // 0..100
  float meleeGauge = 0.0f;          // cross-range gauge 0..100
  float meleeGaugeRate = 0.0f;      // cross-range refill per frame
  float meleePower = 0.0f;          // cross-range damage before near defence
  std::int32_t meleeFrames = 0;     // cross-range frames added per use
  float shotPower = 0.0f;           // main-shot damage before far defence
  float attack = 0.0f;              // attack value of the specials
  float defence = 0.0f;             // subtracted from every attack on her body
  float meleeReach = 0.0f;          // length of the cross-range area, px
  float meleeAngle = 0.0f;          // opening of the cross-range wedge, degrees
  float shotSpeed = 0.0f;           // main-shot speed, px per frame
  float shotSpread = 0.0f;          // fan step of the second heroine's shot, degrees
  std::int32_t shotInterval = 0;    // frames between two volleys
  std::int32_t shotCount = 0;       // volley size
  float speeds[3] = {};             // movement speed per speed mode
  float hitRadius = 0.0f;           // half size of the square hit box
  std::int32_t heroine = 1;         // 1..3
  std::int32_t arsMagnaDuration = 100;  // frames a released special runs
  std::int32_t arsMagnaVariant = 1;     // 1 the first special, 0 the second
  float arsMagnaRate = 0.00025f;        // special gauge refill per frame
  float subShotParams[3] = {};          // handed to the sub-shot objects
};
static_assert(sizeof(Player) == 26 * 4);

// The heroine for the run: parameters, position, boxes, speeds, gauges,
// score, timers, the drawing's counters and her sub-shot objects.
class PlayerDate : public Player {
 public:
  PlayerDate();

  // Puts the heroine at her entry point with fresh per-stage state and
  // creates her sub-shot objects.
  void Start();

  QuadCorners spriteQuad{};          // position +-64 on both axes
  float position[2] = {};            // x, y in the 640 x 480 field
  float hitCentre[2] = {};           // equals the position after every update
  std::array<QuadCorners, 20> trail{};  // afterimage boxes of the last frames
  float speedX[3] = {};              // step along x per speed mode
  float speedY[3] = {};              // step along y per speed mode
  float speedDiagonal[3] = {};       // step on each axis of a diagonal move
  float hitBox[4] = {};              // left, right, top, bottom
  std::int32_t meleeTimer = 0;       // cross-range frames left
  std::int32_t meleeStarted = 0;     // 1 in the frame a swing starts
  std::int32_t facing = 0;           // 1 right, 0 left
  std::int32_t speedMode = 0;        // 0 normal, 1 shooting, 2 slow
  std::int32_t idleFrame = 0;
  std::int32_t swingFrame = 0;
  std::int32_t swingStep = 28;       // the swing effect shows below its end value
  std::int32_t swingFacing = 1;
  QuadCorners swingQuad{};
  std::int32_t score = 0;            // below 1,000,000,000
  std::int32_t scoreBillions = 0;    // units of 1,000,000,000
  std::int32_t pendingPoints = 0;    // collected this frame, folded into the score
  std::int32_t turned = 0;           // 1 in the frame she turned
  std::int32_t turnFrame = 0;
  std::int32_t hitShake = 0;         // frames of the hit reaction
  std::int32_t swingImageSet = 0;
  std::int32_t counterToggle = 0;    // flipped by every counter; picks the swing voice
  std::int32_t auraSize = 0;
  std::int32_t spiritCount = 0;      // spirits of the second heroine's second special
  std::int32_t wasHit = 0;           // set by the collision pass, cleared by the hit handling
  std::int32_t invulnerableTimer = 180;
  std::int32_t blinkPhase = 0;
  std::int32_t fallFrame = 0;        // frames since she was downed
  PSSCircleSiora* sioraCircles[2] = {};  // below her, above her
  PSSCircleLapis* lapisCircle = nullptr;
  PSSCircleThorez* thorezCircle = nullptr;
  std::int32_t subShotEngaged = 0;   // 1 while the sub-shots are engaged
  float spinAngle = 0.0f;            // tenths of a degree
  float spinStep = 0.0f;
  QuadCorners meleeQuad{};           // the cross-range area of this frame
  float colour[4] = {};              // red, green, blue, alpha 0..1 of the sprite
  std::int32_t shotHold = 0;
  std::int32_t entryTimer = 60;      // fly-in frames left; no control while non-zero
};

extern PlayerDate g_PlayerDate;

// Her position and hit centre as points (what enemies and bullets aim at
// and compare with).
inline Point2f HeroinePosition() { return {g_PlayerDate.position[0], g_PlayerDate.position[1]}; }
inline Point2f HeroineHitCentre() { return {g_PlayerDate.hitCentre[0], g_PlayerDate.hitCentre[1]}; }

// The upright box (x +- halfWidth, y +- halfHeight), corners TL, TR, BR, BL.
QuadCorners BoxAround(float x, float y, float halfWidth, float halfHeight);
