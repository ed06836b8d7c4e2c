/*
 * Runs the form-end function of each stage, and that of the stage-6 mid-boss, on bosses placed by
 * hand, and checks what follows when a form is beaten or times out. A test puts a boss on its
 * stage's list, sets its durability, timer or timedOut flag, and calls the function. Outside
 * effects such as photons and the making of the next form go through g_BossServices, whose
 * recorders leave lines in g_Log. Comparing the whole log therefore checks the order of the steps
 * as well as their presence. Lists, records and counters are globals, so the fixtures prepare them
 * before each test.
 */
#include "boss/boss_forms.h"

#include <gtest/gtest.h>

#include <array>
#include <type_traits>
#include <cstdlib>
#include <type_traits>
#include <string>
#include <type_traits>
#include <vector>

#include "boss/boss_test_support.h"
#include "boss/fourth_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "enemy/laser_type_a.h"
#include "enemy/lmd.h"

namespace {

using namespace boss_test;
using Log_ = std::vector<std::string>;

class FormsTest : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    g_BossServices = Recorders();
    // These globals start nonzero so that a change shows: with 100 already banked, a form that
    // banks 500 reads 600, and the two flags at 1 reveal a reset to 0.
    g_BossTimeLeft = 100;
    g_SpecialInBoss = 1;
    g_HitInBoss = 1;
  }

  // A boss of class B on a slot of its list, at (x, y), placed.
  template <class B>
  B* Put(TaskList*& list, Enemy& record, int form, float x, float y) {
    // The start is written before construction because the constructor is handed this record.
    record.startX = x;
    record.startY = y;
    void* slot = list->Take();
    if (slot == nullptr) std::abort();  // the tests give their lists room enough
    B* b = nullptr;
    // The boss classes have constructors of three shapes. A requires-expression is false when B
    // lacks the shape, so the unsuitable branches are dropped at compile time. The last branch has
    // no test of its own and takes whatever remains.
    if constexpr (requires(void* p, Enemy& r, int f) { ::new (p) B(r, f, 8, 0); }) {
      b = ::new (slot) B(record, form, 8, 0);
    } else if constexpr (requires(void* p, Enemy& r, int f) { ::new (p) B(r, f); }) {
      b = ::new (slot) B(record, form);
    } else {
      b = ::new (slot) B(list, record, 0.0f);
    }
    // Set after construction because the last constructor shape takes no form. The half sizes of
    // 64 fix the explosion points in the logs: a boss at 300,200 has its upper left corner at
    // 236,136.
    b->form = form;
    b->halfWidth = b->halfHeight = 64.0f;
    b->UpdatePlacement();
    return b;
  }
  // Form 0 uses Tail(5), form 1 Tail(4) and form 2 Tail(3), so a test that ends form 1 looks for
  // the next start in Tail(3).
  Boss* PutBoss(int form, float x, float y) {
    Enemy& record = Tail(5 - form);
    record.startX = x;
    record.startY = y;
    Boss* b = NewBoss(record, form);
    if (b == nullptr) std::abort();
    b->UpdatePlacement();
    return b;
  }
  // Puts one LMD in play, so that a test can check whether the form end empties g_LMDList.
  static void Strike() { ::new (LMD::PoolTake()) LMD(300.0f, 300.0f, 0); }
};

Log_ Converted(std::initializer_list<const char*> lists) {
  Log_ l;
  for (const char* n : lists) l.push_back(std::string("convert ") + n);
  return l;
}

// Keeps the parts in the order given, so an expected log built from them is sensitive to order.
Log_ Join(std::initializer_list<Log_> parts) {
  Log_ all;
  for (const Log_& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The conversions stages 1, 2, 4 and 6 expect. Stages 3 and 5 write out their own lists because
// EBulletTypeD is not among theirs.
const Log_ kAToE = Converted({"EBulletTypeA", "EBulletTypeB", "EBulletTypeC", "EBulletTypeD", "EBulletTypeE"});

// --- Stage 1: clean-up, time, card (no explosion), then the next form.

TEST_F(FormsTest, StageOneBeatenFormOneDropsConvertsBanksGrantsAndMakesFormTwo) {
  Boss* b = PutBoss(1, 300.0f, 200.0f);
  b->hitTimer = 5;
  // Exactly 0 already counts as beaten; the form-0 test uses -3 to cover an overshoot.
  b->definition->durability = 0.0f;
  g_BossFormTime[1] = 500;
  Strike();
  BossFormStage1();
  // The grant entry records the bank at that moment. It reads 100 + 500 = 600, so stage 1 banks
  // the time before it grants.
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE, {"grant 14 (time banked 600)", "make stage 1 form 2 kind 0 at 300,200"}}));
  EXPECT_TRUE(g_LMDList->Empty());
  EXPECT_EQ(g_BossTimeLeft, 600);
  EXPECT_EQ(g_BossFormTime[1], 0);
  // The next form's record starts at the old form's centre; the old form goes.
  EXPECT_EQ(Tail(3).startX, 300.0f);
  EXPECT_EQ(Tail(3).startY, 200.0f);
  EXPECT_TRUE(g_BossList->Empty());
}

TEST_F(FormsTest, StageOneTimedOutFormDropsNothingButStillGrants) {
  Boss* b = PutBoss(1, 300.0f, 200.0f);
  // The timer ends this form, not the durability, so the log has no drop. With nothing left to
  // bank, the grant still reads 100.
  g_BossFormTime[1] = 0;
  (void)b;
  BossFormStage1();
  EXPECT_EQ(g_Log, Join({kAToE, {"grant 14 (time banked 100)", "make stage 1 form 2 kind 0 at 300,200"}}));
}

TEST_F(FormsTest, FormZeroEarnsNoCardButStartsTheFormFlagsOver) {
  Boss* b = PutBoss(0, 400.0f, 250.0f);
  b->definition->durability = -3.0f;
  BossFormStage1();
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE, {"make stage 1 form 1 kind 0 at 400,250"}}));
  EXPECT_EQ(g_SpecialInBoss, 0);
  EXPECT_EQ(g_HitInBoss, 0);
  // Form 0 earns no card, yet its time is banked: 3600 on top of the fixture's 100.
  EXPECT_EQ(g_BossTimeLeft, 3700);
}

TEST_F(FormsTest, TheLastFormIsMarkedDefeatedOnceAndStays) {
  Boss* b = PutBoss(2, 300.0f, 200.0f);
  b->definition->durability = 0.0f;
  b->hitTimer = 2;
  BossFormStage1();
  EXPECT_EQ(b->defeated, 1);
  EXPECT_EQ(b->defeatCountdown, 300);
  EXPECT_EQ(g_BossDefeated, 1);
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE, {"grant 52 (time banked 7300)"}}));
  // A defeated boss only has its charge-break cooldown lowered.
  g_Log.clear();
  // Moved off 300 so that a second start of the defeat sequence would show as a countdown put back
  // to 300.
  b->defeatCountdown = 250;
  BossFormStage1();
  EXPECT_TRUE(g_Log.empty());
  EXPECT_EQ(b->defeatCountdown, 250);
  // Two calls took the timer from 2 to 0, so it keeps falling by one a call after the defeat.
  EXPECT_EQ(b->hitTimer, 0);
  EXPECT_EQ(g_BossList->Count(), 1);
}

TEST_F(FormsTest, AFormStillFightingIsLeftAlone) {
  Boss* b = PutBoss(1, 300.0f, 200.0f);
  b->hitTimer = 3;
  BossFormStage1();
  EXPECT_TRUE(g_Log.empty());
  EXPECT_EQ(b->hitTimer, 2);
}

TEST_F(FormsTest, EditorModeTakesTheNextFormFromItsFixedRecords) {
  g_EditorMode = 1;
  // The table must reach past index 506, the record that form 1 starts from in editor mode in
  // place of one of the Tail records.
  g_StageEnemyTable.assign(520, BossRecord());
  Boss* b = PutBoss(0, 0.0f, 0.0f);
  b->definition->durability = 0.0f;
  BossFormStage1();
  EXPECT_EQ(g_StageEnemyTable[506].startX, 0.0f);
  // Stops the test here on an empty log, since back() on an empty vector is undefined.
  ASSERT_FALSE(g_Log.empty());
  EXPECT_EQ(g_Log.back(), "make stage 1 form 1 kind 0 at 0,0");
}

TEST_F(FormsTest, TheRealNextFormIsMadeAtTheOldCentreAndSeenOnceInTheWalk) {
  // Swaps the recorder for the real maker, so the new boss joins g_BossList during the call. A
  // count of 1 afterwards means the old form went and the new one was not taken for a beaten boss
  // too.
  g_BossServices.makeBoss = MakeStageBoss;
  Boss* b = PutBoss(0, 320.0f, 210.0f);
  b->definition->durability = 0.0f;
  BossFormStage1();
  ASSERT_EQ(g_BossList->Count(), 1);
  const auto* next = static_cast<Boss*>(g_BossList->First());
  EXPECT_EQ(next->form, 1);
  EXPECT_EQ(next->x, 320.0f);
  EXPECT_EQ(next->y, 210.0f);
  EXPECT_EQ(next->defeated, 0);
}

// --- Stages 2, 3 and 5 run the same steps in their own orders.

TEST_F(FormsTest, StageTwoGrantsBeforeItsCleanUpAndBanksAfter) {
  g_Stage = 2;
  GiveSlots<SecondBoss>(g_SecondBossList, 2);
  GiveSlots<ProbeBody>(g_JewelList, 4);
  auto* b = Put<SecondBoss>(g_SecondBossList, Tail(4), 1, 300.0f, 200.0f);
  b->definition->durability = 0.0f;
  // Stage 2 banks after the grant: the grant entry still reads 100, while g_BossTimeLeft ends at
  // 600.
  g_BossFormTime[1] = 500;
  Enemy jewelRecord = BossRecord(50.0f);
  auto* jewel = ::new (g_JewelList->Take()) ProbeBody(g_JewelList, jewelRecord, 0.0f);
  BossFormStage2();
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE, Converted({"ButterflyBullet", "RocketPunch"}),
                         {"grant 18 (time banked 100)", "explosion 0 chain 4 at 236,136",
                          "make stage 2 form 2 kind 0 at 300,200"}}));
  // The jewel is brought to zero durability rather than deleted, which is why the pointer can
  // still be read here.
  EXPECT_EQ(jewel->definition->durability, 0.0f);
  EXPECT_EQ(g_BossTimeLeft, 600);
  EXPECT_TRUE(g_SecondBossList->Empty());
}

TEST_F(FormsTest, StageThreeClearsItsAnchorsAndEnemiesAfterTheWalk) {
  g_Stage = 3;
  GiveSlots<ThirdBoss>(g_ThirdBossList, 2);
  GiveSlots<ProbeBody>(g_AnchorList, 4);
  auto* b = Put<ThirdBoss>(g_ThirdBossList, Tail(4), 1, 300.0f, 200.0f);
  // The flag alone ends the form, with durability and timer left as they were, so no drop is
  // logged.
  b->timedOut = 1;
  Enemy anchorRecord = BossRecord(50.0f);
  auto* anchor = ::new (g_AnchorList->Take()) ProbeBody(g_AnchorList, anchorRecord, 0.0f);
  BossFormStage3();
  EXPECT_EQ(g_Log, Join({Converted({"EBulletTypeA", "EBulletTypeB", "EBulletTypeC", "EBulletTypeE"}),
                         {"grant 48 (time banked 100)", "explosion 0 chain 4 at 236,136",
                          "make stage 3 form 2 kind 0 at 300,200"}}));
  EXPECT_EQ(anchor->definition->durability, 0.0f);
}

TEST_F(FormsTest, StageFiveClosesItsLasersLastAndItsBitsAfterTheWalk) {
  g_Stage = 5;
  // At quality 2 the explosion chain is 2 long, where the tests that leave the quality alone
  // expect 4.
  g_QualityLevel = 2;
  GiveSlots<FifthBoss>(g_FifthBossList, 2);
  GiveSlots<ProbeBody>(g_BitList, 4);
  auto* b = Put<FifthBoss>(g_FifthBossList, Tail(14), 1, 300.0f, 200.0f);
  b->definition->durability = 0.0f;
  Enemy bitRecord = BossRecord(50.0f);
  auto* bit = ::new (g_BitList->Take()) ProbeBody(g_BitList, bitRecord, 0.0f);
  auto* laser = ::new (LaserTypeA::PoolTake())
      LaserTypeA(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 10, 0.5f, 10.0f, 1.0f, 0, 0.0f, 0.0f, 0, 0, 1, 0.0f);
  BossFormStage5();
  EXPECT_EQ(g_Log, Join({{"drop"},
                         Converted({"EBulletTypeA", "EBulletTypeB", "EBulletTypeC", "EBulletTypeE", "Missile"}),
                         {"grant 24 (time banked 100)", "explosion 0 chain 2 at 236,136",
                          "make stage 5 form 2 kind 0 at 300,200"}}));
  EXPECT_EQ(laser->laserState, kLaserClosing);
  EXPECT_EQ(bit->definition->durability, 0.0f);
  // Form 1 uses Tail(14) and form 2 Tail(13), which receives the old centre.
  EXPECT_EQ(Tail(13).startX, 300.0f);
  // The form end sets the laser closing but leaves it in the shared list, so it is removed here
  // before another test runs.
  g_LaserTypeAList->Clear();
}

TEST_F(FormsTest, StageFiveHasAFourthForm) {
  g_Stage = 5;
  GiveSlots<FifthBoss>(g_FifthBossList, 2);
  auto* b = Put<FifthBoss>(g_FifthBossList, Tail(14), 2, 300.0f, 200.0f);
  b->definition->durability = 0.0f;
  BossFormStage5();
  EXPECT_EQ(g_Log.back(), "make stage 5 form 3 kind 0 at 300,200");
  g_Log.clear();
  // The recorder makes no boss, so form 3 is placed by hand on the next record down.
  b = Put<FifthBoss>(g_FifthBossList, Tail(12), 3, 300.0f, 200.0f);
  b->timedOut = 1;
  BossFormStage5();
  // A timed-out form logs no drop, so the five conversions fill entries 0 to 4 and the grant is
  // entry 5. Its 7300 is the fixture's 100 plus the 7200 that form 2 banked in the first call.
  EXPECT_EQ(g_Log[5], "grant 3 (time banked 7300)");
  EXPECT_EQ(b->defeated, 1);
  EXPECT_EQ(g_BossDefeated, 1);
}

// --- Stage 4: two bodies.

class FourthBossForms : public FormsTest {
 protected:
  // Both bodies share one list and are told apart by the kind in their records, 8 for the head and
  // 9 for the second. Records go in pairs: 15 and 14 for form 0, 13 and 12 for form 1.
  void SetUp() override {
    FormsTest::SetUp();
    g_Stage = 4;
    GiveSlots<FourthBoss>(g_FourthBossList, 6);
    head_ = Put<FourthBoss>(g_FourthBossList, Tail(15), 0, 300.0f, 200.0f);
    head_->definition->kind = 8;
    second_ = Put<FourthBoss>(g_FourthBossList, Tail(14), 0, 400.0f, 300.0f);
    second_->definition->kind = 9;
  }
  FourthBoss* head_ = nullptr;
  FourthBoss* second_ = nullptr;
};

TEST_F(FourthBossForms, DamageBeyondTheSecondBodysLifePassesToTheHead) {
  second_->definition->durability = -40.0f;
  BossFormStage4();
  // The 40 points below zero come off the head: 1000 - 40 = 960. The second body is put back to 0,
  // so the same overshoot is not charged again on the next call.
  EXPECT_EQ(head_->definition->durability, 960.0f);
  EXPECT_EQ(second_->definition->durability, 0.0f);
  // The second body never ends a form by itself.
  EXPECT_TRUE(g_Log.empty());
}

TEST_F(FourthBossForms, TheHeadEndsTheFormOfBothBodies) {
  head_->definition->durability = 0.0f;
  BossFormStage4();
  // Both explosions are logged before either new body is made, and form 0 again brings no grant.
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE,
                         {"explosion 0 chain 4 at 236,136", "explosion 0 chain 4 at 336,236",
                          "make stage 4 form 1 kind 8 at 300,200", "make stage 4 form 1 kind 9 at 400,300"}}));
  EXPECT_TRUE(g_FourthBossList->Empty());
  EXPECT_EQ(Tail(13).startX, 300.0f);
  EXPECT_EQ(Tail(12).startX, 400.0f);
}

TEST_F(FourthBossForms, FormTwoLeadsToOneBody) {
  // Put placed both bodies as form 0, so the form is changed by hand. The head's timedOut flag
  // then ends it for the two of them.
  head_->form = 2;
  second_->form = 2;
  head_->timedOut = 1;
  BossFormStage4();
  EXPECT_EQ(g_Log, Join({kAToE,
                         {"grant 22 (time banked 100)", "explosion 0 chain 4 at 236,136",
                          "explosion 0 chain 4 at 336,236", "make stage 4 form 3 kind 8 at 300,200"}}));
}

TEST_F(FourthBossForms, TheLastFormDissolvesTheOthers) {
  g_QualityLevel = 1;
  head_->form = 3;
  head_->definition->durability = 0.0f;
  BossFormStage4();
  EXPECT_EQ(head_->defeated, 1);
  EXPECT_EQ(head_->defeatCountdown, 300);
  EXPECT_EQ(g_FourthBossList->Count(), 1);
  int photons = 0;
  // At quality 1 the removed second body leaves a burst of 5 photons. It goes although its own
  // form is still 0.
  for (const std::string& s : g_Log) photons += s == "photon" ? 1 : 0;
  EXPECT_EQ(photons, 5);
}

TEST_F(FourthBossForms, AMissingSecondBodyIsPassedOver) {
  // second_ dangles from here on, so the rest of the test goes through head_.
  DeleteTask(second_);
  head_->definition->durability = 0.0f;
  BossFormStage4();
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE,
                         {"explosion 0 chain 4 at 236,136", "make stage 4 form 1 kind 8 at 300,200"}}));
}

// --- Stage 6.

class SixthBossForms : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    g_Stage = 6;
    GiveSlots<SixthBoss>(g_SixthBossList, 3);
    GiveSlots<ProbeBody>(g_FeatherList, 4);
  }
};

TEST_F(SixthBossForms, AFormEndTakesTheStrikesFeathersAndTheFollowerWithIt) {
  auto* b = Put<SixthBoss>(g_SixthBossList, Tail(12), 1, 300.0f, 200.0f);
  // Form 10 is the follower. It leaves the list with the real boss, and no next form is made for
  // it.
  auto* copy = Put<SixthBoss>(g_SixthBossList, Tail(11), 10, 100.0f, 100.0f);
  (void)copy;
  b->definition->durability = 0.0f;
  Strike();
  Enemy featherRecord = BossRecord(1.0f);
  ::new (g_FeatherList->Take()) ProbeBody(g_FeatherList, featherRecord, 0.0f);
  BossFormStage6();
  // Bursts of 20 and 50 photons write 70 equal entries, so the log checks their total but not
  // which burst came first.
  Log_ photons(20 + 50, "photon");
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE, photons,
                         {"grant 1 (time banked 100)", "explosion 0 chain 4 at 236,136",
                          "make stage 6 form 2 kind 0 at 300,200"}}));
  EXPECT_TRUE(g_LMDList->Empty());
  EXPECT_TRUE(g_FeatherList->Empty());
  EXPECT_TRUE(g_SixthBossList->Empty());
  EXPECT_EQ(Tail(10).startX, 300.0f);
}

TEST_F(SixthBossForms, FormTwoDefeatsAndClearsEveryCopy) {
  // Quality 2 makes no photons, so the copy's removal shows in the list count and not in the log.
  g_QualityLevel = 2;
  auto* copy = Put<SixthBoss>(g_SixthBossList, Tail(11), 10, 100.0f, 100.0f);
  auto* b = Put<SixthBoss>(g_SixthBossList, Tail(10), 2, 300.0f, 200.0f);
  (void)copy;
  b->timedOut = 1;
  BossFormStage6();
  EXPECT_EQ(b->defeated, 1);
  EXPECT_EQ(g_BossDefeated, 1);
  EXPECT_EQ(g_SixthBossList->Count(), 1);
  EXPECT_EQ(g_Log, Join({kAToE, {"grant 7 (time banked 100)", "explosion 0 chain 2 at 236,136"}}));
}

TEST_F(SixthBossForms, TheFinalFormAlsoEarnsTheClearCards) {
  g_QualityLevel = 2;
  auto* b = Put<SixthBoss>(g_SixthBossList, Tail(9), 3, 300.0f, 200.0f);
  b->definition->durability = 0.0f;
  BossFormStage6();
  // The clear cards come between the grant and the explosion, and no next form is made.
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE,
                         {"grant 31 (time banked 100)", "stage clear", "explosion 0 chain 2 at 236,136"}}));
  EXPECT_EQ(b->defeated, 1);
}

// --- The stage-6 mid-boss.

TEST_F(FormsTest, TheMidBossBeatenWarpsOutAndTellsTheTimeline) {
  g_Stage = 6;
  Boss* b = PutBoss(2, 400.0f, 240.0f);
  b->definition->durability = 0.0f;
  b->facingLeft = 1;
  Strike();
  MidBossStage6();
  // The explosions stand at the corner, 400 - 64 = 336 and 240 - 64 = 176, while the warp starts
  // from the centre.
  EXPECT_EQ(g_Log, Join({{"drop"}, kAToE,
                         {"grant 4 (time banked 100)", "explosion 0 chain 4 at 336,176",
                          "explosion 0 chain 4 at 336,176", "warp 400,240 look 8 to -200,-200 mode 0"}}));
  EXPECT_TRUE(g_BossList->Empty());
  EXPECT_TRUE(g_LMDList->Empty());
  EXPECT_EQ(g_MidBossKills, 1);
  EXPECT_EQ(g_ShakeFrames, 20);
  EXPECT_EQ(g_SoundRequest[kBossVoiceChannel], 3);
  EXPECT_EQ(g_VoiceRequestClip[1], 8);
  EXPECT_EQ(g_SoundRequest[kBossExplosionChannel], 1);
  // No time banked, no defeat sequence.
  EXPECT_EQ(g_BossTimeLeft, 100);
  EXPECT_EQ(g_BossDefeated, 0);
}

TEST_F(FormsTest, TheMidBossPushedOffTheAreaSimplyGoes) {
  g_Stage = 6;
  // The cases stand on either side of the area's limits, such as x = 789 inside and 789.5 outside.
  // The boss has no durability left and leaves the list either way; an empty log and no kill mark
  // the one that was pushed off.
  struct Case {
    float x, y;
    bool gone;
  } cases[] = {{789.0f, 240.0f, false}, {789.5f, 240.0f, true}, {-150.0f, 240.0f, false}, {-151.0f, 240.0f, true},
               {300.0f, 629.0f, false}, {300.0f, 630.0f, true}, {300.0f, -150.5f, true}};
  for (const Case& c : cases) {
    g_BossList->Clear();
    g_Log.clear();
    Boss* b = PutBoss(2, c.x, c.y);
    b->definition->durability = 0.0f;
    MidBossStage6();
    EXPECT_TRUE(g_BossList->Empty());
    EXPECT_EQ(g_Log.empty(), c.gone) << c.x << "," << c.y;
    EXPECT_EQ(g_MidBossKills, c.gone ? 0 : 1);
    g_MidBossKills = 0;
  }
}

TEST_F(FormsTest, ParticleBurstsByQualityTakeSevenDrawsEach) {
  for (int quality : {0, 1, 2, 3}) {
    g_QualityLevel = quality;
    g_Log.clear();
    g_Random.Seed(3);
    ParticleBurst(0.0f, 0.0f, 20, 5);
    const int n = quality == 0 ? 20 : quality == 1 ? 5 : 0;
    EXPECT_EQ(static_cast<int>(g_Log.size()), n);
    Random same;
    same.Seed(3);
    // A second generator with the same seed is stepped seven times a photon, 35 times at quality
    // 1. If the next numbers agree, the burst took exactly that many draws.
    for (int i = 0; i < 7 * n; ++i) same.Next();
    EXPECT_EQ(g_Random.Next(), same.Next()) << quality;
  }
}

TEST_F(FormsTest, AParticleStandsWithinFiftyOfThePointAtAWholeDegree) {
  std::vector<std::array<float, 4>> made;
  static std::vector<std::array<float, 4>>* sink = nullptr;
  // The static pointer lets the lambda reach this test's vector without a capture.
  sink = &made;
  g_BossServices.photon = [](float x, float y, int degrees, float speed) {
    sink->push_back({x, y, static_cast<float>(degrees), speed});
  };
  g_Random.Seed(11);
  ParticleBurst(100.0f, 200.0f, 20, 5);
  Random r;
  r.Seed(11);
  ASSERT_EQ(made.size(), 20u);
  for (const auto& p : made) {
    // Repeats the draws in the burst's order: two offsets of 0 to 49, their two signs, two numbers
    // that leave no trace in the values checked here, then the angle. Leaving one out would shift
    // the numbers for every later photon.
    float a = static_cast<float>(r.Next() % 50u);
    float b = static_cast<float>(r.Next() % 50u);
    if (r.Next() & 1u) a = -a;
    if (r.Next() & 1u) b = -b;
    r.Next();
    r.Next();
    // The draw is taken as signed before the remainder, then made positive. Bits 0xFFFFFFFF are -1
    // and give 1 degree, where an unsigned remainder would give 255.
    const auto angle = static_cast<float>(std::abs(static_cast<std::int32_t>(r.Next()) % 360));
    EXPECT_EQ(p[0], 100.0f + a);
    EXPECT_EQ(p[1], 200.0f + b);
    EXPECT_EQ(p[2], angle);
    EXPECT_EQ(p[3], 3.0f);
  }
}

}  // namespace
