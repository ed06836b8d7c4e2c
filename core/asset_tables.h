// The texture sets the loaders read, as data: for a stage, heroine and
// special, a plan of folder changes and texture loads into the global
// slots. The loaders run these plans; tests and the pack tool list the
// files they name.
#pragma once

#include <string>
#include <vector>

namespace plat {
class Texture;
}

enum class LoadStepKind {
  Folder,   // set the manager's folder to `text`
  Texture,  // one texture named fmt(depth) into slots[0]
  Series,   // fmt(depth, k), k = 1..count, into slots[k - 1]
  Series2,  // fmt(depth, group, k), k = 1..count, into slots[k - 1]
};

struct TextureLoadStep {
  LoadStepKind kind = LoadStepKind::Folder;
  std::string text;                  // folder, or the name format
  plat::Texture** slots = nullptr;   // first destination slot
  int count = 1;
  int group = 0;
  int depth = 0;                     // 0: the depth the plan is run with
};
using TextureLoadPlan = std::vector<TextureLoadStep>;

// Plans of the shooting-game loaders (Load*Textures in asset_loader.h).
TextureLoadPlan PlanEnemyTextures(int stage);
TextureLoadPlan PlanStageBackgroundTextures(int stage);
// How many pictures of each background layer a stage loads, and how many
// pieces each picture is cut into (all 0 outside stages 1..6).
struct BackgroundSetSize {
  int far = 0;
  int middle = 0;
  int near = 0;
  int pieces = 0;
};
BackgroundSetSize BackgroundSetSizeOf(int stage);
TextureLoadPlan PlanBulletTextures(int stage);
// `firstSpecial`: the special variant test, non-zero for the first special.
TextureLoadPlan PlanHeroineTextures(int heroine, int firstSpecial);
TextureLoadPlan PlanBossTextures(int stage);
// "gadget/stg" and "other" pictures that close the shooting-game set.
TextureLoadPlan PlanStgGadgetTextures(int stage, int heroine);
TextureLoadPlan PlanStageTitleTextures(int stage);
TextureLoadPlan PlanFrontEndTextures();
// The general background pictures, apart from the front end's set: the
// loading screen and the ranking and replay pages share them, and they
// are kept while a game has let the rest of the front end go.
TextureLoadPlan PlanGeneralBackgroundTextures();

// The whole shooting-game set in load order (what LoadStgTextures reads).
TextureLoadPlan PlanStgTextures(int stage, int heroine, int firstSpecial);

struct AssetFile {
  std::string folder;
  std::string name;
  bool operator==(const AssetFile&) const = default;
};

// Files a plan reads, in order (a picture loaded twice is listed twice).
std::vector<AssetFile> ListPlanFiles(const TextureLoadPlan& plan, int depth);
// Every texture file any loader of this file can read at this depth
// (stages 1..6, heroines 1..3, both specials, the front end and the general
// backgrounds; the front end's stand pictures always at 32), without
// repeats.
std::vector<AssetFile> AllTextureFiles(int depth);
// Every sound file the stage and front-end loaders can read (all the
// alternatives the random draws can pick), without repeats.
std::vector<AssetFile> AllSoundBlobFiles();

// ---------------------------------------------------------------------
// Texture slots. Arrays are sized for the largest set that fills them.

// "gadget/stg"
extern plat::Texture* g_SmallExplosionTextures[8];
extern plat::Texture* g_ShotCircleTexture;
extern plat::Texture* g_SummonCircleTexture;
extern plat::Texture* g_ChargeAuraTextures[8];
extern plat::Texture* g_ChargeLetterTexture;
extern plat::Texture* g_CounterLetterTexture;
extern plat::Texture* g_BeatNumberTextures[10];
extern plat::Texture* g_BeatLetterTexture;
extern plat::Texture* g_EnemyHitTextures[7];
extern plat::Texture* g_PlayerHeartTextures[7];
extern plat::Texture* g_BulletTraceTexture;
extern plat::Texture* g_AuraTexture;
extern plat::Texture* g_AttackIconTexture;
extern plat::Texture* g_GeneralFireTexture;
extern plat::Texture* g_AfterBossEffectTextures[3];
extern plat::Texture* g_SlashObjectTexture;
extern plat::Texture* g_CrossGlareTexture;
extern plat::Texture* g_ArcanaGaugeTexture;
extern plat::Texture* g_LifeGaugeTexture;
extern plat::Texture* g_LrGaugeTexture;
extern plat::Texture* g_DaGaugeTexture;
extern plat::Texture* g_PointTextures[4];
extern plat::Texture* g_ManaATexture;
extern plat::Texture* g_ManaBTexture;
extern plat::Texture* g_ArcanaATexture;
extern plat::Texture* g_ArcanaBTexture;
extern plat::Texture* g_PointNumberTextures[10];
extern plat::Texture* g_HighScoreIconTexture;
extern plat::Texture* g_NowScoreIconTexture;
extern plat::Texture* g_BossLifeFrameTexture;      // stages 4 and 5: the "_4" frame
extern plat::Texture* g_BossLifeGaugeTexture;
extern plat::Texture* g_BossLifeFrameLongTexture;  // stage 6
extern plat::Texture* g_BossLifeGaugeLongTexture;  // stage 6
extern plat::Texture* g_DebrisTexture;             // stage 6
extern plat::Texture* g_PauseRetryTextures[2];
extern plat::Texture* g_PauseEndTextures[2];
extern plat::Texture* g_PauseContinueTextures[2];
extern plat::Texture* g_PauseQuitTextures[2];
extern plat::Texture* g_PauseReturnTextures[2];
extern plat::Texture* g_PauseReplayTextures[2];
extern plat::Texture* g_GameOverTexture;
extern plat::Texture* g_BonusPointBgTextures[2];   // of the heroine
extern plat::Texture* g_BonusPointArsMagnaTexture;
extern plat::Texture* g_BonusPointCounterTexture;
extern plat::Texture* g_BonusPointBeatTexture;
extern plat::Texture* g_BonusPointTimeTexture;
extern plat::Texture* g_BonusPointTotalTexture;
extern plat::Texture* g_BonusPointBossTexture;
extern plat::Texture* g_BonusPointLifeTexture;
extern plat::Texture* g_BonusPointTerminatorTexture;
extern plat::Texture* g_BonusPointBeatRateTexture;
extern plat::Texture* g_BonusPointDigitTextures[10];
extern plat::Texture* g_StgRankingCursorTexture;
extern plat::Texture* g_StgGeneralBgTextures[2];
extern plat::Texture* g_GeneralLaserTexture;       // stages 2, 5 and 6
// "other", shooting-game part
extern plat::Texture* g_ConfigNumberTextures[10][2];  // also loaded by the front end
extern plat::Texture* g_StageTitleTexture;

// "enemy/stage%d": the same seven roles in every stage.
extern plat::Texture* g_EnemyTexturesA[8];
extern plat::Texture* g_EnemyTexturesB[8];
extern plat::Texture* g_EnemyTexturesC[14];
extern plat::Texture* g_EnemyTexturesCAttack[12];
extern plat::Texture* g_EnemyTexturesD[3];
extern plat::Texture* g_EnemyTexturesE[9];
extern plat::Texture* g_EnemyTexturesF[9];

// "stage/stage%d": [group][picture] of the three layers.
extern plat::Texture* g_FarBackGroundTextures[4][3];
extern plat::Texture* g_MiddleBackGroundTextures[13][3];
extern plat::Texture* g_NearBackGroundTextures[5][3];

// "bullet"
extern plat::Texture* g_BulletTextureA;
extern plat::Texture* g_BulletTexturesB[7];
extern plat::Texture* g_BulletTextureC;
extern plat::Texture* g_BulletTextureD;

// "character%d": role slots shared by the three heroines.
extern plat::Texture* g_HeroineNormalTextures[9];
extern plat::Texture* g_HeroineCrossRangeTextures[10];
extern plat::Texture* g_HeroineDownTextures[2];
// How many of the downed pictures heroine 1..3 has: the second heroine one.
int HeroineDownPictureCount(int heroine);
extern plat::Texture* g_HeroineCrEffectTextures[4];
extern plat::Texture* g_HeroineTurnTexture;
extern plat::Texture* g_MainShotTexture;
extern plat::Texture* g_SubShotTexture;
extern plat::Texture* g_SubShotCircleTextures[1];
extern plat::Texture* (&g_SioraCircleTexture)[1];  // the first heroine's name for the same slot
extern plat::Texture* g_TargetLockTexture;
extern plat::Texture* g_HeroineCutInTextures[4];
extern plat::Texture* g_ArsMagnaBigCircleTextures[14];
extern plat::Texture* g_ArsMagnaExplosionTextures[10];
extern plat::Texture* g_ArsMagnaSmallCircleTexture;
extern plat::Texture* g_ArsMagnaRingTextures[1];
extern plat::Texture* g_ArsMagnaMagicCircleTextures[1];
extern plat::Texture* g_ArsMagnaEffectTextures[17];
extern plat::Texture* g_ArsMagnaMeteorTextures[3];
extern plat::Texture* g_ArsMagnaCircleTexture;
extern plat::Texture* g_SpilitAttackTextures[1];
extern plat::Texture* g_SpilitGuardTexture;
extern plat::Texture* g_SpilitBulletTextures[1];
extern plat::Texture* g_SpilitBarrierTextures[11];
extern plat::Texture* g_ArsMagnaBgTexture;

// "boss%d"
extern plat::Texture* g_Boss1NormalTextures[3];
extern plat::Texture* g_Boss1StopTextures[3];
extern plat::Texture* g_Boss1ChargeTextures[3];
extern plat::Texture* g_Boss2NormalTextures[10];
extern plat::Texture* g_Boss2RocketTextures[18];
extern plat::Texture* g_Boss3NormalTextures[3];
extern plat::Texture* g_Boss3SummonAnchorTextures[13];
extern plat::Texture* g_Boss3AttackTextures[2];
extern plat::Texture* g_Boss3WarpTextures[5];
extern plat::Texture* g_Boss3WarpFieldTextures[1];
extern plat::Texture* g_Boss4MainTextures[3];    // "BOSS4_2_NORMAL"
extern plat::Texture* g_Boss4SecondTextures[3];  // "BOSS4_1_NORMAL"
extern plat::Texture* g_Boss5NormalTextures[4];
extern plat::Texture* g_Boss6NormalTextures[3];
extern plat::Texture* g_Boss6ChargeTextures[3];
extern plat::Texture* g_Boss6WaitTextures[3];
extern plat::Texture* g_FinalBossNormalTextures[3];
extern plat::Texture* g_FinalBossChargeTextures[3];
extern plat::Texture* g_FinalBossWaitTextures[4];
extern plat::Texture* g_FinalBossChangeTextures[11];
extern plat::Texture* g_FinalBossLanceTextures[6];
extern plat::Texture* g_FinalBossBlackHoleTextures[6];
extern plat::Texture* g_BossPartTextures1[12];
extern plat::Texture* g_BossPartTextures2[12];
extern plat::Texture* g_BossPartTextures3[10];
extern plat::Texture* g_BossPartTextures4[1];
extern plat::Texture* g_BossPartTextures5[6];
extern plat::Texture* g_MissileExplosionTextures[8];
extern plat::Texture* g_FeatherTexture[1];
extern plat::Texture* g_BlackHoleTextures[10];
extern plat::Texture* g_LanceEffectTextures[2];
extern plat::Texture* g_BossCutInTextures[4];
extern plat::Texture* g_Boss4CutInTextures[4];
extern plat::Texture* g_Boss6CutInTextures[4];
extern plat::Texture* g_FinalBossCutInTextures[4];

// "other": the stage title screen.
extern plat::Texture* g_StageTitleCorrectTexture;
extern plat::Texture* g_StageTitleReverseTexture;
extern plat::Texture* g_StageTitleNameTexture;   // "STITLE_TITLE"
extern plat::Texture* g_StageTitleTowerTexture;
extern plat::Texture* g_StageTitleBgTextures[2];

// Front end ("other", "stand", "gadget/adv").
extern plat::Texture* g_CircleLogoTextures[2];
extern plat::Texture* g_TitleBgTextures[2];
extern plat::Texture* g_TitleLogoTextures[2];
extern plat::Texture* g_TitleEffectTexture;
extern plat::Texture* g_PressStartTexture;
extern plat::Texture* g_TitleMenuTextures[15][2];
extern plat::Texture* g_CircleLightTexture;
extern plat::Texture* g_RankingCursorTexture;
extern plat::Texture* g_CharaSelectBgTextures[2];
extern plat::Texture* g_CharaSelectRibbonTexture;
extern plat::Texture* g_CharaSelectCharaTextures[3][2];
extern plat::Texture* g_CharaSelectArsMagnaTextures[3][2][2];  // [heroine][group][picture]
extern plat::Texture* g_ReplayIconTextures[3];
extern plat::Texture* g_MarcanaNumberTextures[11];
extern plat::Texture* g_MarcanaBgTextures[2];
extern plat::Texture* g_MarcanaIconTextures[4];
extern plat::Texture* g_MarcanaGaugeTextures[2];
extern plat::Texture* g_MarcanaCursorTexture;
extern plat::Texture* g_MarcanaNewTexture;
extern plat::Texture* g_ShotIconTextures[3];
extern plat::Texture* g_CrossIconTextures[3];
extern plat::Texture* g_DifficultyTextures[4][2];
extern plat::Texture* g_ConfigBgTextures[2];
// The config labels in load order: PERCENT, ARSMAGNA, BGM, BUTTON, CROSS,
// KEYCONFIG, LSHOT, LTURN, RSHOT, RTURN, SE, SHOT, SOUND, TURN, TYPEA,
// TYPEB, TYPEC, PAUSE, END, VOICE, SLOW.
inline constexpr int kConfigLabelCount = 21;
extern plat::Texture* g_ConfigLabelTextures[kConfigLabelCount][2];
extern plat::Texture* g_StandTextures[7][6];
extern plat::Texture* g_AdvPopupWindowTextures[4];

// The general backgrounds ("other"): loaded at start-up and kept for the
// program's life (frontend_assets.h).
extern plat::Texture* g_GeneralBgTextures[2];
