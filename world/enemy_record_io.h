// The stage enemy-table file: a signed 32-bit count, then that many packed
// enemy records of 11,223 bytes each, little-endian, no padding. Every field
// is copied byte for byte between the file and its `Enemy` field; units are
// converted later, at stage start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "world/enemy_record.h"

inline constexpr int kPackedEnemyRecordSize = 11223;
inline constexpr int kPackedEnemyHeadSize = 54;
inline constexpr int kPackedEnemyActionSize = 115;
inline constexpr int kPackedEnemyCellSize = 148;
inline constexpr int kPackedEnemyActionBase = 54;
inline constexpr int kPackedEnemyCellBase = 859;
inline constexpr int kPackedEnemyInUseOffset = 11219;
inline constexpr int kPackedEnemyScoreOffset = 35;
inline constexpr int kPackedEnemyGaugeGainOffset = 39;
inline constexpr int kPackedEnemyReservedOffset = 75;  // inside a cell: copy of offset 71
inline constexpr int kEnemyTableCountSize = 4;

// Offset of record i in a table file.
constexpr long EnemyRecordOffset(int index) {
  return kEnemyTableCountSize + static_cast<long>(kPackedEnemyRecordSize) * index;
}

// Where one field of a record lies in the packed form: its offset from the
// record start, its width in bytes and the `Enemy` member it stands for.
// The reserved copy at cell offset 75 is not listed (readers skip it).
struct PackedEnemyField {
  int offset;
  int width;
  void* field;
  bool isFloat = false;
};

// Calls `visit` for every field of the packed record in file order.
template <class Visit>
void ForEachPackedEnemyField(Enemy& e, Visit&& visit);

// Writes every field at its absolute offset (record at `offset`), the
// reserved copy included; returns offset + 11,223. A bullet size below 0.001
// is written as it is, then replaced by 1000.0 in `record`.
long WriteEnemyRecord(long offset, std::FILE* file, Enemy& record);

// The mirror of the writer with positioned reads; applies the size rule.
// A field that lies past the end of the file keeps the value it had.
long ReadEnemyRecord(long offset, std::FILE* file, Enemy& record);

// Reads the record at image + cursor and advances the cursor by 11,223.
// Only bytes inside the image are read; fields past its end keep their
// values. Applies the size rule.
void ParseEnemyRecord(const std::uint8_t* image, std::size_t imageSize, std::size_t& cursor,
                      Enemy& record);

// "page", "knight", "queen", "king" for 1..4; empty otherwise.
const char* DifficultyWord(int difficulty);
// "stage%d_%s.txt".
std::string EnemyTableFileName(int stage, int difficulty);
// Records at the end of the table that the loaders and the spawner never
// turn into objects: 10 in stages 1 to 3, 20 from stage 4 on.
int EnemyTableTailLength(int stage);

// ---------------------------------------------------------------------------

template <class Visit>
void ForEachPackedEnemyField(Enemy& e, Visit&& visit) {
  auto f = [&](int off, auto& member) {
    visit(PackedEnemyField{off, static_cast<int>(sizeof(member)), &member,
                           std::is_same_v<std::remove_cvref_t<decltype(member)>, float>});
  };
  f(0, e.kind);
  f(1, e.spawnTime);
  f(5, e.size);
  f(9, e.startX);
  f(13, e.startY);
  f(17, e.durability);
  f(21, e.attack);
  f(23, e.rushAttack);
  f(25, e.nearDefence);
  f(27, e.farDefence);
  f(29, e.rushNearDefence);
  f(31, e.rushFarDefence);
  f(33, e.arsMagnaDefence);
  f(kPackedEnemyScoreOffset, e.score);
  f(kPackedEnemyGaugeGainOffset, e.gaugeGain);
  f(43, e.returnFire);
  f(44, e.returnFireKind);
  f(45, e.illusory);
  f(49, e.colour);
  f(53, e.eraseBullets);

  auto phase = [&](int off, auto& shape, auto& longR, auto& shortR, auto& angle, auto& ccw) {
    f(off + 0, shape);
    f(off + 1, longR);
    f(off + 5, shortR);
    f(off + 9, angle);
    f(off + 13, ccw);
  };

  for (int a = 0; a < kEnemyActions; ++a) {
    const int b = kPackedEnemyActionBase + kPackedEnemyActionSize * a;
    f(b + 0, e.actionEnabled[a]);
    f(b + 4, e.nextAction[a]);
    f(b + 5, e.changeCondition[a]);
    f(b + 6, e.changeValue[a]);
    f(b + 10, e.charge[a]);
    f(b + 14, e.stopDistance[a]);
    f(b + 18, e.speed[a]);
    f(b + 22, e.acceleration[a]);
    f(b + 26, e.speedLimit[a]);
    for (int p = 0; p < 2; ++p) {
      phase(b + 30 + 17 * p, e.moveShape[a][p], e.longRadius[a][p], e.shortRadius[a][p],
            e.phaseAngle[a][p], e.counterClockwise[a][p]);
    }
    f(b + 64, e.roam[a]);
    f(b + 68, e.moveTarget[a]);
    f(b + 69, e.targetX[a]);
    f(b + 73, e.targetY[a]);
    f(b + 77, e.childDelay[a]);
    f(b + 81, e.childRecord[a]);
    f(b + 82, e.childAngle[a]);
    f(b + 86, e.childReverse[a]);
    f(b + 90, e.childCount[a]);
    f(b + 94, e.childFanMode[a]);
    f(b + 95, e.childFanAngle[a]);
    f(b + 99, e.childFanCount[a]);
    f(b + 101, e.childLineMode[a]);
    f(b + 105, e.childLineSpeedStep[a]);
    f(b + 109, e.childLineAccelerationStep[a]);
    f(b + 113, e.childLineCount[a]);
  }

  for (int a = 0; a < kEnemyActions; ++a) {
    for (int s = 0; s < kEnemyCells; ++s) {
      const int b = kPackedEnemyCellBase + kPackedEnemyCellSize * (kEnemyCells * a + s);
      f(b + 0, e.fireTime[a][s]);
      f(b + 4, e.fireX[a][s]);
      f(b + 8, e.fireY[a][s]);
      f(b + 12, e.bulletAttack[a][s]);
      f(b + 14, e.bulletCount[a][s]);
      f(b + 16, e.bulletSpeed[a][s]);
      f(b + 20, e.bulletAcceleration[a][s]);
      f(b + 24, e.bulletSpeedLimit[a][s]);
      for (int p = 0; p < 2; ++p) {
        phase(b + 28 + 17 * p, e.bulletMoveShape[a][s][p], e.bulletLongRadius[a][s][p],
              e.bulletShortRadius[a][s][p], e.bulletPhaseAngle[a][s][p],
              e.bulletCounterClockwise[a][s][p]);
      }
      f(b + 62, e.bulletRoam[a][s]);
      f(b + 66, e.bulletMoveTarget[a][s]);
      f(b + 67, e.bulletTargetX[a][s]);
      f(b + 71, e.bulletTargetY[a][s]);
      f(b + 79, e.fanMode[a][s]);
      f(b + 80, e.fanAngle[a][s]);
      f(b + 84, e.fanCount[a][s]);
      f(b + 86, e.lineMode[a][s]);
      f(b + 90, e.lineSpeedStep[a][s]);
      f(b + 94, e.lineAccelerationStep[a][s]);
      f(b + 98, e.lineCount[a][s]);
      f(b + 100, e.burstInterval[a][s]);
      f(b + 102, e.burstAngle[a][s]);
      f(b + 106, e.reverseAngle[a][s]);
      f(b + 110, e.change[a][s]);
      f(b + 114, e.splitMode[a][s]);
      f(b + 115, e.splitTime[a][s]);
      f(b + 117, e.splitAngle[a][s]);
      f(b + 121, e.splitCount[a][s]);
      f(b + 123, e.splitRepeat[a][s]);
      f(b + 125, e.gravity[a][s]);
      f(b + 129, e.bulletSize[a][s]);
      f(b + 133, e.bulletColour[a][s]);
      f(b + 137, e.vanish[a][s]);
      f(b + 141, e.warpCount[a][s]);
      f(b + 142, e.reflectCount[a][s]);
      f(b + 143, e.vortex[a][s]);
      f(b + 147, e.bulletKind[a][s]);
    }
  }

  f(kPackedEnemyInUseOffset, e.inUse);
}
