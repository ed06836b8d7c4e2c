#include "enemy/centipede.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/random.h"
#include "core/trig_table.h"
#include "enemy/stage_enemy_test_support.h"
#include "stage/world_update.h"  // MoveEach, as the stage loop runs it
#include "world/magic_circle.h"

namespace {

class CentipedeTest : public StageEnemyTest {
 protected:
  void SetUp() override {
    StageEnemyTest::SetUp();
    g_Stage = 5;
    Pool(&g_CentipedeList, static_cast<int>(sizeof(Centipede)), 40);
    Pool(&g_MagicCircleList, static_cast<int>(sizeof(magicCircle)), 8);
    g_CentipedeChainCounter = 0;
    g_EnemyRandom.Seed(5);
  }
  void TearDown() override {
    g_CentipedeChainCounter = 0;
    StageEnemyTest::TearDown();
  }

  void Pool(TaskList** list, int size, int capacity) {
    pools_.push_back(std::make_unique<TaskList>(size, capacity));
    *list = pools_.back().get();
    globals_.push_back(list);
  }

  // A centipede record of size 1 (segments 20 pixels apart): heading along
  // `degrees`, straight ahead at `speed`, turning at most `turn` a frame.
  static Enemy Record(float x, float y, float degrees, float speed, float turn = 0.0f) {
    Enemy e;
    e.Reset();
    e.kind = 4;
    e.size = 1.0f;
    e.startX = x;
    e.startY = y;
    e.durability = 100.0f;
    e.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
    e.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Angle);
    e.targetX[0] = degrees;
    e.moveShape[0] = {kMeander, kNone};
    e.speed[0] = speed;
    e.acceleration[0] = turn;
    e.changeCondition[0] = static_cast<std::int8_t>(ActionChange::Elapsed);
    e.changeValue[0] = 100000.0f;
    e.inUse = 1;
    return e;
  }

  // A chain as the spawner makes it: the head on a child record, the body
  // on copies. Returns the segments in list order.
  std::vector<Centipede*> Chain(const Enemy& record) {
    const int index = FindFreeChildRecord();
    Enemy& head = g_ChildEnemyRecords[static_cast<std::size_t>(index)];
    head = record;
    head.inUse = 1;
    Task* before = g_CentipedeList->Empty() ? nullptr : g_CentipedeList->ActiveSentinel()->previous;
    EXPECT_TRUE(MakeCentipedeChain(head));
    std::vector<Centipede*> segments;
    for (Task* t = before == nullptr ? g_CentipedeList->First() : before->next; t != g_CentipedeList->ActiveSentinel();
         t = t->next) {
      segments.push_back(static_cast<Centipede*>(t));
    }
    return segments;
  }

  // One frame of the stage loop over the list.
  static void Frame() { MoveEach(g_CentipedeList, MoveCentipede); }

  static int RecordsInUse() {
    int n = 0;
    for (const Enemy& e : g_ChildEnemyRecords) n += e.inUse != 0 ? 1 : 0;
    return n;
  }
};

TEST_F(CentipedeTest, TwelveSegmentsShareOneNumberTwentyPixelsApart) {
  const auto chain = Chain(Record(300.0f, 200.0f, 0.0f, 2.0f, 3.0f));
  ASSERT_EQ(chain.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    const Centipede& s = *chain[static_cast<std::size_t>(i)];
    EXPECT_EQ(s.segmentIndex, i);
    EXPECT_EQ(s.chainId, 0);
    EXPECT_EQ(s.spacing, 20.0f);
    EXPECT_EQ(s.halfWidth, 64.0f);  // a 128-pixel sprite
    EXPECT_EQ(s.hitHalfWidth, 30.0f);
    EXPECT_EQ(s.boxHitTest, 1);
    EXPECT_EQ(s.spriteRadius, 0.0f);
  }
  EXPECT_EQ(g_CentipedeChainCounter, 1);
  EXPECT_EQ(RecordsInUse(), 12);
  // Segment i's history starts at 20 i past the head's heading, rising by
  // the turn rate.
  EXPECT_EQ(chain[0]->headingHistory[0], 0.0f);
  EXPECT_EQ(chain[0]->headingHistory[59], 177.0f);
  EXPECT_EQ(chain[3]->headingHistory[0], 60.0f);
  EXPECT_EQ(chain[3]->headingHistory[2], 66.0f);
  // With no closed partition below, the head's first action ends at once;
  // the body's records keep theirs.
  EXPECT_EQ(chain[0]->definition->changeValue[0], -1.0f);
  EXPECT_EQ(chain[1]->definition->changeValue[0], 100000.0f);
}

TEST_F(CentipedeTest, AHeadSetsOffTowardsItsPoint) {
  Enemy r = Record(100.0f, 100.0f, 0.0f, 2.0f);
  r.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Point);
  r.targetX[0] = 100.0f;
  r.targetY[0] = 300.0f;
  EXPECT_EQ(Chain(r)[0]->heading, 90.0f);
  // Standing on its point it still has a heading: along +x.
  r.startY = 300.0f;
  EXPECT_EQ(Chain(r)[0]->heading, 0.0f);
}

TEST_F(CentipedeTest, FollowersReadTheHistoryByDistanceOverSpeed) {
  const struct {
    float spacing, speed;
    int delay;
  } cases[] = {{20, 2, 10}, {20, 3, 6}, {20, 0.1f, 59}, {20, 0, 59}, {20, -2, 59}, {40, 0.5f, 59}, {0, 2, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Centipede::FollowDelay(c.spacing, c.speed), c.delay) << c.spacing << " / " << c.speed;
  }
}

// Heading 0 at 2 pixels a frame from (100, 240). The body is born coiled
// (follower i remembers headings 20 i degrees round) and straightens as the
// head's heading passes down the chain, ten history places per segment.
TEST_F(CentipedeTest, SegmentPositionsOverFrames) {
  const auto c = Chain(Record(100.0f, 240.0f, 0.0f, 2.0f));
  Frame();
  // Frame 1: the head moved 2; follower 1 takes the head's heading 0,
  // follower 2 its leader's remembered 20 degrees, follower 3 40.
  EXPECT_EQ(c[0]->x, 102.0f);
  EXPECT_EQ(c[0]->y, 240.0f);
  EXPECT_EQ(c[1]->heading, 0.0f);
  EXPECT_EQ(c[1]->x, 82.0f);
  EXPECT_EQ(c[1]->y, 240.0f);
  EXPECT_EQ(c[2]->heading, 20.0f);
  EXPECT_FLOAT_EQ(c[2]->x, 82.0f - 20.0f * TableCos(200));
  EXPECT_FLOAT_EQ(c[2]->y, 240.0f - 20.0f * TableSin(200));
  EXPECT_EQ(c[3]->heading, 40.0f);
  EXPECT_FLOAT_EQ(c[3]->x, c[2]->x - 20.0f * TableCos(400));
  EXPECT_FLOAT_EQ(c[3]->y, c[2]->y - 20.0f * TableSin(400));
  // Both newest history entries hold the new heading.
  EXPECT_EQ(c[2]->headingHistory[0], 20.0f);
  EXPECT_EQ(c[2]->headingHistory[1], 20.0f);
  EXPECT_EQ(c[2]->headingHistory[2], 40.0f);

  // Follower 2 keeps the coiled heading until its leader's own heading has
  // come ten places down the history: 20 degrees through frame 9, 0 from
  // frame 10.
  for (int f = 2; f <= 9; ++f) Frame();
  EXPECT_EQ(c[2]->heading, 20.0f);
  Frame();
  EXPECT_EQ(c[2]->heading, 0.0f);
  EXPECT_FLOAT_EQ(c[2]->x, c[1]->x - 20.0f);

  // By frame 120 the chain lies straight behind the head.
  for (int f = 11; f <= 120; ++f) Frame();
  EXPECT_EQ(c[0]->x, 340.0f);
  for (int i = 1; i < 12; ++i) {
    EXPECT_EQ(c[static_cast<std::size_t>(i)]->heading, 0.0f) << i;
    EXPECT_FLOAT_EQ(c[static_cast<std::size_t>(i)]->x, 340.0f - 20.0f * static_cast<float>(i)) << i;
    EXPECT_FLOAT_EQ(c[static_cast<std::size_t>(i)]->y, c[0]->y) << i;
  }
  // The followers' quads stand upright round them.
  EXPECT_FLOAT_EQ(c[5]->spriteCorners.corner[0].x, 240.0f - 64.0f);
  EXPECT_FLOAT_EQ(c[5]->hitCorners.corner[2].y, c[5]->y + 30.0f);
}

TEST_F(CentipedeTest, AHeadSnapsOntoAnAimWithinItsTurnAndElseTurnsByIt) {
  // Heading 0, aiming at a point straight below: 90 degrees off, turn 10.
  Enemy r = Record(100.0f, 100.0f, 0.0f, 2.0f, 10.0f);
  Centipede& head = *Chain(r)[0];
  head.aimIsDirection = 0;
  head.aimX = 102.0f;
  head.aimY = 400.0f;
  head.frame = 1;  // the aim is not read again
  std::vector<float> headings;
  for (int f = 0; f < 12; ++f) {
    Frame();
    headings.push_back(head.heading);
  }
  // The first frame has no last move to turn, so it holds; then 10 a frame
  // until the aim lies within the turn, where it snaps onto it.
  EXPECT_EQ(headings[0], 0.0f);
  EXPECT_EQ(headings[1], 10.0f);
  EXPECT_EQ(headings[2], 20.0f);
  for (std::size_t i = 2; i + 1 < headings.size(); ++i) {
    const float step = headings[i + 1] - headings[i];
    EXPECT_TRUE(step == 10.0f || (step >= 0.0f && step < 10.0f)) << i << ": " << step;
  }
  const float aim = std::atan2(head.aimY - head.y, head.aimX - head.x) * 57.2957763671875f;
  EXPECT_NEAR(headings.back(), aim, 10.0f);
}

TEST_F(CentipedeTest, AHeadOnItsAimKeepsItsHeading) {
  Centipede& head = *Chain(Record(100.0f, 100.0f, 30.0f, 2.0f, 45.0f))[0];
  Frame();
  const float heading = head.heading;
  EXPECT_NEAR(heading, 30.0f, 0.001f);
  head.aimIsDirection = 0;
  head.aimX = head.x;
  head.aimY = head.y;
  Frame();
  EXPECT_EQ(head.heading, heading);
  EXPECT_TRUE(std::isfinite(head.x) && std::isfinite(head.y));
}

// A remembered heading of a whole turn is heading 0 and reads the tables'
// first entries, never one past their end.
TEST_F(CentipedeTest, AFullTurnInTheHistoryIsHeadingZero) {
  const auto c = Chain(Record(100.0f, 100.0f, 0.0f, 2.0f));
  c[1]->headingHistory.fill(360.0f);
  Frame();
  EXPECT_EQ(c[2]->heading, 0.0f);
  EXPECT_EQ(c[2]->headingCos, 1.0f);
  EXPECT_EQ(c[2]->headingSin, 0.0f);
  EXPECT_EQ(c[2]->x, c[1]->x - 20.0f);
}

// With a middle segment gone the head drags only its own chain: the
// follower after the gap closes up behind the one before it, and the chain
// behind in the list is left to its own head.
TEST_F(CentipedeTest, AMiddleSegmentDestroyed) {
  const auto a = Chain(Record(100.0f, 100.0f, 0.0f, 2.0f));
  const auto b = Chain(Record(700.0f, 300.0f, 180.0f, 2.0f));
  ASSERT_NE(a[0]->chainId, b[0]->chainId);
  for (int f = 1; f <= 120; ++f) Frame();
  a[5]->definition->inUse = 0;
  DeleteTask(a[5]);
  Frame();
  EXPECT_EQ(a[0]->x, 342.0f);
  EXPECT_FLOAT_EQ(a[4]->x, 342.0f - 80.0f);
  EXPECT_FLOAT_EQ(a[6]->x, a[4]->x - 20.0f);
  EXPECT_FLOAT_EQ(a[11]->x, 342.0f - 200.0f);
  EXPECT_FLOAT_EQ(a[11]->y, a[0]->y);
  // The second chain's head was not taken for the first chain's eleventh
  // follower: its newest remembered heading is its own.
  EXPECT_EQ(b[0]->headingHistory[0], b[0]->heading);
  EXPECT_NEAR(b[0]->heading, 180.0f, 0.001f);
  EXPECT_EQ(b[0]->x, 458.0f);
  EXPECT_EQ(b[11]->x, 458.0f + 220.0f);
}

// Heading left along the field's middle. The last follower's sprite right
// edge reaches x = -200 on frame 150 and passes it on frame 151: the chain
// is gone then, and every one of its records is free.
TEST_F(CentipedeTest, AChainLeavesOnceEveryFollowerIsPastTheWidenedField) {
  const auto c = Chain(Record(-184.0f, 240.0f, 180.0f, 2.0f));
  ASSERT_NEAR(c[0]->heading, 180.0f, 0.001f);
  for (int f = 1; f <= 150; ++f) {
    Frame();
    ASSERT_EQ(g_CentipedeList->Count(), 12) << "frame " << f;
  }
  EXPECT_EQ(c[11]->spriteCorners.corner[1].x, -200.0f);
  Frame();
  EXPECT_TRUE(g_CentipedeList->Empty());
  EXPECT_EQ(RecordsInUse(), 0);
}

// A head whose followers were all shot down leaves with them, in the
// middle of the field: no follower is left on the widened field.
TEST_F(CentipedeTest, AHeadWithoutFollowersLeavesAtOnce) {
  const auto c = Chain(Record(300.0f, 240.0f, 0.0f, 2.0f));
  for (std::size_t i = 1; i < c.size(); ++i) {
    c[i]->definition->inUse = 0;
    DeleteTask(c[i]);
  }
  ASSERT_EQ(g_CentipedeList->Count(), 1);
  ASSERT_EQ(RecordsInUse(), 1);
  Frame();
  EXPECT_TRUE(g_CentipedeList->Empty());
  EXPECT_EQ(RecordsInUse(), 0);
}

// A segment that gets no slot hands its record back and ends the chain; a
// chain cut short does not lend its number to the next.
TEST_F(CentipedeTest, ChildRecordsOfSegmentsNotMadeGoBack) {
  Pool(&g_CentipedeList, static_cast<int>(sizeof(Centipede)), 5);
  const auto first = Chain(Record(300.0f, 240.0f, 0.0f, 2.0f));
  EXPECT_EQ(first.size(), 5u);
  EXPECT_EQ(RecordsInUse(), 5);
  for (const Centipede* s : first) EXPECT_EQ(s->chainId, 0);

  DeleteTask(first[4]);
  g_ChildEnemyRecords[4].inUse = 0;
  const auto second = Chain(Record(300.0f, 240.0f, 0.0f, 2.0f));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]->chainId, 1);
  EXPECT_EQ(RecordsInUse(), 5);

  // Full: not even a head, and the record is free again.
  Enemy& head = g_ChildEnemyRecords[static_cast<std::size_t>(FindFreeChildRecord())];
  head = Record(300.0f, 240.0f, 0.0f, 2.0f);
  EXPECT_FALSE(MakeCentipedeChain(head));
  EXPECT_EQ(head.inUse, 0);
  EXPECT_EQ(RecordsInUse(), 5);
}

// A stage-5 kind-4 child is a whole chain; with no room for one its
// records go back, so spawns go on for the rest of the stage.
TEST_F(CentipedeTest, ChildCentipedesGiveBackTheirRecordsWhenNoneCanBeMade) {
  g_StageEnemyTable.assign(40, Enemy{});
  g_StageEnemyCount = 40;
  for (Enemy& e : g_StageEnemyTable) e.Reset();
  g_StageEnemyTable[20] = Record(0.0f, 0.0f, 180.0f, 2.0f);  // registered record 0
  Enemy parent = Record(300.0f, 100.0f, 0.0f, 0.0f);
  parent.kind = 0;
  parent.childDelay[0] = 1;
  parent.childCount[0] = 30;
  parent.childFanMode[0] = 9;  // one child a spawn
  auto* spawner = Make<EnemyTypeA>(parent);

  Pool(&g_CentipedeList, static_cast<int>(sizeof(Centipede)), 0);
  for (int f = 0; f < 60; ++f) spawner->SpawnChildren();
  EXPECT_EQ(RecordsInUse(), 0);
  EXPECT_LT(parent.childCount[0], 30);

  Pool(&g_CentipedeList, static_cast<int>(sizeof(Centipede)), 24);
  parent.childCount[0] = 30;
  for (int f = 0; f < 2; ++f) spawner->SpawnChildren();  // one spawn
  EXPECT_EQ(g_CentipedeList->Count(), 12);
  EXPECT_EQ(RecordsInUse(), 12);
}

// A head whose action has children shows a circle in a corner 114 frames
// ahead (the corner by the two lowest bits of one draw), with the look of
// the record 19 from the table's end; the children come out there.
TEST_F(CentipedeTest, ChildrenAppearInTheCornerTheCircleShowed) {
  g_StageEnemyTable.assign(40, Enemy{});
  g_StageEnemyCount = 40;
  for (Enemy& e : g_StageEnemyTable) e.Reset();
  Enemy& child = g_StageEnemyTable[21];  // count - 19: registered record 1
  child = StillRecord(0.0f, 0.0f);
  child.kind = 1;
  child.size = 0.8f;
  Enemy r = Record(300.0f, 240.0f, 0.0f, 0.0f);
  r.childDelay[0] = 200;
  r.childCount[0] = 1;
  r.childRecord[0] = 1;
  r.childFanMode[0] = 9;
  Centipede& head = *Chain(r)[0];

  Random twin;
  twin.Seed(5);
  const std::uint32_t corner = twin.Next() & 3u;
  const float corners[4][2] = {{590, 50}, {590, 430}, {50, 50}, {50, 430}};
  // The first frame arms the timer at 200; the circle comes at 114.
  for (int f = 0; f < 87; ++f) Frame();
  EXPECT_TRUE(g_MagicCircleList->Empty());
  Frame();
  ASSERT_EQ(g_MagicCircleList->Count(), 1);
  // (The circle drifts with the scenery onto the corner by the spawn.)
  EXPECT_EQ(head.childSpawnX, corners[corner][0]);
  EXPECT_EQ(head.childSpawnY, corners[corner][1]);
  const auto& circle = static_cast<const magicCircle&>(*g_MagicCircleList->First());
  EXPECT_EQ(circle.x, corners[corner][0]);
  EXPECT_FLOAT_EQ(circle.fullRadius, 128.0f * 0.8f);  // the size of the enemy it announces
  for (int f = 0; f < 113; ++f) Frame();
  EXPECT_TRUE(g_EnemyTypeBList->Empty());
  Frame();
  ASSERT_EQ(g_EnemyTypeBList->Count(), 1);
  const auto& made = static_cast<const EnemyTask&>(*g_EnemyTypeBList->First());
  EXPECT_EQ(made.x, corners[corner][0]);
  EXPECT_EQ(made.y, corners[corner][1]);
  EXPECT_EQ(head.x, 300.0f);  // the head itself stayed where it was
}

// The partition pass: a head is set flush on its own side of the wall, a
// follower on the side its head is on.
TEST_F(CentipedeTest, AWallSetsSegmentsFlush) {
  Enemy wallRecord = StillRecord(320.0f, 240.0f);
  auto* wall = Make<EnemyTypeA>(wallRecord);
  wall->hitHalfWidth = 160.0f;
  wall->hitHalfHeight = 16.0f;
  wall->PlaceUprightQuads();

  const auto c = Chain(Record(300.0f, 200.0f, 0.0f, 2.0f));
  Centipede& head = *c[0];
  Centipede& body = *c[1];
  head.frame = 7;
  head.offsetX = 14.0f;
  EXPECT_EQ(head.HitTest(*wall), 1);
  EXPECT_EQ(head.y, 240.0f - 16.0f - 30.0f);  // above, where it was
  EXPECT_EQ(head.x, 300.0f);
  EXPECT_EQ(head.definition->startY, head.y);
  EXPECT_EQ(head.offsetX, 0.0f);
  EXPECT_EQ(head.frame, 1);

  // A follower under the wall goes up with its head.
  body.x = 330.0f;
  body.y = 250.0f;
  EXPECT_EQ(body.HitTest(*wall), 1);
  EXPECT_EQ(body.y, 240.0f - 16.0f - 30.0f);

  // Out of reach of the wall's middle: left alone.
  body.x = 130.0f;
  body.y = 250.0f;
  EXPECT_EQ(body.HitTest(*wall), 1);
  EXPECT_EQ(body.y, 250.0f);
}

TEST_F(CentipedeTest, HeadBodyAndTailPictures) {
  const auto c = Chain(Record(300.0f, 240.0f, 0.0f, 2.0f));
  auto look = [](Centipede& s) {
    LookList l;
    s.Look(l);
    return l;
  };
  std::vector<std::string> head;
  std::vector<std::string> body;
  for (int f = 0; f < 21; ++f) {
    const LookList h = look(*c[0]);
    const LookList b = look(*c[4]);
    const LookList t = look(*c[11]);
    ASSERT_EQ(h.Size(), 1);
    head.push_back(NameOf(h[0].texture) + std::to_string(h[0].flag));
    body.push_back(NameOf(b[0].texture) + std::to_string(b[0].flag));
    EXPECT_EQ(NameOf(t[0].texture), "E7");
    EXPECT_EQ(t[0].flag, 1);
  }
  const std::vector<std::string> headWant = {"E01", "E01", "E01", "E01", "E01", "E11", "E11", "E11", "E11", "E11", "E21",
                                             "E21", "E21", "E21", "E21", "E31", "E31", "E31", "E31", "E31", "E01"};
  const std::vector<std::string> bodyWant = {"E40", "E40", "E40", "E40", "E40", "E50", "E50", "E50", "E50", "E50", "E60",
                                             "E60", "E60", "E60", "E60", "E40", "E40", "E40", "E40", "E40", "E50"};
  EXPECT_EQ(head, headWant);
  EXPECT_EQ(body, bodyWant);
  EXPECT_EQ(c[11]->animCounter, 0);
}

// The pictures point up: heading right, the square is turned a quarter
// turn, so its first corner lies up and to the right of the segment. The
// frame's step turns it; the draw shows it as turned.
TEST_F(CentipedeTest, TheSpriteTurnsWithTheHeading) {
  Centipede& head = *Chain(Record(300.0f, 240.0f, 0.0f, 2.0f))[0];
  head.StepLook();
  LookList l;
  head.Look(l);
  const Point2f first = l[0].corners.corner[0];
  EXPECT_FLOAT_EQ(first.x, 300.0f + 64.0f * TableCos(3150));
  EXPECT_FLOAT_EQ(first.y, 240.0f + 64.0f * TableSin(3150));
}

}  // namespace
