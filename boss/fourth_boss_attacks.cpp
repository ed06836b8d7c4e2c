// The stage-4 boss's own emitter work: spirals, refilled emitters, the
// second body's restart at the field's edge, and the clones of form 3.
#include <algorithm>

#include "boss/fourth_boss.h"
#include "core/globals.h"
#include "core/random.h"
#include "enemy/enemy_bullet.h"
#include "world/record_stores.h"

namespace {

constexpr int kCloneRecord = 12;
constexpr int kClones = 6;

template <class Fn>
void ForEachBullet(TaskList* list, Fn fn) {
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) fn(*static_cast<EnemyBullet*>(t));
}

}  // namespace

void FourthBoss::SpiralFire() {
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  float& paramA = e.bulletLongRadius[a][0][0];
  float& paramB = e.bulletShortRadius[a][0][0];
  paramA += g_FourthBossSwirl;
  paramB += g_FourthBossSwirl;
  if (frame == e.fireTime[a][0]) {
    // The fire point runs round an ellipse of the growing radii, turned to
    // the slot's bearing.
    float theta = e.bulletSpeedLimit[a][0] * time;
    while (theta >= 3600.0f) theta -= 3600.0f;
    const float t = static_cast<float>(TruncToInt(theta));
    const float l = paramA * CosTenths(t);
    float m = paramB * SinTenths(t);
    if (spinSide == 0) m = -m;
    const auto phi = static_cast<float>(TruncToInt(e.bulletTargetX[a][0] * 10.0f));
    e.fireX[a][0] = CosTenths(phi) * l;
    e.fireY[a][0] = SinTenths(phi) * m;
    Fire();
  }
  if (!LastFrame()) return;
  e.fireX[a][0] = e.fireY[a][0] = 0.0f;
  paramA = paramB = 0.0f;
  if (action != 2) return;
  // The spiral's end ends the second body's action 1, and its next action
  // circles the way this body spins.
  FourthBoss* second = FourthBossSecond();
  if (second == nullptr || second->action != 1) return;
  second->EndAction();
  Enemy& s = *second->definition;
  const int n = s.nextAction[1];
  if (n < 0 || n >= kEnemyActions) return;
  s.longRadius[static_cast<std::size_t>(n)][0] = 0.0f;
  s.shortRadius[static_cast<std::size_t>(n)][0] = 0.0f;
  s.counterClockwise[static_cast<std::size_t>(n)][0] = spinSide;
  s.phaseAngle[static_cast<std::size_t>(n)][0] = 1800.0f;
}

void FourthBoss::RefilledEmitter() {
  Enemy& e = *definition;
  const bool first = action == 1;
  const auto a = static_cast<std::size_t>(action);
  const bool main = IsMain();
  if (first) {
    // A pattern broken by a special empties the emitter at once.
    if (g_FourthBossActionFlag == 0) e.bulletCount[1][0] = 0;
    if (main) FormStart();
  }
  TaskList* list = first ? g_EBulletTypeAList : g_EBulletTypeBList;
  const float saved = first ? savedParamC1 : savedParamC3;
  // The volley's own bullets take their course now; the second body's
  // first volley is taken whatever its colour.
  const bool anyColour = first && !main;
  auto refill = [&] {
    ForEachBullet(list, [&](EnemyBullet& b) {
      if (OwnBullet(b, *this) && (anyColour || WhiteBullet(b))) b.steps[0].phaseAngle[1] = saved;
    });
    e.bulletCount[a][0] = savedBulletCount[0];
    e.fireTime[a][0] += 1;
  };
  if (e.bulletCount[a][0] == 0) {
    if (first) {
      if (refillCount == 0) {
        EndAction();
        if (main) {
          e.targetY[2] = (g_EnemyRandom.Next() & 1u) != 0 ? 60.0f : 420.0f;
        } else if (const FourthBoss* head = FourthBossMain()) {
          e.targetY[2] = head->definition->targetY[2] == 60.0f ? 420.0f : 60.0f;
        }
      }
      refillCount = static_cast<std::int8_t>(refillCount - 1);
      refill();
    } else {
      refill();
      if (refillCount == 0) {
        EndAction();
        if (main) ForEachBullet(g_EBulletTypeBList, [](EnemyBullet& b) { b.steps[1].changeFrame = b.frame + 1; });
      }
      refillCount = static_cast<std::int8_t>(refillCount - 1);
    }
  }
  Fire();
  if (!EndsThisFrame()) return;
  if (first) {
    refillCount = 2;
    e.bulletPhaseAngle[1][0][1] = 0.0f;
  } else {
    refillCount = 0;
    e.bulletPhaseAngle[3][0][1] = 0.0f;
    if (main) g_FourthBossActionFlag = 1;
  }
}

void FourthBoss::EdgeRestart() {
  if (!(x >= 639.0f || x <= 0.0f || y >= 479.0f || y <= 0.0f)) return;
  Enemy& e = *definition;
  const auto a = static_cast<std::size_t>(action);
  for (std::size_t c = 0; c < static_cast<std::size_t>(kEnemyCells); ++c) {
    const int burst = e.burstInterval[a][c];
    if (burst != 0) e.fireTime[a][c] = burst - frame % burst;
  }
  // The path starts again from the edge at the speed it has reached.
  if (e.acceleration[a] != 0.0f) e.speed[a] += e.acceleration[a] * time;
  time = 1.0f;
  frame = 1;
  e.startX = x;
  e.startY = y;
  if (e.changeCondition[a] == static_cast<std::int8_t>(ActionChange::Elapsed)) {
    e.changeValue[a] = std::max(0.0f, e.changeValue[a] - static_cast<float>(e.roam[a]));
  }
  StartMovement();
}

void FourthBoss::MakeClones() {
  for (int i = 1; i <= kClones; ++i) {
    const Enemy* source = RegisteredRecord(kCloneRecord);
    const int index = FindFreeChildRecord();
    if (source == nullptr || index < 0) continue;
    Enemy& copy = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
    copy = *source;
    copy.inUse = 1;
    // A clone without a slot hands its record back.
    if (NewFourthBoss(copy, 3, kSecondKind, i) == nullptr) copy.inUse = 0;
  }
  PostBossVoice(23 + static_cast<int>(g_Random.Next() & 1u), 2);
  g_FourthBossActionFlag = 1;
}

bool FadeColour(std::uint32_t& colour) {
  auto fraction = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f; };
  const float alpha = fraction(24) - 0.01f;
  if (alpha < 0.0f) return false;
  auto byte = [](float f) {
    const int v = TruncToInt(f * 255.0f + 0.5f);
    return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
  };
  colour = (byte(alpha) << 24) | (byte(fraction(16)) << 16) | (byte(fraction(8)) << 8) | byte(fraction(0));
  return true;
}

bool FourthBoss::FadeClone() {
  auto colour = static_cast<std::uint32_t>(definition->colour);
  if (!FadeColour(colour)) return false;
  definition->colour = static_cast<std::int32_t>(colour);
  return true;
}
