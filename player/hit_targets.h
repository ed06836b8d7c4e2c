// What the heroine's attacks hit: the target lists of each stage that the
// sub-shots walk, the circle contact test, and the damage rules and damage
// numbers shared by her hit routines.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"

class TaskList;
class EnemyTask;
class Centipede;

// How a hit routine treats the targets of one list.
enum class TargetRule : std::uint8_t {
  General,
  EnemyTypeD,  // stage 1: a ghost whose intangible flag is set is passed over
  Stage4,      // illusory targets and a second body not fully come up are passed over
  SixthBoss,   // the copy that a strike brings is passed over
  Centipede,   // the chain's first segment takes the damage
};

struct TargetList {
  TaskList* list = nullptr;
  TargetRule rule = TargetRule::General;
};

inline constexpr int kMaxTargetLists = 10;
using TargetLists = std::array<TargetList, kMaxTargetLists>;

// The boss group of a stage is struck only during a boss battle whose boss
// is not beaten yet.
bool BossGroupOpen();

// The lists the second heroine's circle and the third heroine's cone strike
// in stage 1..6, in order, the boss group last; the count (0 in any other
// stage).
int CircleTargetLists(int stage, TargetLists& out);
// The lists the first heroine's ribbon strikes (its own table: stage 5
// passes class C and tests the bits twice in the boss battle, stage 6 tests
// every boss list outside the battle too).
int RibbonTargetLists(int stage, TargetLists& out);

// A circle (centre, radius and its upright touch box) against a target: a
// target that may be turned (sprite radius above 0.5) is tested edge by
// edge against its hit quad; any other must overlap the box and, when it is
// tested as a circle (boxHitTest), lie within its hit half width plus the
// radius of the centre.
bool CircleTouchesTarget(Point2f centre, float radius, const QuadCorners& box, const EnemyTask& target);

// The running action of the target has a charge.
bool ActionCharges(const EnemyTask& target);

// A cone or ribbon strike of `power`: the full power in the counter action
// (6), the power less the far defence in any other action, 10 on a target
// charging outside the counter action; never below 0. A charging target in
// the counter action takes the full power, as one that is not charging.
double StrikeDamage(const EnemyTask& target, double power);

// Illusory targets and the stage-4 boss's second body while it has not
// fully come up (its colour below 0xEFFFFFFF) cannot be hit in stage 4.
bool HiddenInStage4(const EnemyTask& target);
// The rule passes the target over (the centipede's filters differ by
// weapon and are the caller's).
bool PassedOver(TargetRule rule, const EnemyTask& target);

// The chain's first segment in list order: the one its damage goes to.
Centipede& ChainHead(Centipede& segment);
// Whose durability the damage number of a hit on `target` shows: the
// target's own, the chain head's, or the first stage-4 boss body's for its
// second body (null when there is none: no number).
const EnemyTask* NumberShows(TargetRule rule, EnemyTask& target);

// The damage number of a hit, when damage numbers are on: `amount` at the
// struck target, with the durability left of `shown`.
void ShowDamageNumber(int amount, const EnemyTask& at, const EnemyTask& shown);
