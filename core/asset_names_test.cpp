/*
 * Checks the asset name functions and the cp932 counter against literal results, with no pack or
 * device needed. Most tests walk an array of cases holding the inputs and the expected value, and
 * compare with EXPECT_EQ so that one failing row does not hide the rest. Random draws are passed
 * in as fixed numbers, which makes each expected file name exact.
 */
#include "core/asset_names.h"

#include <gtest/gtest.h>

#include <string>

TEST(AssetNames, FormatFollowsTheConversions) {
  struct Case {
    std::string got;
    std::string want;
  };
  // The names are formatted while this array is built; the loop below only compares the stored
  // strings.
  const Case cases[] = {
      // Depth first, then the series number, then the group's picture.
      {TextureName("%d_STG_GAMEOVER.dds", 16), "16_STG_GAMEOVER.dds"},
      {TextureSeriesName("%d_STG_POINT%d.dds", 32, 4), "32_STG_POINT4.dds"},
      {TextureSeries2Name("%d_CONFIG_NUMBER%d_%d.dds", 16, 10, 2), "16_CONFIG_NUMBER10_2.dds"},
      // A series of a name without a second conversion reads the same file.
      {TextureSeriesName("%d_STG_Enemy_Beehive.dds", 32, 1), "32_STG_Enemy_Beehive.dds"},
      {TextureSeries2Name("%d_STG_BACKGROUND_STAGE3_FLOAT_ISLAND.dds", 32, 1, 3),
       "32_STG_BACKGROUND_STAGE3_FLOAT_ISLAND.dds"},
      // Stage 6: the group fills the only numbered field.
      {TextureSeries2Name("%d_STG_BACKGROUND_STAGE6_MIDDLE_%d.dds", 32, 13, 1),
       "32_STG_BACKGROUND_STAGE6_MIDDLE_13.dds"},
      // Conversions without an argument write nothing; %% is a percent sign.
      {FormatAssetName("%d_%d_%s.x", {7}), "7__.x"},
      {FormatAssetName("100%%_%s", {"a"}), "100%_a"},
      {FormatAssetName("%s_%d%s.ogg", {"siora", 15, "A"}), "siora_15A.ogg"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(AssetNames, NamesAreCutAt127Characters) {
  const std::string longWord(300, 'x');
  // The single %s appends all 300 characters in one step, so the test reaches the final cut and
  // not just the loop's bound.
  EXPECT_EQ(FormatAssetName("%s", {longWord.c_str()}).size(), 127u);
}

TEST(AssetNames, Cp932CharactersAreCountedByWalkingTheBytes) {
  struct Case {
    const char* text;
    int chars;
  };
  // The counts hold only when the compiler stores these literals as cp932. There the second case
  // is three two-byte characters; as UTF-8 its nine bytes would be counted as six.
  const Case cases[] = {
      {"PushShotkey!!", 13},
      {"シオラ", 3},
      {"", 0},
      // Mixed widths after a double-byte first character are counted whole.
      {"あA", 2},
      {"Ｐａｇｅ。小姓。騎士見習い", 13},
      {"MODE：TotalEclipse", 17},
      {"敵←→弾", 4},
      {"ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩ", 10},
      {"\x82", 1},  // a lone lead byte at the end is one character
  };
  for (const Case& c : cases) EXPECT_EQ(CountCp932Chars(c.text), c.chars) << c.text;
  // Checks at compile time that the counter works in constant expressions.
  static_assert(CountCp932Chars("No.") == 3);
}

TEST(AssetNames, HeroineVoiceEntriesMapToTheirFiles) {
  struct Case {
    int entry, heroine, stage, first;
    unsigned random;
    const char* file;
  };
  // The draws 7 and 5 are above 2, so the remainder matters: 7 mod 3 is 1 and 5 mod 3 is 2.
  // Heroine 4 has no speaker word, which empties the name even for a valid entry.
  const Case cases[] = {
      {0, 1, 1, 1, 0, "siora_0.ogg"},     // stage - 1
      {0, 2, 6, 1, 0, "lapis_5.ogg"},
      {1, 3, 2, 1, 7, "thorez_7.ogg"},    // 6 + 7 mod 3
      {2, 1, 2, 1, 5, "siora_11.ogg"},    // 9 + 5 mod 3
      {3, 1, 2, 1, 0, "siora_12.ogg"},
      {5, 1, 2, 1, 0, "siora_14.ogg"},
      {6, 1, 2, 1, 0, "siora_15A.ogg"},   // special suffix
      {8, 2, 2, 0, 0, "lapis_17B.ogg"},
      {9, 1, 2, 1, 0, "siora_18.ogg"},
      {45, 1, 2, 1, 0, "siora_54.ogg"},
      {46, 1, 2, 1, 0, "siora_55.ogg"},   // stage + 53
      {46, 1, 6, 1, 0, "siora_59.ogg"},
      {46, 1, 1, 1, 0, ""},               // not read in stage 1
      {0, 4, 1, 1, 0, ""},                // no such heroine
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeroineVoiceFileName(c.entry, c.heroine, c.stage, c.first, c.random), c.file)
        << "entry " << c.entry;
  }
}

TEST(AssetNames, EffectEntriesMapToTheirFiles) {
  struct Case {
    int entry, heroine, stage, first;
    const char* file;
  };
  // Entries 21 and 22, then 30 and 31, sit on either side of the limits of the range that carries
  // a stage number. In the row for entry 1, heroine 2 and stage 3 differ, so using the wrong one
  // would give Battle1_3.ogg.
  const Case cases[] = {
      {0, 2, 3, 1, "Battle0.ogg"},     {1, 2, 3, 1, "Battle1_2.ogg"},
      {2, 3, 3, 1, "Battle2_3.ogg"},   {5, 1, 3, 1, "Battle5_1.ogg"},
      {9, 2, 3, 1, "Battle9_2A.ogg"},  {10, 3, 3, 0, "Battle10_3B.ogg"},
      {21, 1, 4, 1, "Battle21.ogg"},   {22, 1, 4, 1, "Battle22_4.ogg"},
      {30, 1, 6, 1, "Battle30_6.ogg"}, {31, 1, 6, 1, "Battle31.ogg"},
      {35, 1, 6, 1, "Battle35.ogg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectFileName(c.entry, c.heroine, c.stage, c.first), c.file) << c.entry;
  }
  // Both calls use the highest entry of their set: 4 for the menu effects, 35 for the stage
  // effects.
  EXPECT_EQ(MenuEffectFileName(4), "Normal4.ogg");
  EXPECT_EQ(EffectChannelName(35), "SOUNDEFFECT_35.ogg");
}

TEST(AssetNames, BossVoiceEntriesMapToTheirFilesAndStages) {
  struct Case {
    int entry, stage, heroine;
    unsigned random;
    const char* file;
  };
  // Entries 13, 14 and 15 meet without a gap or overlap: 18, then 19 or 20, then 21. Entry 18 is
  // refused in stage 5 although 13 is read there, because 18 is limited to stages 4 and 6.
  const Case cases[] = {
      {0, 1, 3, 0, "boss1_2.ogg"},   // heroine - 1
      {1, 2, 1, 4, "boss2_3.ogg"},   // even draw: the lower
      {1, 2, 1, 5, "boss2_4.ogg"},   // odd draw: the higher
      {2, 2, 1, 1, "boss2_6.ogg"},   {3, 4, 1, 0, "boss4_7.ogg"},
      {14, 3, 1, 9, "boss3_20.ogg"}, {14, 3, 1, 0, "boss3_19.ogg"},
      {4, 1, 1, 0, "boss1_9.ogg"},   {13, 5, 1, 0, "boss5_18.ogg"},
      {15, 1, 1, 0, "boss1_21.ogg"}, {28, 1, 1, 0, "boss1_34.ogg"},
      // Stage-restricted entries.
      {7, 3, 1, 0, ""},              {7, 4, 1, 0, "boss4_12.ogg"},
      {13, 1, 1, 0, ""},             {18, 5, 1, 0, ""},
      {18, 4, 1, 0, "boss4_24.ogg"}, {22, 6, 1, 0, "boss6_28.ogg"},
      {22, 2, 1, 0, ""},
  };
  for (const Case& c : cases) {
    // The stage is printed too, since an entry such as 7 or 18 appears with more than one stage
    // and the entry alone would not identify the row.
    EXPECT_EQ(BossVoiceFileName(c.entry, c.stage, c.heroine, c.random), c.file)
        << "entry " << c.entry << " stage " << c.stage;
  }
}
