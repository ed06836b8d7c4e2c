#include "world/enemy_record_io.h"

#include <array>
#include <bit>
#include <cstring>

// Fields are copied as they lie in memory; the files are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr float kSizeFloor = 0.001f;
constexpr float kSizeDefault = 1000.0f;

// A stored bullet size below 0.001 stands for the default size.
void ApplySizeRule(Enemy& record) {
  for (auto& action : record.bulletSize) {
    for (float& s : action) {
      if (s < kSizeFloor) s = kSizeDefault;
    }
  }
}

}  // namespace

long WriteEnemyRecord(long offset, std::FILE* file, Enemy& record) {
  ForEachPackedEnemyField(record, [&](const PackedEnemyField& field) {
    std::fseek(file, offset + field.offset, SEEK_SET);
    std::fwrite(field.field, 1, static_cast<std::size_t>(field.width), file);
  });
  // The reserved slot of every cell repeats the second target value.
  for (int a = 0; a < kEnemyActions; ++a) {
    for (int s = 0; s < kEnemyCells; ++s) {
      const long cell = kPackedEnemyCellBase + kPackedEnemyCellSize * (kEnemyCells * a + s);
      std::fseek(file, offset + cell + kPackedEnemyReservedOffset, SEEK_SET);
      std::fwrite(&record.bulletTargetY[a][s], 1, sizeof(float), file);
    }
  }
  ApplySizeRule(record);
  return offset + kPackedEnemyRecordSize;
}

long ReadEnemyRecord(long offset, std::FILE* file, Enemy& record) {
  // One read of the whole record: a seek per field made a stage table cost
  // over half a million system calls.
  std::array<std::uint8_t, kPackedEnemyRecordSize> image{};
  std::size_t got = 0;
  if (std::fseek(file, offset, SEEK_SET) == 0) got = std::fread(image.data(), 1, image.size(), file);
  std::size_t cursor = 0;
  ParseEnemyRecord(image.data(), got, cursor, record);
  return offset + kPackedEnemyRecordSize;
}

void ParseEnemyRecord(const std::uint8_t* image, std::size_t imageSize, std::size_t& cursor,
                      Enemy& record) {
  const std::size_t start = cursor;
  ForEachPackedEnemyField(record, [&](const PackedEnemyField& field) {
    const auto width = static_cast<std::size_t>(field.width);
    const std::size_t at = start + static_cast<std::size_t>(field.offset);
    if (at <= imageSize && imageSize - at >= width) std::memcpy(field.field, image + at, width);
  });
  ApplySizeRule(record);
  cursor = start + kPackedEnemyRecordSize;
}

const char* DifficultyWord(int difficulty) {
  switch (difficulty) {
    case 1:
      return "page";
    case 2:
      return "knight";
    case 3:
      return "queen";
    case 4:
      return "king";
    default:
      return "";
  }
}

std::string EnemyTableFileName(int stage, int difficulty) {
  return "stage" + std::to_string(stage) + "_" + DifficultyWord(difficulty) + ".txt";
}

int EnemyTableTailLength(int stage) { return stage < 4 ? 10 : 20; }
