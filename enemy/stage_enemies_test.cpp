/*
 * Checks the six enemy classes by the numbers and quads they produce, not by drawn pixels. A test
 * fills a record, sets the stage, has the class built on that record and then calls Look
 * repeatedly, reading picture names, colours and sizes out of each LookList. Look is both the
 * thing observed and the clock: one call stands for one drawn frame, so the number and order of
 * calls decide every expected value. The enemy keeps using the caller's record, so tests change
 * the record between calls to steer the enemy and read back what the class wrote into it.
 */
#include "enemy/stage_enemies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemy/laser_type_a.h"
#include "enemy/stage_enemy_test_support.h"
#include "sound/sound_manager.h"

namespace {

// Shared helpers for building an enemy in a chosen stage and sampling its animation.
class StageEnemiesTest : public StageEnemyTest {
 protected:
  // The base picture of `draws` looks in a row, one per frame.
  template <class T>
  std::vector<std::string> Frames(T& enemy, int draws) {
    // Entry 0 of the look is taken as the base picture, which holds only while nothing is drawn
    // beneath it. The firing battery and the glowing crystal put other quads first, so their tests
    // read the list themselves. Calling this again carries on from the counter the last call left.
    std::vector<std::string> names;
    for (int i = 0; i < draws; ++i) {
      LookList look;
      enemy.Look(look);
      names.push_back(look.Size() > 0 ? NameOf(look[0].texture) : "none");
    }
    return names;
  }
  // The stage has to be set before construction because MakeStageEnemy takes none, yet sizes and
  // record values depend on it. The result is null for an unknown kind or a full pool, hence the
  // null checks in the looped tests.
  Task* MakeKind(Enemy& record, int stage) {
    g_Stage = stage;
    return MakeStageEnemy(record, 0.0f);
  }
};

// One row of the size table. `half` is checked against both halfWidth and halfHeight, since every
// sprite here is square; hitW and hitH are half extents too, so a 60 x 60 hit area is written 30,
// 30.
struct SizeCase {
  int kind, stage;
  float size;
  float half, hitW, hitH;
  int box;
  float spriteRadius;
};

TEST_F(StageEnemiesTest, SizesByClassStageAndRecordSize) {
  const SizeCase cases[] = {
      {0, 1, 1.0f, 64, 30, 30, 1, 0},          // bee: 128 x 128, hit 60 x 60
      {0, 2, 1.0f, 64, 50, 40, 0, 90.50967f},  // baby dragon, turned
      {0, 1, 0.5f, 32, 15, 15, 1, 0},
      {1, 4, 1.0f, 128, 80, 120, 0, 0},
      {2, 5, 1.0f, 64, 0, 0, 0, 0},            // the battery has no hit box
      {3, 3, 2.0f, 128, 50, 50, 1, 0},
      {4, 4, 1.2f, 153.6f, 126, 126, 1, 0},    // a large crystal scales
      {4, 4, 0.9f, 64, 50, 50, 1, 0},          // a medium one does not
      {4, 4, 0.3f, 32, 22, 22, 1, 0},
      {5, 4, 0.9f, 57.6f, 40.5f, 49.5f, 0, 0},
      {5, 4, 1.0f, 128, 53, 74, 0, 0},
      {5, 1, 1.0f, 0, 0, 0, 0, 0},             // no furniture in stage 1
  };
  // The rows show where the record's size is a plain factor and where it selects a variant. A bee
  // at 0.5 halves 64 to 32, and the large crystal at 1.2 gives 128 x 1.2 = 153.6, but crystals at
  // 0.9 and 0.3 get fixed values. The stage 4 obstacle has a base of 64 at size 0.9 (57.6) and 128
  // at size 1.0.
  for (const SizeCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " stage " + std::to_string(c.stage) + " size " +
                 std::to_string(c.size));
    Enemy e = StillRecord(300.0f, 200.0f);
    e.kind = static_cast<std::int8_t>(c.kind);
    e.size = c.size;
    auto* t = static_cast<EnemyTask*>(MakeKind(e, c.stage));
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->halfWidth, c.half);
    EXPECT_FLOAT_EQ(t->halfHeight, c.half);
    EXPECT_FLOAT_EQ(t->hitHalfWidth, c.hitW);
    EXPECT_FLOAT_EQ(t->hitHalfHeight, c.hitH);
    EXPECT_EQ(t->boxHitTest, c.box);
    EXPECT_NEAR(t->spriteRadius, c.spriteRadius, 1e-3);
  }
  Enemy e = StillRecord(300.0f, 200.0f);
  auto* dragon = static_cast<EnemyTask*>(MakeKind(e, 2));
  // The turned dragon's hit half extents are 50 and 40, so the radius is sqrt(2500 + 1600) =
  // 64.031. The diagonal's angle is kept in tenths of a degree: atan(40 / 50) is 38.66 degrees,
  // stored as 386.6.
  EXPECT_NEAR(dragon->hitRadius, 64.03124f, 1e-3);
  EXPECT_NEAR(dragon->hitDiagonalAngle, 386.598f, 1e-2);
}

// One row of the animation table; `expected` holds `draws` names separated by single spaces, the
// form the test joins its samples into.
struct FrameCase {
  int kind, stage, illusory;
  int draws;
  const char* expected;  // the base picture of each draw
};

TEST_F(StageEnemiesTest, AnimationFramesOverTime) {
  // Turning points are not shown twice in a ping-pong: the counter goes 18, 19, 18, so A3 lasts 5
  // + 4 = 9 draws and A0 likewise at the bottom. The ghost instead jumps from 22 straight to 15,
  // which is why its D2 lasts 7 draws and D1 follows at once.
  const FrameCase cases[] = {
      {0, 1, 0, 12, "A0 A0 A0 A0 A0 A1 A1 A1 A1 A1 A0 A0"},
      // Ping-pong over four pictures: up to 19, then back.
      {0, 2, 0, 42, "A0 A0 A0 A0 A0 A1 A1 A1 A1 A1 A2 A2 A2 A2 A2 A3 A3 A3 A3 A3 A3 A3 A3 A3 A2 A2 A2 A2 A2 A1 "
                    "A1 A1 A1 A1 A0 A0 A0 A0 A0 A0 A0 A0"},
      {0, 3, 0, 21, "A0 A0 A0 A0 A0 A1 A1 A1 A1 A1 A2 A2 A2 A2 A2 A1 A1 A1 A1 A1 A0"},
      {0, 4, 1, 6, "A4 A4 A4 A4 A4 A5"},  // the illusory matryoshka
      {1, 1, 0, 3, "B0 B0 B0"},
      {1, 4, 1, 11, "B4 B4 B4 B4 B4 B5 B5 B5 B5 B5 B6"},
      // The mushroom holds its first picture 10 frames longer each round.
      {2, 1, 0, 1, "C0"},
      {2, 4, 1, 6, "C3 C3 C3 C3 C3 C4"},
      // The ghost: up to 22, back to 15, down to 0.
      {3, 2, 0, 24, "D0 D0 D0 D0 D0 D0 D0 D0 D1 D1 D1 D1 D1 D1 D1 D1 D2 D2 D2 D2 D2 D2 D2 D1"},
      {4, 1, 0, 9, "E0 E0 E0 E0 E0 E0 E0 E0 E1"},
      {4, 6, 0, 31, "E0 E0 E0 E0 E0 E1 E1 E1 E1 E1 E2 E2 E2 E2 E2 E3 E3 E3 E3 E3 E4 E4 E4 E4 E4 E5 E5 E5 E5 E5 E0"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " stage " + std::to_string(c.stage));
    Enemy e = StillRecord(300.0f, 200.0f);
    e.kind = static_cast<std::int8_t>(c.kind);
    e.illusory = c.illusory;
    Task* t = MakeKind(e, c.stage);
    ASSERT_NE(t, nullptr);
    std::vector<std::string> frames;
    // Each class declares its own Look, so the Task pointer must be cast to the exact class.
    // static_cast checks nothing at run time, so these cases must agree with the kinds
    // MakeStageEnemy maps to A to E.
    switch (c.kind) {
      case 0: frames = Frames(*static_cast<EnemyTypeA*>(t), c.draws); break;
      case 1: frames = Frames(*static_cast<EnemyTypeB*>(t), c.draws); break;
      case 2: frames = Frames(*static_cast<EnemyTypeC*>(t), c.draws); break;
      case 3: frames = Frames(*static_cast<EnemyTypeD*>(t), c.draws); break;
      default: frames = Frames(*static_cast<EnemyTypeE*>(t), c.draws); break;
    }
    std::string joined;
    for (const std::string& f : frames) {
      if (!joined.empty()) joined += ' ';
      joined += f;
    }
    EXPECT_EQ(joined, c.expected);
  }
}

TEST_F(StageEnemiesTest, TheMushroomHoldsItsFirstPictureTenFramesLonger) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.kind = 2;
  auto* c = static_cast<EnemyTypeC*>(MakeKind(e, 1));
  // Fourteen pictures of ten draws fill indices 0 to 139, so the longer hold shows only after the
  // first wrap: C0 covers 140 to 159, twenty draws, and C1 starts at 160.
  const std::vector<std::string> frames = Frames(*c, 300);
  EXPECT_EQ(frames[139], "C13");
  for (int i = 140; i < 160; ++i) EXPECT_EQ(frames[static_cast<std::size_t>(i)], "C0") << i;
  EXPECT_EQ(frames[160], "C1");
}

TEST_F(StageEnemiesTest, AnimationsStandStillWithTheGame) {
  Enemy e = StillRecord(300.0f, 200.0f);
  auto* bee = static_cast<EnemyTypeA*>(MakeKind(e, 1));
  // The game is stopped after construction and before the first draw, so the counter never leaves
  // its start. A running bee would reach A1 on the sixth draw, well within these twenty.
  g_TimeStep = 0;
  g_Paused = 1;
  EXPECT_EQ(Frames(*bee, 20), std::vector<std::string>(20, "A0"));
}

TEST_F(StageEnemiesTest, RecordColoursSetByTheClasses) {
  struct Case {
    int kind, stage, illusory;
    float size;
    std::uint32_t colour;
    int intangible;
  };
  const Case cases[] = {
      {0, 4, 0, 1.0f, 0xFFFFFFFFu, 0}, {0, 4, 2, 1.0f, 0x99FFFFFFu, 0},
      {3, 1, 0, 1.1f, 0x88FFFFFFu, 1}, {3, 1, 0, 1.05f, 0xFFFFFFFFu, 0},
      {3, 2, 0, 1.1f, 0xFFFFFFFFu, 0}, {5, 5, 0, 1.0f, 0xFFFF0000u, 0},
      {4, 4, 0, 0.5f, 0x0000FF00u, 0},  // a medium crystal keeps its colour, invisible
  };
  // The starting green differs from every expected colour, so a class that leaves the record alone
  // fails its row. The medium crystal loses only its alpha, from 0xFF00FF00 to 0x0000FF00, because
  // its fade raises that alpha again later. The ghost rows put the limit for the large, intangible
  // kind above 1.05 and no higher than 1.1, in stage 1 only.
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " stage " + std::to_string(c.stage));
    Enemy e = StillRecord(300.0f, 200.0f);
    e.kind = static_cast<std::int8_t>(c.kind);
    e.size = c.size;
    e.illusory = c.illusory;
    e.colour = static_cast<std::int32_t>(0xFF00FF00u);
    Task* t = MakeKind(e, c.stage);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(e.colour), c.colour);
    if (c.kind == 3) {
      EXPECT_EQ(static_cast<EnemyTypeD*>(t)->intangible, c.intangible);
    }
  }
}

TEST_F(StageEnemiesTest, CounterBlinkTenOnTenOffInRed) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.actionEnabled[6] = 1;
  auto* bee = static_cast<EnemyTypeA*>(MakeKind(e, 1));
  bee->SwitchAction(1);
  std::string blink;
  for (int i = 0; i < 40; ++i) {
    LookList look;
    bee->Look(look);
    bool red = false;
    for (int q = 0; q < look.Size(); ++q) {
      // The blink is recognised by its full red together with one entry repeated four times;
      // colour alone could match another layer.
      if (look[q].colour == 0xFFFF0000u && look[q].how == LookDraw::Repeated && look[q].count == 4) red = true;
    }
    blink += red ? 'R' : '.';
  }
  EXPECT_EQ(blink, "RRRRRRRRRR..........RRRRRRRRRR..........");
}

TEST_F(StageEnemiesTest, ChargeLetterGrowsThenFadesAndTheAuraTurns) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.charge[0] = 1;
  auto* bee = static_cast<EnemyTypeA*>(MakeKind(e, 1));
  g_SoundEffectsOff = 0;
  // Cleared beforehand so that the 1 found afterwards can only come from these draws.
  g_SoundRequest[22] = 0;
  std::vector<float> halfSizes;
  std::vector<std::uint32_t> colours;
  std::vector<std::string> auras;
  for (int i = 0; i < 66; ++i) {
    LookList look;
    bee->Look(look);
    // The -1 and the dash mark a draw without a letter or an aura, so that a missing layer can be
    // told from a small or dark one.
    float half = -1.0f;
    std::uint32_t colour = 0;
    std::string aura = "-";
    for (int q = 0; q < look.Size(); ++q) {
      if (NameOf(look[q].texture) == "charge") {
        half = (look[q].corners.corner[1].x - look[q].corners.corner[0].x) / 2.0f;
        colour = look[q].colour;
      }
      if (NameOf(look[q].texture).rfind("aura", 0) == 0) aura = NameOf(look[q].texture);
    }
    halfSizes.push_back(half);
    colours.push_back(colour);
    auras.push_back(aura);
  }
  EXPECT_EQ(g_SoundRequest[22], 1);  // the charge's sound
  // The letter's half size grows by 25 a draw, 25 to 125 over five draws, and stops at 128. From
  // then on each colour channel loses 4 a draw: 255 - 4 = 0xFB at index 5 and 255 - 59 x 4 = 19 =
  // 0x13 at index 63. Alpha stays full, as an additive layer fades by darkening. The aura runs
  // through eight pictures of five draws, so it starts over at index 40.
  EXPECT_EQ(halfSizes[0], 25.0f);
  EXPECT_EQ(halfSizes[4], 125.0f);
  EXPECT_EQ(halfSizes[5], 128.0f);
  EXPECT_EQ(colours[5], 0xFFFBFBFBu);
  EXPECT_EQ(colours[63], 0xFF131313u);  // frame 64
  EXPECT_EQ(halfSizes[64], -1.0f);  // gone after frame 64
  EXPECT_EQ(auras[0], "aura0");
  EXPECT_EQ(auras[5], "aura1");
  EXPECT_EQ(auras[39], "aura7");
  EXPECT_EQ(auras[40], "aura0");
}

TEST_F(StageEnemiesTest, EvilEyeFollowsItsLaser) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.kind = 2;
  e.bulletSpeed[0][9] = 0.6f;  // 60 frames of charge
  e.bulletRoam[0][9] = 20;     // 20 frames of blink
  auto* eye = static_cast<EnemyTypeC*>(MakeKind(e, 2));
  // Idle: counter 0..39 and back, a picture every 10.
  std::vector<std::string> idle = Frames(*eye, 12);
  EXPECT_EQ(idle[0], "K0");
  EXPECT_EQ(idle[11], "K1");
  eye->poseState = 3;  // the laser has been launched
  std::vector<std::string> poses;
  std::vector<int> states;
  // Ends when the eye is back to idle, with 120 draws as a cap so that a stuck pose cannot hang
  // the test. The pose is read after Look, so state 3 is never recorded: the first draw already
  // moves it on to 4.
  for (int i = 0; i < 120 && !(eye->poseState == 0 && i > 2); ++i) {
    LookList look;
    eye->Look(look);
    poses.push_back(NameOf(look[0].texture));
    states.push_back(eye->poseState);
  }
  // Counter 12 rises: s = 6 - 1 = 5, frame length 60 / 15 = 4, idle cycle
  // rescaled by 0.4: counter 4, ping-pong length 16.
  EXPECT_EQ(eye->chargeDuration, 60);
  // The factor 0.4 is this frame length over the idle cycle's ten draws a picture. The counter
  // becomes 12 x 0.4 = 4.8, cut to 4, and the cycle 40 x 0.4 = 16, so the eye stays at the same
  // point of its cycle when the pace changes.
  EXPECT_EQ(eye->frameLength, 4);
  EXPECT_EQ(eye->pingPongLength, 16);
  EXPECT_EQ(states.front(), 4);
  // It returns to its first picture, opens up to picture 8, blinks 10 and 11.
  const auto first = [&](const std::string& name) {
    // Gives the index of the first draw showing the picture, or poses.size() if it was never
    // shown, so a missing picture sorts last.
    return std::find(poses.begin(), poses.end(), name) - poses.begin();
  };
  EXPECT_LT(first("K8"), first("K10"));
  EXPECT_LT(first("K10"), first("K11"));
  EXPECT_EQ(states.back(), 0);
  EXPECT_EQ(eye->animCounter, 0);
}

// The eye opens in the frame its laser fires: both count the charge as
// 100 x the table's value in double, truncated. 0.7 is 69.99... frames.
TEST_F(StageEnemiesTest, EvilEyeCountsTheChargeAsItsLaserDoes) {
  const struct {
    float charge;
    int frames;
  } cases[] = {{0.7f, 69}, {0.6f, 60}, {0.29f, 28}, {1.1f, 110}, {0.57f, 56}, {2.0f, 200}};
  // The float 0.7f is slightly under 0.7, so widened to double it gives 69.999999 and truncates to
  // 69. Multiplied in float it would round to 70, and the eye would open a frame away from its
  // laser. The values 0.29 and 0.57 fall the same way, while 0.6 and 1.1 lie slightly above and
  // keep 60 and 110.
  for (const auto& c : cases) {
    Enemy e = StillRecord(300.0f, 200.0f);
    e.kind = 2;
    e.bulletSpeed[0][9] = c.charge;
    auto* eye = static_cast<EnemyTypeC*>(MakeKind(e, 2));
    eye->poseState = 3;
    Frames(*eye, 1);
    EXPECT_EQ(eye->chargeDuration, c.frames) << c.charge;
    EXPECT_EQ(LaserChargeFrames(c.charge), c.frames) << c.charge;
    DeleteTask(eye);
  }
}

TEST_F(StageEnemiesTest, EvilEyeWithoutAPoseOrWithABackwardBeamStaysOnItsPictures) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.kind = 2;
  e.bulletSpeed[0][9] = -3.0f;  // a negative charge time
  e.bulletRoam[0][9] = -5;
  auto* eye = static_cast<EnemyTypeC*>(MakeKind(e, 2));
  // Only the listed poses have pictures of their own; another value must fall back to the idle
  // cycle. A hundred draws cover more than a full trip up and back through the four idle pictures.
  eye->poseState = 5;  // a pose the eye has no picture for: idle
  for (const std::string& f : Frames(*eye, 100)) EXPECT_TRUE(f == "K0" || f == "K1" || f == "K2" || f == "K3") << f;
  eye->poseState = 3;
  const std::vector<std::string> frames = Frames(*eye, 30);
  for (const std::string& f : frames) EXPECT_NE(f, "-");
  // With negative charge and blink times both phases must still end, and thirty draws have to be
  // enough to reach idle again.
  EXPECT_EQ(eye->poseState, 0);  // through the charge and the blink, not stuck
}

TEST_F(StageEnemiesTest, BatteryIdlesUntilItsBeamIsNearThenFiresUpwards) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.kind = 2;
  e.fireTime[0][9] = 400;
  auto* battery = static_cast<EnemyTypeC*>(MakeKind(e, 5));
  EXPECT_EQ(Frames(*battery, 5), std::vector<std::string>(5, "C0"));
  e.fireTime[0][9] = 100;
  std::vector<std::string> frames;
  bool beam = false;
  for (int i = 0; i < 140; ++i) {
    LookList look;
    battery->Look(look);
    // The battery is drawn over its beam, so its own picture is the last entry and the beam, when
    // present, is the first.
    frames.push_back(NameOf(look[look.Size() - 1].texture));
    if (NameOf(look[0].texture) == "laser") beam = true;
  }
  EXPECT_EQ(frames[10], "C0");
  EXPECT_EQ(frames[11], "C1");
  EXPECT_EQ(frames[118], "C9");
  EXPECT_TRUE(beam);
  // The fire time is still 100, the value that set off the firing above, so the pose alone keeps
  // the battery idle here.
  battery->poseState = 5;  // fired once, without a burst: idle for good
  EXPECT_EQ(Frames(*battery, 200), std::vector<std::string>(200, "C0"));
}

TEST_F(StageEnemiesTest, MediumCrystalFadesInOverFortyThreeDraws) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.kind = 4;
  e.size = 0.5f;
  auto* crystal = static_cast<EnemyTypeE*>(MakeKind(e, 4));
  int draws = 0;
  // The cast to unsigned matters: colour is a signed 32-bit value, and once alpha reaches 0x80 a
  // signed shift would give a negative number, which compares as huge against 255u and ends the
  // loop early. The count fits steps of 6 from zero: 42 draws give 252, and the 43rd reaches the
  // cap of 255.
  while ((static_cast<std::uint32_t>(e.colour) >> 24) < 255u && draws < 100) {
    LookList look;
    crystal->Look(look);
    EXPECT_EQ(look.Size(), 1);
    EXPECT_EQ(NameOf(look[0].texture), "E1");
    ++draws;
  }
  EXPECT_EQ(draws, 43);
  // Out of its first action it glows: glow picture 3 first, three times.
  crystal->action = 1;
  LookList look;
  crystal->Look(look);
  ASSERT_EQ(look.Size(), 2);
  // The glow lies beneath the crystal, so once it glows the base picture moves from entry 0 to
  // entry 1.
  EXPECT_EQ(NameOf(look[0].texture), "E3");
  EXPECT_EQ(look[0].count, 3);
  EXPECT_EQ(NameOf(look[1].texture), "E1");
}

TEST_F(StageEnemiesTest, ObstacleStandsUprightAboveTheMiddleAndHangsBelowIt) {
  // The flag is the vertical mirroring: 0 keeps the picture upright, 1 turns it over for an
  // obstacle hanging from below the middle.
  for (auto [y, flag] : {std::pair{100.0f, 0}, {300.0f, 1}}) {
    Enemy e = StillRecord(300.0f, y);
    e.kind = 5;
    auto* obstacle = static_cast<EnemyTypeF*>(MakeKind(e, 4));
    LookList look;
    obstacle->Look(look);
    ASSERT_EQ(look.Size(), 1);
    EXPECT_EQ(look[0].how, LookDraw::MirrorV);
    EXPECT_EQ(look[0].flag, flag);
    EXPECT_EQ(NameOf(look[0].texture), "F0");
  }
}

TEST_F(StageEnemiesTest, GimmickTurnsFromRedToBlueWhenItsDurabilityReachesZero) {
  Enemy e = StillRecord(300.0f, 200.0f);
  e.kind = 5;
  // Set before construction, so that the full durability is what later wear is measured against.
  e.durability = 100.0f;
  auto* gimmick = static_cast<EnemyTypeF*>(MakeKind(e, 5));
  auto overlay = [&] {
    LookList look;
    gimmick->Look(look);
    return look[look.Size() - 1].colour;
  };
  EXPECT_EQ(overlay(), 0xFFFF0000u);
  e.durability = 50.0f;
  // At half durability red is still full and blue is only 63, about a quarter of its range. Red
  // holds for as long as a trace of durability remains; the switch to pure blue comes at exactly
  // zero. The mask on the 0.001 case therefore checks alpha and red alone.
  EXPECT_EQ(overlay(), 0xFFFF003Fu);
  e.durability = 0.001f;
  EXPECT_EQ(overlay() & 0xFFFF0000u, 0xFFFF0000u);
  e.durability = 0.0f;
  EXPECT_EQ(overlay(), 0xFF0000FFu);
  LookList look;
  gimmick->Look(look);
  EXPECT_EQ(look.Size(), 2);  // no attack icon once destroyed
}

}  // namespace
