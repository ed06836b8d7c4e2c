// The generated stage tables flown by the game's own enemy engine: every
// wave changes action the ways its table says and leaves the field.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "enemy/bullet_test_pools.h"
#include "enemy/centipede.h"
#include "enemy/knight.h"
#include "enemy/stage_enemies.h"
#include "stage/world_update.h"  // MoveEach
#include "world/enemy_record_io.h"
#include "world/record_stores.h"   // g_ChildEnemyRecords
#include "world/stage_state.h"
#include "tools/stage_tables.h"

namespace {

// How the enemy left an action.
enum Way { kByDamage, kByElapsed, kByNoBullets, kByTarget, kByStop, kByCounter, kWayCount };
const char* const kWayNames[kWayCount] = {"damage", "elapsed", "no bullets", "target reached", "stop", "counter"};

// What flying one table showed.
struct Flight {
  bool seen[kWayCount] = {};
  std::set<int> shapes;
  std::set<int> targets;
  bool restarted = false;  // a roam turned it back or it reached its speed limit
  std::vector<int> stayed;  // records that never left the field
};

class StageTablePlay : public BulletPoolsTest {
 protected:
  static constexpr float kHeroineX = 120.0f;
  static constexpr float kHeroineY = 240.0f;

  void SetUp() override {
    BulletPoolsTest::SetUp();
    g_StageFrame = 1;
    g_EnemySerialCounter = 0;
    g_EnemyTypeAList = &list_;  // every record flies as an EnemyTypeA
  }
  void TearDown() override {
    list_.Clear();
    g_EnemyTypeAList = nullptr;
    BulletPoolsTest::TearDown();
  }

  // Every walked record of the table, one at a time, with the heroine
  // standing still on the left.
  Flight Fly(int stage, int difficulty) {
    Flight flight;
    g_Stage = stage;
    const std::vector<Enemy> table = packtool::MakeStageTable(stage, difficulty);
    const int walked = static_cast<int>(table.size()) - EnemyTableTailLength(stage);
    for (int i = 0; i < walked; ++i) {
      Enemy record = table[static_cast<std::size_t>(i)];
      g_PlayerDate.position[0] = g_PlayerDate.hitCentre[0] = kHeroineX;
      g_PlayerDate.position[1] = g_PlayerDate.hitCentre[1] = kHeroineY;
      if ((stage == 5 && record.kind == 4) || (stage == 6 && record.kind == 5)) {
        if (!FlySpecial(stage, record)) flight.stayed.push_back(i);
        list_.Clear();  // children they sent for
        continue;
      }
      void* slot = EnemyTypeA::PoolTake();
      if (slot == nullptr) break;
      auto* enemy = ::new (slot) EnemyTypeA(record, 0.0f);
      SetStageEnemySizes(*enemy, record.kind, stage);  // the sizes of its own class
      if (!FlyOne(*enemy, record, flight)) flight.stayed.push_back(i);
      list_.Clear();
    }
    return flight;
  }

  // Stage 5's centipedes and stage 6's knights fly as their own classes;
  // true once they have left the field.
  static bool FlySpecial(int stage, const Enemy& source) {
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    TaskList segments(static_cast<int>(sizeof(Centipede)), kCentipedeSegments);
    TaskList knights(static_cast<int>(sizeof(Knight)), 1);
    g_CentipedeList = &segments;
    g_KnightList = &knights;
    bool left = false;
    Enemy record = source;
    if (stage == 5) {
      Enemy& head = g_ChildEnemyRecords[0];
      head = record;
      head.inUse = 1;
      MakeCentipedeChain(head);
      for (int frame = 0; frame < 4000 && !segments.Empty(); ++frame) MoveEach(&segments, MoveCentipede);
      left = segments.Empty();
    } else {
      ::new (Knight::PoolTake()) Knight(record);
      for (int frame = 0; frame < 4000 && !left; ++frame) left = MoveKnight(knights.First()) == 0;
    }
    segments.Clear();
    knights.Clear();
    g_CentipedeList = nullptr;
    g_KnightList = nullptr;
    g_ChildEnemyRecords.clear();
    return left;
  }

  // True once the enemy has left the field.
  static bool FlyOne(EnemyTypeA& enemy, Enemy& record, Flight& flight) {
    for (int frame = 0; frame < 4000; ++frame) {
      const int before = enemy.action;
      const std::int8_t condition = record.changeCondition[before];
      // The heroine's shots wear it down while it is on screen (never to
      // nothing: destroying it is not the engine's part), and her
      // cross-range attack strikes a charging enemy that comes close.
      if (enemy.x > 0.0f && enemy.x < 640.0f && record.durability > 1.0f) record.durability -= 0.25f;
      const float dx = enemy.x - kHeroineX;
      const float dy = enemy.y - kHeroineY;
      if (record.charge[before] != 0 && dx * dx + dy * dy < 60.0f * 60.0f) enemy.counterRequest = 1;
      const bool countered = enemy.counterRequest != 0;
      enemy.CheckActionChange();
      if (enemy.action != before) {
        if (countered) {
          flight.seen[kByCounter] = true;
        } else if (condition >= 0 && condition < 4) {
          flight.seen[condition] = true;
        }
      }
      const int running = enemy.action;
      flight.shapes.insert(record.moveShape[running][0]);
      flight.shapes.insert(record.moveShape[running][1]);
      flight.targets.insert(record.moveTarget[running]);
      const float speed = record.speed[running];
      if (enemy.RunAction() == 0) return true;
      if (enemy.action == running && record.speed[running] != speed) flight.restarted = true;
      // The stop distance is tested inside the frame.
      if (enemy.action == static_cast<int>(ActionSlot::Stop) && running != enemy.action) {
        flight.seen[kByStop] = true;
      }
    }
    return false;
  }

  TaskList list_{static_cast<int>(sizeof(EnemyTypeA)), 1};
};

TEST_F(StageTablePlay, EveryWaveChangesActionAsItsTableSaysAndLeaves) {
  for (int stage = 1; stage <= 6; ++stage) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
      SCOPED_TRACE("stage " + std::to_string(stage) + " difficulty " + std::to_string(difficulty));
      const Flight flight = Fly(stage, difficulty);
      for (int i : flight.stayed) ADD_FAILURE() << "record " << i << " never left the field";
      for (int w = 0; w < kWayCount; ++w) {
        EXPECT_TRUE(flight.seen[w]) << "no wave left an action by " << kWayNames[w];
      }
      for (MoveShape s : {MoveShape::Curve, MoveShape::Meander, MoveShape::None, MoveShape::Zigzag}) {
        EXPECT_EQ(flight.shapes.count(static_cast<int>(s)), 1u) << "no wave flies shape " << static_cast<int>(s);
      }
      for (MoveTarget t : {MoveTarget::Point, MoveTarget::Angle, MoveTarget::Player, MoveTarget::Homing}) {
        EXPECT_EQ(flight.targets.count(static_cast<int>(t)), 1u) << "no wave heads by " << static_cast<int>(t);
      }
      EXPECT_TRUE(flight.restarted);
    }
  }
}

}  // namespace
