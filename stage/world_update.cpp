/*
 * Runs one frame of the stage world, entered through UpdateStgWorld. The field update comes first,
 * with objects, post-updates and wall tests; then come the special's hits, the player's hit,
 * destruction with the boss forms, and the defeat sequence. While g_ArsMagnaRequest or
 * g_BossTitleCardState is set, the field update is left out but the later steps still run. Most
 * steps pass through small wrappers that report to g_WorldTraceSink before they act, which makes
 * the order observable. Stage, heroine and variant are read once and handed down.
 */
#include "stage/world_update.h"

#include "boss/boss.h"
#include "boss/boss_defeat.h"
#include "boss/boss_forms.h"
#include "boss/fifth_boss.h"
#include "boss/fifth_boss_bit.h"
#include "boss/fourth_boss.h"
#include "boss/later_stage_boss.h"
#include "boss/second_boss.h"
#include "boss/second_boss_jewel.h"
#include "boss/second_boss_rocket_punch.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/task_list.h"
#include "enemy/anchor.h"
#include "enemy/centipede.h"
#include "enemy/enemy_bullet.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/enemy_contacts.h"
#include "enemy/enemy_task.h"
#include "enemy/knight.h"
#include "enemy/lance.h"
#include "player/ars_magna_control.h"
#include "player/player_task.h"
#include "stage/hit_resolution.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

// Null turns tracing off. A set sink is called before the step it names, so it sees the world as
// it was before that step.
WorldTraceSink g_WorldTraceSink = nullptr;

namespace {

const char* NameOf(TaskList* list) {
  // Must come before the loops: a null list would otherwise match the first row whose pool does
  // not exist and report that class's name.
  if (list == nullptr) return "?";
  for (const PoolSpec& spec : kGamePools) {
    if (*spec.list == list) return spec.className;
  }
  for (const PoolSpec& spec : kHeroinePools) {
    if (*spec.list == list) return spec.className;
  }
  return "?";
}

void Trace(const char* step, const char* what) {
  if (g_WorldTraceSink != nullptr) g_WorldTraceSink(step, what);
}

void Update(TaskList* list) {
  Trace("update", NameOf(list));
  UpdateList(list);
}

void PostUpdate(TaskList* list) {
  Trace("post", NameOf(list));
  PostUpdateList(list);
}

// For objects driven by a free function instead of UpdateAll; a move result of 0 deletes the
// object.
void Move(TaskList* list, int (*move)(Task*)) {
  Trace("move", NameOf(list));
  MoveEach(list, move);
}

void Call(const char* name, void (*fn)()) {
  Trace("call", name);
  fn();
}

void ForList(const char* name, void (*fn)(TaskList*), TaskList* list) {
  Trace(name, NameOf(list));
  fn(list);
}

void Destroy(TaskList* list) { ForList("destroy", ResolveEnemyDestruction, list); }
void HitEnemies(TaskList* list) { ForList("arsmagna enemies", ApplyArsMagnaToEnemies, list); }
void HitBoss(TaskList* list) { ForList("arsmagna boss", ApplyArsMagnaToBoss, list); }
void HitBullets(TaskList* list) { ForList("arsmagna bullets", ApplyArsMagnaToBullets, list); }

// Swaps the arguments: PairPass hands over the bullet first, StopBulletAtWall wants the wall
// first. The casts are unchecked, so the lists paired with it must hold EnemyTask walls and
// EnemyBullet objects.
int StopBullet(Task* bullet, Task* wall) {
  return StopBulletAtWall(static_cast<EnemyTask*>(wall), static_cast<EnemyBullet*>(bullet));
}

// The trace names the tested list, not the walls.
void Pairs(const char* name, TaskList* walls, TaskList* others, int (*test)(Task*, Task*)) {
  Trace(name, NameOf(others));
  PairPass(walls, others, test);
}

// The cast fits g_EBulletTypeEList alone. The result goes to MoveEach, so 0 removes the bullet.
int Reenter(Task* bullet) { return static_cast<EBulletTypeE*>(bullet)->ReenterThroughAnchor(); }

// A defeated boss ends play for the enemies although the game state may still be BossBattle.
bool InPlay() {
  return (g_GameState == GameState::StagePlay || g_GameState == GameState::BossBattle) &&
         g_BossDefeated == 0;
}

// Step 6: the enemy lists of the stage.
void UpdateEnemies(int stage) {
  // The order within a stage is part of the behaviour: later lists see what earlier ones did in
  // the same frame. Some lists get both an Update and a Move, and which comes first differs by
  // stage.
  switch (stage) {
    case 1:
      Update(g_EnemyTypeBList);
      Update(g_EnemyTypeCList);
      Update(g_EnemyTypeEList);
      Update(g_EnemyTypeDList);
      Update(g_EnemyTypeAList);
      Move(g_BossList, MoveBoss);
      Update(g_LMDList);
      break;
    case 2:
      Update(g_JewelList);
      Move(g_JewelList, MoveJewel);
      Update(g_EnemyTypeAList);
      Update(g_EnemyTypeBList);
      Update(g_EnemyTypeCList);
      Update(g_EnemyTypeDList);
      Update(g_EnemyTypeEList);
      Update(g_SecondBossList);
      Move(g_SecondBossList, MoveSecondBoss);
      Update(g_ButterflyBulletList);
      Move(g_RocketPunchList, MoveRocketPunch);
      Update(g_LaserTypeAList);
      break;
    case 3:
      Update(g_EnemyTypeEList);
      Update(g_EnemyTypeBList);
      Update(g_EnemyTypeCList);
      Update(g_EnemyTypeDList);
      Update(g_EnemyTypeAList);
      Update(g_ThirdBossList);
      Move(g_ThirdBossList, MoveThirdBoss);
      // Runs ahead of this frame's Update of the bullets and anchors, so it works on them as the
      // previous frame left them.
      Move(g_EBulletTypeEList, Reenter);
      Update(g_AnchorList);
      Move(g_AnchorList, MoveAnchor);
      Update(g_WarpAnimeList);
      break;
    case 4:
      Update(g_EnemyTypeDList);
      Update(g_EnemyTypeEList);
      Update(g_EnemyTypeFList);
      Update(g_EnemyTypeAList);
      Update(g_EnemyTypeBList);
      Update(g_EnemyTypeCList);
      Update(g_MirrorThorezList);
      Update(g_FourthBossList);
      Move(g_FourthBossList, MoveFourthBoss);
      break;
    case 5:
      Update(g_EnemyTypeAList);
      Update(g_EnemyTypeBList);
      Update(g_EnemyTypeCList);
      Update(g_EnemyTypeDList);
      Move(g_CentipedeList, MoveCentipede);
      Update(g_PartitionList);
      Update(g_EnemyTypeFList);
      // The engine's update first: FifthBoss::ArmCounter reads the action
      // it has just chosen.
      Update(g_FifthBossList);
      Move(g_FifthBossList, MoveFifthBoss);
      Move(g_BitList, MoveBit);
      Update(g_WaterList);
      Update(g_LaserTypeAList);
      Update(g_MissileTargetList);
      Update(g_MissileList);
      break;
    case 6:
      Update(g_EnemyTypeDList);
      Update(g_EnemyTypeCList);
      Update(g_EnemyTypeAList);
      Update(g_EnemyTypeBList);
      Update(g_EnemyTypeEList);
      Move(g_KnightList, MoveKnight);
      Update(g_WarpAnimeList);
      Move(g_BossList, MoveBoss);
      // The move comes before the update here, the reverse of the fifth boss.
      Move(g_SixthBossList, MoveSixthBoss);
      Update(g_SixthBossList);
      Update(g_LMDList);
      Update(g_LanceList);
      Move(g_LanceList, MoveLance);
      Update(g_FeatherList);
      break;
    default:
      break;
  }
}

TaskList* const* BulletLists() {
  // Static storage, refilled on every call because pools can be replaced. The next call overwrites
  // what an earlier result points to.
  static TaskList* lists[5];
  lists[0] = g_EBulletTypeAList;
  lists[1] = g_EBulletTypeBList;
  lists[2] = g_EBulletTypeCList;
  lists[3] = g_EBulletTypeDList;
  lists[4] = g_EBulletTypeEList;
  return lists;
}

void UpdateField(int stage, int heroine, int variant) {
  if (stage == 6 && InPlay()) Update(g_BlackHoleList);
  if (g_PlayerAlive) {
    Update(g_PlayerTaskList);
  } else {
    // A downed heroine gets no task update; her shared state is moved on here instead.
    SinkDownedHeroine(g_PlayerDate);
  }
  Update(g_PlayerShotList);
  if (heroine == 1) {
    Update(g_PSSCircleSioraList);
    Update(g_PSSSioraList);
  } else if (heroine == 2) {
    Update(g_PSSCircleLapisList);
    // These slots belong to heroine 2's variant 0, so the list is touched for that pairing alone.
    if (variant == 0) Update(g_SpilitBulletList);
  } else if (heroine == 3) {
    Update(g_PSSCircleThorezList);
    Update(g_PSSThorezList);
  }
  if (heroine == 2 && variant == 0) Update(g_ArsMagnaSpilitList);
  if (InPlay()) UpdateEnemies(stage);
  // The loop calls First() itself, without the null check of UpdateList, so the list is tested
  // here. It does not depend on InPlay(), so the contacts go on after the boss is defeated.
  if (stage == 4 && g_EnemyTypeEList != nullptr) {
    Trace("contacts", "EnemyTypeE");
    // t->next is read after the call, so the contact check must not delete the enemy it is given.
    for (Task* t = g_EnemyTypeEList->First(); t != g_EnemyTypeEList->ActiveSentinel(); t = t->next) {
      CheckEnemyTypeEContacts(t);
    }
  }
  TaskList* const* bullets = BulletLists();
  for (int i = 0; i < 5; ++i) Update(bullets[i]);
  // Unlike InPlay(), this does not look at g_BossDefeated: a living player still gets the
  // post-update after the boss has fallen.
  if ((g_GameState == GameState::StagePlay || g_GameState == GameState::BossBattle) && g_PlayerAlive) {
    PostUpdate(g_PlayerTaskList);
    PostUpdate(g_PlayerShotList);
  }
  if (heroine == 1) {
    PostUpdate(g_PSSSioraList);
  } else if (heroine == 2) {
    PostUpdate(g_PSSCircleLapisList);
    if (variant == 0) PostUpdate(g_SpilitBulletList);
  } else if (heroine == 3) {
    PostUpdate(g_PSSCircleThorezList);
  }
  for (int i = 0; i < 5; ++i) {
    TaskList* list = bullets[i];
    // Traced before the null check, so a missing list still shows up in the trace, as "?".
    Trace("bounce", NameOf(list));
    if (list == nullptr) continue;
    for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
      static_cast<EnemyBullet*>(t)->BounceOnWalls();
    }
  }
  // With a time step of 0 the wall tests are skipped, while the updates above have still been
  // called.
  if (g_TimeStep != 0) {
    if (stage == 4) {
      Pairs("walls", g_EnemyTypeFList, g_EnemyTypeAList, PushEnemyOutOfWall);
      Pairs("walls", g_EnemyTypeFList, g_EnemyTypeBList, PushEnemyOutOfWall);
      Pairs("walls", g_EnemyTypeFList, g_EnemyTypeCList, PushEnemyOutOfWall);
      Pairs("walls", g_EnemyTypeFList, g_EnemyTypeDList, PushEnemyOutOfWall);
      // EnemyTypeE has a push function of its own; the other four classes share one.
      Pairs("walls", g_EnemyTypeFList, g_EnemyTypeEList, PushEnemyTypeEOutOfWall);
      for (int i = 0; i < 5; ++i) Pairs("walls", g_EnemyTypeFList, bullets[i], StopBullet);
    } else if (stage == 5) {
      // EnemyTypeC, drawn behind the middle background on this stage, is not tested against the
      // partitions.
      Pairs("walls", g_PartitionList, g_EnemyTypeAList, PushEnemyOutOfWall);
      Pairs("walls", g_PartitionList, g_EnemyTypeBList, PushEnemyOutOfWall);
      Pairs("walls", g_PartitionList, g_EnemyTypeDList, PushEnemyOutOfWall);
      Pairs("walls", g_PartitionList, g_CentipedeList, CentipedeHitTest);
      Pairs("walls", g_PartitionList, g_WaterList, WaterBreaksPartition);
      for (int i = 0; i < 5; ++i) Pairs("walls", g_PartitionList, bullets[i], StopBullet);
    }
  }
  for (TaskList* list : {g_HitEffectList, g_ExplosionList, g_PhotonParticleList, g_CrossGlareList,
                         g_FireEffectList, g_ShotEffectList, g_CircleEffectList, g_BeatList,
                         g_MagicCircleList, g_ItemPointList, g_ItemArcanaPieceList, g_ItemArcanaList,
                         g_ItemManaOneList, g_ItemManaTenList, g_FarBackGroundList,
                         g_MiddleBackGroundList, g_NearBackGroundList}) {
    Update(list);
  }
  // Follows the field lists and precedes SpecialHits, so the hits read the special's state as this
  // call leaves it.
  Call("UpdateArsMagna", UpdateArsMagna);
  Update(g_DamageEffectList);
}

// Step 2's hit set of the stage.
void SpecialHitSet(int stage) {
  // Bullet classes B to E are missing here because SpecialHits passes over them itself on any
  // stage.
  switch (stage) {
    case 1:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList}) HitEnemies(l);
      HitBoss(g_BossList);
      HitBullets(g_EBulletTypeAList);
      break;
    case 2:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList}) HitEnemies(l);
      HitBoss(g_SecondBossList);
      // Jewels take hits as enemies, butterflies as bullets, though both belong to the boss's
      // stage.
      HitEnemies(g_JewelList);
      HitBullets(g_ButterflyBulletList);
      HitBullets(g_EBulletTypeAList);
      break;
    case 3:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList}) HitEnemies(l);
      HitBoss(g_ThirdBossList);
      HitEnemies(g_AnchorList);
      HitBullets(g_EBulletTypeAList);
      break;
    case 4:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList}) HitEnemies(l);
      HitBoss(g_FourthBossList);
      // In the boss battle a pass of the boss's own replaces the plain one over class-A bullets;
      // the two do not both run.
      if (g_GameState == GameState::BossBattle) {
        Call("ApplyArsMagnaToFourthBossBullets", ApplyArsMagnaToFourthBossBullets);
      } else {
        HitBullets(g_EBulletTypeAList);
      }
      break;
    case 5:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeDList, g_EnemyTypeEList, g_CentipedeList}) HitEnemies(l);
      HitBoss(g_FifthBossList);
      HitBullets(g_MissileList);
      HitEnemies(g_BitList);
      HitBullets(g_EBulletTypeAList);
      break;
    case 6:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList, g_KnightList}) HitEnemies(l);
      HitBullets(g_LanceList);
      HitBullets(g_FeatherList);
      HitBoss(g_BossList);
      HitBoss(g_SixthBossList);
      HitBullets(g_EBulletTypeAList);
      break;
    default:
      break;
  }
}

void SpecialHits(int stage, int heroine, int variant) {
  // Heroine 1 with variant 0 hits even while a request is pending. With timer 100, request 1 and
  // no title card, run is true for her variant 0 and false for her variant 1.
  const bool powerUp = heroine == 1 && variant == 0;
  const bool run = powerUp ? (g_ArsMagnaTimer != 0 && g_BossTitleCardState == 0)
                           : (g_ArsMagnaRequest == 0 && g_ArsMagnaTimer != 0 && g_BossTitleCardState == 0);
  if (run) SpecialHitSet(stage);
  // Not tied to run, so these four lists get their pass even in frames where the stage's hit set
  // is skipped.
  for (TaskList* l : {g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList, g_EBulletTypeEList}) HitBullets(l);
  // Cleared after the hit passes, so the count stands while they run and does not carry over into
  // the next frame.
  if (g_MeteorImpactCount > 0) g_MeteorImpactCount = 0;
}

void DestroyAtoF() {
  for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList, g_EnemyTypeFList}) Destroy(l);
}

void DestructionAndForms(int stage) {
  switch (stage) {
    case 1:
      DestroyAtoF();
      Call("BossFormStage1", BossFormStage1);
      break;
    case 2:
      DestroyAtoF();
      // The form step stands between the enemies' destruction and the jewels'; on stage 3 the
      // anchors come before it.
      Call("BossFormStage2", BossFormStage2);
      Destroy(g_JewelList);
      break;
    case 3:
      DestroyAtoF();
      Destroy(g_AnchorList);
      Call("BossFormStage3", BossFormStage3);
      break;
    case 4:
      DestroyAtoF();
      Call("BossFormStage4", BossFormStage4);
      break;
    case 5:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList}) Destroy(l);
      Call("BossFormStage5", BossFormStage5);
      for (TaskList* l : {g_CentipedeList, g_PartitionList, g_EnemyTypeFList, g_WaterList, g_BitList}) Destroy(l);
      break;
    case 6:
      for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList, g_KnightList}) Destroy(l);
      Call("MidBossStage6", MidBossStage6);
      Call("BossFormStage6", BossFormStage6);
      // Debris is updated here and not in UpdateField, so it is still updated while a request or
      // title card holds the field.
      Update(g_DebrisList);
      break;
    default:
      break;
  }
}

void DefeatSequence(int stage) {
  static void (*const kDefeats[6])() = {BossDefeatStage1, BossDefeatStage2, BossDefeatStage3,
                                        BossDefeatStage4, BossDefeatStage5, BossDefeatStage6};
  static const char* const kNames[6] = {"BossDefeatStage1", "BossDefeatStage2", "BossDefeatStage3",
                                        "BossDefeatStage4", "BossDefeatStage5", "BossDefeatStage6"};
  // The tables start at stage 1, so stage 6 takes index 5. A stage outside 1 to 6 does nothing
  // instead of reading past them.
  if (stage >= 1 && stage <= 6) Call(kNames[stage - 1], kDefeats[stage - 1]);
}

}  // namespace

// Calls move on the active objects in list order and deletes those that return 0. The move
// function must not delete its own node, since the node is still used afterwards.
void MoveEach(TaskList* list, int (*move)(Task*)) {
  if (list == nullptr) return;
  Task* sentinel = list->ActiveSentinel();
  for (Task* node = sentinel->next; node != sentinel;) {
    if (move(node) == 0) {
      // The predecessor is saved because the node is gone after DeleteTask. With a, b, c and b
      // deleted, a->next is then c. If the first node goes, the predecessor is the sentinel, whose
      // next is the new first node or, in an emptied list, the sentinel itself, which ends the
      // loop.
      Task* before = node->previous;
      DeleteTask(node);
      node = before->next;
    } else {
      node = node->next;
    }
  }
}

// Runs the test for every wall against the objects still in the other list. An object whose test
// gives 0 is erased at once, so later walls do not meet it. Walls are not removed here, and the
// test must leave both deletions to this function.
void PairPass(TaskList* walls, TaskList* others, int (*test)(Task* other, Task* wall)) {
  if (walls == nullptr || others == nullptr) return;
  for (Task* w = walls->First(); w != walls->ActiveSentinel(); w = w->next) {
    TaskIter it(others);
    while (it.HasNext()) {
      Task* t = it.Next();
      if (test(t, w) == 0) it.EraseCurrent();
    }
  }
}

void UpdateStgWorld() {
  // Copies for the whole frame: if a step changes g_Stage, the steps after it still work on the
  // stage the frame began with.
  const int stage = g_Stage;
  const int heroine = SelectedHeroine();
  const int variant = SelectedArsMagnaVariant();
  // Either state holds the field still, but the hits, destruction and defeat steps below go on.
  if (g_ArsMagnaRequest == 0 && g_BossTitleCardState == 0) UpdateField(stage, heroine, variant);
  SpecialHits(stage, heroine, variant);
  if (g_PlayerAlive) Call("HandlePlayerHit", HandlePlayerHit);
  // After both hit steps, so an enemy they finish off can be resolved in the same frame.
  DestructionAndForms(stage);
  // Read after the form step, so a defeat declared there starts its sequence without waiting a
  // frame.
  if (g_BossDefeated) DefeatSequence(stage);
}
