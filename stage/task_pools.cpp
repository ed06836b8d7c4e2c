/*
 * Owns the pools the stage's objects live in. Two tables tie the address of a global list pointer
 * to a capacity and a slot size, and creation, lookup and teardown work from those rows.
 * CreateGamePools makes the game pools together, while a heroine's pools are made and destroyed
 * singly by address. A null global means that the pool does not exist, and the list helpers at the
 * end skip it. Objects can stand on slots of a pool other than their list's own, so lists are
 * emptied before the pools behind them are freed.
 */
#include "stage/task_pools.h"

#include "boss/boss.h"
#include "core/task_list.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/laser_type_a.h"
#include "enemy/lmd.h"
#include "enemy/partition_water_mirror.h"
#include "enemy/stage_enemies.h"
#include "player/ars_magna_black.h"
#include "player/ars_magna_dspiral.h"
#include "player/ars_magna_meteor.h"
#include "player/ars_magna_spilit.h"
#include "player/player_shot.h"
#include "player/player_task.h"
#include "player/pss_circle_lapis.h"
#include "player/pss_circle_siora.h"
#include "player/pss_circle_thorez.h"
#include "player/pss_siora.h"
#include "stage/background_tiles.h"
#include "stage/beat.h"
#include "stage/debris.h"
#include "stage/effects.h"
#include "stage/ending_letter.h"
#include "stage/items.h"
#include "stage/magic_back_ground.h"
#include "stage/magic_circle.h"
#include "stage/warp_anime.h"

// Globals of the game pools: null until CreateGamePools runs and again after DestroyAllPools. The
// tables keep the addresses of these pointers, not their values, so a pool can be replaced while
// its row stays constant.
TaskList* g_EnemyTypeAList = nullptr;
TaskList* g_EnemyTypeBList = nullptr;
TaskList* g_EnemyTypeCList = nullptr;
TaskList* g_EnemyTypeDList = nullptr;
TaskList* g_EnemyTypeEList = nullptr;
// Stage 4 uses these objects as walls: enemies and bullets are tested against them in the world
// update.
TaskList* g_EnemyTypeFList = nullptr;
// The slots are kEBulletTypeASlotSize bytes, not the class's own sizeof. Class-B bullets can stand
// on them, so this pool must outlive the bullets in g_EBulletTypeBList.
TaskList* g_EBulletTypeAList = nullptr;
TaskList* g_EBulletTypeBList = nullptr;
TaskList* g_EBulletTypeCList = nullptr;
TaskList* g_EBulletTypeDList = nullptr;
TaskList* g_EBulletTypeEList = nullptr;
TaskList* g_ButterflyBulletList = nullptr;
TaskList* g_RocketPunchList = nullptr;
// One slot, so a second player object cannot exist beside the first.
TaskList* g_PlayerTaskList = nullptr;
TaskList* g_PlayerShotList = nullptr;
TaskList* g_HitEffectList = nullptr;
TaskList* g_ExplosionList = nullptr;
// The largest capacity of the tables, 12000.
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
// Shared by stages 1 and 6, which both move and hit the objects in it.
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
// The walls of stage 5, at most ten at a time.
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

// Globals of the heroine pools. CreateGamePools leaves them alone, so during play those of the
// other heroines can be null and code that walks them must allow for it.
TaskList* g_ArsMagnaBlackList = nullptr;
TaskList* g_ArsMagnaMiniBlackList = nullptr;
TaskList* g_PSSCircleSioraList = nullptr;
TaskList* g_PSSSioraList = nullptr;
// Shots on this pool's slots can be linked into g_PlayerShotList, so freeing the pool first would
// leave that list pointing into freed memory.
TaskList* g_SpilitBulletList = nullptr;
TaskList* g_PSSCircleLapisList = nullptr;
TaskList* g_PSSCircleThorezList = nullptr;
TaskList* g_PSSThorezList = nullptr;

namespace {
// Slot size of a class that has not come yet: its pool gets no slots.
constexpr int kNotBuilt = 0;
}  // namespace

// Capacities: how many objects of the class can exist at once.
const std::array<PoolSpec, kGamePoolCount> kGamePools = {{
    {"EnemyTypeA", &g_EnemyTypeAList, 500, static_cast<int>(sizeof(EnemyTypeA))},
    {"EnemyTypeB", &g_EnemyTypeBList, 500, static_cast<int>(sizeof(EnemyTypeB))},
    {"EnemyTypeC", &g_EnemyTypeCList, 500, static_cast<int>(sizeof(EnemyTypeC))},
    {"EnemyTypeD", &g_EnemyTypeDList, 500, static_cast<int>(sizeof(EnemyTypeD))},
    {"EnemyTypeE", &g_EnemyTypeEList, 500, static_cast<int>(sizeof(EnemyTypeE))},
    {"EnemyTypeF", &g_EnemyTypeFList, 500, static_cast<int>(sizeof(EnemyTypeF))},
    {"EBulletTypeA", &g_EBulletTypeAList, 10000, kEBulletTypeASlotSize},
    {"EBulletTypeB", &g_EBulletTypeBList, 500, static_cast<int>(sizeof(EBulletTypeB))},
    {"EBulletTypeC", &g_EBulletTypeCList, 1000, static_cast<int>(sizeof(EBulletTypeC))},
    {"EBulletTypeD", &g_EBulletTypeDList, 1000, static_cast<int>(sizeof(EBulletTypeD))},
    {"EBulletTypeE", &g_EBulletTypeEList, 10000, static_cast<int>(sizeof(EBulletTypeE))},
    {"ButterflyBullet", &g_ButterflyBulletList, 5000, kNotBuilt},
    {"RocketPunch", &g_RocketPunchList, 20, kNotBuilt},
    {"PlayerTask", &g_PlayerTaskList, 1, static_cast<int>(sizeof(PlayerTask))},
    {"PlayerShot", &g_PlayerShotList, 500, static_cast<int>(sizeof(PlayerShot))},
    {"HitEffect", &g_HitEffectList, 1500, static_cast<int>(sizeof(HitEffect))},
    {"Explosion", &g_ExplosionList, 2000, static_cast<int>(sizeof(Explosion))},
    {"ItemPoint", &g_ItemPointList, 12000, static_cast<int>(sizeof(ItemPoint))},
    {"ItemArcana", &g_ItemArcanaList, 500, static_cast<int>(sizeof(ItemArcana))},
    {"ItemArcanaPiece", &g_ItemArcanaPieceList, 500, static_cast<int>(sizeof(ItemArcanaPiece))},
    {"ItemManaOne", &g_ItemManaOneList, 50, static_cast<int>(sizeof(ItemManaOne))},
    {"ItemManaTen", &g_ItemManaTenList, 50, static_cast<int>(sizeof(ItemManaTen))},
    {"Beat", &g_BeatList, 1, static_cast<int>(sizeof(Beat))},
    {"magicCircle", &g_MagicCircleList, 50, static_cast<int>(sizeof(magicCircle))},
    {"Letter", &g_LetterList, 2, kNotBuilt},
    {"NearBackGround", &g_NearBackGroundList, 7, static_cast<int>(sizeof(NearBackGround))},
    {"MiddleBackGround", &g_MiddleBackGroundList, 7, static_cast<int>(sizeof(MiddleBackGround))},
    {"FarBackGround", &g_FarBackGroundList, 7, static_cast<int>(sizeof(FarBackGround))},
    {"Boss", &g_BossList, 2, static_cast<int>(sizeof(Boss))},
    {"SecondBoss", &g_SecondBossList, 2, kNotBuilt},
    {"ThirdBoss", &g_ThirdBossList, 2, kNotBuilt},
    {"FourthBoss", &g_FourthBossList, 14, kNotBuilt},
    {"FifthBoss", &g_FifthBossList, 2, kNotBuilt},
    {"SixthBoss", &g_SixthBossList, 3, kNotBuilt},
    {"Jewel", &g_JewelList, 30, kNotBuilt},
    {"Anchor", &g_AnchorList, 200, kNotBuilt},
    {"LMD", &g_LMDList, 300, static_cast<int>(sizeof(LMD))},
    {"Centipede", &g_CentipedeList, 1000, kNotBuilt},
    {"Partition", &g_PartitionList, 10, static_cast<int>(sizeof(Partition))},
    {"Water", &g_WaterList, 1, static_cast<int>(sizeof(Water))},
    {"Bit", &g_BitList, 20, kNotBuilt},
    {"BlackHole", &g_BlackHoleList, 5, kNotBuilt},
    {"Lance", &g_LanceList, 100, kNotBuilt},
    {"Feather", &g_FeatherList, 2000, kNotBuilt},
    {"Knight", &g_KnightList, 20, kNotBuilt},
    {"Missile", &g_MissileList, 1000, kNotBuilt},
    {"MissileTarget", &g_MissileTargetList, 200, kNotBuilt},
    {"PhotonParticle", &g_PhotonParticleList, 5000, static_cast<int>(sizeof(PhotonParticle))},
    {"CrossGlare", &g_CrossGlareList, 500, static_cast<int>(sizeof(CrossGlare))},
    {"FireEffect", &g_FireEffectList, 500, static_cast<int>(sizeof(FireEffect))},
    {"ShotEffect", &g_ShotEffectList, 500, static_cast<int>(sizeof(ShotEffect))},
    {"ArsMagnaMeteor", &g_ArsMagnaMeteorList, 30, static_cast<int>(sizeof(ArsMagnaMeteor))},
    {"CircleEffect", &g_CircleEffectList, 50, static_cast<int>(sizeof(CircleEffect))},
    {"ArsMagnaSpilit", &g_ArsMagnaSpilitList, 4, static_cast<int>(sizeof(ArsMagnaSpilit))},
    {"ArsMagnaDSpiral", &g_ArsMagnaDSpiralList, 1, static_cast<int>(sizeof(ArsMagnaDSpiral))},
    {"LaserTypeA", &g_LaserTypeAList, 200, static_cast<int>(sizeof(LaserTypeA))},
    {"MagicBackGround", &g_MagicBackGroundList, 120, static_cast<int>(sizeof(MagicBackGround))},
    {"WarpAnime", &g_WarpAnimeList, 50, static_cast<int>(sizeof(WarpAnime))},
    {"Debris", &g_DebrisList, 300, static_cast<int>(sizeof(Debris))},
    {"DamageEffect", &g_DamageEffectList, 2000, static_cast<int>(sizeof(DamageEffect))},
    {"MirrorThorez", &g_MirrorThorezList, 10, static_cast<int>(sizeof(MirrorThorez))},
    {"EndingLetter", &g_EndingLetterList, 30, static_cast<int>(sizeof(EndingLetter))},
}};

// Rows for pools made on demand through CreateHeroinePool; DestroyAllPools frees whichever of them
// exist.
const std::array<PoolSpec, kHeroinePoolCount> kHeroinePools = {{
    {"ArsMagnaBlack", &g_ArsMagnaBlackList, 1, static_cast<int>(sizeof(ArsMagnaBlack))},  // heroine 1, first special
    {"ArsMagnaMiniBlack", &g_ArsMagnaMiniBlackList, 20, static_cast<int>(sizeof(ArsMagnaMiniBlack))},  // heroine 1, first special
    {"PSSCircleSiora", &g_PSSCircleSioraList, 20, static_cast<int>(sizeof(PSSCircleSiora))},  // heroine 1
    {"PSSSiora", &g_PSSSioraList, 10, static_cast<int>(sizeof(PSSSiora))},  // heroine 1
    {"SpilitBullet", &g_SpilitBulletList, 1000, static_cast<int>(sizeof(SpilitBullet))},  // heroine 2, second special
    {"PSSCircleLapis", &g_PSSCircleLapisList, 1, static_cast<int>(sizeof(PSSCircleLapis))},  // heroine 2
    {"PSSCircleThorez", &g_PSSCircleThorezList, 1, static_cast<int>(sizeof(PSSCircleThorez))},  // heroine 3
    {"PSSThorez", &g_PSSThorezList, 32, static_cast<int>(sizeof(PSSThorez))},  // heroine 3
}};

namespace {

// The caller owns the returned list and has to store it in the row's global, where FreePool later
// finds it.
TaskList* MakePool(const PoolSpec& spec) {
  // A row with slot size 0 still gets a real list, only with no slots: walks over it do nothing
  // and Take returns null. The row's capacity is not used, so ButterflyBullet's 5000 yields 0
  // slots.
  if (spec.slotSize == kNotBuilt) return new TaskList(static_cast<int>(sizeof(Move)), 0);
  return new TaskList(spec.slotSize, spec.capacity);
}

// Empties the pool (object destructors run) and frees it.
void FreePool(TaskList** list) {
  // Null covers a pool that was not made or is already freed. The first CreateGamePools depends on
  // this, since the globals are still null then.
  if (*list == nullptr) return;
  (*list)->Clear();
  // Runs after Clear, because the destructors need the slots they stand on. The global is then set
  // to null so that the list helpers skip it.
  delete *list;
  *list = nullptr;
}

// Objects may live in one list on a slot of another pool (class-B bullets
// on class A's), so every list is emptied before any pool is freed.
void ClearGamePools() {
  for (const PoolSpec& spec : kGamePools) ClearList(*spec.list);
}

}  // namespace

// Also serves to start afresh: existing objects are destroyed and the lists replaced, so TaskList
// and Task pointers kept from before the call dangle. Heroine pools stay in place.
void CreateGamePools() {
  // A separate pass, not left to FreePool in the loop. The EBulletTypeA row comes before
  // EBulletTypeB, so the loop would free class A's slots first and then run the destructors of
  // class-B bullets in freed memory.
  ClearGamePools();
  for (const PoolSpec& spec : kGamePools) {
    // Frees the old pool before the assignment overwrites the last pointer to it.
    FreePool(spec.list);
    *spec.list = MakePool(spec);
  }
}

void DestroyAllPools() {
  // This empties g_PlayerShotList too, so no spirit shot is left there when the loop over the
  // heroine rows frees the pool those shots stand on.
  ClearGamePools();
  for (const PoolSpec& spec : kGamePools) FreePool(spec.list);
  for (const PoolSpec& spec : kHeroinePools) FreePool(spec.list);
}

// Compares the address of the global, not the pool it points to. The lookup therefore works while
// the global is null, and a local copy of a pool pointer is not found. The result points into the
// constant tables and is not to be freed.
const PoolSpec* FindPoolSpec(TaskList** list) {
  for (const PoolSpec& spec : kGamePools) {
    if (spec.list == list) return &spec;
  }
  for (const PoolSpec& spec : kHeroinePools) {
    if (spec.list == list) return &spec;
  }
  return nullptr;
}

void CreateHeroinePool(TaskList** list) {
  const PoolSpec* spec = FindPoolSpec(list);
  // An address outside the tables must return before the destroy call, which would delete whatever
  // a stray pointer holds.
  if (spec == nullptr) return;
  // Goes through DestroyHeroinePool rather than FreePool so that spirit shots are cleared before
  // their slots go. A second create thus gives a new, empty pool.
  DestroyHeroinePool(list);
  *list = MakePool(*spec);
}

// Does no lookup: the address is taken as given, and a null pool is accepted.
void DestroyHeroinePool(TaskList** list) {
  // Spirit shots fly in the heroine's shot list on slots of their own pool.
  if (list == &g_SpilitBulletList) ClearSpilitBullets();
  FreePool(list);
}

// Skipping null lets callers name a heroine's list without checking whether it was made.
void UpdateList(TaskList* list) {
  if (list != nullptr) list->UpdateAll();
}

void PostUpdateList(TaskList* list) {
  if (list != nullptr) list->PostUpdateAll();
}

// Empties the list but keeps the pool for new objects.
void ClearList(TaskList* list) {
  if (list != nullptr) list->Clear();
}
