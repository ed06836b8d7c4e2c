/*
 * Checks the texture load plans and the file lists as plain data: which files a stage, heroine or
 * special names, in what order, and which global slot each picture goes to. Names come from
 * listing a plan at a given depth, and slots are compared by address only, so no test here runs a
 * plan or reads through a slot. The expected strings and totals repeat the tables by hand, so a
 * change to a plan has to be made here too. The tests share no state and may run in any order.
 */
#include "core/asset_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Keeps the plan's order and its repeats, so callers may test the first and last entries and count
// duplicates.
std::vector<std::string> Names(const TextureLoadPlan& plan, int depth) {
  std::vector<std::string> out;
  for (const AssetFile& f : ListPlanFiles(plan, depth)) out.push_back(f.folder + "/" + f.name);
  return out;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The slot a picture lands in.
plat::Texture** SlotOf(const TextureLoadPlan& plan, const std::string& format, int k) {
  // Searches by the unexpanded format, not by a finished file name, and the first step with that
  // format wins. k counts from 1 as the file names do, so k = 12 gives slots + 11; it is not
  // checked against the step's count.
  for (const TextureLoadStep& s : plan) {
    if (s.kind != LoadStepKind::Folder && s.text == format) return s.slots + (k - 1);
  }
  // A format missing from the plan gives null, which equals no slot's address, so the caller's
  // comparison fails instead of passing unnoticed.
  return nullptr;
}

}  // namespace

TEST(AssetTables, EnemySetsFillTheSevenRolesOfTheirStage) {
  const auto stage1 = Names(PlanEnemyTextures(1), 32);
  const std::vector<std::string> head = {
      "enemy/stage1/32_STG_Enemy_Bee1.dds", "enemy/stage1/32_STG_Enemy_Bee2.dds",
      "enemy/stage1/32_STG_Enemy_Beehive.dds", "enemy/stage1/32_STG_Enemy_Mushroom1.dds"};
  // std::equal below reads head.size() entries from stage1 without knowing its end, so a shorter
  // list has to stop the test here.
  ASSERT_GE(stage1.size(), head.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), stage1.begin()));
  // 24 files in all. The total catches an extra or missing picture that the check of the first
  // four names would let through.
  EXPECT_EQ(stage1.size(), 2u + 1 + 14 + 3 + 4);

  const TextureLoadPlan stage2 = PlanEnemyTextures(2);
  // Picture 12 must land in element 11, the last of the array, which also proves that the series
  // starts at element 0.
  EXPECT_EQ(SlotOf(stage2, "%d_STG_Enemy_EvilEye_Attack_Anime%d.dds", 12),
            &g_EnemyTexturesCAttack[11]);
  EXPECT_EQ(SlotOf(stage2, "%d_STG_Enemy_Ghost%d.dds", 1), &g_EnemyTexturesD[0]);
  // Stages 2 and 5 also take the laser from the shooting-game folder.
  EXPECT_TRUE(Contains(Names(stage2, 16), "gadget/stg/16_STG_GENERAL_LASER.dds"));
  EXPECT_FALSE(Contains(Names(PlanEnemyTextures(3), 16), "gadget/stg/16_STG_GENERAL_LASER.dds"));
  EXPECT_EQ(SlotOf(PlanEnemyTextures(6), "%d_STG_Enemy_Knight%d.dds", 9), &g_EnemyTexturesF[8]);
}

TEST(AssetTables, BackgroundsAreTwoLevelSeries) {
  const auto stage1 = Names(PlanStageBackgroundTextures(1), 32);
  // One far, five middle and three near groups of three pictures each make 27 files.
  EXPECT_EQ(stage1.size(), (1u + 5 + 3) * 3);
  EXPECT_EQ(stage1[0], "stage/stage1/32_STG_BACKGROUND_STAGE1_FAR_1_1.dds");
  EXPECT_TRUE(Contains(stage1, "stage/stage1/32_STG_BACKGROUND_STAGE1_MIDDLE_5_3.dds"));
  EXPECT_EQ(stage1.back(), "stage/stage1/32_STG_BACKGROUND_STAGE1_NEAR_3_3.dds");

  // Stage 3's middle layer is the floating island three times.
  const auto stage3 = Names(PlanStageBackgroundTextures(3), 16);
  // The repeats are counted because a search by name would already be satisfied by a single load.
  EXPECT_EQ(std::count(stage3.begin(), stage3.end(),
                       "stage/stage3/16_STG_BACKGROUND_STAGE3_FLOAT_ISLAND.dds"),
            3);

  // Stage 6: one picture per group, the group in the only number.
  const TextureLoadPlan plan6 = PlanStageBackgroundTextures(6);
  const auto stage6 = Names(plan6, 32);
  EXPECT_EQ(stage6.size(), 4u + 13 + 1);
  EXPECT_TRUE(Contains(stage6, "stage/stage6/32_STG_BACKGROUND_STAGE6_FAR_4.dds"));
  EXPECT_TRUE(Contains(stage6, "stage/stage6/32_STG_BACKGROUND_STAGE6_MIDDLE_13.dds"));
  EXPECT_TRUE(Contains(stage6, "stage/stage6/32_STG_BACKGROUND_STAGE6_NEAR.dds"));
  // Only k = 1 makes sense here: k steps along the pictures of one group, and a group has three
  // slots, so k = 4 would give [1][0] and not the fourth group.
  EXPECT_EQ(SlotOf(plan6, "%d_STG_BACKGROUND_STAGE6_FAR_%d.dds", 1), &g_FarBackGroundTextures[0][0]);
}

TEST(AssetTables, StageOutsideOneToSixLoadsNoStageSet) {
  // The nearest values on either side of the valid range 1..6.
  for (int stage : {0, 7}) {
    EXPECT_TRUE(Names(PlanEnemyTextures(stage), 32).empty());
    EXPECT_TRUE(Names(PlanStageBackgroundTextures(stage), 32).empty());
    EXPECT_TRUE(Names(PlanBossTextures(stage), 32).empty());
    const auto title = Names(PlanStageTitleTextures(stage), 32);
    ASSERT_EQ(title.size(), 2u);  // only the two background halves
    EXPECT_EQ(title[0], "other/32_OTHER_STAGETITLE_BG1.dds");
    // One A picture and the seven B pictures, which do not depend on the stage.
    EXPECT_EQ(Names(PlanBulletTextures(stage), 32).size(), 8u);  // A and B only
  }
}

TEST(AssetTables, BulletStagePicturesGoToTheTwoSlots) {
  struct Case {
    int stage;
    const char* c;
    const char* d;
  };
  const Case cases[] = {
      {1, "bullet/32_STG_Bullet_TypeC.dds", "bullet/32_STG_Bullet_TypeD.dds"},
      {2, "bullet/32_STG_ENEMY_BULLET_FIRE.dds", "bullet/32_STG_Bullet_TypeD.dds"},
      {4, "bullet/32_STG_Bullet_TypeE.dds", "bullet/32_STG_ENEMY_BULLET_SCYTHE.dds"},
      {5, "bullet/32_STG_Bullet_TypeE.dds", "bullet/32_STG_Bullet_TypeC.dds"},
      {6, "bullet/32_STG_ENEMY_BULLET_FIRE.dds", "bullet/32_STG_Bullet_TypeE.dds"},
  };
  for (const Case& c : cases) {
    const TextureLoadPlan plan = PlanBulletTextures(c.stage);
    const auto names = Names(plan, 32);
    // Entries 0 to 7 are the common A and B pictures, so the stage's own two are at 8 and 9; the
    // size must hold before they are read.
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[8], c.c);
    EXPECT_EQ(names[9], c.d);
    // The file name alone does not show where a picture goes: TypeC is the first of the pair in
    // stage 1 and the second in stage 5.
    EXPECT_EQ(plan.back().slots, &g_BulletTextureD);
  }
}

TEST(AssetTables, HeroineSetsFollowHeroineAndSpecial) {
  const auto first = Names(PlanHeroineTextures(1, 1), 32);
  // The first heroine's down pictures carry the second heroine's number.
  EXPECT_TRUE(Contains(first, "character1/32_STG_Character2_Down2.dds"));
  // Number 14 is the last of the big circle series, so the whole series is covered by its end; the
  // effect series belongs to the other special and must be absent.
  EXPECT_TRUE(Contains(first, "character1/32_STG_Character1_ArsMagna_BIGCircle_14.dds"));
  EXPECT_FALSE(Contains(first, "character1/32_STG_Character1_AM_Effect_1.dds"));
  EXPECT_EQ(first.back(), "character1/32_STG_Character1_SubShot_Circle.dds");

  // The second special of the same heroine, not the second heroine: firstSpecial is 0.
  const auto second = Names(PlanHeroineTextures(1, 0), 32);
  EXPECT_TRUE(Contains(second, "character1/32_STG_Character1_AM_Effect_17.dds"));
  EXPECT_TRUE(Contains(second, "character1/32_STG_Character1_CutIn_Reverse_4.dds"));

  const auto lapis = Names(PlanHeroineTextures(2, 0), 16);
  EXPECT_TRUE(Contains(lapis, "character2/16_Player_Lapis_SubShot.dds"));
  // Names are matched letter for letter, so the plan has to keep this spelling.
  EXPECT_TRUE(Contains(lapis, "character2/16_STG_Character2_ArsMagna_SpilitGaurd.dds"));
  EXPECT_TRUE(Contains(lapis, "character2/16_STG_Character2_SpilitBarrier_11.dds"));

  const auto thorez = Names(PlanHeroineTextures(3, 1), 32);
  // This heroine's cut-in names have no underscore before the number, unlike the first heroine's
  // CutIn_Reverse_4, so the two cannot share one format.
  EXPECT_TRUE(Contains(thorez, "character3/32_STG_Character3_CutIn_Correct4.dds"));
  EXPECT_FALSE(Contains(thorez, "character3/32_STG_Character3_CutIn_Reverse1.dds"));
  EXPECT_EQ(SlotOf(PlanHeroineTextures(3, 1), "%d_STG_Character3_CutIn_Correct%d.dds", 1),
            &g_HeroineCutInTextures[0]);
}

TEST(AssetTables, BossSixAlsoLoadsTheFirstBossFromItsFolder) {
  const auto names = Names(PlanBossTextures(6), 32);
  EXPECT_EQ(names.front(), "boss6/32_STG_BOSS6_NORMAL1.dds");
  EXPECT_TRUE(Contains(names, "boss6/32_STG_BOSSF_CUTIN4.dds"));
  EXPECT_TRUE(Contains(names, "boss1/32_STG_GENERAL_LASER.dds"));
  EXPECT_TRUE(Contains(names, "boss1/32_STG_BOSS1_LMDWARNING12.dds"));
  EXPECT_EQ(names.back(), "boss1/32_STG_BOSS1_CUTIN4.dds");

  const TextureLoadPlan four = PlanBossTextures(4);
  // Stage 4 loads two cut-in series in one plan, so each needs an array of its own or the later
  // would replace the earlier.
  EXPECT_EQ(SlotOf(four, "%d_STG_BOSS4_BG_CUTIN%d.dds", 1), &g_BossCutInTextures[0]);
  EXPECT_EQ(SlotOf(four, "%d_STG_BOSS4_CUTIN%d.dds", 4), &g_Boss4CutInTextures[3]);
  // These heroine pictures go to a boss part array, not to the heroine slots, which the same
  // shooting-game set fills for the player.
  EXPECT_EQ(SlotOf(four, "%d_STG_Character3_Normal_Anime%d.dds", 6), &g_BossPartTextures5[5]);
}

TEST(AssetTables, GadgetSetDependsOnStageAndHeroine) {
  const auto four = Names(PlanStgGadgetTextures(4, 2), 32);
  EXPECT_TRUE(Contains(four, "gadget/stg/32_STG_BOSS_LIFEFRAME_4.dds"));
  EXPECT_FALSE(Contains(four, "gadget/stg/32_STG_BOSS_LIFEFRAME.dds"));
  // The first number is the heroine, the second the picture.
  EXPECT_TRUE(Contains(four, "gadget/stg/32_STG_BONUSPOINT_BG2_2.dds"));
  EXPECT_TRUE(Contains(four, "other/32_CONFIG_NUMBER10_2.dds"));
  EXPECT_EQ(four.back(), "other/32_OTHER_STAGE_TITLE_STAGE4.dds");

  const auto six = Names(PlanStgGadgetTextures(6, 1), 32);
  // Stage 6 needs the normal and the long gauge together, which is why they have separate slots.
  for (const char* n : {"LIFEFRAME", "LIFEFRAME_LONG", "LIFEGAUGE", "LIFEGAUGE_LONG"}) {
    EXPECT_TRUE(Contains(six, std::string("gadget/stg/32_STG_BOSS_") + n + ".dds")) << n;
  }
  EXPECT_TRUE(Contains(six, "gadget/stg/32_STG_GENERAL_DEBRIS.dds"));
  EXPECT_TRUE(Contains(six, "gadget/stg/32_STG_BEAT_NUM_10.dds"));
}

TEST(AssetTables, FrontEndStandsAreAlways32Bit) {
  // Run at 16 on purpose: the stand steps carry a depth of their own, 32, which must win over the
  // one passed in.
  const auto names = Names(PlanFrontEndTextures(), 16);
  EXPECT_EQ(names.front(), "other/16_OTHER_CIRCLE_LOGO1.dds");
  EXPECT_TRUE(Contains(names, "other/16_OTHER_TITLE_MENU15_2.dds"));
  EXPECT_TRUE(Contains(names, "other/16_OTHER_CHARA_SELECT_ARSMAGNA3_2_2.dds"));
  EXPECT_TRUE(Contains(names, "other/16_CONFIG_SLOW2.dds"));
  EXPECT_FALSE(Contains(names, "stand/16_ADV_CHARA1_STAND1.dds"));
  // Only the heroine select's stands: the scenes load their own.
  std::vector<std::string> stands;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  std::copy_if(names.begin(), names.end(), std::back_inserter(stands),
               [](const std::string& n) { return n.rfind("stand/", 0) == 0; });
  EXPECT_EQ(stands, (std::vector<std::string>{"stand/32_ADV_CHARA1_STAND1.dds", "stand/32_ADV_CHARA2_STAND1.dds",
                                              "stand/32_ADV_CHARA3_STAND1.dds"}));
  // After the stands the depth is the configured one again; of the text
  // windows only the heroine select's.
  EXPECT_EQ(names.back(), "gadget/adv/16_ADV_POPUP_WINDOW1.dds");
  EXPECT_FALSE(Contains(names, "gadget/adv/16_ADV_POPUP_WINDOW2.dds"));
}

// The general backgrounds are a set of their own, outside the front end's
// (which a game lets go while they are still shown); the list of every
// file the loaders read still names them.
TEST(AssetTables, GeneralBackgroundsAreASetOfTheirOwn) {
  EXPECT_EQ(Names(PlanGeneralBackgroundTextures(), 16),
            (std::vector<std::string>{"other/16_OTHER_GENERAL_BG1.dds", "other/16_OTHER_GENERAL_BG2.dds"}));
  EXPECT_EQ(SlotOf(PlanGeneralBackgroundTextures(), "%d_OTHER_GENERAL_BG%d.dds", 2), &g_GeneralBgTextures[1]);
  for (const TextureLoadStep& s : PlanFrontEndTextures()) {
    // A folder step has no destination slots, so there is nothing to compare.
    if (s.kind == LoadStepKind::Folder) continue;
    // The slots are checked as well as the names, since another file loaded into a general
    // background slot would replace the picture being kept.
    for (int k = 0; k < s.count; ++k) {
      EXPECT_NE(s.slots + k, &g_GeneralBgTextures[0]) << s.text;
      EXPECT_NE(s.slots + k, &g_GeneralBgTextures[1]) << s.text;
    }
  }
  for (int depth : {16, 32}) {
    std::vector<std::string> all;
    for (const AssetFile& f : AllTextureFiles(depth)) all.push_back(f.folder + "/" + f.name);
    for (int k = 1; k <= 2; ++k) {
      const std::string name = "other/" + std::to_string(depth) + "_OTHER_GENERAL_BG" + std::to_string(k) + ".dds";
      EXPECT_TRUE(Contains(all, name)) << name;
    }
  }
}

TEST(AssetTables, StageTitleNamesCarryTheStageDigit) {
  const auto names = Names(PlanStageTitleTextures(5), 32);
  const std::vector<std::string> want = {
      "other/32_OTHER_STITLE_CORRECT_STAGE5.dds", "other/32_OTHER_STITLE_REVERSE_STAGE5.dds",
      "other/32_OTHER_STITLE_TITLE_STAGE5.dds",   "other/32_OTHER_STITLE_TOWER_STAGE5.dds",
      "other/32_OTHER_STAGETITLE_BG1.dds",        "other/32_OTHER_STAGETITLE_BG2.dds"};
  // Comparing the whole list fixes the order and the count along with the names.
  EXPECT_EQ(names, want);
}

TEST(AssetTables, NoSlotServesTwoRolesInOnePlan) {
  // Every step writes inside one global; listing all plans must not name
  // the same slot for two different roles of one plan.
  for (int stage = 1; stage <= 6; ++stage) {
    for (int heroine = 1; heroine <= 3; ++heroine) {
      for (int first = 0; first <= 1; ++first) {
        const TextureLoadPlan plan = PlanStgTextures(stage, heroine, first);
        // Started afresh for each plan, because different stages and heroines do share slots; only
        // a clash within one set matters.
        std::vector<std::pair<plat::Texture**, std::string>> seen;
        for (const TextureLoadStep& s : plan) {
          if (s.kind == LoadStepKind::Folder) continue;
          for (int k = 0; k < s.count; ++k) {
            for (const auto& [slot, fmt] : seen) {
              // A few sets reload a slot on purpose (stage 6's laser).
              if (slot == s.slots + k && fmt != s.text) {
                ADD_FAILURE() << "stage " << stage << ": " << s.text << " and " << fmt;
              }
            }
            seen.emplace_back(s.slots + k, s.text);
          }
        }
      }
    }
  }
}

TEST(AssetTables, ListsCoverBothDepthsAndAllSounds) {
  const auto files16 = AllTextureFiles(16);
  const auto files32 = AllTextureFiles(32);
  // Depth changes the prefix of the names, not the selection, so both lists must be equally long;
  // the stands count once in each, at 32 in both.
  EXPECT_EQ(files16.size(), files32.size());
  const auto sounds = AllSoundBlobFiles();
  auto has = [&sounds](const char* folder, const char* name) {
    // AssetFile compares folder and name together, so a sound listed under the wrong folder is not
    // found.
    return std::find(sounds.begin(), sounds.end(), AssetFile{folder, name}) != sounds.end();
  };
  EXPECT_TRUE(has("sound/VOICE/thorez", "thorez_8.ogg"));
  EXPECT_TRUE(has("sound/VOICE/lapis", "lapis_17B.ogg"));
  EXPECT_TRUE(has("sound/VOICE/boss6", "boss6_20.ogg"));
  EXPECT_FALSE(has("sound/VOICE/boss1", "boss1_12.ogg"));  // entry 7 only in stages 4..6
  EXPECT_TRUE(has("sound/EFFECT", "Normal0.ogg"));
  EXPECT_TRUE(has("sound/EFFECT", "Battle10_3B.ogg"));
}
