// The game's random numbers: MT19937 (32-bit), two instances.
#pragma once

#include <cstdint>
#include <memory>

class Random {
 public:
  static constexpr int kWords = 624;
  static constexpr int kUnseeded = 625;

  // Static construction seeds from the clock, as Init does.
  Random();
  ~Random() = default;
  Random(const Random&) = delete;
  Random& operator=(const Random&) = delete;

  // Allocates the state, marks it unseeded, then seeds with TimeSeed().
  void Init();
  // The standard MT19937 initialisation (init_genrand).
  void Seed(std::uint32_t seed);
  // The standard MT19937 seeding by key (init_by_array); the reference
  // outputs of the generator are published for this form.
  void SeedByArray(const std::uint32_t* key, int length);
  // The next 32-bit number (genrand_int32). An instance never seeded seeds
  // itself with 5489 first.
  std::uint32_t Next();

  int Index() const { return index_; }
  // The last number drawn; 0 when none has been since the last seeding.
  std::uint32_t Last() const { return last_; }
  // Back to the never-seeded mark (the words are kept).
  void MarkUnseeded() { index_ = kUnseeded; }

 private:
  void Twist();

  std::unique_ptr<std::uint32_t[]> state_;
  int index_ = kUnseeded;
  std::uint32_t last_ = 0;
};

// A seed 0..9999 from the current calendar time, through the C runtime
// generator: srand(time mod 4294967295), then rand() mod 10000.
std::uint32_t TimeSeed();

extern Random g_EnemyRandom;  // enemies, bosses, explosions; a replay reseeds it
extern Random g_Random;       // everything else; never reseeded
