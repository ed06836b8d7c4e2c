// Test support for the stage enemy classes: their pools, the child
// records, and test pictures that a test can tell apart (never drawn:
// each slot points at its own byte of one array).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/asset_tables.h"
#include "enemy/enemy_test_support.h"
#include "enemy/partition_water_mirror.h"
#include "enemy/stage_enemies.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"

// A picture slot's name in a look ("A3": series A, frame 3).
struct SeriesName {
  const char* name;
  plat::Texture** slots;
  int count;
};

class StageEnemyTest : public EnemyEngineTest {
 protected:
  void SetUp() override {
    EnemyEngineTest::SetUp();
    g_GameState = GameState::StagePlay;
    for (auto [list, size] : {std::pair{&g_EnemyTypeAList, sizeof(EnemyTypeA)}, {&g_EnemyTypeBList, sizeof(EnemyTypeB)},
                              {&g_EnemyTypeCList, sizeof(EnemyTypeC)}, {&g_EnemyTypeDList, sizeof(EnemyTypeD)},
                              {&g_EnemyTypeEList, sizeof(EnemyTypeE)}, {&g_EnemyTypeFList, sizeof(EnemyTypeF)},
                              {&g_PartitionList, sizeof(Partition)}, {&g_WaterList, sizeof(Water)},
                              {&g_MirrorThorezList, sizeof(MirrorThorez)}}) {
      pools_.push_back(std::make_unique<TaskList>(static_cast<int>(size), 40));
      *list = pools_.back().get();
      globals_.push_back(list);
    }
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    if (fakePictures_) {
      for (const SeriesName& s : Series()) {
        for (int k = 0; k < s.count; ++k) s.slots[k] = Fake(s.slots, k);
      }
    }
  }
  void TearDown() override {
    for (TaskList** list : globals_) (*list)->Clear();
    for (TaskList** list : globals_) *list = nullptr;
    pools_.clear();
    g_ChildEnemyRecords.clear();
    g_StageEnemyTable.clear();
    g_StageEnemyCount = 0;
    for (const SeriesName& s : Series()) {
      for (int k = 0; k < s.count; ++k) s.slots[k] = nullptr;
    }
    EnemyEngineTest::TearDown();
  }

  static std::vector<SeriesName> Series() {
    return {{"A", g_EnemyTexturesA, 8},          {"B", g_EnemyTexturesB, 8},
            {"C", g_EnemyTexturesC, 14},         {"K", g_EnemyTexturesCAttack, 12},
            {"D", g_EnemyTexturesD, 3},          {"E", g_EnemyTexturesE, 9},
            {"F", g_EnemyTexturesF, 9},          {"M", g_BossPartTextures5, 6},
            {"aura", g_ChargeAuraTextures, 8},   {"charge", &g_ChargeLetterTexture, 1},
            {"counter", &g_CounterLetterTexture, 1}, {"icon", &g_AttackIconTexture, 1},
            {"laser", &g_GeneralLaserTexture, 1}};
  }
  // A distinct address for every slot (never dereferenced).
  static plat::Texture* Fake(plat::Texture** slots, int k) {
    static char bytes[16][16];
    const auto series = Series();
    for (std::size_t i = 0; i < series.size(); ++i) {
      if (series[i].slots == slots) return reinterpret_cast<plat::Texture*>(&bytes[i][k]);
    }
    return nullptr;
  }
  // "A3" for frame 3 of series A, "-" for no picture.
  static std::string NameOf(const plat::Texture* texture) {
    if (texture == nullptr) return "-";
    for (const SeriesName& s : Series()) {
      for (int k = 0; k < s.count; ++k) {
        if (s.slots[k] == texture) return s.count == 1 ? s.name : s.name + std::to_string(k);
      }
    }
    return "?";
  }

  // On a slot of the class's pool: (record) with angle offset 0, or the
  // class's own arguments after the record.
  template <class T, class... Args>
  T* Make(Enemy& record, Args... args) {
    void* slot = T::PoolTake();
    if (slot == nullptr) std::abort();
    if constexpr (sizeof...(Args) == 0) {
      return ::new (slot) T(record, 0.0f);
    } else {
      return ::new (slot) T(record, args...);
    }
  }

  std::vector<std::unique_ptr<TaskList>> pools_;
  std::vector<TaskList**> globals_;
  bool fakePictures_ = true;  // drawing tests put real pictures in the slots
};
