/*
 * Runs the stage 5 boss through its four forms. Once a frame, after the engine's update has
 * settled the action and frame, Move hands over to the step of the current form, which switches on
 * the action. The form steps do not set the position; they write targets, speeds, angles and next
 * actions into the boss's own record for the engine to follow. Much of that is prepared on an
 * action's last frame for a later action, so the first index of those arrays is often not the
 * running action. Forms 1 to 3 begin with their defences held until BeginBattle.
 */
#include "boss/fifth_boss.h"

#include <cmath>
#include <new>

#include "boss/fifth_boss_bit.h"
#include "core/globals.h"
#include "core/random.h"
#include "enemy/enemy_task.h"
#include "world/player_date.h"
#include "world/enemy_record_io.h"
#include "world/enemy_table_file.h"
#include "world/record_stores.h"
#include "world/stage_state.h"

namespace {

// Half extents: the sprite is 128 by 128, while the hit area is 40 by 90 around the same centre.
constexpr float kSpriteHalf = 64.0f;
constexpr float kHitHalfWidth = 20.0f;
constexpr float kHitHalfHeight = 45.0f;
constexpr std::int8_t kBossKind = 8;
constexpr int kLaserCell8 = 8;
constexpr int kCloakChannel = 26;
constexpr int kEditorRegisteredBase = 500;
constexpr int kNoBullets = 0;
constexpr int kBulletKindE = 4;
// How long before an action's end the last form stops and a cloak begins.
constexpr int kLead = 110;
// The child fan mode that sends one bit instead of two.
constexpr std::int8_t kSingleBit = 5;

// One shared sequence serves all choices here, so a draw added, dropped or moved changes the
// outcome of the later ones.
std::uint32_t Roll() { return g_EnemyRandom.Next(); }
// -1 when a fresh draw is odd, else +1.
float Sign() { return (Roll() & 1u) != 0 ? -1.0f : 1.0f; }

// The registered record the bits are made from; null when the table has
// no such record.
const Enemy* BitTemplate(int childRecord) {
  // Outside the editor the child numbers count from the start of the table's tail: with 300
  // records and a tail of 40, child record 3 is record 263.
  const int base = g_EditorMode ? kEditorRegisteredBase : g_StageEnemyCount - EnemyTableTailLength(5);
  const int index = base + childRecord;
  if (index < 0 || index >= static_cast<int>(g_StageEnemyTable.size())) return nullptr;
  return &g_StageEnemyTable[static_cast<std::size_t>(index)];
}

// The first free child record from `from` on; -1 when none.
int FreeChildFrom(int from) {
  const int n = static_cast<int>(g_ChildEnemyRecords.size());
  // A negative start counts as 0. The record is not reserved here; the caller must set inUse
  // before it searches again.
  for (int i = from < 0 ? 0 : from; i < n; ++i) {
    if (g_ChildEnemyRecords[static_cast<std::size_t>(i)].inUse == 0) return i;
  }
  return -1;
}

}  // namespace

// Columns run from right to left and rows from top to bottom, and g is held to 0 to 8. For g = 5,
// 5 % 3 = 2 gives x = 60 and 5 / 3 = 1 gives y = 240.
Point2f FifthBossGridPoint(int g) {
  static constexpr float kX[3] = {580.0f, 320.0f, 60.0f};
  static constexpr float kY[3] = {60.0f, 240.0f, 420.0f};
  const int k = g < 0 ? 0 : g > 8 ? 8 : g;
  return {kX[k % 3], kY[k / 3]};
}

// A record with a count of 0 or less still gets one laser cell.
int LaserCellCount(std::int8_t warpCount) { return warpCount < 1 ? 1 : warpCount; }

// Sets up either form 0, which can fight and be touched at once, or a later form, which waits for
// BeginBattle. Both write into the record they are given.
FifthBoss::FifthBoss(Enemy& record, int formIn) : LaterStageBoss(g_FifthBossList, record, 0.0f) {
  bitSide = 1;
  halfWidth = halfHeight = kSpriteHalf;
  hitHalfWidth = kHitHalfWidth;
  hitHalfHeight = kHitHalfHeight;
  boxHitTest = 0;
  battleReady = 0;
  record.kind = kBossKind;
  form = formIn;
  if (form == 0) {
    drawMode = 0;
    timerRunning = 0;
    // Form0 hands these angles out again in the same order, so this list and the cell pairs there
    // must be changed together.
    const int cells[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
      savedAngles[static_cast<std::size_t>(i)] = record.bulletTargetX[3][static_cast<std::size_t>(cells[i])];
      mirroredAngles[static_cast<std::size_t>(i)] = savedAngles[static_cast<std::size_t>(i)] - 180.0f;
    }
    battleReady = 1;
    // Form 0's battle is its crossing: its body touches from the start.
    active = 1;
  } else {
    action = 0;
    drawMode = 0;
    // The clock is already allowed to run, but Move does not count it until battleReady is set as
    // well.
    timerRunning = 1;
    // Keeps the defences in savedDefence, from which BeginBattle starts the form later.
    HoldBossDefences(record, savedDefence);
    if (form == 1) sideToggle = 1;
    if (form == 2) {
      if ((Roll() & 1u) == 0) {
        // In form 2 sideToggle and the x target go together: 0 is the left side at 60, 1 the right
        // side at 580. Form2 relies on this pairing for its crossing.
        record.targetX[0] = 60.0f;
        sideToggle = 0;
      } else {
        record.targetX[0] = 580.0f;
        sideToggle = 1;
      }
      record.targetY[0] = 240.0f;
      // The target has to be in the record before the movement starts.
      StartMovement();
      record.nextAction[0] = static_cast<std::int8_t>((Roll() & 1u) == 0 ? 3 : 1);
    }
  }
  animCounter = 0;
  defeatCountdown = 0;
  startLife = TruncToInt(record.durability);
  timedOut = 0;
  g_NextSpawnIndex = 0;
}

// The running action's length in frames; action must be a valid index when this is called.
int FifthBoss::EndFrame() const { return TruncToInt(definition->changeValue[static_cast<std::size_t>(action)]); }

void FifthBoss::FireEvenCells() { FireEmitters(1, 4); }

void FifthBoss::Cloak() {
  warpZoom = 15.0f;
  cloaked = 1;
  drawMode = 1;
}

// Ends the cloak and makes the present point the start point with no speed, so the record
// describes a standstill here rather than at the place the action began. The zero speed stays in
// the record until ChooseNextAction writes a new one for that action.
void FifthBoss::StopHere() {
  const auto a = static_cast<std::size_t>(action);
  cloaked = 0;
  definition->speed[a] = 0.0f;
  definition->acceleration[a] = 0.0f;
  definition->startX = x;
  definition->startY = y;
}

// Swaps the bullet kind of a pair of cells on the frame the even cell is due to fire. The odd cell
// takes over the even one's new kind, and kinds other than the two are left alone. Callers run it
// before FireEvenCells, so the swapped kind is in place for that frame's shots.
void FifthBoss::ToggleKinds() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  for (std::size_t c = 0; c <= 8; c += 2) {
    if (e.fireTime[a][c] != frame) continue;
    if (e.bulletKind[a][c] == 0) {
      e.bulletKind[a][c] = e.bulletKind[a][c + 1] = kBulletKindE;
    } else if (e.bulletKind[a][c] == kBulletKindE) {
      e.bulletKind[a][c] = e.bulletKind[a][c + 1] = 0;
    }
  }
}

void FifthBoss::BeginBattle() {
  // The forms call this on every frame of their opening action, so the guard lets the start happen
  // once. Form 0 sets battleReady in the constructor and never gets past it.
  if (battleReady != 0) return;
  StartBossForm(*definition, savedDefence, form);
  battleReady = 1;
  active = 1;
}

void FifthBoss::ArmCounter() {
  // A charge can be countered from its action's start until the counter
  // takes it (the counter clears the action's charge) or the action ends.
  // This reads the action the engine's update chose earlier in the same
  // frame: the world runs the boss list's engine update before Move (see
  // UpdateStgWorld). Were Move to run first, the window would open and
  // close a frame late.
  const auto a = static_cast<std::size_t>(action);
  counterReady = action >= 0 && action < kEnemyActions && definition->charge[a] != 0 ? 1 : 0;
}

int FifthBoss::Move() {
  // Copies from the back, so that each entry takes its neighbour's old corners; going forwards
  // would spread the newest one over the whole trail. The corners are stored before this frame's
  // form step.
  for (std::size_t i = afterimages.size() - 1; i > 0; --i) afterimages[i] = afterimages[i - 1];
  afterimages[0] = spriteCorners;
  ArmCounter();

  switch (form) {
    case 0: Form0(); break;
    case 1: Form1(); break;
    case 2: Form2(); break;
    case 3: Form3(); break;
    default: break;
  }

  // The check comes before the count, so a clock that reaches 0 in this call sets timedOut in the
  // next one. A time of 0 counts as run out even if the battle has not begun.
  if (form >= 0 && form < static_cast<int>(g_BossFormTime.size())) {
    if (g_BossFormTime[static_cast<std::size_t>(form)] == 0) {
      timedOut = 1;
    } else if (battleReady != 0 && timerRunning != 0) {
      CountBossFormTimer(form);
    }
  }
  return 1;
}

void FifthBoss::Form0() {
  Enemy& e = *definition;
  const bool end = frame == EndFrame();
  switch (action) {
    case 1:
      FireEvenCells();
      if (end) {
        // Prepares action 3 while action 1 ends. Angle i goes to a cell and the one four further
        // on: i = 1 was read from cell 2 and is written to cells 2 and 6. On the left, up to x =
        // 340, the angles less 180 are used.
        const auto& angles = x <= 340.0f ? mirroredAngles : savedAngles;
        const int cells[4][2] = {{0, 4}, {2, 6}, {1, 5}, {3, 7}};
        for (int i = 0; i < 4; ++i) {
          for (int c : cells[i]) e.bulletTargetX[3][static_cast<std::size_t>(c)] = angles[static_cast<std::size_t>(i)];
        }
      }
      break;
    case 2:
      FireEvenCells();
      break;
    case 3:
      if (frame == 1) {
        // Form 0's clock starts here and not in the constructor; the scrolling is switched back on
        // from the second frame.
        timerRunning = 1;
      } else if (g_ScrollActive == 0) {
        g_ScrollActive = 1;
      }
      ToggleKinds();
      FireEvenCells();
      BitVolley();
      // Sends the next action 2 to the opposite side of the screen.
      if (end) e.targetX[2] = x <= 340.0f ? 600.0f : 40.0f;
      break;
    default:
      break;
  }
}

// Sends out bits each time childTimer has run down to 0. With a delay of 3 and a time step of 1,
// three calls count down and the fourth sends, so volleys are four calls apart.
void FifthBoss::BitVolley() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  if (childTimer != 0) {
    childTimer -= g_TimeStep;
  } else {
    childTimer = e.childDelay[a];
    const Enemy* source = BitTemplate(e.childRecord[a]);
    // One record per step, searched onwards from the last; a step that finds
    // none ends the volley.
    int index = -1;
    auto fill = [&]() -> Enemy* {
      if (source == nullptr) return nullptr;
      index = FreeChildFrom(index + 1);
      if (index < 0) return nullptr;
      Enemy& record = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
      // The copy overwrites the whole record, inUse included, so the flag and the start point must
      // be set after it. Marking it used also keeps it from being picked again.
      record = *source;
      record.inUse = 1;
      record.startX = x;
      record.startY = y;
      return &record;
    };
    // A record that gets no bit (the pool is full) goes back to the free
    // records.
    auto place = [](Enemy& record, int side, int kind, int kind2) {
      bool made = NewBit(record, side, 0.0f, kind) != nullptr;
      // The second bit is tried even if the first was made, since the call stands before the ||.
      // Both share one record, which is given back just when neither exists.
      if (kind2 != 0) made = NewBit(record, side, 0.0f, kind2) != nullptr || made;
      if (!made) record.inUse = 0;
    };
    if (Enemy* r = fill()) {
      place(*r, bitSide, kBitAtHeroine, 0);
      // The side changes once a volley, after the first bit. Starting from 1, the sides are 1 and
      // 0, then 0 and 1 in the next volley; single bits simply alternate.
      bitSide = bitSide != 0 ? 0 : 1;
      bool more = true;
      if (e.childFanMode[a] != kSingleBit) {
        if (Enemy* r2 = fill()) {
          place(*r2, bitSide, kBitAtHeroine, 0);
        } else {
          more = false;
        }
      }
      // The two higher difficulties add a pair of bits on one record, but not if the second bit
      // already found no free record.
      if (more && (g_Difficulty == 3 || g_Difficulty == 4)) {
        if (Enemy* r3 = fill()) place(*r3, bitSide, kBitToTop, kBitToBottom);
      }
    }
  }
  // A pending request restarts the wait in full, even if a volley has just gone out.
  if (childPending != 0) {
    childTimer = e.childDelay[a];
    childPending = 0;
  }
}

void FifthBoss::Form1() {
  Enemy& e = *definition;
  const int end = EndFrame();
  switch (action) {
    case 1:
      BeginBattle();
      ToggleKinds();
      FireEvenCells();
      if (frame == end - kLead) {
        Cloak();
        PostRandomBossVoice(15, 2);
        PostBossEffect(kCloakChannel);
      }
      if (frame == end) {
        // Both axes share one sign, so the target lies up and left of the centre or down and right
        // of it, at most 149 away on each axis: a sign of -1 with draws of 40 and 90 gives (280,
        // 150).
        const float s = Sign();
        e.targetX[2] = 320.0f + s * static_cast<float>(Roll() % 150u);
        e.targetY[2] = 240.0f + s * static_cast<float>(Roll() % 150u);
      }
      break;
    case 2:
      FireEvenCells();
      break;
    case 3:
      FireEvenCells();
      if (frame == end) {
        // The toggle flips with each choice, so successive passes through this action go to
        // alternate sides. The constructor starts it at 1, which makes the first target x = 40.
        if (sideToggle == 0) {
          e.targetX[4] = 600.0f;
          sideToggle = 1;
        } else {
          e.targetX[4] = 40.0f;
          sideToggle = 0;
        }
        e.targetY[4] = (Roll() & 1u) == 0 ? 420.0f : 60.0f;
      }
      break;
    case 4: {
      FireEvenCells();
      const float dx = e.targetX[4] - x;
      const float dy = e.targetY[4] - y;
      // Compares squares to spare the root: dx = 120 and dy = 100 give 24400, above 22500, so the
      // cloak drops.
      if (cloaked != 0 && dx * dx + dy * dy > 150.0f * 150.0f) cloaked = 0;
      if (frame == 1) {
        // Aims the cells of action 1 by where this move will end. For a target of (40, 60) the
        // side cells get 0, the others 90, and cells 4 and 6 fire from 40 higher.
        const float side = e.targetX[4] <= 320.0f ? 0.0f : 180.0f;
        for (std::size_t c : {1u, 3u, 4u, 6u}) e.bulletTargetX[1][c] = side;
        const bool high = e.targetY[4] <= 240.0f;
        for (std::size_t c : {0u, 2u, 5u, 7u}) e.bulletTargetX[1][c] = high ? 90.0f : 270.0f;
        e.fireY[1][4] = e.fireY[1][6] = high ? -40.0f : 40.0f;
      }
      break;
    }
    case 6:
      if (frame == end) {
        // Reads the toggle without flipping it, unlike action 3.
        e.targetX[4] = sideToggle == 0 ? 600.0f : 40.0f;
        e.targetY[4] = (Roll() & 1u) == 0 ? 440.0f : 40.0f;
      }
      break;
    default:
      break;
  }
}

void FifthBoss::Form2() {
  Enemy& e = *definition;
  const int end = EndFrame();
  switch (action) {
    case 1:
    case 3:
      BeginBattle();
      if (frame == 1) {
        // Sets the first target 30 frames ahead of cell 8's fire time, 60 for a fire time of 90.
        // It has to be done before the two missile steps below run on this frame.
        nextTargetTime = e.fireTime[static_cast<std::size_t>(action)][kLaserCell8] - 30;
        targetTotal = e.bulletCount[static_cast<std::size_t>(action)][kLaserCell8];
        PostRandomBossVoice(19, 2);
      }
      PlaceMissileTargets();
      LaunchMissiles();
      FireEvenCells();
      if (frame == end - kLead) {
        Cloak();
        if (action == 1) PostRandomBossVoice(15, 2);
        PostBossEffect(kCloakChannel);
      }
      if (frame == end) {
        // Chooses where the crossing in action 2 starts: 1800 when the boss is on the left, 0 when
        // on the right. The direction of the turn is drawn separately.
        e.phaseAngle[2][1] = sideToggle == 0 ? 1800.0f : 0.0f;
        e.counterClockwise[2][1] = static_cast<std::int32_t>(Roll() & 1u);
      }
      break;
    case 2:
      FireEvenCells();
      if (frame == TruncToInt(1800.0f / e.speed[2])) {
        e.speed[2] = 0.0f;
        e.acceleration[2] = 0.0f;
        e.startX = x;
        e.startY = y;
      }
      if (frame == end - kLead) cloaked = 0;
      if (frame == end) {
        e.nextAction[2] = static_cast<std::int8_t>((Roll() & 1u) == 0 ? 3 : 1);
        // The crossing has changed sides, so the toggle follows it.
        sideToggle = sideToggle != 0 ? 0 : 1;
      }
      break;
    case 4:
      FireEvenCells();
      break;
    case 6:
      if (frame == end) {
        if ((Roll() & 1u) == 0) {
          e.targetX[4] = 60.0f;
          sideToggle = 0;
        } else {
          e.targetX[4] = 580.0f;
          sideToggle = 1;
        }
        e.targetY[4] = 240.0f;
        e.nextAction[4] = static_cast<std::int8_t>((Roll() & 1u) == 0 ? 3 : 1);
      }
      break;
    default:
      break;
  }
}

void FifthBoss::Form3() {
  Enemy& e = *definition;
  const int end = EndFrame();
  switch (action) {
    case 0:
      // Nothing but the last frame matters here: the battle starts and the first attack is drawn
      // together.
      if (frame == end) {
        BeginBattle();
        ChooseNextAction();
      }
      break;
    case 1:
    case 2:
    case 3:
    case 4:
      if (frame == 1) {
        // The lasers are set up on the first frame, ahead of the firing call further down in the
        // same frame.
        switch (action) {
          case 1: SetupCrossLasers(); break;
          case 2: SetupDiagonalLasers(); break;
          case 3: SetupRotatingLasers(); break;
          default: SetupAimedLasers(); break;
        }
        Cloak();
        PostBossEffect(kCloakChannel);
        PostRandomBossVoice(23, 1);
      }
      if (action == 3) {
        FireRotatingLasers();
      } else {
        FireLaserPair();
      }
      FireEvenCells();
      // The boss stands still and visible for the last 110 frames; ChooseNextAction times the
      // flight to arrive just then.
      if (frame == end - kLead) StopHere();
      if (frame == end) ChooseNextAction();
      break;
    case 6:
      if (frame == 1) {
        // The count must be ready before the sweep is set up: three laser cells give (3 + 1) x 4 =
        // 16.
        e.bulletCount[6][kLaserCell8] = static_cast<std::int16_t>((LaserCellCount(e.warpCount[6][kLaserCell8]) + 1) * 4);
        SetupEdgeSweep();
        PostBossEffect(kCloakChannel);
        PostRandomBossVoice(23, 1);
      }
      FireEdgeSweep();
      FireEvenCells();
      if (frame == end) ChooseNextAction();
      break;
    default:
      break;
  }
}

// Draws one of actions 1 to 4, the laser variants and a grid point, always with five draws
// whichever action comes up. It writes into the next action's entries, so it must run on the
// current action's last frame.
void FifthBoss::ChooseNextAction() {
  Enemy& e = *definition;
  const int next = static_cast<int>(Roll() & 3u) + 1;
  e.nextAction[static_cast<std::size_t>(action)] = static_cast<std::int8_t>(next);
  laserEdge = static_cast<std::int32_t>(Roll() & 3u);
  laserReverse = static_cast<std::int32_t>(Roll() & 1u);
  laserAllAtOnce = static_cast<std::int32_t>(Roll() & 1u);
  const Point2f p = FifthBossGridPoint(static_cast<int>(Roll() % 9u));
  const auto n = static_cast<std::size_t>(next);
  e.targetX[n] = p.x;
  e.targetY[n] = p.y;
  const float dx = p.x - x;
  const float dy = p.y - y;
  // Spreads the distance over the next action less its last 110 frames: 260 to cover and a change
  // value of 240 give 260 / 130 = 2 a frame. The change value must be above 110.
  e.speed[n] = std::sqrt(dx * dx + dy * dy) / (e.changeValue[n] - static_cast<float>(kLead));
}

// Builds the boss in a pool slot and gives null when the list does not exist or no slot is left.
FifthBoss* NewFifthBoss(Enemy& record, int form) {
  if (g_FifthBossList == nullptr) return nullptr;
  void* slot = FifthBoss::PoolTake();
  return slot != nullptr ? ::new (slot) FifthBoss(record, form) : nullptr;
}

// Drops the result, so a full pool simply means that no boss appears.
void MakeFifthBoss(Enemy& record, int form) { NewFifthBoss(record, form); }

// The cast is unchecked: the task handed in must be a FifthBoss.
int MoveFifthBoss(Task* boss) { return static_cast<FifthBoss*>(boss)->Move(); }
