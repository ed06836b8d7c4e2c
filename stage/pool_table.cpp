// The capacity table of every pool: it names each class's size, so it
// lives above every floor whose classes it sizes.
#include "world/task_pools.h"

#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/fifth_boss_bit.h"
#include "boss/fifth_boss_missile.h"
#include "boss/fourth_boss.h"
#include "boss/second_boss.h"
#include "boss/second_boss_butterfly.h"
#include "boss/second_boss_jewel.h"
#include "boss/second_boss_rocket_punch.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/task_list.h"
#include "enemy/anchor.h"
#include "enemy/black_hole.h"
#include "enemy/centipede.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/feather.h"
#include "enemy/knight.h"
#include "enemy/lance.h"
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
#include "stage/ending_letter.h"
#include "stage/magic_back_ground.h"
#include "world/beat.h"
#include "world/debris.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/magic_circle.h"
#include "world/warp_anime.h"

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
    {"ButterflyBullet", &g_ButterflyBulletList, 5000, static_cast<int>(sizeof(ButterflyBullet))},
    {"RocketPunch", &g_RocketPunchList, 20, static_cast<int>(sizeof(RocketPunch))},
    {"PlayerTask", &g_PlayerTaskList, 1, static_cast<int>(sizeof(PlayerTask))},
    {"PlayerShot", &g_PlayerShotList, 500, static_cast<int>(sizeof(PlayerShot))},
    {"HitEffect", &g_HitEffectList, 1500, static_cast<int>(sizeof(HitEffect))},
    {"Explosion", &g_ExplosionList, 2000, static_cast<int>(sizeof(Explosion))},
    {"ItemPoint", &g_ItemPointList, kPointItemSlots, static_cast<int>(sizeof(ItemPoint))},
    {"ItemArcana", &g_ItemArcanaList, 500, static_cast<int>(sizeof(ItemArcana))},
    {"ItemArcanaPiece", &g_ItemArcanaPieceList, 500, static_cast<int>(sizeof(ItemArcanaPiece))},
    {"ItemManaOne", &g_ItemManaOneList, kManaItemSlots, static_cast<int>(sizeof(ItemManaOne))},
    {"ItemManaTen", &g_ItemManaTenList, kManaItemSlots, static_cast<int>(sizeof(ItemManaTen))},
    {"Beat", &g_BeatList, 1, static_cast<int>(sizeof(Beat))},
    {"magicCircle", &g_MagicCircleList, 50, static_cast<int>(sizeof(magicCircle))},
    {"Letter", &g_LetterList, 2, kLetterSlotSize},
    {"NearBackGround", &g_NearBackGroundList, 7, static_cast<int>(sizeof(NearBackGround))},
    {"MiddleBackGround", &g_MiddleBackGroundList, 7, static_cast<int>(sizeof(MiddleBackGround))},
    {"FarBackGround", &g_FarBackGroundList, 7, static_cast<int>(sizeof(FarBackGround))},
    {"Boss", &g_BossList, 2, static_cast<int>(sizeof(Boss))},
    {"SecondBoss", &g_SecondBossList, 2, static_cast<int>(sizeof(SecondBoss))},
    {"ThirdBoss", &g_ThirdBossList, 2, static_cast<int>(sizeof(ThirdBoss))},
    {"FourthBoss", &g_FourthBossList, 14, static_cast<int>(sizeof(FourthBoss))},
    {"FifthBoss", &g_FifthBossList, 2, static_cast<int>(sizeof(FifthBoss))},
    {"SixthBoss", &g_SixthBossList, 3, static_cast<int>(sizeof(SixthBoss))},
    {"Jewel", &g_JewelList, 30, static_cast<int>(sizeof(Jewel))},
    {"Anchor", &g_AnchorList, 200, static_cast<int>(sizeof(Anchor))},
    {"LMD", &g_LMDList, 300, static_cast<int>(sizeof(LMD))},
    {"Centipede", &g_CentipedeList, 1000, static_cast<int>(sizeof(Centipede))},
    {"Partition", &g_PartitionList, 10, static_cast<int>(sizeof(Partition))},
    {"Water", &g_WaterList, 1, static_cast<int>(sizeof(Water))},
    {"Bit", &g_BitList, 20, static_cast<int>(sizeof(Bit))},
    {"BlackHole", &g_BlackHoleList, 5, static_cast<int>(sizeof(BlackHole))},
    {"Lance", &g_LanceList, 100, static_cast<int>(sizeof(Lance))},
    {"Feather", &g_FeatherList, 2000, static_cast<int>(sizeof(Feather))},
    {"Knight", &g_KnightList, 20, static_cast<int>(sizeof(Knight))},
    {"Missile", &g_MissileList, 1000, static_cast<int>(sizeof(Missile))},
    {"MissileTarget", &g_MissileTargetList, 200, static_cast<int>(sizeof(MissileTarget))},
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

// Pools that exist only for the chosen heroine: CreateHeroinePools makes them at stage start from
// the same list addresses given here, and ResetStageTasks destroys most of them at stage end. A
// fresh game walks this whole table and destroys each row's pool, whoever played before, so a
// heroine pool left out of it would escape that sweep. Heroine 1 with variant 0, for example, gets
// just the 20 PSSCircleSiora and 10 PSSSiora slots; another variant adds the two ArsMagna pools.
// The row count must equal kHeroinePoolCount: an extra row fails to compile, while a missing one
// leaves a value-initialised entry that the sweep still visits.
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
