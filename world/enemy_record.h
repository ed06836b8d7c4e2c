// The enemy definition record: one enemy, or one form of a boss, as the
// stage tables store it and the editor authors it. The running enemy writes
// back into the record it was made from, so each table record drives one
// live enemy.
//
// Units: the editor authors records in its own units (sizes x 10, speeds
// x 100, accelerations x 1000, curve angles in hundredths of a degree,
// colours as indices 0..6); the table files and the running game hold the
// play units noted below.
//
// The per-action and per-cell fields are held by value (the record is never
// written to disk as it lies in memory; the stage files go field by field),
// so copying and assigning are plain member-wise copies.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kEnemyActions = 7;  // actions 0..4 authored, 5 Stop, 6 Counter
inline constexpr int kEnemyCells = 10;   // cell 2k fires emitter k, 2k+1 its second step

enum class EnemyKind : std::int8_t {
  TypeA = 0,
  TypeB = 1,
  TypeC = 2,
  TypeD = 3,
  TypeE = 4,
  TypeF = 5,
  AnchorSummoned = 7,
  AnchorWarping = 8,
};

enum class ActionSlot : std::int8_t { Stop = 5, Counter = 6 };

enum class ActionChange : std::int8_t {
  Damage = 0,         // "ダメージ": durability < changeValue
  Elapsed = 1,        // "経過時間": path frames reach changeValue
  NoBullets = 2,      // "残弾０"
  TargetReached = 3,  // "目的座標"
};

enum class MoveShape : std::int8_t { Curve = 0, Meander = 1, None = 2, Zigzag = 3 };

enum class MoveTarget : std::int8_t { Point = 0, Angle = 1, Player = 2, Homing = 3 };

enum class ReturnFire : std::int8_t { None = 0, Charge = 1, Destroyed = 2, Both = 3 };

enum class SplitMode : std::int8_t { Off = 0, OnVanish = 1, Remain = 2 };

enum class BulletKind : std::int8_t {
  EBulletTypeA = 0,
  EBulletTypeB = 1,
  EBulletTypeC = 2,
  EBulletTypeD = 3,
  EBulletTypeE = 4,
  ButterflyBullet = 5,
  RocketPunch = 6,
};

// `EnemyColour` index 0..6 to ARGB; other values are kept as they are.
inline constexpr std::array<std::uint32_t, 7> kEnemyColours = {
    0xFFFFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};

class Enemy {
 public:
  template <class T>
  using PerAction = std::array<T, kEnemyActions>;
  template <class T>
  using PerPhase = std::array<std::array<T, 2>, kEnemyActions>;
  template <class T>
  using PerCell = std::array<std::array<T, kEnemyCells>, kEnemyActions>;
  template <class T>
  using PerCellPhase = std::array<std::array<std::array<T, 2>, kEnemyCells>, kEnemyActions>;

  // Values are undefined until Reset or an assignment fills them; we zero
  // them so that an unfilled record is at least deterministic.
  Enemy() = default;
  Enemy(const Enemy&) = default;
  Enemy& operator=(const Enemy&) = default;
  virtual ~Enemy() = default;

  // Every field to its default.
  void Reset();
  // Storage is held by value: nothing to free, and a second call is harmless.
  void FreeArrays() {}

  // Header.
  std::int8_t kind = 0;
  std::int32_t spawnTime = 0;
  float size = 0.0f;  // scale of sprite and hit box
  float startX = 0.0f;  // pixels; while running, the origin of the current path
  float startY = 0.0f;
  float durability = 0.0f;  // life left; the hit passes subtract damage here
  std::int16_t attack = 0;
  std::int16_t rushAttack = 0;
  std::int16_t nearDefence = 0;
  std::int16_t farDefence = 0;
  std::int16_t rushNearDefence = 0;
  std::int16_t rushFarDefence = 0;
  std::int16_t arsMagnaDefence = 0;
  std::uint32_t score = 0;
  float gaugeGain = 0.0f;
  std::int8_t returnFire = 0;
  std::int8_t returnFireKind = 0;
  std::int32_t illusory = 0;

  // Per action.
  PerAction<std::int32_t> actionEnabled{};
  PerAction<std::int8_t> nextAction{};
  PerAction<std::int8_t> changeCondition{};
  PerAction<float> changeValue{};  // durability (Damage) or frames (Elapsed)
  PerAction<std::int32_t> charge{};
  PerAction<float> stopDistance{};  // pixels
  PerAction<float> speed{};  // pixels a frame (a curve: tenths of a degree a frame)
  PerAction<float> acceleration{};  // per frame, as speed
  PerAction<float> speedLimit{};  // as speed; 0 none
  PerPhase<std::int8_t> moveShape{};
  // Curve: radii in pixels, start angle in tenths of a degree. Meander:
  // wave frequency (tenths a frame), amplitude (pixels), speed correction.
  // Zigzag: turn angle (degrees), leg (frames), speed correction.
  PerPhase<float> longRadius{};
  PerPhase<float> shortRadius{};
  PerPhase<float> phaseAngle{};
  PerPhase<std::int32_t> counterClockwise{};
  PerAction<std::int32_t> roam{};  // frames before the path turns back; 0 never
  PerAction<std::int8_t> moveTarget{};
  PerAction<float> targetX{};  // pixels, or the heading in degrees (MoveTarget::Angle)
  PerAction<float> targetY{};

  std::int32_t colour = 0;  // ARGB (an index 0..6 in the editor)
  std::int8_t eraseBullets = 0;

  // Per cell.
  PerCell<std::int32_t> fireTime{};
  PerCell<float> fireX{};
  PerCell<float> fireY{};
  PerCell<std::int16_t> bulletAttack{};
  PerCell<std::int16_t> bulletCount{};
  PerCell<float> bulletSpeed{};
  PerCell<float> bulletAcceleration{};
  PerCell<float> bulletSpeedLimit{};
  PerCellPhase<std::int8_t> bulletMoveShape{};
  PerCellPhase<float> bulletLongRadius{};
  PerCellPhase<float> bulletShortRadius{};
  PerCellPhase<float> bulletPhaseAngle{};
  PerCellPhase<std::int32_t> bulletCounterClockwise{};
  PerCell<std::int32_t> bulletRoam{};
  PerCell<std::int8_t> bulletMoveTarget{};
  PerCell<float> bulletTargetX{};
  PerCell<float> bulletTargetY{};
  PerCell<std::int8_t> fanMode{};
  PerCell<float> fanAngle{};
  PerCell<std::int16_t> fanCount{};
  PerCell<std::int32_t> lineMode{};
  PerCell<float> lineSpeedStep{};
  PerCell<float> lineAccelerationStep{};
  PerCell<std::int16_t> lineCount{};
  PerCell<std::int16_t> burstInterval{};
  PerCell<float> burstAngle{};
  PerCell<float> reverseAngle{};
  PerCell<std::int32_t> change{};
  PerCell<std::int8_t> splitMode{};
  PerCell<std::int16_t> splitTime{};
  PerCell<float> splitAngle{};
  PerCell<std::int16_t> splitCount{};
  PerCell<std::int16_t> splitRepeat{};
  PerCell<float> gravity{};
  PerCell<float> bulletSize{};
  PerCell<std::int32_t> bulletColour{};
  PerCell<std::int32_t> vanish{};
  PerCell<std::int8_t> warpCount{};
  PerCell<std::int8_t> reflectCount{};
  PerCell<float> vortex{};
  PerCell<std::int8_t> bulletKind{};

  std::int32_t inUse = 0;

  // Child spawns, per action.
  PerAction<std::int32_t> childDelay{};
  PerAction<std::int8_t> childRecord{};
  PerAction<float> childAngle{};
  PerAction<float> childReverse{};
  PerAction<std::int32_t> childCount{};
  PerAction<std::int8_t> childFanMode{};
  PerAction<float> childFanAngle{};
  PerAction<std::int16_t> childFanCount{};
  PerAction<std::int32_t> childLineMode{};
  PerAction<float> childLineSpeedStep{};
  PerAction<float> childLineAccelerationStep{};
  PerAction<std::int16_t> childLineCount{};
};

