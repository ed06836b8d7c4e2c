/*
 * Runs the real asset table through its expansion and checks the files that come out. Most tests
 * look at entry names gathered into a set; the last one reads each file's row for its size, and
 * the first feeds the pattern formatter literal numbers without using the table.
 */
#include "tools/asset_table.h"

#include <gtest/gtest.h>

#include <set>

namespace packtool {
namespace {

std::set<std::string> Entries() {
  std::set<std::string> names;
  for (const AssetFile& f : ExpandAssetTable(AssetTable())) names.insert(EntryName(f));
  return names;
}

TEST(AssetTable, FormatPattern) {
  EXPECT_EQ(FormatPattern("%d_STG_BEAT_NUM_%d.dds", {16, 10}), "16_STG_BEAT_NUM_10.dds");
  EXPECT_EQ(FormatPattern("%d_ADV_BG_%d_%d.dds", {32, 18, 2}), "32_ADV_BG_18_2.dds");
  EXPECT_EQ(FormatPattern("%d_X.dds", {32, 7}), "32_X.dds");  // extra numbers are ignored
  EXPECT_EQ(FormatPattern("a%%b%d", {5}), "a%b5");
}

TEST(AssetTable, EveryEntryIsUnique) {
  const std::vector<AssetFile> files = ExpandAssetTable(AssetTable());
  // Two files with the same folder and name fall into one element of the set, so a single clash
  // makes the counts differ.
  EXPECT_EQ(Entries().size(), files.size());
}

TEST(AssetTable, DepthsAndSeries) {
  const std::set<std::string> e = Entries();
  // Names must match exactly, letter case included. The NUM10 entry here and NUM11 in the absent
  // list together pin where that series ends.
  const char* const present[] = {
      "gadget/stg/16_STG_POINT_NUM10.dds",
      "gadget/stg/32_STG_SMALL_EXPLOSION8.dds",
      "other/16_CONFIG_NUMBER10_2.dds",
      "other/32_OTHER_STITLE_CORRECT_STAGE6.dds",
      "other/16_OTHERS_REPLAY_ICON3.dds",
      "stand/32_ADV_CHARA11_STAND6.dds",
      "gadget/adv/16_ADV_POPUP_WINDOW4.dds",
      "advbg/32_ADV_BG_18_2.dds",
      "arcana/32_MARCANA_TEXTURE_NUM56.dds",
      "stage/stage5/16_STG_BACKGROUND_STAGE5_MIDDLE_11_2.dds",
      "stage/stage6/32_STG_BACKGROUND_STAGE6_MIDDLE_13.dds",
      "stage/stage3/32_STG_BACKGROUND_STAGE3_FLOAT_ISLAND.dds",
      "boss1/16_STG_GENERAL_LASER.dds",
      "enemy/stage6/32_STG_Enemy_Knight9.dds",
      "sound/BGM/THEME.ogg",
      "sound/EFFECT/Battle9_3B.ogg",
      "sound/EFFECT/Battle30_6.ogg",
      "sound/EFFECT/Page.ogg",
      "sound/VOICE/thorez/thorez_51E.ogg",
      "sound/VOICE/lapis/lapis_17A.ogg",
      "sound/VOICE/boss6/boss6_36.ogg",
      "sound/VOICE/boss4/boss4_53B.ogg",
      "novel/AfterMBoss_Thorez_Stage6.txt",
      "novel/Novel_Siora_Ending.txt",
      "novel/Interlude_Stage6.txt",
      "arcana/MinorArcanaPageData.txt",
      "enemydata/stage6_king.txt",
      "font/azukiP.ttf",
  };
  // EXPECT lets the loop go on after a failure, so one run reports each missing name.
  for (const char* name : present) EXPECT_EQ(e.count(name), 1u) << name;
  const char* const absent[] = {
      "stand/16_ADV_CHARA1_STAND1.dds",    // novel pictures are always 32-bit
      "advbg/16_ADV_BG_1_1.dds",
      "arcana/16_MARCANA_TEXTURE_NUM1.dds",
      "gadget/stg/32_STG_POINT_NUM11.dds",
      "stage/stage3/32_STG_BACKGROUND_STAGE3_MIDDLE_1_1.dds",
  };
  for (const char* name : absent) EXPECT_EQ(e.count(name), 0u) << name;
}

TEST(AssetTable, TilePiecesHaveTheSizesTheLayersDraw) {
  for (const AssetFile& f : ExpandAssetTable(AssetTable())) {
    if (f.row->look != Look::Tile || f.folder == "stage/stage6" || f.row->caption == "ISLAND") continue;
    const int pieces = f.folder == "stage/stage5" ? 2 : 3;
    // The last piece of a strip is half as wide. A stage 5 strip is 512 + 256 = 768 pixels, the
    // others 512 + 512 + 256 = 1280; MIDDLE_11_2 is group 11, number 2, hence 256.
    const int width = f.number == pieces ? 256 : 512;
    EXPECT_EQ(f.row->width, width) << f.name;
    EXPECT_EQ(f.row->height, 512) << f.name;
  }
}

}  // namespace
}  // namespace packtool
