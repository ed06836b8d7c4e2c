// Every object pool of the game and the list global of each: one table of
// capacities, in the order the pools are created.
//
// The 62 game pools are made once by InitGame and live until shutdown; the
// eight heroine pools are made by StartStage for the heroine of the run and
// destroyed by ResetStageTasks (null while they do not exist).
#pragma once

#include <array>

class TaskList;

// --- The game pools, in creation order.
extern TaskList* g_EnemyTypeAList;
extern TaskList* g_EnemyTypeBList;
extern TaskList* g_EnemyTypeCList;
extern TaskList* g_EnemyTypeDList;
extern TaskList* g_EnemyTypeEList;
extern TaskList* g_EnemyTypeFList;
extern TaskList* g_EBulletTypeAList;
extern TaskList* g_EBulletTypeBList;
extern TaskList* g_EBulletTypeCList;
extern TaskList* g_EBulletTypeDList;
extern TaskList* g_EBulletTypeEList;
extern TaskList* g_ButterflyBulletList;
extern TaskList* g_RocketPunchList;
extern TaskList* g_PlayerTaskList;
extern TaskList* g_PlayerShotList;
extern TaskList* g_HitEffectList;
extern TaskList* g_ExplosionList;
extern TaskList* g_ItemPointList;
extern TaskList* g_ItemArcanaList;
extern TaskList* g_ItemArcanaPieceList;
extern TaskList* g_ItemManaOneList;
extern TaskList* g_ItemManaTenList;
extern TaskList* g_BeatList;
extern TaskList* g_MagicCircleList;  // class magicCircle
extern TaskList* g_LetterList;
// Slot size of the story scenes' page task, which lives on a floor above.
extern const int kLetterSlotSize;
extern TaskList* g_NearBackGroundList;
extern TaskList* g_MiddleBackGroundList;
extern TaskList* g_FarBackGroundList;
extern TaskList* g_BossList;
extern TaskList* g_SecondBossList;
extern TaskList* g_ThirdBossList;
extern TaskList* g_FourthBossList;
extern TaskList* g_FifthBossList;
extern TaskList* g_SixthBossList;
extern TaskList* g_JewelList;
extern TaskList* g_AnchorList;
extern TaskList* g_LMDList;
extern TaskList* g_CentipedeList;
extern TaskList* g_PartitionList;
extern TaskList* g_WaterList;
extern TaskList* g_BitList;
extern TaskList* g_BlackHoleList;
extern TaskList* g_LanceList;
extern TaskList* g_FeatherList;
extern TaskList* g_KnightList;
extern TaskList* g_MissileList;
extern TaskList* g_MissileTargetList;
extern TaskList* g_PhotonParticleList;
extern TaskList* g_CrossGlareList;
extern TaskList* g_FireEffectList;
extern TaskList* g_ShotEffectList;
extern TaskList* g_ArsMagnaMeteorList;
extern TaskList* g_CircleEffectList;
extern TaskList* g_ArsMagnaSpilitList;
extern TaskList* g_ArsMagnaDSpiralList;
extern TaskList* g_LaserTypeAList;
extern TaskList* g_MagicBackGroundList;
extern TaskList* g_WarpAnimeList;
extern TaskList* g_DebrisList;
extern TaskList* g_DamageEffectList;
extern TaskList* g_MirrorThorezList;
extern TaskList* g_EndingLetterList;

// --- The heroine's pools (null while they do not exist).
extern TaskList* g_ArsMagnaBlackList;
extern TaskList* g_ArsMagnaMiniBlackList;
extern TaskList* g_PSSCircleSioraList;
extern TaskList* g_PSSSioraList;
extern TaskList* g_SpilitBulletList;  // kept from a fresh start to the next
extern TaskList* g_PSSCircleLapisList;
extern TaskList* g_PSSCircleThorezList;
extern TaskList* g_PSSThorezList;

struct PoolSpec {
  const char* className;
  TaskList** list;
  int capacity;
  int slotSize;  // sizeof the class
};

inline constexpr int kGamePoolCount = 62;
// The item pools an enemy's drop fills: what a table may ask it to drop.
inline constexpr int kPointItemSlots = 12000;
inline constexpr int kManaItemSlots = 50;
inline constexpr int kHeroinePoolCount = 8;

// The game pools in creation order, and the heroine pools (the order of the
// heroine table is only for reference: StartStage creates them by heroine).
extern const std::array<PoolSpec, kGamePoolCount> kGamePools;
extern const std::array<PoolSpec, kHeroinePoolCount> kHeroinePools;

// Creates every game pool in table order (a pool that exists is emptied and
// freed first: tests call InitGame again).
void CreateGamePools();
// Destroys every pool, the heroine pools included, and sets the globals to
// null (shutdown).
void DestroyAllPools();

// A heroine pool by its list global: made from its table row; a pool that
// exists is destroyed first. DestroyHeroinePool empties the list, frees the
// pool and sets the global to null; a pool that does not exist is skipped.
void CreateHeroinePool(TaskList** list);
void DestroyHeroinePool(TaskList** list);

// The capacity-table row of a list global, or null.
const PoolSpec* FindPoolSpec(TaskList** list);

// Empties the spirit shots out of the heroine's shot list before their pool
// goes (defined with the spirits, above).
void ClearSpilitBullets();

// Null-safe walks: a list that does not exist is passed over.
void UpdateList(TaskList* list);
void PostUpdateList(TaskList* list);
void ClearList(TaskList* list);
