/*
 * Creates, empties and frees the object pools by walking two tables whose rows hold the address of
 * a list global. Working through that address lets one routine replace or null the global itself,
 * and a null global means the pool does not exist. Because an object may sit in one list on
 * another pool's slot, lists are emptied before the pools under them are freed.
 */
#include "world/task_pools.h"

#include "core/task_list.h"

TaskList* g_EnemyTypeAList = nullptr;
TaskList* g_EnemyTypeBList = nullptr;
TaskList* g_EnemyTypeCList = nullptr;
TaskList* g_EnemyTypeDList = nullptr;
TaskList* g_EnemyTypeEList = nullptr;
TaskList* g_EnemyTypeFList = nullptr;
TaskList* g_EBulletTypeAList = nullptr;
TaskList* g_EBulletTypeBList = nullptr;
TaskList* g_EBulletTypeCList = nullptr;
TaskList* g_EBulletTypeDList = nullptr;
TaskList* g_EBulletTypeEList = nullptr;
TaskList* g_ButterflyBulletList = nullptr;
TaskList* g_RocketPunchList = nullptr;
TaskList* g_PlayerTaskList = nullptr;
TaskList* g_PlayerShotList = nullptr;
TaskList* g_HitEffectList = nullptr;
TaskList* g_ExplosionList = nullptr;
TaskList* g_ItemPointList = nullptr;
TaskList* g_ItemArcanaList = nullptr;
TaskList* g_ItemArcanaPieceList = nullptr;
TaskList* g_ItemManaOneList = nullptr;
TaskList* g_ItemManaTenList = nullptr;
TaskList* g_BeatList = nullptr;
TaskList* g_MagicCircleList = nullptr;
TaskList* g_LetterList = nullptr;
TaskList* g_NearBackGroundList = nullptr;
TaskList* g_MiddleBackGroundList = nullptr;
TaskList* g_FarBackGroundList = nullptr;
TaskList* g_BossList = nullptr;
TaskList* g_SecondBossList = nullptr;
TaskList* g_ThirdBossList = nullptr;
TaskList* g_FourthBossList = nullptr;
TaskList* g_FifthBossList = nullptr;
TaskList* g_SixthBossList = nullptr;
TaskList* g_JewelList = nullptr;
TaskList* g_AnchorList = nullptr;
TaskList* g_LMDList = nullptr;
TaskList* g_CentipedeList = nullptr;
TaskList* g_PartitionList = nullptr;
TaskList* g_WaterList = nullptr;
TaskList* g_BitList = nullptr;
TaskList* g_BlackHoleList = nullptr;
TaskList* g_LanceList = nullptr;
TaskList* g_FeatherList = nullptr;
TaskList* g_KnightList = nullptr;
TaskList* g_MissileList = nullptr;
TaskList* g_MissileTargetList = nullptr;
TaskList* g_PhotonParticleList = nullptr;
TaskList* g_CrossGlareList = nullptr;
TaskList* g_FireEffectList = nullptr;
TaskList* g_ShotEffectList = nullptr;
TaskList* g_ArsMagnaMeteorList = nullptr;
TaskList* g_CircleEffectList = nullptr;
TaskList* g_ArsMagnaSpilitList = nullptr;
TaskList* g_ArsMagnaDSpiralList = nullptr;
TaskList* g_LaserTypeAList = nullptr;
TaskList* g_MagicBackGroundList = nullptr;
TaskList* g_WarpAnimeList = nullptr;
TaskList* g_DebrisList = nullptr;
TaskList* g_DamageEffectList = nullptr;
TaskList* g_MirrorThorezList = nullptr;
TaskList* g_EndingLetterList = nullptr;

TaskList* g_ArsMagnaBlackList = nullptr;
TaskList* g_ArsMagnaMiniBlackList = nullptr;
TaskList* g_PSSCircleSioraList = nullptr;
TaskList* g_PSSSioraList = nullptr;
TaskList* g_SpilitBulletList = nullptr;
TaskList* g_PSSCircleLapisList = nullptr;
TaskList* g_PSSCircleThorezList = nullptr;
TaskList* g_PSSThorezList = nullptr;

namespace {

TaskList* MakePool(const PoolSpec& spec) {
  // PoolSpec lists capacity before slotSize, the reverse of this argument order; both are ints, so
  // take care not to swap them.
  return new TaskList(spec.slotSize, spec.capacity);
}

// Empties the pool (object destructors run) and frees it.
void FreePool(TaskList** list) {
  // Lets the creation loop run the first time, when the globals are still null.
  if (*list == nullptr) return;
  (*list)->Clear();
  delete *list;
  *list = nullptr;
}

// Objects may live in one list on a slot of another pool (class-B bullets
// on class A's), so every list is emptied before any pool is freed.
void ClearGamePools() {
  // Only the game pools are covered; a heroine pool is emptied when it is freed.
  for (const PoolSpec& spec : kGamePools) ClearList(*spec.list);
}

}  // namespace

void CreateGamePools() {
  ClearGamePools();
  for (const PoolSpec& spec : kGamePools) {
    // By now the game lists are all empty, so replacing pools one at a time leaves no object on a
    // freed slot.
    FreePool(spec.list);
    *spec.list = MakePool(spec);
  }
}

void DestroyAllPools() {
  ClearGamePools();
  for (const PoolSpec& spec : kGamePools) FreePool(spec.list);
  // Spirit shots fly in g_PlayerShotList, which was emptied above, so their pool can go without
  // calling ClearSpilitBullets.
  for (const PoolSpec& spec : kHeroinePools) FreePool(spec.list);
}

const PoolSpec* FindPoolSpec(TaskList** list) {
  for (const PoolSpec& spec : kGamePools) {
    // Compares the addresses of the globals, not the pools they point to, so a row is found even
    // while its pool is null.
    if (spec.list == list) return &spec;
  }
  for (const PoolSpec& spec : kHeroinePools) {
    if (spec.list == list) return &spec;
  }
  return nullptr;
}

void CreateHeroinePool(TaskList** list) {
  const PoolSpec* spec = FindPoolSpec(list);
  // An address in neither table is ignored and its global left as it was.
  if (spec == nullptr) return;
  // Goes through DestroyHeroinePool rather than FreePool so that spirit shots leave the shot list
  // before their slots are freed.
  DestroyHeroinePool(list);
  *list = MakePool(*spec);
}

void DestroyHeroinePool(TaskList** list) {
  // Spirit shots fly in the heroine's shot list on slots of their own pool.
  if (list == &g_SpilitBulletList) ClearSpilitBullets();
  // Skips a null pool, but the spirit shots' clearing above has run by then whether or not their
  // pool exists.
  FreePool(list);
}

void UpdateList(TaskList* list) {
  if (list != nullptr) list->UpdateAll();
}

void PostUpdateList(TaskList* list) {
  if (list != nullptr) list->PostUpdateAll();
}

// Unlike FreePool, this keeps the pool and its global, so the list can be filled again.
void ClearList(TaskList* list) {
  if (list != nullptr) list->Clear();
}
