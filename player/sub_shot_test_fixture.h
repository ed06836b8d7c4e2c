// A stage field with the heroine's sub-shot pools, records for the targets
// a test puts in reach, and a second generator that tells what g_Random
// gives next.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/random.h"
#include "player/player_test_fixture.h"

class SubShotFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    for (TaskList** list : {&g_PSSCircleSioraList, &g_PSSSioraList, &g_PSSCircleLapisList,
                            &g_PSSCircleThorezList, &g_PSSThorezList}) {
      CreateHeroinePool(list);
    }
    g_Random.Seed(1234);
    predicted_.Seed(1234);
    for (Enemy& r : records_) {
      r.durability = 1000.0f;
      r.farDefence = 0;
    }
  }

  // The next number g_Random gives, drawn from the twin generator.
  std::uint32_t NextRandom() { return predicted_.Next(); }
  // g_Random has given exactly the numbers drawn from the twin so far.
  bool RandomInStep() { return g_Random.Index() == predicted_.Index(); }

  // A target of class T in `list` on record `index` at (x, y), an upright
  // box of half size `half`.
  template <class T>
  T* Target(TaskList* list, int index, float x, float y, float half = 20.0f) {
    return PlaceEnemy<T>(list, records_[static_cast<std::size_t>(index)], x, y, half, half);
  }
  float Durability(int index) const { return records_[static_cast<std::size_t>(index)].durability; }
  Enemy& Record(int index) { return records_[static_cast<std::size_t>(index)]; }

  std::array<Enemy, 40> records_{};
  Random predicted_;
};
