#include "world/player_date.h"

#include <cmath>
#include <limits>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/trig_table.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "world/stage_state.h"

PlayerDate g_PlayerDate;

int& SelectedHeroine() { return g_PlayerDate.heroine; }

void ReadRunScore(std::uint32_t& billions, std::uint32_t& score) {
  billions = static_cast<std::uint32_t>(g_PlayerDate.scoreBillions);
  score = static_cast<std::uint32_t>(g_PlayerDate.score);
}
int& SelectedArsMagnaVariant() { return g_PlayerDate.arsMagnaVariant; }

namespace {

// A parameter of the table (k), its built-in value per heroine and the
// values its use can bear.
struct ParamField {
  int k;
  float builtIn[3];
  float low;
  float high;
};

constexpr float kAny = std::numeric_limits<float>::max();

// What each use can bear: every value must be finite. Angles become whole
// table indices, so they stay within one turn either way; the interval and
// the cross-range frames must not be negative (such a counter never comes
// back to 0), and the cross-range frames stay within a minute so that the
// timer they add to cannot overflow; the volley size is a loop count
// bounded by the shot pool (500); a negative hit radius would turn the hit
// box inside out and leave the heroine untouchable.
constexpr ParamField kShotPower{0, {50.0f, 40.0f, 45.0f}, -kAny, kAny};
constexpr ParamField kShotSpread{1, {10.0f, 30.0f, 15.0f}, -360.0f, 360.0f};
constexpr ParamField kShotSpeed{2, {20.0f, 20.0f, 20.0f}, -kAny, kAny};
constexpr ParamField kShotInterval{3, {3, 3, 3}, 0, kAny};
constexpr ParamField kShotCount{4, {2, 3, 2}, 0, 500};
constexpr ParamField kSubShot0{5, {120.0f, 10.0f, 900.0f}, -kAny, kAny};
constexpr ParamField kSubShot1{6, {15.0f, 400.0f, 400.0f}, -kAny, kAny};
constexpr ParamField kSubShot2{7, {1.0f, 0.8f, 4.0f}, -kAny, kAny};
constexpr ParamField kMeleeGaugeRate{8, {3.0f, 2.0f, 2.5f}, -kAny, kAny};
constexpr ParamField kMeleePower{9, {500.0f, 350.0f, 400.0f}, -kAny, kAny};
constexpr ParamField kMeleeFrames{10, {4, 1, 1}, 0, 3600};
constexpr ParamField kMeleeReach{11, {130.0f, 90.0f, 110.0f}, -kAny, kAny};
constexpr ParamField kMeleeAngle{12, {60.0f, 0.0f, 40.0f}, -360.0f, 360.0f};
constexpr ParamField kAttackFirst{13, {1000.0f, 1000.0f, 300.0f}, -kAny, kAny};
constexpr ParamField kAttackSecond{14, {1000.0f, 1000.0f, 300.0f}, -kAny, kAny};
constexpr ParamField kArsMagnaRate{15, {0.015f, 0.02f, 0.017f}, -kAny, kAny};
constexpr ParamField kSpeed0{16, {7.0f, 5.0f, 6.0f}, -kAny, kAny};
constexpr ParamField kSpeed1{17, {3.5f, 2.5f, 3.0f}, -kAny, kAny};
constexpr ParamField kSpeed2{18, {2.0f, 1.5f, 1.75f}, -kAny, kAny};
constexpr ParamField kDefence{19, {50.0f, 40.0f, 32.0f}, -kAny, kAny};
constexpr ParamField kHitRadius{20, {0.5f, 0.5f, 0.5f}, 0.0f, kAny};

// Every field that has a built-in value, bound to its member.
struct FloatBinding {
  const ParamField* field;
  float Player::*member;
};
struct IndexedBinding {
  const ParamField* field;
  float (Player::*array)[3];
  int slot;
};
struct IntBinding {
  const ParamField* field;
  std::int32_t Player::*member;
};

constexpr FloatBinding kFloatFields[] = {
    {&kShotPower, &Player::shotPower},        {&kShotSpread, &Player::shotSpread},
    {&kShotSpeed, &Player::shotSpeed},        {&kMeleeGaugeRate, &Player::meleeGaugeRate},
    {&kMeleePower, &Player::meleePower},      {&kMeleeReach, &Player::meleeReach},
    {&kMeleeAngle, &Player::meleeAngle},      {&kArsMagnaRate, &Player::arsMagnaRate},
    {&kDefence, &Player::defence},            {&kHitRadius, &Player::hitRadius},
};
constexpr IndexedBinding kIndexedFields[] = {
    {&kSubShot0, &Player::subShotParams, 0}, {&kSubShot1, &Player::subShotParams, 1},
    {&kSubShot2, &Player::subShotParams, 2}, {&kSpeed0, &Player::speeds, 0},
    {&kSpeed1, &Player::speeds, 1},          {&kSpeed2, &Player::speeds, 2},
};
constexpr IntBinding kIntFields[] = {
    {&kShotInterval, &Player::shotInterval},
    {&kShotCount, &Player::shotCount},
    {&kMeleeFrames, &Player::meleeFrames},
};

float BuiltIn(const ParamField& f, int column) { return f.builtIn[column]; }

float TableFloat(const ParamField& f, const HeroineParamTable& table, int column) {
  const float v = table.GetFloat(f.k, column + 1);
  if (!std::isfinite(v) || v < f.low || v > f.high) return BuiltIn(f, column);
  return v;
}

std::int32_t TableInt(const ParamField& f, const HeroineParamTable& table, int column) {
  const std::int32_t v = table.GetInt(f.k, column + 1);
  if (static_cast<double>(v) < f.low || static_cast<double>(v) > f.high) {
    return static_cast<std::int32_t>(BuiltIn(f, column));
  }
  return v;
}

}  // namespace

QuadCorners BoxAround(float x, float y, float halfWidth, float halfHeight) {
  return RectCorners(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
}

Player::Player() = default;

void Player::SetHeroine(std::int32_t number) {
  heroine = number;
  if (number < 1 || number > 3) return;
  const int column = number - 1;
  life = 100.0f;
  arsMagnaGauge = 100.0f;
  meleeGauge = 100.0f;
  for (const FloatBinding& b : kFloatFields) this->*b.member = BuiltIn(*b.field, column);
  for (const IndexedBinding& b : kIndexedFields) (this->*b.array)[b.slot] = BuiltIn(*b.field, column);
  for (const IntBinding& b : kIntFields) {
    this->*b.member = static_cast<std::int32_t>(BuiltIn(*b.field, column));
  }
  attack = BuiltIn(kAttackFirst, column);
  static constexpr std::int32_t kDurationFirst[3] = {500, 400, 900};
  static constexpr std::int32_t kDurationSecond[3] = {1200, 900, 900};
  arsMagnaDuration = arsMagnaVariant != 0 ? kDurationFirst[column] : kDurationSecond[column];
}

void Player::ApplyParamColumn(const HeroineParamTable& table, std::int32_t index) {
  // The column comes from the heroine number of a run or a replay; one
  // outside the table has no values to give.
  if (index < 0 || index > 2) return;
  for (const FloatBinding& b : kFloatFields) this->*b.member = TableFloat(*b.field, table, index);
  for (const IndexedBinding& b : kIndexedFields) {
    (this->*b.array)[b.slot] = TableFloat(*b.field, table, index);
  }
  for (const IntBinding& b : kIntFields) this->*b.member = TableInt(*b.field, table, index);
  attack = TableFloat(arsMagnaVariant != 0 ? kAttackFirst : kAttackSecond, table, index);
}

PlayerDate::PlayerDate() = default;

