/*
 * Implements MT19937 over a block of 624 words. Seeding fills the block and sets index_ to 624,
 * which makes the next draw call Twist; Twist rewrites the words in place and resets index_ to 0,
 * and Next then tempers one word per call. last_ serves as working space in Twist before Next
 * stores the drawn number in it.
 */
#include "core/random.h"

#include <cstdlib>
#include <ctime>

namespace {
constexpr std::uint32_t kMatrixA = 0x9908b0dfu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7fffffffu;
constexpr int kShift = 397;
}  // namespace

Random::Random() { Init(); }

void Random::Init() {
  if (!state_) state_ = std::make_unique<std::uint32_t[]>(kWords);
  index_ = kUnseeded;
  Seed(TimeSeed());
}

void Random::Seed(std::uint32_t seed) {
  if (!state_) state_ = std::make_unique<std::uint32_t[]>(kWords);
  std::uint32_t* mt = state_.get();
  mt[0] = seed;
  for (int i = 1; i < kWords; ++i) {
    mt[i] = 1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  }
  index_ = kWords;
  // A generator seeded afresh has drawn nothing yet.
  last_ = 0;
}

void Random::SeedByArray(const std::uint32_t* key, int length) {
  Seed(19650218u);
  std::uint32_t* mt = state_.get();
  int i = 1;
  int j = 0;
  // Runs max(624, length) passes, so a 4-word key is cycled 156 times and a key longer than the
  // state is still used in full. The key needs at least one word, as key[0] is read on the first
  // pass.
  for (int k = (kWords > length ? kWords : length); k > 0; --k) {
    mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<std::uint32_t>(j);
    ++i;
    ++j;
    if (i >= kWords) {
      mt[0] = mt[kWords - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (int k = kWords - 1; k > 0; --k) {
    mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941u)) - static_cast<std::uint32_t>(i);
    ++i;
    if (i >= kWords) {
      mt[0] = mt[kWords - 1];
      i = 1;
    }
  }
  mt[0] = 0x80000000u;
  index_ = kWords;
}

void Random::Twist() {
  std::uint32_t* mt = state_.get();
  int k = 0;
  for (; k < kWords - kShift; ++k) {
    last_ = (mt[k] & kUpperMask) | (mt[k + 1] & kLowerMask);
    mt[k] = mt[k + kShift] ^ (last_ >> 1) ^ ((last_ & 1u) ? kMatrixA : 0u);
  }
  // From k = 227 on, k + 397 would pass the end, so the index wraps by -227 to words already
  // rewritten in this pass: k = 227 reads the new mt[0].
  for (; k < kWords - 1; ++k) {
    last_ = (mt[k] & kUpperMask) | (mt[k + 1] & kLowerMask);
    mt[k] = mt[k + (kShift - kWords)] ^ (last_ >> 1) ^ ((last_ & 1u) ? kMatrixA : 0u);
  }
  last_ = (mt[kWords - 1] & kUpperMask) | (mt[0] & kLowerMask);
  mt[kWords - 1] = mt[kShift - 1] ^ (last_ >> 1) ^ ((last_ & 1u) ? kMatrixA : 0u);
  index_ = 0;
}

std::uint32_t Random::Next() {
  if (index_ >= kWords) {
    // 625 means never seeded, while 624 only means the block is used up.
    if (index_ == kUnseeded || !state_) Seed(5489u);
    Twist();
  }
  std::uint32_t y = state_[static_cast<std::size_t>(index_++)];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  last_ = y;
  return y;
}

std::uint32_t TimeSeed() {
  const long long now = static_cast<long long>(std::time(nullptr));
  // srand resets the C runtime's shared sequence, and two calls within the same second give the
  // same seed.
  std::srand(static_cast<unsigned>(static_cast<unsigned long long>(now) % 4294967295ull));
  return static_cast<std::uint32_t>(std::rand() % 10000);
}

// Static construction order within this file: enemy generator first.
Random g_EnemyRandom;
Random g_Random;
