/*
 * Checks the packed record format from both sides: where each field lands in the bytes, and
 * whether the two readers restore what the writer stored. The helpers fill a record with patterned
 * bytes, write it to a memory stream and flatten its fields for comparison. Because they go
 * through the same field visitor as the code under test, a wrong offset could cancel out between
 * writer and reader, so one test spells out offsets as plain numbers. The rest cover the reserved
 * bytes, the bullet size rule, truncated input and file names.
 */
#include "world/enemy_record_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A record with a distinct value in every field, so that a field written
// to the wrong place shows.
Enemy Distinct() {
  Enemy e;
  e.Reset();
  int n = 1;
  ForEachPackedEnemyField(e, [&](const PackedEnemyField& f) {
    // Bytes 1..width of a running counter; floats get a plain value.
    unsigned char bytes[4];
    // n steps by 8 from 1 to 193 and then returns to 1, so neighbouring fields differ and the
    // largest byte, 193 + 3 = 196, does not overflow.
    for (int i = 0; i < f.width; ++i) bytes[i] = static_cast<unsigned char>(n + i);
    std::memcpy(f.field, bytes, static_cast<std::size_t>(f.width));
    n = (n + 7) % 200 + 1;
  });
  // Keep every bullet size at or above the floor so the size rule stays out.
  for (auto& a : e.bulletSize) {
    // The pattern can make a negative float, which is below 0.001 and would be replaced by 1000 on
    // reading.
    for (float& s : a) s = 5.0f;
  }
  return e;
}

// Writes through a stream over a buffer of the record's exact size.
std::vector<std::uint8_t> Write(Enemy& e, long offset = 0) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(offset + kPackedEnemyRecordSize), 0);
  // "r+" keeps the buffer's full length as the stream size, so the writer can seek to any offset
  // in it.
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "r+");
  const long end = WriteEnemyRecord(offset, f, e);
  EXPECT_EQ(end, offset + kPackedEnemyRecordSize);
  // Output may still sit in the stream's own buffer; closing flushes it, so bytes must not be used
  // before this.
  std::fclose(f);
  return bytes;
}

// Copies the value out because packed fields are often unaligned: the 32-bit spawn time, for one,
// starts at offset 1.
template <class T>
T At(const std::vector<std::uint8_t>& b, std::size_t off) {
  T v;
  std::memcpy(&v, b.data() + off, sizeof v);
  return v;
}

// Flattens the fields in packed order without the reserved slots, giving 11223 - 280 = 10943
// bytes. Comparing bytes rather than floats also works for patterns that would not compare equal
// as numbers.
std::vector<std::uint8_t> FieldBytes(Enemy& e) {
  std::vector<std::uint8_t> out;
  ForEachPackedEnemyField(e, [&](const PackedEnemyField& f) {
    const auto* p = static_cast<const std::uint8_t*>(f.field);
    out.insert(out.end(), p, p + f.width);
  });
  return out;
}

TEST(EnemyRecordIo, FieldsTileTheRecordExactlyOnceApartFromTheReservedSlots) {
  Enemy e;
  e.Reset();
  std::vector<int> owner(kPackedEnemyRecordSize, 0);
  ForEachPackedEnemyField(e, [&](const PackedEnemyField& f) {
    // Counts how many fields claim each byte: 2 or more is an overlap, 0 a gap.
    for (int i = 0; i < f.width; ++i) ++owner[static_cast<std::size_t>(f.offset + i)];
  });
  int uncovered = 0;
  for (int i = 0; i < kPackedEnemyRecordSize; ++i) {
    EXPECT_LE(owner[static_cast<std::size_t>(i)], 1) << "offset " << i;
    if (owner[static_cast<std::size_t>(i)] == 0) ++uncovered;
  }
  // Only the 4 reserved bytes of each of the 70 cells are not fields.
  EXPECT_EQ(uncovered, 70 * 4);
}

// Uses action 3 and the very last cell, [6][9], so that an error in a block size is multiplied and
// shows up in the offset.
TEST(EnemyRecordIo, WriterPutsFieldsAtTheirOffsets) {
  Enemy e;
  e.Reset();
  e.kind = 4;
  e.spawnTime = 10720;
  e.size = 12.5f;
  e.startX = 700.0f;
  e.arsMagnaDefence = -3;
  e.score = 123456u;
  e.returnFireKind = 2;
  e.colour = 6;
  e.eraseBullets = 7;
  e.nextAction[3] = 4;
  e.targetY[3] = -8.0f;
  e.moveShape[3][1] = 3;
  e.counterClockwise[3][1] = 1;
  e.childLineCount[3] = 77;
  e.fireTime[6][9] = 99;
  e.bulletTargetY[6][9] = 42.0f;
  e.bulletPhaseAngle[6][9][1] = 1.5f;
  e.bulletKind[6][9] = 5;
  e.inUse = 1;
  const std::vector<std::uint8_t> b = Write(e);
  ASSERT_EQ(b.size(), static_cast<std::size_t>(kPackedEnemyRecordSize));

  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(At<std::int32_t>(b, 1), 10720);
  EXPECT_EQ(At<float>(b, 5), 12.5f);
  EXPECT_EQ(At<float>(b, 9), 700.0f);
  EXPECT_EQ(At<std::int16_t>(b, 33), -3);
  EXPECT_EQ(At<std::uint32_t>(b, 35), 123456u);
  EXPECT_EQ(b[44], 2);
  EXPECT_EQ(At<std::int32_t>(b, 49), 6);
  EXPECT_EQ(b[53], 7);

  const std::size_t a3 = 54 + 115 * 3;
  EXPECT_EQ(At<std::int32_t>(b, 54), 1);  // action 0 enabled by default
  EXPECT_EQ(b[a3 + 4], 4);
  EXPECT_EQ(At<float>(b, a3 + 73), -8.0f);
  // 47 is the first phase block at 30 plus its 17 bytes.
  EXPECT_EQ(b[a3 + 47], 3);  // phase 2 move shape
  EXPECT_EQ(At<std::int32_t>(b, a3 + 47 + 13), 1);
  EXPECT_EQ(At<std::int16_t>(b, a3 + 113), 77);

  // 859 + 148 * 69 = 11071, and one more cell ends at 11219, where the in-use field starts.
  const std::size_t c69 = 859 + 148 * (10 * 6 + 9);
  EXPECT_EQ(c69 + 148, static_cast<std::size_t>(kPackedEnemyInUseOffset));
  EXPECT_EQ(At<std::int32_t>(b, c69), 99);
  EXPECT_EQ(At<float>(b, c69 + 71), 42.0f);
  EXPECT_EQ(At<float>(b, c69 + 75), 42.0f);  // the reserved copy
  EXPECT_EQ(At<float>(b, c69 + 45 + 9), 1.5f);
  EXPECT_EQ(b[c69 + 147], 5);
  EXPECT_EQ(At<float>(b, c69 + 129), 1000.0f);  // default bullet size
  EXPECT_EQ(At<std::int32_t>(b, 11219), 1);
}

TEST(EnemyRecordIo, BothReadersGiveBackWhatWasWritten) {
  Enemy e = Distinct();
  const std::vector<std::uint8_t> expected = FieldBytes(e);
  // Offset 4 leaves room for the table's count, so a reader that ignored its start position would
  // fail.
  const std::vector<std::uint8_t> file = Write(e, 4);

  Enemy parsed;
  // Starts from defaults rather than a copy of e, so a field the reader skipped would differ.
  parsed.Reset();
  std::size_t cursor = 4;
  ParseEnemyRecord(file.data(), file.size(), cursor, parsed);
  EXPECT_EQ(cursor, 4u + kPackedEnemyRecordSize);
  EXPECT_EQ(FieldBytes(parsed), expected);

  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(file.data()), file.size(), "rb");
  Enemy read;
  read.Reset();
  EXPECT_EQ(ReadEnemyRecord(4, f, read), 4 + kPackedEnemyRecordSize);
  std::fclose(f);
  EXPECT_EQ(FieldBytes(read), expected);
}

TEST(EnemyRecordIo, ReservedBytesHaveNoEffectOnReading) {
  Enemy e = Distinct();
  std::vector<std::uint8_t> file = Write(e);
  // Cell 12 is action 1, cell 2; its reserved slot starts at 859 + 1776 + 75 = 2710.
  const std::size_t reserved = 859 + 148 * 12 + 75;
  std::memset(file.data() + reserved, 0xAB, 4);
  Enemy parsed;
  parsed.Reset();
  std::size_t cursor = 0;
  ParseEnemyRecord(file.data(), file.size(), cursor, parsed);
  EXPECT_EQ(FieldBytes(parsed), FieldBytes(e));
}

// Takes sizes below and exactly at the floor: 0 and 0.0005 are replaced, 0.001 is kept because the
// comparison is strict.
TEST(EnemyRecordIo, SizeRule) {
  Enemy e;
  e.Reset();
  e.bulletSize[2][3] = 0.0f;
  e.bulletSize[2][4] = 0.0005f;
  e.bulletSize[2][5] = 0.001f;
  const std::vector<std::uint8_t> file = Write(e);
  const std::size_t cell23 = 859 + 148 * 23;
  // Written as it was, then replaced in the record given.
  EXPECT_EQ(At<float>(file, cell23 + 129), 0.0f);
  EXPECT_EQ(e.bulletSize[2][3], 1000.0f);
  EXPECT_EQ(e.bulletSize[2][4], 1000.0f);
  EXPECT_EQ(e.bulletSize[2][5], 0.001f);

  Enemy parsed;
  parsed.Reset();
  std::size_t cursor = 0;
  ParseEnemyRecord(file.data(), file.size(), cursor, parsed);
  EXPECT_EQ(parsed.bulletSize[2][3], 1000.0f);
  EXPECT_EQ(parsed.bulletSize[2][4], 1000.0f);
  EXPECT_EQ(parsed.bulletSize[2][5], 0.001f);
}

TEST(EnemyRecordIo, ParserStaysInsideAShortImage) {
  Enemy e = Distinct();
  const std::vector<std::uint8_t> file = Write(e);
  // Cut inside the spawn frame: the kind is read, the rest keeps its value.
  std::vector<std::uint8_t> cut(file.begin(), file.begin() + 3);
  // With 3 bytes, the 1-byte kind fits. The spawn time needs bytes 1 to 4, so it is skipped whole,
  // not half copied, and stays at 1. The cursor still advances by a full record.
  Enemy parsed;
  parsed.Reset();
  std::size_t cursor = 0;
  ParseEnemyRecord(cut.data(), cut.size(), cursor, parsed);
  EXPECT_EQ(parsed.kind, e.kind);
  EXPECT_EQ(parsed.spawnTime, 1);
  EXPECT_EQ(cursor, static_cast<std::size_t>(kPackedEnemyRecordSize));
  // A cursor already past the end reads nothing.
  ParseEnemyRecord(cut.data(), cut.size(), cursor, parsed);
  EXPECT_EQ(parsed.kind, e.kind);
}

TEST(EnemyRecordIo, FileNames) {
  EXPECT_EQ(EnemyTableFileName(1, 1), "stage1_page.txt");
  EXPECT_EQ(EnemyTableFileName(3, 2), "stage3_knight.txt");
  EXPECT_EQ(EnemyTableFileName(5, 3), "stage5_queen.txt");
  EXPECT_EQ(EnemyTableFileName(6, 4), "stage6_king.txt");
  // A difficulty outside 1 to 4 still gives a name, with nothing after the underscore.
  EXPECT_EQ(EnemyTableFileName(2, 0), "stage2_.txt");
  EXPECT_EQ(EnemyTableFileName(2, 5), "stage2_.txt");
  EXPECT_EQ(EnemyTableTailLength(3), 10);
  EXPECT_EQ(EnemyTableTailLength(4), 20);
}

}  // namespace
