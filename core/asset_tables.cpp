/*
 * Builds ordered lists of load steps that pair file name patterns with the global texture pointers
 * defined here, and expands those lists into file names. A Folder step sets the folder for the
 * steps behind it, so the order within a plan matters. Tables indexed by stage supply the patterns
 * and counts that differ between stages, while heroine and special attack choose between branches.
 * Many slots are shared by several stages or heroines, so two such plans name the same pointers
 * for different pictures. The listing functions at the end run through the combinations and
 * collect each file once.
 */
#include "core/asset_tables.h"

#include <algorithm>
#include <iterator>

#include "core/asset_names.h"

using plat::Texture;

// --- Slots.
Texture* g_SmallExplosionTextures[8];
Texture* g_ShotCircleTexture;
Texture* g_SummonCircleTexture;
Texture* g_ChargeAuraTextures[8];
Texture* g_ChargeLetterTexture;
Texture* g_CounterLetterTexture;
Texture* g_BeatNumberTextures[10];
Texture* g_BeatLetterTexture;
Texture* g_EnemyHitTextures[7];
Texture* g_PlayerHeartTextures[7];
Texture* g_BulletTraceTexture;
Texture* g_AuraTexture;
Texture* g_AttackIconTexture;
Texture* g_GeneralFireTexture;
Texture* g_AfterBossEffectTextures[3];
Texture* g_SlashObjectTexture;
Texture* g_CrossGlareTexture;
Texture* g_ArcanaGaugeTexture;
Texture* g_LifeGaugeTexture;
Texture* g_LrGaugeTexture;
Texture* g_DaGaugeTexture;
Texture* g_PointTextures[4];
Texture* g_ManaATexture;
Texture* g_ManaBTexture;
Texture* g_ArcanaATexture;
Texture* g_ArcanaBTexture;
Texture* g_PointNumberTextures[10];
Texture* g_HighScoreIconTexture;
Texture* g_NowScoreIconTexture;
Texture* g_BossLifeFrameTexture;
Texture* g_BossLifeGaugeTexture;
Texture* g_BossLifeFrameLongTexture;
Texture* g_BossLifeGaugeLongTexture;
Texture* g_DebrisTexture;
Texture* g_PauseRetryTextures[2];
Texture* g_PauseEndTextures[2];
Texture* g_PauseContinueTextures[2];
Texture* g_PauseQuitTextures[2];
Texture* g_PauseReturnTextures[2];
Texture* g_PauseReplayTextures[2];
Texture* g_GameOverTexture;
Texture* g_BonusPointBgTextures[2];
Texture* g_BonusPointArsMagnaTexture;
Texture* g_BonusPointCounterTexture;
Texture* g_BonusPointBeatTexture;
Texture* g_BonusPointTimeTexture;
Texture* g_BonusPointTotalTexture;
Texture* g_BonusPointBossTexture;
Texture* g_BonusPointLifeTexture;
Texture* g_BonusPointTerminatorTexture;
Texture* g_BonusPointBeatRateTexture;
Texture* g_BonusPointDigitTextures[10];
Texture* g_StgRankingCursorTexture;
Texture* g_StgGeneralBgTextures[2];
Texture* g_GeneralLaserTexture;
// Rows are filled by group and columns by picture. Both the stage gadget plan and the front-end
// plan fill this array from the same files.
Texture* g_ConfigNumberTextures[10][2];
Texture* g_StageTitleTexture;

Texture* g_EnemyTexturesA[8];
Texture* g_EnemyTexturesB[8];
// The longest series sets the size: stage 1 uses all 14 slots, stage 3 only one.
Texture* g_EnemyTexturesC[14];
Texture* g_EnemyTexturesCAttack[12];
Texture* g_EnemyTexturesD[3];
Texture* g_EnemyTexturesE[9];
Texture* g_EnemyTexturesF[9];

// The three background arrays are as large as the biggest entries of kBackgroundSets: 4, 13 and 5
// groups, with at most 3 pictures each. A larger table entry needs a larger array here.
Texture* g_FarBackGroundTextures[4][3];
Texture* g_MiddleBackGroundTextures[13][3];
Texture* g_NearBackGroundTextures[5][3];

Texture* g_BulletTextureA;
Texture* g_BulletTexturesB[7];
// This slot and the next hold whichever two extra bullet pictures the stage uses, so the letter in
// the slot's name need not match the file's. Stage 3 puts TypeE here and TypeC in
// g_BulletTextureD.
Texture* g_BulletTextureC;
Texture* g_BulletTextureD;

Texture* g_HeroineNormalTextures[9];
Texture* g_HeroineCrossRangeTextures[10];
Texture* g_HeroineDownTextures[2];
Texture* g_HeroineCrEffectTextures[4];
Texture* g_HeroineTurnTexture;
Texture* g_MainShotTexture;
Texture* g_SubShotTexture;
Texture* g_SubShotCircleTextures[1];
// A reference to the same one-element array, not a second slot. Whatever is stored through either
// name is seen through the other, and the array must keep exactly one element for this to compile.
Texture* (&g_SioraCircleTexture)[1] = g_SubShotCircleTextures;
Texture* g_TargetLockTexture;
Texture* g_HeroineCutInTextures[4];
Texture* g_ArsMagnaBigCircleTextures[14];
// Heroine 2 fills all 10 slots with her first special, heroine 1 only the first 6 with hers.
Texture* g_ArsMagnaExplosionTextures[10];
Texture* g_ArsMagnaSmallCircleTexture;
Texture* g_ArsMagnaRingTextures[1];
Texture* g_ArsMagnaMagicCircleTextures[1];
// Heroine 1 uses 17 slots for her second special. Heroine 3 uses a single slot, whichever special
// is chosen.
Texture* g_ArsMagnaEffectTextures[17];
Texture* g_ArsMagnaMeteorTextures[3];
Texture* g_ArsMagnaCircleTexture;
Texture* g_SpilitAttackTextures[1];
Texture* g_SpilitGuardTexture;
Texture* g_SpilitBulletTextures[1];
Texture* g_SpilitBarrierTextures[11];
Texture* g_ArsMagnaBgTexture;

Texture* g_Boss1NormalTextures[3];
Texture* g_Boss1StopTextures[3];
Texture* g_Boss1ChargeTextures[3];
Texture* g_Boss2NormalTextures[10];
Texture* g_Boss2RocketTextures[18];
Texture* g_Boss3NormalTextures[3];
Texture* g_Boss3SummonAnchorTextures[13];
Texture* g_Boss3AttackTextures[2];
Texture* g_Boss3WarpTextures[5];
Texture* g_Boss3WarpFieldTextures[1];
Texture* g_Boss4MainTextures[3];
Texture* g_Boss4SecondTextures[3];
Texture* g_Boss5NormalTextures[4];
Texture* g_Boss6NormalTextures[3];
Texture* g_Boss6ChargeTextures[3];
Texture* g_Boss6WaitTextures[3];
Texture* g_FinalBossNormalTextures[3];
Texture* g_FinalBossChargeTextures[3];
Texture* g_FinalBossWaitTextures[4];
Texture* g_FinalBossChangeTextures[11];
Texture* g_FinalBossLanceTextures[6];
Texture* g_FinalBossBlackHoleTextures[6];
// The five part arrays are reused from boss to boss with different contents. g_BossPartTextures3,
// for example, takes 10 sword effects for boss 1, 3 rocket bullets for boss 2 and one anchor for
// boss 3, so the stage must be known before an index into it means anything.
Texture* g_BossPartTextures1[12];
Texture* g_BossPartTextures2[12];
Texture* g_BossPartTextures3[10];
Texture* g_BossPartTextures4[1];
Texture* g_BossPartTextures5[6];
Texture* g_MissileExplosionTextures[8];
Texture* g_FeatherTexture[1];
Texture* g_BlackHoleTextures[10];
Texture* g_LanceEffectTextures[2];
Texture* g_BossCutInTextures[4];
Texture* g_Boss4CutInTextures[4];
Texture* g_Boss6CutInTextures[4];
Texture* g_FinalBossCutInTextures[4];

Texture* g_StageTitleCorrectTexture;
Texture* g_StageTitleReverseTexture;
Texture* g_StageTitleNameTexture;
Texture* g_StageTitleTowerTexture;
Texture* g_StageTitleBgTextures[2];

Texture* g_CircleLogoTextures[2];
Texture* g_TitleBgTextures[2];
Texture* g_TitleLogoTextures[2];
Texture* g_TitleEffectTexture;
Texture* g_PressStartTexture;
Texture* g_TitleMenuTextures[15][2];
Texture* g_CircleLightTexture;
Texture* g_RankingCursorTexture;
Texture* g_GeneralBgTextures[2];
Texture* g_CharaSelectBgTextures[2];
Texture* g_CharaSelectRibbonTexture;
Texture* g_CharaSelectCharaTextures[3][2];
// Indexed as heroine, then group, then picture. PlanFrontEndTextures fills it with one Grid call
// per heroine, because Grid handles only two levels.
Texture* g_CharaSelectArsMagnaTextures[3][2][2];
Texture* g_ReplayIconTextures[3];
Texture* g_MarcanaNumberTextures[11];
Texture* g_MarcanaBgTextures[2];
Texture* g_MarcanaIconTextures[4];
Texture* g_MarcanaGaugeTextures[2];
Texture* g_MarcanaCursorTexture;
Texture* g_MarcanaNewTexture;
Texture* g_ShotIconTextures[3];
Texture* g_CrossIconTextures[3];
Texture* g_DifficultyTextures[4][2];
Texture* g_ConfigBgTextures[2];
Texture* g_ConfigLabelTextures[kConfigLabelCount][2];
// Only column 0 of the first three rows is filled from here. The remaining slots are not named by
// any plan built here.
Texture* g_StandTextures[7][6];
Texture* g_AdvPopupWindowTextures[4];

namespace {

// Builds a plan step by step; the folder and name formats are the files'.
class Plan {
 public:
  // The folder applies to all steps added after it until the next Folder step. The step takes no
  // depth from depth_, since a folder name has none.
  void Folder(std::string folder) {
    TextureLoadStep s;
    s.kind = LoadStepKind::Folder;
    s.text = std::move(folder);
    steps_.push_back(std::move(s));
  }
  void One(const char* format, Texture** slot) { Add(LoadStepKind::Texture, format, slot, 1, 0); }
  // Pictures are numbered from 1, and count must not exceed the array behind slots, because
  // nothing here checks it. A pattern without a picture number is used with a count of 1, which
  // lets a single file go into an array slot.
  void Series(const char* format, Texture** slots, int count) {
    Add(LoadStepKind::Series, format, slots, count, 0);
  }
  void Series2(const char* format, Texture** slots, int count, int group) {
    Add(LoadStepKind::Series2, format, slots, count, group);
  }
  // Groups 1..groups of a two-level series into rows of `pictures` slots.
  template <std::size_t N>
  void Grid(const char* format, Texture* (*rows)[N], int groups, int pictures) {
    // Each group becomes its own step, numbered from 1 but stored from row 0. Two groups of three
    // pictures give group 1 into rows[0] and group 2 into rows[1]. N is the real row width, so
    // pictures may be smaller and leave the last columns unnamed, but a larger value would run
    // into the next row.
    for (int g = 1; g <= groups; ++g) Series2(format, rows[g - 1], pictures, g);
  }
  // Affects only steps added afterwards, because Add copies the value into each step. Zero means
  // that the step uses the depth given by whoever reads the plan.
  void SetDepth(int depth) { depth_ = depth; }
  // Moves the steps out and leaves the builder empty, so it is the last call made on a Plan.
  TextureLoadPlan Take() { return std::move(steps_); }

 private:
  // The pattern is copied into the step's own string, so format must not be null. The slots are
  // kept as a pointer, which works because they are globals that outlive every plan.
  void Add(LoadStepKind kind, const char* format, Texture** slots, int count, int group) {
    TextureLoadStep s;
    s.kind = kind;
    s.text = format;
    s.slots = slots;
    s.count = count;
    s.group = group;
    s.depth = depth_;
    steps_.push_back(std::move(s));
  }
  TextureLoadPlan steps_;
  int depth_ = 0;
};

// Guards each lookup that uses stage - 1 as an index into a six-entry table.
bool ValidStage(int stage) { return stage >= 1 && stage <= 6; }

// A null format marks a role that the stage does not have. Otherwise count is the number of
// pictures and must fit the slot array of that role.
struct EnemySet {
  const char* format;
  int count;
};

// Seven roles per stage: A, B, C, C-attack, D, E, F.
constexpr EnemySet kEnemySets[6][7] = {
    {{"%d_STG_Enemy_Bee%d.dds", 2}, {"%d_STG_Enemy_Beehive.dds", 1},
     {"%d_STG_Enemy_Mushroom%d.dds", 14}, {nullptr, 0}, {"%d_STG_Enemy_Ghost%d.dds", 3},
     {"%d_STG_Enemy_BigGhost%d.dds", 4}, {nullptr, 0}},
    {{"%d_STG_Enemy_BabyDragon_Anime%d.dds", 4}, {"%d_STG_Enemy_Propeller_Anime%d.dds", 5},
     {"%d_STG_Enemy_EvilEye_Normal_Anime%d.dds", 4},
     {"%d_STG_Enemy_EvilEye_Attack_Anime%d.dds", 12}, {"%d_STG_Enemy_Ghost%d.dds", 3},
     {"%d_STG_Enemy_Dragon_Anime%d.dds", 9}, {nullptr, 0}},
    {{"%d_STG_Enemy_Pirate_Sky_Anime%d.dds", 3}, {"%d_STG_Enemy_Pirate_Sea_Anime%d.dds", 4},
     {"%d_STG_Enemy_SeaBird.dds", 1}, {nullptr, 0}, {"%d_STG_Enemy_Ghost%d.dds", 3},
     {"%d_STG_Enemy_Turtle_Anime%d.dds", 4}, {nullptr, 0}},
    {{"%d_STG_Enemy_Matryoshka_Anime%d.dds", 8}, {"%d_STG_Enemy_TeddyBear_Anime%d.dds", 8},
     {"%d_STG_Enemy_Bat_Anime%d.dds", 6}, {nullptr, 0}, {"%d_STG_Enemy_Ghost%d.dds", 3},
     {"%d_STG_Enemy_Crystal%d.dds", 4}, {"%d_STG_Enemy_Stage4_Obstacle%d.dds", 2}},
    {{"%d_STG_Enemy_Box_Anime%d.dds", 6}, {"%d_STG_Enemy_Charge_Robo.dds", 1},
     {"%d_STG_Enemy_Battery_Anime%d.dds", 10}, {nullptr, 0}, {"%d_STG_Enemy_Ghost%d.dds", 3},
     {"%d_STG_Enemy_Centipede%d.dds", 8}, {"%d_STG_Enemy_Gimmick%d.dds", 4}},
    {{"%d_STG_Enemy_Angel_Anime%d.dds", 4}, {"%d_STG_Enemy_Rider.dds", 1},
     {"%d_STG_Enemy_Angel_Gem_Anime%d.dds", 7}, {nullptr, 0}, {"%d_STG_Enemy_Ghost%d.dds", 3},
     {"%d_STG_Enemy_Dragon_Anime%d.dds", 9}, {"%d_STG_Enemy_Knight%d.dds", 9}},
};

// Each layer has its own number of groups, but a single picture count serves all three. Stage 5
// has 3, 11 and 4 groups of 2 pictures, which makes 36 slots in total.
struct BackgroundSet {
  const char* far;
  int farGroups;
  const char* middle;
  int middleGroups;
  const char* near;
  int nearGroups;
  int pictures;
};

// BackgroundSetSizeOf reports these same numbers, so changing an entry changes both what is loaded
// and the size that callers are told.
constexpr BackgroundSet kBackgroundSets[6] = {
    {"%d_STG_BACKGROUND_STAGE1_FAR_%d_%d.dds", 1, "%d_STG_BACKGROUND_STAGE1_MIDDLE_%d_%d.dds", 5,
     "%d_STG_BACKGROUND_STAGE1_NEAR_%d_%d.dds", 3, 3},
    {"%d_STG_BACKGROUND_STAGE2_FAR_%d_%d.dds", 2, "%d_STG_BACKGROUND_STAGE2_MIDDLE_%d_%d.dds", 7,
     "%d_STG_BACKGROUND_STAGE2_NEAR_%d_%d.dds", 1, 3},
    // The middle layer of stage 3 is one group: the floating island, three times.
    {"%d_STG_BACKGROUND_STAGE3_FAR_%d_%d.dds", 3, "%d_STG_BACKGROUND_STAGE3_FLOAT_ISLAND.dds", 1,
     "%d_STG_BACKGROUND_STAGE3_NEAR_%d_%d.dds", 5, 3},
    {"%d_STG_BACKGROUND_STAGE4_FAR_%d_%d.dds", 4, "%d_STG_BACKGROUND_STAGE4_MIDDLE_%d_%d.dds", 6,
     "%d_STG_BACKGROUND_STAGE4_NEAR_%d_%d.dds", 1, 3},
    {"%d_STG_BACKGROUND_STAGE5_FAR_%d_%d.dds", 3, "%d_STG_BACKGROUND_STAGE5_MIDDLE_%d_%d.dds", 11,
     "%d_STG_BACKGROUND_STAGE5_NEAR_%d_%d.dds", 4, 2},
    // Stage 6: the group number fills the only numbered field.
    {"%d_STG_BACKGROUND_STAGE6_FAR_%d.dds", 4, "%d_STG_BACKGROUND_STAGE6_MIDDLE_%d.dds", 13,
     "%d_STG_BACKGROUND_STAGE6_NEAR.dds", 1, 1},
};

// Adds no Folder step, so the caller must already have selected boss1. Stage 1 gets that folder
// from its stage number, stage 6 by an explicit step.
void AddBoss1Set(Plan& p) {
  p.Series("%d_STG_BOSS1_NORMAL%d.dds", g_Boss1NormalTextures, 3);
  p.Series("%d_STG_BOSS1_STOP%d.dds", g_Boss1StopTextures, 3);
  p.Series("%d_STG_BOSS1_SWORD%d.dds", g_BossPartTextures5, 3);
  p.Series("%d_STG_BOSS1_CHARGE%d.dds", g_Boss1ChargeTextures, 3);
  p.Series("%d_STG_BOSS1_SWORD_EFFECT%d.dds", g_BossPartTextures3, 10);
  p.Series("%d_STG_BOSS1_LMD%d.dds", g_BossPartTextures1, 12);
  p.Series("%d_STG_BOSS1_LMDWARNING%d.dds", g_BossPartTextures2, 12);
  p.Series("%d_STG_BOSS1_CUTIN%d.dds", g_BossCutInTextures, 4);
}

}  // namespace

// Walks the stage's row of kEnemySets and adds one series for each role in use. Stage 1 yields 2 +
// 1 + 14 + 3 + 4 = 24 files. An invalid stage gives a plan holding nothing but the Folder step,
// which lists no files.
TextureLoadPlan PlanEnemyTextures(int stage) {
  Plan p;
  p.Folder(FormatAssetName("enemy/stage%d", {stage}));
  if (!ValidStage(stage)) return p.Take();
  // The order must match the columns of kEnemySets, because the index r selects both the pattern
  // and the array that receives it.
  Texture** roles[7] = {g_EnemyTexturesA, g_EnemyTexturesB, g_EnemyTexturesC,
                        g_EnemyTexturesCAttack, g_EnemyTexturesD, g_EnemyTexturesE,
                        g_EnemyTexturesF};
  for (int r = 0; r < 7; ++r) {
    const EnemySet& set = kEnemySets[stage - 1][r];
    // Skipping unused roles is required, not just tidy: Add would build a string from the null
    // pointer.
    if (set.format != nullptr) p.Series(set.format, roles[r], set.count);
  }
  // These two stages also need the laser picture, which lies in another folder. The switch of
  // folder comes last so that the enemy series above still resolve to the stage's own folder.
  if (stage == 2 || stage == 5) {
    p.Folder("gadget/stg");
    p.One("%d_STG_GENERAL_LASER.dds", &g_GeneralLaserTexture);
  }
  return p.Take();
}

// Turns the stage's entry into one step per group for each layer. Stage 1 gives 1 + 5 + 3 = 9
// steps of 3 pictures, or 27 files. As with the enemies, an invalid stage leaves only the Folder
// step.
TextureLoadPlan PlanStageBackgroundTextures(int stage) {
  Plan p;
  p.Folder(FormatAssetName("stage/stage%d", {stage}));
  if (!ValidStage(stage)) return p.Take();
  const BackgroundSet& s = kBackgroundSets[stage - 1];
  p.Grid(s.far, g_FarBackGroundTextures, s.farGroups, s.pictures);
  p.Grid(s.middle, g_MiddleBackGroundTextures, s.middleGroups, s.pictures);
  p.Grid(s.near, g_NearBackGroundTextures, s.nearGroups, s.pictures);
  return p.Take();
}

// Gives the extents that PlanStageBackgroundTextures fills, so that users of the slots can stay
// within them. Stage 2 returns 2, 7, 1 and 3; a stage outside 1 to 6 returns a value-initialized
// result.
BackgroundSetSize BackgroundSetSizeOf(int stage) {
  if (!ValidStage(stage)) return {};
  const BackgroundSet& s = kBackgroundSets[stage - 1];
  return {s.farGroups, s.middleGroups, s.nearGroups, s.pictures};
}

// TypeA and the seven TypeB pictures are common to all stages and are planned even when the stage
// is invalid. Only the last two slots depend on the stage.
TextureLoadPlan PlanBulletTextures(int stage) {
  Plan p;
  p.Folder("bullet");
  p.One("%d_STG_Bullet_TypeA.dds", &g_BulletTextureA);
  p.Series("%d_STG_Bullet_TypeB%d.dds", g_BulletTexturesB, 7);
  // Column 0 goes to g_BulletTextureC and column 1 to g_BulletTextureD. The same file can change
  // column between stages: TypeC is in column 0 for stage 1 but in column 1 for stages 3 and 5.
  static constexpr const char* kStagePictures[6][2] = {
      {"%d_STG_Bullet_TypeC.dds", "%d_STG_Bullet_TypeD.dds"},
      {"%d_STG_ENEMY_BULLET_FIRE.dds", "%d_STG_Bullet_TypeD.dds"},
      {"%d_STG_Bullet_TypeE.dds", "%d_STG_Bullet_TypeC.dds"},
      {"%d_STG_Bullet_TypeE.dds", "%d_STG_ENEMY_BULLET_SCYTHE.dds"},
      {"%d_STG_Bullet_TypeE.dds", "%d_STG_Bullet_TypeC.dds"},
      {"%d_STG_ENEMY_BULLET_FIRE.dds", "%d_STG_Bullet_TypeE.dds"},
  };
  if (ValidStage(stage)) {
    p.One(kStagePictures[stage - 1][0], &g_BulletTextureC);
    p.One(kStagePictures[stage - 1][1], &g_BulletTextureD);
  }
  return p.Take();
}

// The planner takes its counts from here, so the number of pictures loaded and the number reported
// to other code agree. Any value other than 2, even one that is no heroine, gives 2.
int HeroineDownPictureCount(int heroine) { return heroine == 2 ? 1 : 2; }

// The heroines share most slots but fill them to different lengths: the normal series has 9, 8 or
// 6 pictures and the cross-range series 5, 7 or 10. Code that animates them must use the count for
// the current heroine, not the array size. An unknown heroine yields only the Folder step.
TextureLoadPlan PlanHeroineTextures(int heroine, int firstSpecial) {
  Plan p;
  p.Folder(FormatAssetName("character%d", {heroine}));
  // Any nonzero value selects the first special.
  const bool first = firstSpecial != 0;
  switch (heroine) {
    case 1:
      p.Series("%d_STG_Character1_Normal_Anime%d.dds", g_HeroineNormalTextures, 9);
      p.Series("%d_STG_Character1_CrossRange_Anime%d.dds", g_HeroineCrossRangeTextures, 5);
      // The first heroine's down pictures carry the second heroine's number.
      p.Series("%d_STG_Character2_Down%d.dds", g_HeroineDownTextures, HeroineDownPictureCount(1));
      p.Series("%d_STG_Character1_CREffect%d.dds", g_HeroineCrEffectTextures, 4);
      p.One("%d_STG_Character1_Turn.dds", &g_HeroineTurnTexture);
      p.One("%d_STG_Character1_Bulle.dds", &g_MainShotTexture);
      // Only the chosen special's pictures are planned. The cut-in array is filled in both
      // branches, from the Correct files for the first special and the Reverse files for the
      // second, while the other slots named here belong to one branch alone.
      if (first) {
        p.Series("%d_STG_Character1_CutIn_Correct_%d.dds", g_HeroineCutInTextures, 4);
        p.Series("%d_STG_Character1_ArsMagna_BIGCircle_%d.dds", g_ArsMagnaBigCircleTextures, 14);
        p.Series("%d_STG_Character1_ArsMagna_Explosion_%d.dds", g_ArsMagnaExplosionTextures, 6);
        p.One("%d_STG_Character1_ArsMagna_SMALLCircle.dds", &g_ArsMagnaSmallCircleTexture);
        p.Series("%d_STG_Character1_ArsMagna_Ring.dds", g_ArsMagnaRingTextures, 1);
        p.Series("%d_STG_Character1_ArsMagna_MagicCircle.dds", g_ArsMagnaMagicCircleTextures, 1);
      } else {
        p.Series("%d_STG_Character1_CutIn_Reverse_%d.dds", g_HeroineCutInTextures, 4);
        p.Series("%d_STG_Character1_AM_Effect_%d.dds", g_ArsMagnaEffectTextures, 17);
      }
      p.One("%d_STG_Character1_SubShot_Bullet.dds", &g_SubShotTexture);
      p.Series("%d_STG_Character1_SubShot_Circle.dds", g_SubShotCircleTextures, 1);
      break;
    case 2:
      p.Series("%d_STG_Character2_Normal_Anime%d.dds", g_HeroineNormalTextures, 8);
      p.Series("%d_STG_Character2_CrossRange_Anime%d.dds", g_HeroineCrossRangeTextures, 7);
      // The pattern has no picture number, which is why the count for this heroine has to be 1.
      // With a count of 2 both slots would name the same file.
      p.Series("%d_STG_Character2_Down.dds", g_HeroineDownTextures, HeroineDownPictureCount(2));
      p.Series("%d_STG_Character2_CREffect.dds", g_HeroineCrEffectTextures, 1);
      p.One("%d_STG_Character2_MainShot_Bullet.dds", &g_MainShotTexture);
      p.One("%d_Player_Lapis_SubShot.dds", &g_SubShotTexture);
      p.Series("%d_STG_Character2_SubShot_Circle.dds", g_SubShotCircleTextures, 1);
      p.One("%d_STG_Character2_TargetLock.dds", &g_TargetLockTexture);
      if (first) {
        p.Series("%d_STG_Character2_CutIn_Correct_%d.dds", g_HeroineCutInTextures, 4);
        p.Series("%d_STG_Character2_ArsMagna_Meteor_%d.dds", g_ArsMagnaMeteorTextures, 3);
        p.One("%d_STG_Character2_ArsMagna_Circle.dds", &g_ArsMagnaCircleTexture);
        p.Series("%d_STG_Character2_ArsMagna_Explosion_%d.dds", g_ArsMagnaExplosionTextures, 10);
      } else {
        p.Series("%d_STG_Character2_CutIn_Reverse_%d.dds", g_HeroineCutInTextures, 4);
        p.Series("%d_STG_Character2_ArsMagna_SpilitAttack.dds", g_SpilitAttackTextures, 1);
        // The spelling is part of the file name on disk and differs from that of the slot, so
        // correcting it in one place alone would break the lookup.
        p.One("%d_STG_Character2_ArsMagna_SpilitGaurd.dds", &g_SpilitGuardTexture);
        p.Series("%d_STG_Character2_SpilitBullet.dds", g_SpilitBulletTextures, 1);
        p.Series("%d_STG_Character2_SpilitBarrier_%d.dds", g_SpilitBarrierTextures, 11);
      }
      break;
    case 3:
      p.Series("%d_STG_Character3_Normal_Anime%d.dds", g_HeroineNormalTextures, 6);
      p.Series("%d_STG_Character3_CrossRange_Anime%d.dds", g_HeroineCrossRangeTextures, 10);
      p.Series("%d_STG_Character3_Down%d.dds", g_HeroineDownTextures, HeroineDownPictureCount(3));
      p.Series("%d_STG_Character3_CREffect.dds", g_HeroineCrEffectTextures, 1);
      p.One("%d_STG_Character3_MainShot_Bullet.dds", &g_MainShotTexture);
      p.One("%d_Player_Thorez_SubShot.dds", &g_SubShotTexture);
      // For this heroine the special changes nothing but the cut-in. The effect and background
      // below are planned either way.
      p.Series(first ? "%d_STG_Character3_CutIn_Correct%d.dds"
                     : "%d_STG_Character3_CutIn_Reverse%d.dds",
               g_HeroineCutInTextures, 4);
      p.Series("%d_STG_Character3_ArsMagna_Effect.dds", g_ArsMagnaEffectTextures, 1);
      p.One("%d_STG_Character3_ArsMagna_BG.dds", &g_ArsMagnaBgTexture);
      break;
    default:
      break;
  }
  return p.Take();
}

// Each stage fills slots of its own plus some of the shared part arrays, so a plan describes the
// bosses of one stage only. A stage outside 1 to 6 adds nothing after the Folder step.
TextureLoadPlan PlanBossTextures(int stage) {
  Plan p;
  p.Folder(FormatAssetName("boss%d", {stage}));
  switch (stage) {
    case 1:
      AddBoss1Set(p);
      break;
    case 2:
      p.Series("%d_STG_BOSS2_Normal%d.dds", g_Boss2NormalTextures, 10);
      p.Series("%d_STG_BOSS2_ROCKET%d.dds", g_Boss2RocketTextures, 18);
      p.Series("%d_STG_BOSS2_ROCKET_BULLET%d.dds", g_BossPartTextures3, 3);
      p.Series("%d_STG_BOSS2_BUTTERFLY%d.dds", g_BossPartTextures1, 8);
      p.Series("%d_STG_BOSS2_JEWEL%d.dds", g_BossPartTextures2, 7);
      p.Series("%d_STG_BOSS2_LASER.dds", g_BossPartTextures4, 1);
      p.Series("%d_STG_BOSS2_CUTIN%d.dds", g_BossCutInTextures, 4);
      break;
    case 3:
      p.Series("%d_STG_BOSS3_NORMAL%d.dds", g_Boss3NormalTextures, 3);
      p.Series("%d_STG_BOSS3_SUMMON_ANCHOR%d.dds", g_Boss3SummonAnchorTextures, 13);
      p.Series("%d_STG_BOSS3_WAIT%d.dds", g_BossPartTextures5, 3);
      p.Series("%d_STG_BOSS3_ATTACK%d.dds", g_Boss3AttackTextures, 2);
      p.Series("%d_STG_BOSS3_WARP%d.dds", g_Boss3WarpTextures, 5);
      p.Series("%d_STG_BOSS3_ANCHOR.dds", g_BossPartTextures3, 1);
      p.Series("%d_STG_BOSS3_CHAIN.dds", g_BossPartTextures1, 1);
      p.Series("%d_STG_BOSS3_WARPFIELD.dds", g_Boss3WarpFieldTextures, 1);
      p.Series("%d_STG_BOSS3_CUTIN%d.dds", g_BossCutInTextures, 4);
      break;
    case 4:
      // The numbering is crossed here: the files marked 4_2 go to the main slots and those marked
      // 4_1 to the second slots.
      p.Series("%d_STG_BOSS4_2_NORMAL%d.dds", g_Boss4MainTextures, 3);
      p.Series("%d_STG_BOSS4_1_NORMAL%d.dds", g_Boss4SecondTextures, 3);
      p.Series("%d_STG_ENEMY_BULLET_CRYSTAL.dds", g_BossPartTextures3, 1);
      p.Series("%d_STG_BOSS4_BG_CUTIN%d.dds", g_BossCutInTextures, 4);
      p.Series("%d_STG_BOSS4_CUTIN%d.dds", g_Boss4CutInTextures, 4);
      // The third heroine's flight pictures, from this folder.
      p.Series("%d_STG_Character3_Normal_Anime%d.dds", g_BossPartTextures5, 6);
      break;
    case 5:
      p.Series("%d_STG_BOSS5_NORMAL%d.dds", g_Boss5NormalTextures, 4);
      p.Series("%d_STG_BOSS5_BULLET.dds", g_BossPartTextures3, 1);
      p.Series("%d_STG_BOSS5_LASER%d.dds", g_BossPartTextures1, 2);
      p.Series("%d_STG_BOSS5_MISSILE%d.dds", g_BossPartTextures2, 2);
      p.Series("%d_STG_BOSS5_MISSILE_TARGET.dds", g_BossPartTextures4, 1);
      p.Series("%d_STG_BOSS5_MISSILE_EXP%d.dds", g_MissileExplosionTextures, 8);
      p.Series("%d_STG_BOSS5_CUTIN%d.dds", g_BossCutInTextures, 4);
      break;
    case 6:
      // None of these series uses the shared part arrays or g_BossCutInTextures. AddBoss1Set fills
      // those further down for the same stage, so both bosses can be loaded together without
      // overwriting each other.
      p.Series("%d_STG_BOSS6_NORMAL%d.dds", g_Boss6NormalTextures, 3);
      p.Series("%d_STG_BOSS6_CHARGE%d.dds", g_Boss6ChargeTextures, 3);
      p.Series("%d_STG_BOSS6_WAIT%d.dds", g_Boss6WaitTextures, 3);
      p.Series("%d_STG_FINALBOSS_NORMAL%d.dds", g_FinalBossNormalTextures, 3);
      p.Series("%d_STG_FINALBOSS_CHARGE%d.dds", g_FinalBossChargeTextures, 3);
      p.Series("%d_STG_FINALBOSS_WAIT%d.dds", g_FinalBossWaitTextures, 4);
      p.Series("%d_STG_FINALBOSS_CHANGE%d.dds", g_FinalBossChangeTextures, 11);
      p.Series("%d_STG_FINALBOSS_LANCE%d.dds", g_FinalBossLanceTextures, 6);
      p.Series("%d_STG_FINALBOSS_BHOLE%d.dds", g_FinalBossBlackHoleTextures, 6);
      p.Series("%d_STG_FBOSS_EFFECT_BHOLE%d.dds", g_BlackHoleTextures, 10);
      p.Series("%d_STG_FBOSS_EFFECT_LANCE%d.dds", g_LanceEffectTextures, 2);
      p.Series("%d_STG_FBOSS_EFFECT_FEATHER.dds", g_FeatherTexture, 1);
      p.Series("%d_STG_BOSS6_CUTIN%d.dds", g_Boss6CutInTextures, 4);
      p.Series("%d_STG_BOSSF_CUTIN%d.dds", g_FinalBossCutInTextures, 4);
      // The stage-6 mid-boss is the first boss again.
      p.Folder("boss1");
      // For stage 6 the laser picture comes from the boss1 folder, whereas stages 2 and 5 take it
      // from gadget/stg in PlanEnemyTextures. The slot is the same in each case, and this line
      // must stay behind the Folder step.
      p.One("%d_STG_GENERAL_LASER.dds", &g_GeneralLaserTexture);
      AddBoss1Set(p);
      break;
    default:
      break;
  }
  return p.Take();
}

// Most of this plan is the same for all stages and heroines. The stage decides the boss life bar
// and the stage title, the heroine only the bonus background. Values out of range drop those parts
// and keep the rest.
TextureLoadPlan PlanStgGadgetTextures(int stage, int heroine) {
  Plan p;
  p.Folder("gadget/stg");
  p.Series("%d_STG_SMALL_EXPLOSION%d.dds", g_SmallExplosionTextures, 8);
  p.One("%d_STG_SHOT_CIRCLE.dds", &g_ShotCircleTexture);
  p.One("%d_STG_SUMMON_CIRCLE.dds", &g_SummonCircleTexture);
  p.Series("%d_STG_CHARGE_AURA%d.dds", g_ChargeAuraTextures, 8);
  p.One("%d_STG_CHARGE_LETTER.dds", &g_ChargeLetterTexture);
  p.One("%d_STG_COUNTER_LETTER.dds", &g_CounterLetterTexture);
  p.Series("%d_STG_BEAT_NUM_%d.dds", g_BeatNumberTextures, 10);
  p.One("%d_STG_BEAT_LETTER.dds", &g_BeatLetterTexture);
  p.Series("%d_STG_ENEMY_HIT%d.dds", g_EnemyHitTextures, 7);
  p.Series("%d_STG_PLAYER_HEART%d.dds", g_PlayerHeartTextures, 7);
  p.One("%d_STG_GENERAL_BULLET_TRACE_A.dds", &g_BulletTraceTexture);
  p.One("%d_STG_GENERAL_AURA.dds", &g_AuraTexture);
  p.One("%d_STG_ATTACK_ICON.dds", &g_AttackIconTexture);
  p.One("%d_STG_GENERAL_FIRE.dds", &g_GeneralFireTexture);
  p.Series("%d_STG_AFTER_BOSS_EFFECT%d.dds", g_AfterBossEffectTextures, 3);
  p.One("%d_STG_SLASH_OBJECT.dds", &g_SlashObjectTexture);
  p.One("%d_STG_CROSS_GLARE.dds", &g_CrossGlareTexture);
  p.One("%d_STG_ARCANA_GAUGE.dds", &g_ArcanaGaugeTexture);
  p.One("%d_STG_LIFE_GAUGE.dds", &g_LifeGaugeTexture);
  p.One("%d_STG_LR_GAUGE.dds", &g_LrGaugeTexture);
  p.One("%d_STG_DA_GAUGE.dds", &g_DaGaugeTexture);
  p.Series("%d_STG_POINT%d.dds", g_PointTextures, 4);
  p.One("%d_STG_MANA_A.dds", &g_ManaATexture);
  p.One("%d_STG_MANA_B.dds", &g_ManaBTexture);
  p.One("%d_STG_ARCANA_A.dds", &g_ArcanaATexture);
  p.One("%d_STG_ARCANA_B.dds", &g_ArcanaBTexture);
  p.Series("%d_STG_POINT_NUM%d.dds", g_PointNumberTextures, 10);
  p.One("%d_STG_HIGHSCORE_ICON.dds", &g_HighScoreIconTexture);
  p.One("%d_STG_NOWSCORE_ICON.dds", &g_NowScoreIconTexture);
  if (stage >= 1 && stage <= 3) {
    p.One("%d_STG_BOSS_LIFEFRAME.dds", &g_BossLifeFrameTexture);
    p.One("%d_STG_BOSS_LIFEGAUGE.dds", &g_BossLifeGaugeTexture);
  } else if (stage == 4 || stage == 5) {
    // Stages 4 and 5 put a different frame into the same slot and keep the ordinary gauge, so code
    // using the slot need not know which frame it holds.
    p.One("%d_STG_BOSS_LIFEFRAME_4.dds", &g_BossLifeFrameTexture);
    p.One("%d_STG_BOSS_LIFEGAUGE.dds", &g_BossLifeGaugeTexture);
  } else if (stage == 6) {
    p.One("%d_STG_BOSS_LIFEFRAME.dds", &g_BossLifeFrameTexture);
    // Stage 6 has the normal bar and a long one side by side, each in its own pair of slots. The
    // long slots and the debris picture are planned for no other stage.
    p.One("%d_STG_BOSS_LIFEFRAME_LONG.dds", &g_BossLifeFrameLongTexture);
    p.One("%d_STG_BOSS_LIFEGAUGE.dds", &g_BossLifeGaugeTexture);
    p.One("%d_STG_BOSS_LIFEGAUGE_LONG.dds", &g_BossLifeGaugeLongTexture);
    p.One("%d_STG_GENERAL_DEBRIS.dds", &g_DebrisTexture);
  }
  p.Series("%d_STG_PAUSE_RETRY%d.dds", g_PauseRetryTextures, 2);
  p.Series("%d_STG_PAUSE_END%d.dds", g_PauseEndTextures, 2);
  p.Series("%d_STG_PAUSE_CONTINUE%d.dds", g_PauseContinueTextures, 2);
  p.Series("%d_STG_PAUSE_QUIT%d.dds", g_PauseQuitTextures, 2);
  p.Series("%d_STG_PAUSE_RETURN%d.dds", g_PauseReturnTextures, 2);
  p.Series("%d_STG_PAUSE_REPLAY%d.dds", g_PauseReplayTextures, 2);
  p.One("%d_STG_GAMEOVER.dds", &g_GameOverTexture);
  static constexpr const char* kBonusBackgrounds[3] = {
      "%d_STG_BONUSPOINT_BG1_%d.dds", "%d_STG_BONUSPOINT_BG2_%d.dds",
      "%d_STG_BONUSPOINT_BG3_%d.dds"};
  if (heroine >= 1 && heroine <= 3) {
    // The heroine's number is written into the pattern, so the table picks the set and the series
    // number runs over its two pictures. Heroine 2 gets BG2_1 and BG2_2.
    p.Series(kBonusBackgrounds[heroine - 1], g_BonusPointBgTextures, 2);
  }
  p.One("%d_STG_BONUSPOINT_ARSMAGNA.dds", &g_BonusPointArsMagnaTexture);
  p.One("%d_STG_BONUSPOINT_COUNTER.dds", &g_BonusPointCounterTexture);
  p.One("%d_STG_BONUSPOINT_BEAT.dds", &g_BonusPointBeatTexture);
  p.One("%d_STG_BONUSPOINT_TIME.dds", &g_BonusPointTimeTexture);
  p.One("%d_STG_BONUSPOINT_TOTAL.dds", &g_BonusPointTotalTexture);
  p.One("%d_STG_BONUSPOINT_BOSS.dds", &g_BonusPointBossTexture);
  p.One("%d_STG_BONUSPOINT_LIFE.dds", &g_BonusPointLifeTexture);
  p.One("%d_STG_BONUSPOINT_TERMINATOR.dds", &g_BonusPointTerminatorTexture);
  p.One("%d_STG_BONUSPOINT_BEATRATE.dds", &g_BonusPointBeatRateTexture);
  p.Series("%d_STG_BONUSPOINT_POINT%d.dds", g_BonusPointDigitTextures, 10);
  p.One("%d_STG_RANKING_CURSOR.dds", &g_StgRankingCursorTexture);
  p.Series("%d_STG_GENERAL_BG%d.dds", g_StgGeneralBgTextures, 2);

  // All steps from here on read from this folder. A new gadget/stg picture has to be added above
  // this line.
  p.Folder("other");
  p.Grid("%d_CONFIG_NUMBER%d_%d.dds", g_ConfigNumberTextures, 10, 2);
  static constexpr const char* kStageTitles[6] = {
      "%d_OTHER_STAGE_TITLE_STAGE1.dds", "%d_OTHER_STAGE_TITLE_STAGE2.dds",
      "%d_OTHER_STAGE_TITLE_STAGE3.dds", "%d_OTHER_STAGE_TITLE_STAGE4.dds",
      "%d_OTHER_STAGE_TITLE_STAGE5.dds", "%d_OTHER_STAGE_TITLE_STAGE6.dds"};
  if (ValidStage(stage)) p.One(kStageTitles[stage - 1], &g_StageTitleTexture);
  return p.Take();
}

// The four title pictures need a valid stage, but the two backgrounds are common and are planned
// regardless.
TextureLoadPlan PlanStageTitleTextures(int stage) {
  Plan p;
  p.Folder("other");
  // The stage's digit is part of each name, not a conversion.
  static constexpr const char* kTitles[6][4] = {
      {"%d_OTHER_STITLE_CORRECT_STAGE1.dds", "%d_OTHER_STITLE_REVERSE_STAGE1.dds",
       "%d_OTHER_STITLE_TITLE_STAGE1.dds", "%d_OTHER_STITLE_TOWER_STAGE1.dds"},
      {"%d_OTHER_STITLE_CORRECT_STAGE2.dds", "%d_OTHER_STITLE_REVERSE_STAGE2.dds",
       "%d_OTHER_STITLE_TITLE_STAGE2.dds", "%d_OTHER_STITLE_TOWER_STAGE2.dds"},
      {"%d_OTHER_STITLE_CORRECT_STAGE3.dds", "%d_OTHER_STITLE_REVERSE_STAGE3.dds",
       "%d_OTHER_STITLE_TITLE_STAGE3.dds", "%d_OTHER_STITLE_TOWER_STAGE3.dds"},
      {"%d_OTHER_STITLE_CORRECT_STAGE4.dds", "%d_OTHER_STITLE_REVERSE_STAGE4.dds",
       "%d_OTHER_STITLE_TITLE_STAGE4.dds", "%d_OTHER_STITLE_TOWER_STAGE4.dds"},
      {"%d_OTHER_STITLE_CORRECT_STAGE5.dds", "%d_OTHER_STITLE_REVERSE_STAGE5.dds",
       "%d_OTHER_STITLE_TITLE_STAGE5.dds", "%d_OTHER_STITLE_TOWER_STAGE5.dds"},
      {"%d_OTHER_STITLE_CORRECT_STAGE6.dds", "%d_OTHER_STITLE_REVERSE_STAGE6.dds",
       "%d_OTHER_STITLE_TITLE_STAGE6.dds", "%d_OTHER_STITLE_TOWER_STAGE6.dds"},
  };
  if (ValidStage(stage)) {
    // The column order of kTitles is correct, reverse, name, tower, and these four lines depend on
    // it.
    p.One(kTitles[stage - 1][0], &g_StageTitleCorrectTexture);
    p.One(kTitles[stage - 1][1], &g_StageTitleReverseTexture);
    p.One(kTitles[stage - 1][2], &g_StageTitleNameTexture);
    p.One(kTitles[stage - 1][3], &g_StageTitleTowerTexture);
  }
  p.Series("%d_OTHER_STAGETITLE_BG%d.dds", g_StageTitleBgTextures, 2);
  return p.Take();
}

// Takes no stage or heroine, because the menus show all choices at once. The steps cover three
// folders in turn: other, stand and gadget/adv.
TextureLoadPlan PlanFrontEndTextures() {
  Plan p;
  p.Folder("other");
  p.Series("%d_OTHER_CIRCLE_LOGO%d.dds", g_CircleLogoTextures, 2);
  p.Series("%d_OTHER_TITLE_BG%d.dds", g_TitleBgTextures, 2);
  p.Series("%d_OTHER_TITLE_LOGO%d.dds", g_TitleLogoTextures, 2);
  p.One("%d_OTHER_TITLE_EFFECT.dds", &g_TitleEffectTexture);
  p.One("%d_OTHER_PRESS_START.dds", &g_PressStartTexture);
  // Gives 15 groups of 2 pictures, 30 files in all, with the group number first in the name as
  // Grid passes it.
  p.Grid("%d_OTHER_TITLE_MENU%d_%d.dds", g_TitleMenuTextures, 15, 2);
  p.One("%d_OTHER_CIRCLE_LIGHT.dds", &g_CircleLightTexture);
  p.One("%d_OTHER_RANKING_CURSOR.dds", &g_RankingCursorTexture);
  p.Series("%d_OTHER_CHARA_SELECT_BG%d.dds", g_CharaSelectBgTextures, 2);
  p.One("%d_OTHER_CHARA_SELECT_RIBBON.dds", &g_CharaSelectRibbonTexture);
  p.Grid("%d_OTHER_CHARA_SELECT_CHARA%d_%d.dds", g_CharaSelectCharaTextures, 3, 2);
  // The heroine's number is fixed in the pattern as ARSMAGNA1 to ARSMAGNA3, while the two numbers
  // that vary are group and picture. Index 0 of the outer dimension belongs to heroine 1.
  p.Grid("%d_OTHER_CHARA_SELECT_ARSMAGNA1_%d_%d.dds", g_CharaSelectArsMagnaTextures[0], 2, 2);
  p.Grid("%d_OTHER_CHARA_SELECT_ARSMAGNA2_%d_%d.dds", g_CharaSelectArsMagnaTextures[1], 2, 2);
  p.Grid("%d_OTHER_CHARA_SELECT_ARSMAGNA3_%d_%d.dds", g_CharaSelectArsMagnaTextures[2], 2, 2);
  p.Series("%d_OTHERS_REPLAY_ICON%d.dds", g_ReplayIconTextures, 3);
  p.Series("%d_MARCANA_NUMBER%d.dds", g_MarcanaNumberTextures, 11);
  p.Series("%d_MARCANA_BG%d.dds", g_MarcanaBgTextures, 2);
  p.Series("%d_MARCANA_ICON%d.dds", g_MarcanaIconTextures, 4);
  p.Series("%d_MARCANA_GAUGE%d.dds", g_MarcanaGaugeTextures, 2);
  p.One("%d_MARCANA_CURSOR.dds", &g_MarcanaCursorTexture);
  p.One("%d_MARCANA_NEW.dds", &g_MarcanaNewTexture);
  p.Series("%d_OTHER_CHRA_SHOT_ICON%d.dds", g_ShotIconTextures, 3);
  p.Series("%d_OTHER_CHRA_CROSS_ICON%d.dds", g_CrossIconTextures, 3);
  p.Grid("%d_OTHER_CHARA_SELECT_DIFFCULT%d_%d.dds", g_DifficultyTextures, 4, 2);
  p.Series("%d_CONFIG_BG%d.dds", g_ConfigBgTextures, 2);
  p.Grid("%d_CONFIG_NUMBER%d_%d.dds", g_ConfigNumberTextures, 10, 2);
  // The position in this list is the row in g_ConfigLabelTextures, so reordering it changes which
  // label each index shows. There are 21 names, and kConfigLabelCount must equal that: a larger
  // count would leave null patterns at the end, which Add cannot copy.
  static constexpr const char* kConfigLabels[kConfigLabelCount] = {
      "%d_CONFIG_PERCENT%d.dds", "%d_CONFIG_ARSMAGNA%d.dds", "%d_CONFIG_BGM%d.dds",
      "%d_CONFIG_BUTTON%d.dds",  "%d_CONFIG_CROSS%d.dds",    "%d_CONFIG_KEYCONFIG%d.dds",
      "%d_CONFIG_LSHOT%d.dds",   "%d_CONFIG_LTURN%d.dds",    "%d_CONFIG_RSHOT%d.dds",
      "%d_CONFIG_RTURN%d.dds",   "%d_CONFIG_SE%d.dds",       "%d_CONFIG_SHOT%d.dds",
      "%d_CONFIG_SOUND%d.dds",   "%d_CONFIG_TURN%d.dds",     "%d_CONFIG_TYPEA%d.dds",
      "%d_CONFIG_TYPEB%d.dds",   "%d_CONFIG_TYPEC%d.dds",    "%d_CONFIG_PAUSE%d.dds",
      "%d_CONFIG_END%d.dds",     "%d_CONFIG_VOICE%d.dds",    "%d_CONFIG_SLOW%d.dds"};
  for (int i = 0; i < kConfigLabelCount; ++i) p.Series(kConfigLabels[i], g_ConfigLabelTextures[i], 2);

  // The heroine select draws only each heroine's first stand; the scenes
  // load the stands they draw themselves (novel/adv_loader.cpp), after the
  // front end has gone. The stands exist only as 32-bit files.
  p.Folder("stand");
  // Fixes the depth of the steps that follow, whatever depth the reader of the plan asks for.
  // ListPlanFiles then passes 32 for the stands even when called with another depth.
  p.SetDepth(32);
  // Three groups of one picture fill g_StandTextures[0][0], [1][0] and [2][0].
  p.Grid("%d_ADV_CHARA%d_STAND%d.dds", g_StandTextures, 3, 1);
  // Without this reset the popup window below would also be tied to 32-bit files.
  p.SetDepth(0);

  // Of the text windows too, the heroine select draws only the first.
  p.Folder("gadget/adv");
  p.Series("%d_ADV_POPUP_WINDOW%d.dds", g_AdvPopupWindowTextures, 1);
  return p.Take();
}

// The front-end plan does not include these two backgrounds, so whoever needs them must run this
// plan as well.
TextureLoadPlan PlanGeneralBackgroundTextures() {
  Plan p;
  p.Folder("other");
  p.Series("%d_OTHER_GENERAL_BG%d.dds", g_GeneralBgTextures, 2);
  return p.Take();
}

// Joins the six partial plans for one combination of stage, heroine and special. Joining is sound
// because each part opens with its own Folder step: for stage 2 the enemy part ends in gadget/stg,
// and the background part switches to stage/stage2 before naming a file.
TextureLoadPlan PlanStgTextures(int stage, int heroine, int firstSpecial) {
  TextureLoadPlan all;
  auto append = [&all](TextureLoadPlan part) {
    // This is the three-argument algorithm, which moves element by element and spares copying the
    // strings. The part is a by-value parameter that is discarded afterwards.
    std::move(part.begin(), part.end(), std::back_inserter(all));
  };
  append(PlanEnemyTextures(stage));
  append(PlanStageBackgroundTextures(stage));
  append(PlanBulletTextures(stage));
  append(PlanHeroineTextures(heroine, firstSpecial));
  append(PlanBossTextures(stage));
  append(PlanStgGadgetTextures(stage, heroine));
  return all;
}

// Replays a plan without loading anything: it tracks the current folder and writes out the names,
// ignoring the slots. Duplicates are kept, so the single floating island of stage 3, planned as
// three pictures, appears three times.
std::vector<AssetFile> ListPlanFiles(const TextureLoadPlan& plan, int depth) {
  std::vector<AssetFile> files;
  std::string folder;
  for (const TextureLoadStep& s : plan) {
    // A nonzero depth in the step wins over the caller's. Only the stand pictures use this.
    const int d = s.depth != 0 ? s.depth : depth;
    switch (s.kind) {
      case LoadStepKind::Folder:
        folder = s.text;
        break;
      case LoadStepKind::Texture:
        files.push_back({folder, TextureName(s.text.c_str(), d)});
        break;
      case LoadStepKind::Series:
        // Counts from 1 to match the numbering in the file names, so a series of 3 gives pictures
        // 1, 2 and 3.
        for (int k = 1; k <= s.count; ++k) {
          files.push_back({folder, TextureSeriesName(s.text.c_str(), d, k)});
        }
        break;
      case LoadStepKind::Series2:
        for (int k = 1; k <= s.count; ++k) {
          // The group comes before the picture, the same order as the two numbers in the patterns.
          // For patterns with only one such number, as in stage 6, the group is the one that
          // shows.
          files.push_back({folder, TextureSeries2Name(s.text.c_str(), d, s.group, k)});
        }
        break;
    }
  }
  return files;
}

namespace {
// Keeps the order of first appearance and also drops repeats within files itself. Every file is
// searched for linearly in out, which suits building a list once but not calling in a frame loop.
void AppendUnique(std::vector<AssetFile>& out, const std::vector<AssetFile>& files) {
  for (const AssetFile& f : files) {
    if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  }
}
}  // namespace

// Collects the files of every plan at one depth: 6 stages by 3 heroines by 2 specials make 36
// stage plans, followed by the titles, the front end and the general backgrounds. A picture loaded
// under several conditions is listed once. A new planner function has to be added here too, or its
// files will be absent from the list.
std::vector<AssetFile> AllTextureFiles(int depth) {
  std::vector<AssetFile> out;
  for (int stage = 1; stage <= 6; ++stage) {
    for (int heroine = 1; heroine <= 3; ++heroine) {
      // Both specials are needed because each has pictures of its own, such as the Correct and
      // Reverse cut-ins.
      for (int first = 0; first <= 1; ++first) {
        AppendUnique(out, ListPlanFiles(PlanStgTextures(stage, heroine, first), depth));
      }
    }
    AppendUnique(out, ListPlanFiles(PlanStageTitleTextures(stage), depth));
  }
  AppendUnique(out, ListPlanFiles(PlanFrontEndTextures(), depth));
  AppendUnique(out, ListPlanFiles(PlanGeneralBackgroundTextures(), depth));
  return out;
}

// Runs the naming functions over all their inputs instead of keeping a separate list, so the
// result follows any change in those functions. Heroine voices come first, with the effects
// gathered in the same loops, then the menu effects and the boss voices.
std::vector<AssetFile> AllSoundBlobFiles() {
  std::vector<AssetFile> out;
  for (int heroine = 1; heroine <= 3; ++heroine) {
    const std::string folder = FormatAssetName("sound/VOICE/%s", {HeroineSpeaker(heroine)});
    for (int stage = 1; stage <= 6; ++stage) {
      for (int first = 0; first <= 1; ++first) {
        for (int i = 0; i < kHeroineVoiceCount; ++i) {
          // The last argument takes the place of a random draw. Trying 0, 1 and 2 brings out the
          // variants of a voice that picks among files.
          for (unsigned r = 0; r < 3; ++r) {
            std::string name = HeroineVoiceFileName(i, heroine, stage, first, r);
            // An empty name means that there is no file for this combination, and it must not
            // enter the list.
            if (!name.empty()) AppendUnique(out, {{folder, name}});
            // A voice without a draw is done after r = 0. The test comes after the append so that
            // its one file is still recorded.
            if (!HeroineVoiceDrawsRandom(i)) break;
          }
        }
        for (int i = 0; i < kEffectCount; ++i) {
          // Effects are asked for again with each heroine, stage and special, since their names
          // may depend on all three. AppendUnique removes the many repeats.
          AppendUnique(out, {{"sound/EFFECT", EffectFileName(i, heroine, stage, first)}});
        }
      }
    }
  }
  for (int i = 0; i < kMenuEffectCount; ++i) {
    AppendUnique(out, {{"sound/EFFECT", MenuEffectFileName(i)}});
  }
  for (int stage = 1; stage <= 6; ++stage) {
    // Boss voices are kept in one folder per stage, unlike the heroine voices, which are kept per
    // speaker.
    const std::string folder = FormatAssetName("sound/VOICE/boss%d", {stage});
    for (int heroine = 1; heroine <= 3; ++heroine) {
      for (int c = 0; c < kBossVoiceCount; ++c) {
        // Boss voices are tried with two draw values, where the heroine voices use three. The
        // empty-name check and the early exit work as above.
        for (unsigned r = 0; r < 2; ++r) {
          std::string name = BossVoiceFileName(c, stage, heroine, r);
          if (!name.empty()) AppendUnique(out, {{folder, name}});
          if (!BossVoiceDrawsRandom(c)) break;
        }
      }
    }
  }
  return out;
}
