/*
 * Ends boss forms: a stage's handler walks its boss list each frame, lowers the hit timers and
 * looks for a form with no durability or no time left. Stages 1, 2, 3 and 5 share RunForms and
 * EndForm, steered by a FormRules table each; stage 4 with its two bodies, stage 6 and the
 * mid-boss have code of their own. An ended form either puts its successor on the next enemy
 * record and is deleted, or is marked defeated and stays in the list for the defeat sequence,
 * which counts down from 300. Most effects go through g_BossServices.
 */
#include "boss/boss_forms.h"

#include <cstdint>

#include "boss/arcana_grants.h"
#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/fifth_boss_missile.h"
#include "boss/fourth_boss.h"
#include "boss/later_stage_boss.h"
#include "boss/second_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/task_list.h"
#include "enemy/boss_calls.h"
#include "enemy/enemy_task.h"
#include "enemy/laser_type_a.h"
#include "world/debris.h"
#include "world/effects.h"
#include "world/enemy_table_file.h"
#include "world/stage_calls.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "world/warp_anime.h"

// Only stage 4 uses `kind`; a stage outside 1 to 6 makes nothing.
void MakeStageBoss(int stage, Enemy& record, int form, int kind) {
  switch (stage) {
    case 1: MakeBoss(record, form); break;
    case 2: MakeSecondBoss(record, form); break;
    case 3: MakeThirdBoss(record, form); break;
    case 4: MakeFourthBoss(record, form, kind, 0); break;
    case 5: MakeFifthBoss(record, form); break;
    case 6: MakeSixthBoss(record, form); break;
    default: break;
  }
}

namespace {

void DropItemsOf(EnemyTask& boss) { DropItems(boss); }

void Warp(float x, float y, int facing, float halfWidth, float halfHeight, int mode, int look, float dx, float dy) {
  MakeWarpAnime(x, y, facing, halfWidth, halfHeight, mode, look, dx, dy);
}

}  // namespace

// The braces null every pointer first, so a service added to the struct must be set here as well,
// or its first call goes through null.
BossServices DefaultBossServices() {
  BossServices s{};
  s.dropItems = DropItemsOf;
  s.convertBullets = ConvertBulletsToPoints;
  s.explosion = MakeExplosion;
  s.photon = MakePhotonParticle;
  s.grant = GrantArcanaProgress;
  s.stageClear = GrantStageClearArcana;
  s.warp = Warp;
  s.makeBoss = MakeStageBoss;
  s.debris = MakeDebris;
  return s;
}

BossServices g_BossServices = DefaultBossServices();

void ParticleBurst(float x, float y, int atLevel0, int atLevel1) {
  // From level 2 on the loop does not run and no random numbers are drawn either.
  const int n = g_QualityLevel == 0 ? atLevel0 : g_QualityLevel == 1 ? atLevel1 : 0;
  for (int i = 0; i < n; ++i) {
    // Each offset ends up between -49 and 49: a draw of 137 gives 37, and an odd sign draw makes
    // it -37.
    auto a = static_cast<float>(g_Random.Next() % 50u);
    auto b = static_cast<float>(g_Random.Next() % 50u);
    if ((g_Random.Next() & 1u) != 0) a = -a;
    if ((g_Random.Next() & 1u) != 0) b = -b;
    // These two draws keep the angle on the seventh number. Dropping them would change each later
    // result of g_Random.
    g_Random.Next();  // not used
    g_Random.Next();  // only the sign of a zero term
    const int angle = BurstAngle(g_Random.Next());
    g_BossServices.photon(x + a, y + b, angle, 3.0f);
  }
}

namespace {

BossServices& Svc() { return g_BossServices; }

// Longer chains at the lower levels: 4 at level 0, 3 at level 1, 2 at level 2.
int ExplosionChain() { return 4 - g_QualityLevel; }

// Exactly zero counts as beaten, so setting durability to 0 is enough to finish an enemy.
bool Beaten(const EnemyTask& boss) { return boss.definition->durability <= 0.0f; }

// The time of the form is up: Boss reads its form timer itself; the later
// classes raise their own flag.
bool TimeUp(const Boss& b) {
  // A form beyond the table has no timer and so never runs out.
  return b.form < g_BossFormTime.size() && g_BossFormTime[b.form] == 0;
}
// For a Boss the plain overload above is chosen; this one serves the classes that have `timedOut`.
template <class B>
bool TimeUp(const B& b) {
  return b.timedOut != 0;
}

void LowerHitTimer(EnemyTask& boss) {
  if (boss.hitTimer > 0) --boss.hitTimer;
}

// Reads `next` after `fn` has run, so `fn` must not delete the task it is given. A null list is
// passed over.
template <class Fn>
void ForEach(TaskList* list, Fn fn) {
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) fn(t);
}

// Deletes nothing: the objects stay in their list with no durability left. The cast needs lists
// that hold nothing but EnemyTask objects.
void ZeroDurabilityOf(TaskList* list) {
  ForEach(list, [](Task* t) { static_cast<EnemyTask*>(t)->definition->durability = 0.0f; });
}

// Every object of the list goes in a burst of particles (taken where it
// stood) and is deleted.
void DissolveAll(TaskList* list, int atLevel0, int atLevel1) {
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    auto* m = static_cast<Move*>(it.Next());
    // Must come before the erase, which ends the object whose place it reads.
    ParticleBurst(m->x, m->y, atLevel0, atLevel1);
    it.EraseCurrent();
  }
}

void Convert(std::initializer_list<TaskList*> lists) {
  for (TaskList* list : lists) Svc().convertBullets(list);
}

void ConvertAToE() {
  Convert({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList, g_EBulletTypeEList});
}

// The card step: form 0 earns nothing and starts the per-form flags over;
// a later form earns its card.
void GrantForm(int form, const int* cards) {
  if (form <= 0) {
    g_SpecialInBoss = 0;
    g_HitInBoss = 0;
    return;
  }
  // Ended form 1 takes cards[0] and form 3 cards[2]; higher forms, such as the stage-6 copies with
  // form 10, earn nothing.
  if (form <= 3) Svc().grant(cards[form - 1]);
}

void BankTime(int form) {
  if (form < 0 || form >= static_cast<int>(g_BossFormTime.size())) return;
  int& left = g_BossFormTime[static_cast<std::size_t>(form)];
  // With 600 frames left, 600 are added, which the tally later pays as 10 seconds. Clearing the
  // entry keeps them from being banked twice.
  g_BossTimeLeft += left;
  left = 0;
}

// The next form's record at the ended form's centre; true when it exists.
Enemy* PlaceNext(const EnemyTask& boss, int fromEnd, int editorIndex) {
  Enemy* next = TailRecord(fromEnd, editorIndex);
  if (next != nullptr) {
    // Written into the record itself, which the next form is then made from; so this has to happen
    // before makeBoss.
    next->startX = boss.hitCentre[0];
    next->startY = boss.hitCentre[1];
  }
  return next;
}

template <class B>
void MarkDefeated(B& b) {
  // A second call must not set the countdown back to 300.
  if (b.defeated != 0) return;
  b.defeated = 1;
  g_BossDefeated = 1;
  b.defeatCountdown = 300;
}

// --- Stages 1, 2, 3 and 5: one body, the common steps.

struct FormRules {
  int stage;
  // The address of the global, not its value: the tables are constants, while the list is only
  // looked up when the walk starts.
  TaskList** list;
  void (*convert)();
  void (*cleanUp)();  // the stage's clean-up inside the walk, or null
  const char* order;  // the steps after the conversion: 6 clean-up, 7 card, 8 time, 9 explosion
  const int* cards;   // kBossFormCards of the stage
  int lastForm;
  // Here f is the form that has just ended. With 4, ending form 0 gives the record 4 from the end
  // and ending form 1 the one 3 from the end.
  int nextFromEnd;    // the next form's record for form f: count - nextFromEnd + f
  int nextEditor;     // in editor mode: nextEditor + f
};

template <class B>
void EndForm(B& b, const FormRules& r, TaskIter& it) {
  const int form = b.form;
  // A form that merely ran out of time drops nothing.
  if (Beaten(b)) Svc().dropItems(b);
  r.convert();
  // Stage 2's "7689" runs card, clean-up, time, explosion. A digit left out skips its step: stage
  // 1's "687" makes no explosion here.
  for (const char* step = r.order; *step != '\0'; ++step) {
    switch (*step) {
      case '6':
        if (r.cleanUp != nullptr) r.cleanUp();
        break;
      case '7':
        GrantForm(form, r.cards);
        break;
      case '8':
        BankTime(form);
        break;
      case '9':
        Svc().explosion(b.spriteCorners, ExplosionChain(), 0);
        break;
      default:
        break;
    }
  }
  if (form < r.lastForm) {
    // If there is no such record, the boss still goes, without a successor.
    if (Enemy* next = PlaceNext(b, r.nextFromEnd - form, r.nextEditor + form)) {
      Svc().makeBoss(r.stage, *next, form + 1, 0);
    }
    // Last, because `b` is gone after this and the successor needed its centre.
    it.EraseCurrent();
  } else {
    MarkDefeated(b);
  }
}

// Walks the stage's list; true when a form ended in this walk.
template <class B>
bool RunForms(const FormRules& r) {
  TaskList* list = *r.list;
  if (list == nullptr) return false;
  bool ended = false;
  TaskIter it(list);
  while (it.HasNext()) {
    B& b = *static_cast<B*>(it.Next());
    // Comes before the test for defeat, so the timer also runs down during the defeat sequence.
    LowerHitTimer(b);
    // The last form stays listed with its life or time still at zero. Without this it would end
    // again every frame, dropping items and earning its card anew.
    if (b.defeated != 0) continue;
    if (!Beaten(b) && !TimeUp(b)) continue;
    ended = true;
    EndForm(b, r, it);
  }
  return ended;
}

void DeleteAllStrikes() { ClearList(g_LMDList); }

void ZeroJewels() { ZeroDurabilityOf(g_JewelList); }

void FadeMarkersAndLasers() {
  FadeAllMissileTargets();
  // The lasers are not deleted but told to close, and fade out from there.
  ForEach(g_LaserTypeAList, [](Task* t) { static_cast<LaserTypeA*>(t)->laserState = kLaserClosing; });
}

void ConvertStage2() {
  ConvertAToE();
  Convert({g_ButterflyBulletList, g_RocketPunchList});
}
// Unlike ConvertAToE, this and stage 5's version leave the type D list alone.
void ConvertStage3() { Convert({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeEList}); }
void ConvertStage5() {
  Convert({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeEList, g_MissileList});
}

constexpr FormRules kStage1{1, &g_BossList, ConvertAToE, DeleteAllStrikes, "687", kBossFormCards[0], kBossLastForm[0], 4, 506};
constexpr FormRules kStage2{2, &g_SecondBossList, ConvertStage2, ZeroJewels, "7689", kBossFormCards[1], kBossLastForm[1], 4, 506};
constexpr FormRules kStage3{3, &g_ThirdBossList, ConvertStage3, nullptr, "789", kBossFormCards[2], kBossLastForm[2], 4, 506};
constexpr FormRules kStage5{5, &g_FifthBossList, ConvertStage5, FadeMarkersAndLasers, "7896", kBossFormCards[4], kBossLastForm[4], 14, 506};

// --- Stage 6.

void EndSixthBossForm(SixthBoss& b, TaskIter& it) {
  const int form = b.form;
  if (Beaten(b)) Svc().dropItems(b);
  ConvertAToE();
  ClearList(g_LMDList);
  DissolveAll(g_FeatherList, 20, 5);
  ClearList(g_BlackHoleList);
  DissolveAll(g_LanceList, 20, 5);
  // The boss that follows this one in the list goes too.
  if (b.next != g_SixthBossList->ActiveSentinel()) {
    auto* follower = static_cast<Move*>(b.next);
    // The place is read before the deletion below.
    ParticleBurst(follower->x, follower->y, 50, 10);
    DeleteTask(follower);
  }
  GrantForm(form, kBossFormCards[5]);
  if (form == 3) Svc().stageClear();
  BankTime(form);
  Svc().explosion(b.spriteCorners, ExplosionChain(), 0);
  if (form == 2) {
    // The strikes' copies go with the boss.
    for (Task* t = g_SixthBossList->First(); t != g_SixthBossList->ActiveSentinel();) {
      // Taken first, since `t` may be deleted in this round.
      Task* following = t->next;
      if (t != &b && static_cast<SixthBoss*>(t)->form == 10) {
        ParticleBurst(static_cast<Move*>(t)->x, static_cast<Move*>(t)->y, 50, 10);
        DeleteTask(t);
      }
      t = following;
    }
  }
  if (form == 0 || form == 1) {
    // Ending form 0 puts form 1 on the record 12 from the end, ending form 1 puts form 2 on the
    // one 10 from the end.
    if (Enemy* next = PlaceNext(b, form == 0 ? 12 : 10, form == 0 ? 508 : 510)) {
      Svc().makeBoss(6, *next, form + 1, 0);
    }
    it.EraseCurrent();
  } else if (form == 2 || form == 3) {
    // Form 2 goes through the defeat sequence although form 3 follows: BossDefeatStage6 brings
    // that one in when the countdown is over. Other forms are neither replaced nor marked.
    MarkDefeated(b);
  }
}

// --- Stage 4: two bodies.

void EndFourthBossForm(FourthBoss& body1, FourthBoss* body2) {
  const int form = body1.form;
  if (Beaten(body1)) Svc().dropItems(body1);
  ConvertAToE();
  GrantForm(form, kBossFormCards[3]);
  // Banked once, by the head's form, for both bodies.
  BankTime(form);
  Svc().explosion(body1.spriteCorners, ExplosionChain(), 0);
  if (body2 != nullptr) Svc().explosion(body2->spriteCorners, ExplosionChain(), 0);
  if (form < 3) {
    // The records lie in pairs, head first: 13 and 12 from the end after form 0, 11 and 10 after
    // form 1, and 9 alone after form 2, as form 3 has a single body.
    if (Enemy* next = PlaceNext(body1, 13 - 2 * form, 507 + 2 * form)) {
      Svc().makeBoss(4, *next, form + 1, body1.definition->kind);
    }
    if (form < 2 && body2 != nullptr) {
      if (Enemy* next = PlaceNext(*body2, 12 - 2 * form, 508 + 2 * form)) {
        Svc().makeBoss(4, *next, body2->form + 1, body2->definition->kind);
      }
    }
    // Only now, as both successors took their centre, form and kind from the old bodies.
    DeleteTask(&body1);
    if (body2 != nullptr) DeleteTask(body2);
    return;
  }
  if (body1.defeated != 0) return;
  MarkDefeated(body1);
  // The clones dissolve.
  TaskIter it(g_FourthBossList);
  while (it.HasNext()) {
    auto* other = static_cast<Move*>(it.Next());
    // The head has to stay: the defeat sequence still needs it.
    if (other == &body1) continue;
    ParticleBurst(other->x, other->y, 20, 5);
    it.EraseCurrent();
  }
}

}  // namespace

void BossFormStage1() { RunForms<Boss>(kStage1); }

void BossFormStage2() { RunForms<SecondBoss>(kStage2); }

void BossFormStage3() {
  // The anchors and enemies lose their durability only in a frame in which a form ended.
  if (!RunForms<ThirdBoss>(kStage3)) return;
  for (TaskList* list : {g_AnchorList, g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList}) ZeroDurabilityOf(list);
}

void BossFormStage4() {
  TaskList* list = g_FourthBossList;
  if (list == nullptr || list->Empty()) return;
  // The first in the list is taken as the head, so whatever fills the list must put it there
  // before the second body.
  auto& body1 = *static_cast<FourthBoss*>(list->First());
  FourthBoss* body2 = nullptr;
  LowerHitTimer(body1);
  // In form 3 the others in the list are clones, not a second body, so `body2` stays null.
  if (body1.form < 3) {
    // The second body, when there is one; damage beyond its life passes to
    // the head.
    if (body1.next != list->ActiveSentinel()) body2 = static_cast<FourthBoss*>(body1.next);
    if (body2 != nullptr) {
      LowerHitTimer(*body2);
      if (body2->definition->durability < 0.0f) {
        // With the head at 40 and the second body at -15, the head drops to 25. The second body is
        // then set to 0, so the same excess is not taken off again next frame.
        body1.definition->durability += body2->definition->durability;
        body2->definition->durability = 0.0f;
      }
    }
  }
  if (body1.defeated != 0) return;
  // The head alone decides; a second body at 0 does not end the form.
  if (!Beaten(body1) && body1.timedOut == 0) return;
  EndFourthBossForm(body1, body2);
  // Both bodies may be deleted by now, so neither reference may be used from here on.
  ZeroDurabilityOf(g_EnemyTypeEList);
}

void BossFormStage5() {
  if (!RunForms<FifthBoss>(kStage5)) return;
  ZeroDurabilityOf(g_BitList);
}

void BossFormStage6() {
  TaskList* list = g_SixthBossList;
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    auto& b = *static_cast<SixthBoss*>(it.Next());
    LowerHitTimer(b);
    if (b.defeated != 0) continue;
    if (!Beaten(b) && !TimeUp(b)) continue;
    EndSixthBossForm(b, it);
  }
}

void MidBossStage6() {
  TaskList* list = g_BossList;
  if (list == nullptr) return;
  TaskIter it(list);
  while (it.HasNext()) {
    Boss& b = *static_cast<Boss*>(it.Next());
    LowerHitTimer(b);
    // Pushed far off the field: it simply goes.
    if (b.x < -150.0f || b.x > 789.0f || b.y < -150.0f || b.y > 629.0f) {
      // The limits lie 150 beyond 0 to 639 and 0 to 479. Leaving this way earns no card and does
      // not set g_MidBossKills.
      it.EraseCurrent();
      return;
    }
    if (!Beaten(b) && !TimeUp(b)) continue;
    // Running out of time costs just the items; the card and the kill below still count. No time
    // is banked for this boss.
    if (Beaten(b)) Svc().dropItems(b);
    ConvertAToE();
    Svc().grant(kMidBossCard);
    PostBossVoice(8, 3);
    Svc().explosion(b.spriteCorners, ExplosionChain(), 0);
    Svc().explosion(b.spriteCorners, ExplosionChain(), 0);
    g_ShakeFrames = 20;
    PostBossEffect(kBossExplosionChannel, 1);
    ClearList(g_LMDList);
    // It warps out and does not come back on the field.
    Svc().warp(b.x, b.y, b.facingLeft, b.halfWidth, b.halfHeight, 0, 8, -200.0f, -200.0f);
    it.EraseCurrent();
    g_MidBossKills = 1;
  }
}
