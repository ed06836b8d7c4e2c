#include "stage/stage_start.h"

#include "boss/boss_title_card.h"
#include "core/asset_loader.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "core/task_list.h"
#include "enemy/enemy_task.h"
#include "player/ars_magna_control.h"
#include "player/ars_magna_spilit.h"
#include "player/player_task.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "stage/ars_magna_cut_in.h"
#include "stage/enemy_spawner.h"
#include "stage/game_setup.h"
#include "stage/live_enemies.h"
#include "stage/stage_textures.h"
#include "stage/stage_timeline.h"
#include "stage/stg_hud.h"
#include "world/beat.h"
#include "world/edit_units.h"
#include "world/enemy_table_file.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

BackgroundMakers g_BackgroundMakers;

namespace {

constexpr int kMaxLists = 40;
constexpr int kEditorTailStart = 500;
constexpr int kEditPageTailStart = 200;

void ClearAll(TaskList* const* lists, int n) {
  for (int i = 0; i < n; ++i) ClearList(lists[i]);
}

void ClearStageLists() {
  TaskList* lists[kMaxLists];
  ClearAll(lists, StageListsOf(g_Stage, lists));
}

// A game left for the title at quality level 3 has its stage set back to 1
// (by the title's ChangeState) before its tasks are reset, so the objects
// of the stage it was left in (a boss, say) are still there: a fresh game
// starts without any stage's.
void ClearEveryStagesLists() {
  for (int stage = 1; stage <= 6; ++stage) {
    TaskList* lists[kMaxLists];
    ClearAll(lists, StageListsOf(stage, lists));
  }
}

void ClearCommonLists(bool withBeat, bool withCards) {
  TaskList* lists[kMaxLists];
  ClearAll(lists, CommonListsOf(withBeat, withCards, lists));
}

// A new game meets nothing of an earlier one, whoever played it and however
// it was left: every heroine's own pools go, and every special's objects.
void ForgetEarlierHeroines() {
  for (const PoolSpec& pool : kHeroinePools) DestroyHeroinePool(pool.list);
  for (TaskList* list : {g_ArsMagnaMeteorList, g_ArsMagnaSpilitList, g_ArsMagnaDSpiralList}) ClearList(list);
}

// The heroine's own pools. A continuing run keeps the SpilitBullet pool of
// its fresh start and empties the meteors whatever the special.
void CreateHeroinePools(int heroine, int variant, bool fresh) {
  if (heroine == 3) {
    CreateHeroinePool(&g_PSSCircleThorezList);
    CreateHeroinePool(&g_PSSThorezList);
  } else if (heroine == 2) {
    if (!fresh || variant != 0) {
      ClearList(g_ArsMagnaMeteorList);
    } else {
      ClearList(g_ArsMagnaSpilitList);
      CreateHeroinePool(&g_SpilitBulletList);
    }
    CreateHeroinePool(&g_PSSCircleLapisList);
  } else if (heroine == 1) {
    if (variant != 0) {
      CreateHeroinePool(&g_ArsMagnaBlackList);
      CreateHeroinePool(&g_ArsMagnaMiniBlackList);
    }
    CreateHeroinePool(&g_PSSCircleSioraList);
    CreateHeroinePool(&g_PSSSioraList);
  }
}

void SeedForFreshStart() {
  if (g_ReplayPlaying) {
    g_EnemyRandom.Seed(ReplayStoredSeed());
    return;
  }
  const std::uint32_t seed = TimeSeed();
  g_EnemyRandom.Seed(seed);
  RestartReplayRecorder(seed);
}

void ResetStageState() {
  g_StageClock = g_EditorStartFrame;
  g_StageFrame = g_EditorStartFrame;
  g_BossFormTime = kBossFormTimeStart;
  g_NextSpawnIndex = 0;
  g_EnemySerialCounter = 0;
  g_ArsMagnaTimer = 0;
  g_MeteorImpactCount = 0;
  g_ArsMagnaRequest = 0;
  g_SpiritFormationRequest = 0;
  g_ScrollActive = 1;
  g_HudSlideY = 0;
  ResetArsMagnaCutIn();
  ResetBossTitleCard();
  g_BossDefeated = 0;
  g_PauseFade = 0;
  g_Paused = 0;
  g_PlayerAlive = 1;
  g_GameOverCounter = 0;
  g_MidBossWindow1 = 0;
  g_MidBossWindow2 = 0;
  g_MidBossKills = 0;
  g_TimeStep = 1;
  g_PlayerTimeStep = 1;
  // The third heroine's slowed clock starts on a whole step in every stage.
  g_TimeStopTick = 0;
  g_BeatHold = 0;
  // A run that ended inside a scenery change leaves none for this stage.
  ClearSceneryChange();
  g_BeatLevel = 0;
  g_SpecialInBoss = 0;
  g_HitThisStage = 0;
  g_HitInBoss = 0;
}

// The shape of the tiles: position, speed, layout index and piece.
struct Tile {
  float x, y, sx, sy;
  int index, piece;
};
void Far(const Tile& t) { g_BackgroundMakers.farTile(t.x, t.y, t.sx, t.sy, t.index, t.piece); }
void Middle(const Tile& t) { g_BackgroundMakers.middleTile(t.x, t.y, t.sx, t.sy, t.index, t.piece, 0.5f, 0.005f); }
void Near(const Tile& t) { g_BackgroundMakers.nearTile(t.x, t.y, t.sx, t.sy, t.index, t.piece, 0.5f, 0.005f); }

// Three tiles across: 512 apart from 256, the third (a narrower piece) 128 closer.
float RowX(int i) { return 512.0f * static_cast<float>(i) + 256.0f - (i == 2 ? 128.0f : 0.0f); }

void PreRoll() {
  for (int i = 0; i < g_StageFrame; ++i) {
    UpdateList(g_FarBackGroundList);
    UpdateList(g_MiddleBackGroundList);
    UpdateList(g_NearBackGroundList);
    if (g_Stage == 6) ApplyStage6Scroll(i);
  }
}

// --- Editor branch.

int g_TexturesStage = 0;  // the stage whose pictures are loaded (0: none)
int g_TexturesHeroine = 0;
int g_TexturesVariant = -1;

void EditorTextures(int heroine, int variant) {
  if (g_Stage != g_TexturesStage) {
    if (g_TexturesStage != 0) ReleaseStageTextures();
    LoadStgTextures();
  } else if (heroine != g_TexturesHeroine || variant != g_TexturesVariant) {
    // The set that is loaded goes, not the one chosen now: each heroine and
    // special fills slots of her own.
    ReleaseHeroineTextures(g_TexturesHeroine, g_TexturesVariant);
    LoadHeroineTexturesFromPack();
  }
  g_TexturesStage = g_Stage;
  g_TexturesHeroine = heroine;
  g_TexturesVariant = variant;
}

// The editor's live enemies, merged by spawn time, become the table's
// records from 0 on, in play units.
void RebuildTableFromEditorLists() {
  const std::size_t room = g_StageEnemyTable.size() < kEditorTailStart ? g_StageEnemyTable.size() : kEditorTailStart;
  std::size_t next = 0;
  for (Task* enemy : LiveEnemiesBySpawnTime(static_cast<int>(room))) {
    Enemy& record = g_StageEnemyTable[next++];
    record = *RecordOfEnemy(enemy);
    ConvertToPlayUnits(record);
  }
}

void CopyEditPageTail() {
  const int count = g_Stage >= 4 ? 20 : 10;
  for (int i = 0; i < count; ++i) {
    const std::size_t from = static_cast<std::size_t>(kEditPageTailStart + i);
    const std::size_t to = static_cast<std::size_t>(kEditorTailStart + i);
    if (from >= g_EditPage.size() || to >= g_StageEnemyTable.size()) break;
    g_StageEnemyTable[to] = g_EditPage[from];
    ConvertToPlayUnits(g_StageEnemyTable[to]);
  }
}

// The editor's page comes back with the registered enemies placed again.
void RestoreEditorPage() {
  ChangeState(GameState::EditorRegister, 1, 2);
  const std::size_t n = g_RegisteredEnemies.size() < 500 ? g_RegisteredEnemies.size() : 500;
  for (std::size_t i = 0; i < n; ++i) {
    Enemy& record = g_RegisteredEnemies[i];
    if (record.inUse == 0) continue;
    MakeLiveEnemy(record);
  }
}

}  // namespace

bool EndRunningSpecial(int heroine, int variant) {
  bool tookBack = false;
  // The power-up's bonus is added some frames after the release, and a
  // continuing run keeps the values: it goes back only when it was given.
  if (heroine == 1 && variant == 0) tookBack = TakeBackPowerUpBonus();
  if (heroine == 2 && variant == 0) {
    while (g_ArsMagnaSpilitList != nullptr && !g_ArsMagnaSpilitList->Empty() &&
           static_cast<ArsMagnaSpilit*>(g_ArsMagnaSpilitList->First())->wideFormation != 0) {
      DeleteTask(g_ArsMagnaSpilitList->First());
    }
    g_PlayerDate.spiritCount = 0;
  }
  return tookBack;
}

int BossApproachFrame(int stage) {
  static constexpr int kFrames[6] = {10688, 10400, 11300, 12900, 13200, 14300};
  return stage >= 1 && stage <= 6 ? kFrames[stage - 1] : 0;
}

int StageListsOf(int stage, TaskList** out) {
  int n = 0;
  auto add = [&](TaskList* l) { out[n++] = l; };
  switch (stage) {
    case 1:
      add(g_BossList);
      add(g_LMDList);
      break;
    case 2:
      for (TaskList* l : {g_SecondBossList, g_JewelList, g_ButterflyBulletList, g_RocketPunchList, g_LaserTypeAList}) add(l);
      break;
    case 3:
      for (TaskList* l : {g_ThirdBossList, g_AnchorList, g_WarpAnimeList}) add(l);
      break;
    case 4:
      add(g_FourthBossList);
      add(g_MirrorThorezList);
      break;
    case 5:
      for (TaskList* l : {g_CentipedeList, g_PartitionList, g_LaserTypeAList, g_WaterList, g_BitList,
                          g_FifthBossList, g_MissileList, g_MissileTargetList}) {
        add(l);
      }
      break;
    case 6:
      for (TaskList* l : {g_KnightList, g_BossList, g_LMDList, g_SixthBossList, g_BlackHoleList,
                          g_LanceList, g_FeatherList, g_DebrisList}) {
        add(l);
      }
      break;
    default:
      break;
  }
  return n;
}

int CommonListsOf(bool withBeat, bool withCards, TaskList** out) {
  int n = 0;
  auto add = [&](TaskList* l) { out[n++] = l; };
  for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList,
                      g_EnemyTypeEList, g_EnemyTypeFList, g_EBulletTypeAList, g_EBulletTypeBList,
                      g_EBulletTypeCList, g_EBulletTypeDList, g_EBulletTypeEList, g_PlayerShotList,
                      g_HitEffectList, g_ExplosionList, g_ItemPointList}) {
    add(l);
  }
  if (withCards) {
    add(g_ItemArcanaList);
    add(g_ItemArcanaPieceList);
  }
  add(g_ItemManaOneList);
  add(g_ItemManaTenList);
  if (withBeat) add(g_BeatList);
  for (TaskList* l : {g_MagicCircleList, g_NearBackGroundList, g_MiddleBackGroundList,
                      g_FarBackGroundList, g_PhotonParticleList, g_CrossGlareList, g_FireEffectList,
                      g_ShotEffectList, g_CircleEffectList, g_MagicBackGroundList, g_DamageEffectList}) {
    add(l);
  }
  return n;
}

void LayOutBackgrounds(int stage) {
  const bool nearLayer = g_QualityLevel < 2;
  switch (stage) {
    case 1:
    case 2:
    case 4: {
      const float farSpeed = stage == 4 ? 0.3f : 1.0f;
      const float middleSpeed = stage == 1 ? 2.0f : stage == 2 ? 1.6f : 1.0f;
      const float nearSpeed = stage == 1 ? 3.0f : stage == 2 ? 3.2f : 2.0f;
      for (int i = 0; i < 3; ++i) {
        const float x = RowX(i);
        Far({x, 240.0f, farSpeed, 0.0f, 0, i});
        Middle({x, 240.0f, middleSpeed, 0.0f, 0, i});
        if (nearLayer) Near({x, 240.0f, nearSpeed, 0.0f, 0, i});
      }
      break;
    }
    case 3:
      for (int i = 0; i < 3; ++i) {
        const float x = RowX(i);
        Far({x, 240.0f, 1.0f, 0.0f, 0, i});
        Near({x, 240.0f, 2.0f, 0.0f, 0, i});
      }
      Middle({1280.0f, 240.0f, 0.5f, 0.0f, 0, 0});
      break;
    case 5:
      for (int m = 0; m < 2; ++m) {
        for (int s = 0; s < 2; ++s) {
          const float y = 240.0f - 512.0f * static_cast<float>(m);
          const float x = 512.0f * static_cast<float>(s) + 240.0f - (s == 1 ? 128.0f : 0.0f);
          Far({x, y + 96.0f, 0.0f, -0.03f, m, s});
          Middle({x, y, 0.0f, -0.5f, m, s});
          Near({x, y, 0.0f, -1.0f, m, s});
        }
      }
      break;
    case 6:
      for (int c = 0; c < 3; ++c) {
        const float x = 512.0f * static_cast<float>(c) + 256.0f;
        if (c < 2) Far({x, 240.0f, 0.012f, 0.0f, c, 0});
        Middle({672.0f * static_cast<float>(c) + 336.0f, 316.0f, 1.0f, 0.0f, c, 0});
        if (nearLayer) Near({x, 240.0f, 2.0f, 0.0f, c, 0});
      }
      break;
    default:
      break;
  }
}

void StartStage() {
  const int heroine = SelectedHeroine();
  const int variant = SelectedArsMagnaVariant();
  if (g_EditorMode) {
    EditorTextures(heroine, variant);
    RebuildTableFromEditorLists();
    CopyEditPageTail();
  } else if (g_QualityLevel == 3) {
    LoadEnemyDataFromFile();
  }
  for (Enemy& child : g_ChildEnemyRecords) child.Reset();

  if (g_RunContinues == 0) {
    SeedForFreshStart();
    ClearEveryStagesLists();
    ClearList(g_PlayerTaskList);
    ClearCommonLists(true, true);
    ForgetEarlierHeroines();
    CreateHeroinePools(heroine, variant, true);
    g_ContinuesLeft = g_ContinueAllowance;
    if (g_EditorMode) ParamsFromEditUnits(g_ParamEditTable, g_SaveData.heroineParams);
    g_PlayerDate.SetHeroine(heroine);
    g_PlayerDate.ApplyParamColumn(g_SaveData.heroineParams, heroine - 1);
    // A new game has no spirits, whatever way the last one was left.
    g_PlayerDate.spiritCount = 0;
    // Fresh values hold no power-up bonus to take back.
    g_PowerUpBonusGiven = 0;
    if (g_EditorMode && !g_SaveData.WriteSystemBlock()) TellSaveFailed(SaveFile::System);
    g_PlayerDate.Start();
    if (void* slot = PlayerTask::PoolTake()) {
      ::new (slot) PlayerTask(g_PlayerDate.position[0], g_PlayerDate.position[1]);
    }
    MakeBeat();
    g_LifeCeiling = 100.0f;
    g_ScoreMilestone = 1;
    g_BeatMilestone = 0;
    g_RunMaxBeat = 0;
    g_HitThisRun = 0;
  } else {
    CreateHeroinePools(heroine, variant, false);
    g_PlayerDate.Start();
    ClearStageLists();
    ClearCommonLists(false, true);
  }

  ResetStageState();
  g_SaveData.LoadStageFile();
  LayOutBackgrounds(g_Stage);
  if (g_StartAtBoss) {
    g_StageClock = g_StageFrame = BossApproachFrame(g_Stage);
    g_BeatHold = 1;
  }
  PreRoll();
  if (g_PracticeMode == 0) g_RunContinues = 1;
  if (g_Stage == 6) g_RunContinues = 0;
}

void ResetStageTasks() {
  const int heroine = SelectedHeroine();
  const int variant = SelectedArsMagnaVariant();
  if (g_RunContinues) {
    if (heroine == 2) ClearList(g_ArsMagnaMeteorList);
    if (heroine == 3) ClearList(g_ArsMagnaDSpiralList);
    ClearStageLists();
    ClearCommonLists(false, false);
  } else {
    // The recording of a finished game stays until a new game starts: the
    // end-of-game menu offers to save it after this.
    if (g_ReplayPlaying) RestoreReplaySavedValues();
    if (heroine == 2) {
      g_PlayerDate.spiritCount = 0;
      ClearList(g_ArsMagnaMeteorList);
      ClearList(g_ArsMagnaSpilitList);
    } else if (heroine == 3) {
      ClearList(g_ArsMagnaDSpiralList);
    }
    ClearList(g_PlayerTaskList);
    ClearCommonLists(true, true);
    ClearStageLists();
    if (g_Stage == 6) ClearList(g_WarpAnimeList);
  }

  if (g_ArsMagnaTimer > 1) EndRunningSpecial(heroine, variant);

  if (heroine == 1) {
    if (variant != 0) {
      DestroyHeroinePool(&g_ArsMagnaBlackList);
      DestroyHeroinePool(&g_ArsMagnaMiniBlackList);
    }
    DestroyHeroinePool(&g_PSSCircleSioraList);
    DestroyHeroinePool(&g_PSSSioraList);
  } else if (heroine == 2) {
    ClearSpilitBullets();
    DestroyHeroinePool(&g_PSSCircleLapisList);
  } else if (heroine == 3) {
    DestroyHeroinePool(&g_PSSCircleThorezList);
    DestroyHeroinePool(&g_PSSThorezList);
  }

  if (g_EditorMode) {
    const std::size_t n = g_StageEnemyTable.size() < 500 ? g_StageEnemyTable.size() : 500;
    for (std::size_t i = 0; i < n; ++i) g_StageEnemyTable[i].Reset();
    RestoreEditorPage();
  } else {
    g_StageEnemyTable.clear();
    g_StageEnemyTable.shrink_to_fit();
    g_StageEnemyCount = 0;
  }
}
