#include "enemy/centipede.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/trig_table.h"
#include "enemy/enemy_contacts.h"
#include "enemy/partition_water_mirror.h"  // ClosedPartitionBelow
#include "world/enemy_table_file.h"  // g_StageEnemyTable
#include "world/magic_circle.h"
#include "world/player_date.h"
#include "world/record_stores.h"  // g_ChildEnemyRecords

std::int32_t g_CentipedeChainCounter = 0;

namespace {

constexpr float kDegreesPerRadian = 57.2957763671875f;
constexpr int kLoadedPictures = 8;
constexpr int kTailPicture = 7;
// Frames before a spawn at which the circle shows where the children come.
constexpr int kCircleLead = 114;
// The record whose look the circle shows: this far from the table's end,
// or this index of the editor's table.
constexpr int kSummonedFromEnd = 19;
constexpr int kSummonedEditorIndex = 500;

struct Vec {
  float x = 0.0f;
  float y = 0.0f;
};

// An angle in degrees into 0..360 (what is not a number becomes 0).
float Wrap360(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  degrees = std::fmod(degrees, 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees >= 360.0f ? 0.0f : degrees;
}

float Degrees(Vec v) { return Wrap360(std::atan2(v.y, v.x) * kDegreesPerRadian); }

// The unit vector of v; false for a vector of no length (or none at all),
// which gives no heading.
bool UnitOf(Vec v, Vec& unit) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  unit = {v.x / length, v.y / length};
  return true;
}

float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// v turned by `degrees` (the tables' tenths).
Vec Turned(Vec v, float degrees) {
  const float c = CosTenths(degrees * 10.0f);
  const float s = SinTenths(degrees * 10.0f);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The widened field a chain has to leave entirely before it goes.
bool OnWidenedField(const QuadCorners& q) {
  return q.corner[0].x <= 839.0f && q.corner[1].x >= -200.0f && q.corner[0].y <= 679.0f &&
         q.corner[2].y >= -200.0f;
}

// The registered record the summon circle shows; null when the table does
// not hold it.
const Enemy* SummonedRecord() {
  const int index = g_EditorMode != 0 ? kSummonedEditorIndex : g_StageEnemyCount - kSummonedFromEnd;
  if (index < 0 || index >= static_cast<int>(g_StageEnemyTable.size())) return nullptr;
  return &g_StageEnemyTable[static_cast<std::size_t>(index)];
}

// Whether a live segment other than `self` holds the chain number.
bool NumberTaken(std::int32_t number, const Centipede* self) {
  if (g_CentipedeList == nullptr) return false;
  for (Task* t = g_CentipedeList->First(); t != g_CentipedeList->ActiveSentinel(); t = t->next) {
    if (t != self && static_cast<const Centipede*>(t)->chainId == number) return true;
  }
  return false;
}

// Towards the aim point, or the aim itself when it is a direction.
Vec AimVector(const Centipede& c) {
  return c.aimIsDirection != 0 ? Vec{c.aimX, c.aimY} : Vec{c.aimX - c.x, c.aimY - c.y};
}

Vec HeroineAt() {
  const Point2f p = HeroinePosition();
  return {p.x, p.y};
}

}  // namespace

Centipede::Centipede(Enemy& record, std::int32_t index)
    : EnemyTask(g_CentipedeList, record, 0.0f), segmentIndex(index) {
  const float size = record.size;
  halfWidth = halfHeight = 64.0f * size;
  hitHalfWidth = hitHalfHeight = 30.0f * size;

  // The 12 segments share the number; the last one moves the counter on. A
  // chain cut short never gets that far, so a new head first steps past a
  // number that is still worn.
  if (index == 0 && NumberTaken(g_CentipedeChainCounter, this)) ++g_CentipedeChainCounter;
  chainId = g_CentipedeChainCounter;
  if (index == kCentipedeSegments - 1) ++g_CentipedeChainCounter;

  if (index == 0) {
    // A homing head has no aim until its first re-aim: it starts on the
    // heroine rather than on nothing.
    const Vec heroine = HeroineAt();
    aimX = heroine.x;
    aimY = heroine.y;
    Aim();
    // Born on its aim point, it sets off along +x.
    Vec w{1.0f, 0.0f};
    UnitOf(AimVector(*this), w);
    heading = Degrees(w);
    if (g_GameState == GameState::StagePlay && !ClosedPartitionBelow(y)) {
      record.changeValue[0] = static_cast<float>(frame - 1);
    }
  }
  headingCos = headingSin = 0.0f;
  boxHitTest = 1;
  spacing = size * 20.0f;

  const Centipede& head = *Head();
  const float rate = TurnRate();
  for (int k = 0; k < kHeadingHistory; ++k) {
    headingHistory[static_cast<std::size_t>(k)] =
        spacing * static_cast<float>(index) + head.heading + rate * static_cast<float>(k);
  }
  spriteRadius = 0.0f;  // the draw turns the quad itself
  action = head.action;
  animCounter = 0;
}

Centipede* Centipede::Head() {
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
    auto* c = static_cast<Centipede*>(t);
    if (c->chainId == chainId) return c;
  }
  return this;
}

float Centipede::TurnRate() {
  float& rate = definition->acceleration[action];
  if (rate < 0.0f) rate = -rate;
  return rate;
}

int Centipede::FollowDelay(float spacing, float speed) {
  // Standing or backing segments read the oldest heading there is.
  if (!(speed > 0.0f)) return kHeadingHistory - 1;
  return std::clamp(TruncToInt(spacing / speed), 0, kHeadingHistory - 1);
}

void Centipede::PushHistory(float newest) {
  headingHistory[0] = newest;
  for (int k = kHeadingHistory - 1; k >= 1; --k) {
    headingHistory[static_cast<std::size_t>(k)] = headingHistory[static_cast<std::size_t>(k - 1)];
  }
}

void Centipede::SetHeading(float degrees) {
  heading = Wrap360(degrees);
  headingCos = CosTenths(heading * 10.0f);
  headingSin = SinTenths(heading * 10.0f);
}

void Centipede::CheckActionChange() {
  if (EnemyTask::CheckActionChange()) offsetX = offsetY = 0.0f;
}

int Centipede::Move() {
  if (segmentIndex != 0) return 1;
  CheckActionChange();
  Steer();

  // Each follower of this chain, in list order, behind the one before it.
  // Segments of other chains are passed over: with a segment gone, the next
  // one closes up behind its own chain rather than a stranger's.
  Centipede* leader = this;
  int followers = 0;
  bool onField = false;
  for (Task* t = next; t != list->ActiveSentinel() && followers < segmentCount; t = t->next) {
    auto& f = static_cast<Centipede&>(*t);
    if (f.chainId != chainId) continue;
    ++followers;
    const int delay = FollowDelay(spacing, f.definition->speed[f.action]);
    f.SetHeading(leader->headingHistory[static_cast<std::size_t>(delay)]);
    f.PushHistory(f.heading);
    f.x = leader->x - spacing * f.headingCos;
    f.y = leader->y - spacing * f.headingSin;
    f.PlaceUprightQuads();
    onField = onField || OnWidenedField(f.spriteCorners);
    leader = &f;
  }
  // A head whose body is all gone leaves with it.
  if (onField) return 1;

  for (TaskIter it(list); it.HasNext();) {
    auto* c = static_cast<Centipede*>(it.Next());
    if (c->chainId != chainId || c->segmentIndex == 0) continue;
    c->definition->inUse = 0;
    it.EraseCurrent();
  }
  definition->inUse = 0;
  return 0;
}

void Centipede::Aim() {
  const Enemy& e = *definition;
  switch (static_cast<MoveTarget>(e.moveTarget[action])) {
    case MoveTarget::Point:
      if (frame == 0) {
        aimX = e.targetX[action];
        aimY = e.targetY[action];
        aimIsDirection = 0;
      }
      break;
    case MoveTarget::Angle:
      if (frame == 0) {
        aimX = dirX;
        aimY = dirY;
        aimIsDirection = 1;
      }
      break;
    case MoveTarget::Player:
      if (frame == 0) {
        const Vec heroine = HeroineAt();
        aimX = heroine.x;
        aimY = heroine.y;
        aimIsDirection = 0;
      }
      break;
    case MoveTarget::Homing:
      if (homingTimer == 0) {
        const Vec heroine = HeroineAt();
        aimX = heroine.x;
        aimY = heroine.y;
        aimIsDirection = 0;
        homingTimer = 20;
      } else {
        --homingTimer;
      }
      break;
    default:
      break;
  }
}

void Centipede::Turn() {
  const float r = TurnRate();
  Vec w;
  if (!UnitOf(AimVector(*this), w)) {
    // Standing on its aim, the head keeps its heading.
    SetHeading(heading);
    return;
  }
  const float theta = Degrees(w);
  // The last move turned each way: whichever brings it nearer the aim.
  const Vec moved{x - trail[0][0], y - trail[0][1]};
  const float m = Dot(moved, w);
  const float plus = Dot(Turned(moved, r), w);
  const float minus = Dot(Turned(moved, -r), w);
  float h = heading;
  if (h >= theta - r && h <= theta + r) {
    h = theta;
  } else if (m < plus && plus > minus) {
    h += r;
  } else if (m < minus && plus < minus) {
    h -= r;
  }
  SetHeading(h);
}

void Centipede::Displace() {
  Enemy& e = *definition;
  const int a = action;
  const float s = e.speed[a] + e.phaseAngle[a][0];
  const float hx = headingCos;
  const float hy = headingSin;
  const float r1 = e.longRadius[a][0];
  const float r2 = e.shortRadius[a][0];
  const bool ccw = e.counterClockwise[a][0] != 0;
  switch (static_cast<MoveShape>(e.moveShape[a][0])) {
    case MoveShape::Meander:
      if (r1 != 0.0f || r2 != 0.0f) {
        // Ahead by s, and across by the change of the wave this frame.
        phaseValue[1] = s;
        float side = 0.0f;
        if (ccw) {
          const float before = phaseValue[0];
          phaseValue[0] = WrapTenths(before + r1);
          side = r2 * (SinTenths(phaseValue[0]) - SinTenths(before));
        } else {
          // The clockwise wave runs by the path time from a quarter turn,
          // with the cosine, so it starts level and swings the other way.
          const float before = frame == 0 ? 900.0f : phaseValue[0];
          phaseValue[0] = WrapTenths(r1 * time + 900.0f);
          side = r2 * (CosTenths(phaseValue[0]) - CosTenths(before));
        }
        offsetX += hx * s - hy * side;
        offsetY += hy * s + hx * side;
        break;
      }
      [[fallthrough]];
    case MoveShape::Zigzag:
      phaseValue[0] = s;
      offsetX += s * hx;
      offsetY += s * hy;
      break;
    case MoveShape::Curve: {
      const float phi0 = e.phaseAngle[a][0];
      const float phi = WrapTenths(e.speed[a] * time + phi0);
      phaseValue[0] = phi;
      float cx = 0.0f;
      float cy = 0.0f;
      if (ccw) {
        cx = r1 * (CosTenths(phi0) - CosTenths(phi));
        cy = r2 * (SinTenths(phi) - SinTenths(phi0));
      } else {
        cx = r1 * (CosTenths(phi) - CosTenths(phi0));
        cy = r2 * (SinTenths(phi0) - SinTenths(phi));
      }
      offsetX = cx * headingCos;
      offsetY = cy * headingSin;
      break;
    }
    default:
      break;
  }
  offset2X = offset2Y = 0.0f;
}

void Centipede::ChildSpawns() {
  const Enemy& e = *definition;
  if (e.childDelay[action] == 0 || e.childCount[action] == 0) return;
  if (childTimer == kCircleLead) {
    // A corner of the field by the draw's two lowest bits.
    static constexpr float kCorners[4][2] = {{590.0f, 50.0f}, {590.0f, 430.0f}, {50.0f, 50.0f}, {50.0f, 430.0f}};
    const std::uint32_t corner = g_EnemyRandom.Next() & 3u;
    childSpawnX = kCorners[corner][0];
    childSpawnY = kCorners[corner][1];
    if (const Enemy* shown = SummonedRecord()) MakeMagicCircle(childSpawnX, childSpawnY, shown->size, shown->kind);
  }
  if (childTimer != 0) {
    SpawnChildren();
    return;
  }
  // The children appear at the corner, not around the head.
  const float keptX = x;
  const float keptY = y;
  x = childSpawnX;
  y = childSpawnY;
  SpawnChildren();
  x = keptX;
  y = keptY;
}

void Centipede::RestartHeadPath() {
  RestartPath(definition->roam[action]);
  frame = 0;
  time = 0.0f;
  offsetX = offsetY = 0.0f;
}

void Centipede::ZigzagTurn() {
  const Enemy& e = *definition;
  const int a = action;
  if (e.moveShape[a][0] != static_cast<std::int8_t>(MoveShape::Zigzag)) return;
  float t = Atan2Tenths(dirY, dirX);
  if (zigzagSide == 0) {
    t -= e.longRadius[a][0] * 10.0f;
    zigzagSide = 1;
  } else {
    t += e.longRadius[a][0] * 10.0f;
    zigzagSide = 0;
  }
  t = WrapTenths(t);
  zigzagTimer = TruncToInt(e.shortRadius[a][0]);
  aimIsDirection = 1;
  dirX = aimX = CosTenths(t);
  dirY = aimY = SinTenths(t);
}

int Centipede::Steer() {
  PushHistory(heading);
  Aim();
  Turn();
  Displace();
  UpdatePlacement();
  FireEmitters(1);
  ChildSpawns();

  const Enemy& e = *definition;
  const int a = action;
  if (e.roam[a] > 0 && e.roam[a] < frame) {
    if (e.moveTarget[a] == static_cast<std::int8_t>(MoveTarget::Angle)) {
      aimIsDirection = 1;
      aimX = -aimX;
      aimY = -aimY;
    }
    RestartHeadPath();
  }
  if (e.moveShape[a][0] == static_cast<std::int8_t>(MoveShape::Zigzag) && zigzagTimer <= frame) {
    ZigzagTurn();
    RestartHeadPath();
  }

  EndFrame();
  return 1;
}

int Centipede::HitTest(EnemyTask& wall) {
  const float dx = x - wall.x;
  const float dy = y - wall.y;
  const float reach = hitHalfWidth + wall.hitHalfWidth;
  if (!(dx * dx + dy * dy < reach * reach)) return 1;
  float fromCentreX = 0.0f;
  float fromCentreY = 0.0f;
  const WallAxes axes = WallPushAxes(*this, wall, fromCentreX, fromCentreY);
  if (!axes.x && !axes.y) return 1;
  float sideX = fromCentreX;
  float sideY = fromCentreY;
  if (segmentIndex != 0) {
    // A follower goes to the side its head is on, whichever side it is on.
    const Centipede& head = *Head();
    sideX = TruncToInt(wall.x - head.x) < 0 ? 1.0f : -1.0f;
    sideY = TruncToInt(wall.y - head.y) < 0 ? 1.0f : -1.0f;
  }
  if (axes.x) FlushAgainstWallX(*this, wall, sideX);
  if (axes.y) FlushAgainstWallY(*this, wall, sideY);
  RestartAfterWallPush(*this);
  offsetX = offsetY = 0.0f;
  return 1;
}

void Centipede::StepLook() {
  // The pictures point up: a quarter turn on from the heading.
  RotatedQuadCornersOffset(x, y, spriteCorners, WrapTenths(heading * 10.0f + 900.0f), 0.0f, halfWidth);
}

void StepCentipedeLooks() {
  if (g_CentipedeList != nullptr) g_CentipedeList->CallAll(&Centipede::StepLook);
}

void Centipede::Look(LookList& look) {
  int picture = kTailPicture;
  int flag = 1;
  const bool advances = segmentIndex != kCentipedeSegments - 1;
  if (segmentIndex == 0) {
    if (animCounter >= 20 || animCounter < 0) animCounter = 0;
    picture = animCounter / 5;
  } else if (advances) {
    if (animCounter >= 15 || animCounter < 0) animCounter = 0;
    picture = 4 + animCounter / 5;
    flag = 0;
  }
  look.Add(LookDraw::Quad, false, SeriesFrame(g_EnemyTexturesE, kLoadedPictures, picture), spriteCorners,
           static_cast<std::uint32_t>(definition->colour), flag);
  if (advances && g_Paused == 0) animCounter += g_TimeStep;
}

void Centipede::Draw(DeviceContext& d, RenderResources& r) { DrawLook(*this, d, r); }

bool MakeCentipede(Enemy& record, int index) {
  void* slot = g_CentipedeList != nullptr ? Centipede::PoolTake() : nullptr;
  if (slot == nullptr) return false;
  ::new (slot) Centipede(record, index);
  return true;
}

bool MakeCentipedeChain(Enemy& head, bool (*make)(Enemy& record, int index)) {
  const Enemy pristine = head;
  if (!make(head, 0)) {
    head.inUse = 0;
    return false;
  }
  for (int s = 1; s < kCentipedeSegments; ++s) {
    const int index = FindFreeChildRecord();
    if (index < 0) break;
    Enemy& segment = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
    segment = pristine;
    segment.inUse = 1;
    if (!make(segment, s)) {
      segment.inUse = 0;
      break;
    }
  }
  return true;
}

int MoveCentipede(Task* segment) { return static_cast<Centipede*>(segment)->Move(); }

int CentipedeHitTest(Task* segment, Task* wall) {
  return static_cast<Centipede*>(segment)->HitTest(*static_cast<EnemyTask*>(wall));
}
