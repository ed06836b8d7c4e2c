/*
 * Draws one frame of play by first deciding its order and then carrying it out. WalkStgScene reads
 * the stage, the heroine, her special variant and the overlay flags from globals and sends named
 * steps to a FieldDrawSink. DeviceSink turns those steps into drawing, while another sink can
 * record the same order without a device. What comes later lies over what came earlier, so moving
 * a step changes what covers what. The destination blend carries over from step to step, so an
 * additive run has to be closed before ordinary lists follow.
 */
#include "stage/stg_scene_draw.h"

#include <cmath>

#include "boss/boss.h"
#include "boss/boss_title_card.h"
#include "boss/fifth_boss.h"
#include "boss/second_boss_butterfly.h"
#include "boss/sixth_boss.h"
#include "core/asset_tables.h"
#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/task_list.h"
#include "enemy/enemy_bullet_classes.h"
#include "enemy/lance.h"
#include "player/pss_siora.h"
#include "records/replay.h"  // g_ReplayPlaying
#include "stage/ars_magna_cut_in.h"
#include "stage/background_tiles.h"
#include "stage/stg_hud.h"
#include "world/debris.h"
#include "world/player_date.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "world/warp_anime.h"

// Outlives a single showing of the marker, so the animation resumes at the counter where it last
// stopped.
HitMarkerAnimation g_HitMarker;
// Nothing here frees the watcher; whoever sets it must keep it alive until the pointer is cleared
// again.
FieldStepWatcher* g_FieldStepWatcher = nullptr;

// Draws the far layer completely before the middle one, both with the same offset and zoom. The
// near layer takes no part.
void DrawSceneryAroundBoss(DeviceContext& device, RenderResources& resources, float x, float y, float zoom) {
  for (TaskList* list : {g_FarBackGroundList, g_MiddleBackGroundList}) {
    if (list == nullptr) continue;
    for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
      // The list decides the cast: tasks carry no type check here, so each of the two lists must
      // hold its own class alone.
      if (list == g_FarBackGroundList) {
        static_cast<FarBackGround*>(t)->DrawOffset(device, resources, x, y, zoom);
      } else {
        static_cast<MiddleBackGround*>(t)->DrawOffset(device, resources, x, y, zoom);
      }
    }
  }
}

namespace {

// One operation on every object of a list, head to tail.
template <class T, void (T::*Op)(DeviceContext&, RenderResources&)>
void EachObject(TaskList* list, DeviceContext& device, RenderResources& resources) {
  // Lists may be null, in which case the pass draws nothing. The loop reads t->next after the
  // operation, so Op must not unlink or free the object it is called on.
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) (static_cast<T*>(t)->*Op)(device, resources);
}

// DrawWarpAnime is a free function rather than a member, so it cannot go through EachObject and
// needs its own loop.
void WarpPass(TaskList* list, DeviceContext& device, RenderResources& resources) {
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
    DrawWarpAnime(*static_cast<WarpAnime*>(t), device, resources);
  }
}

// The layer is a template argument because a ListPass is a plain function pointer without room for
// one more value; DebrisPass<0> and DebrisPass<1> are two separate passes over the same list.
template <int kLayer>
void DebrisPass(TaskList* list, DeviceContext& device, RenderResources& resources) {
  if (list == nullptr) return;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
    static_cast<Debris*>(t)->DrawLayer(device, resources, kLayer);
  }
}

// Each constant binds a bullet class to its glow method. The cast inside is unchecked, so a
// constant must be paired with the list of the same class.
constexpr ListPass kGlowA = &EachObject<EBulletTypeA, &EBulletTypeA::DrawGlow>;
constexpr ListPass kGlowB = &EachObject<EBulletTypeB, &EBulletTypeB::DrawGlow>;
constexpr ListPass kGlowC = &EachObject<EBulletTypeC, &EBulletTypeC::DrawGlow>;
constexpr ListPass kGlowD = &EachObject<EBulletTypeD, &EBulletTypeD::DrawGlow>;
constexpr ListPass kGlowE = &EachObject<EBulletTypeE, &EBulletTypeE::DrawGlow>;
// A second glow for the same class as kGlowE; stage 3 uses it in place of DrawGlow.
constexpr ListPass kPulseE = &EachObject<EBulletTypeE, &EBulletTypeE::PulseGlow>;
constexpr ListPass kGlowButterfly = &EachObject<ButterflyBullet, &ButterflyBullet::DrawGlow>;

// Named lists and passes for the steps.
struct Named {
  // Handed on to the sink as a bare pointer. LIST fills it with a string literal, which lives as
  // long as the program.
  const char* name;
  TaskList* list;
};
// Writes the global's own spelling as the step's name and reads its pointer at that moment, so
// lists created anew for a stage are picked up on the next walk.
#define LIST(global) Named { #global, global }

void Lists(FieldDrawSink& sink, std::initializer_list<Named> lists) {
  for (const Named& n : lists) sink.List(n.name, n.list);
}

// Layers go from far to near, and a stage may slip objects between them.
void Background(FieldDrawSink& sink) {
  switch (g_Stage) {
    case 2:
    case 3:
      Lists(sink, {LIST(g_FarBackGroundList), LIST(g_MiddleBackGroundList), LIST(g_NearBackGroundList)});
      break;
    // Stage 5 puts the type C enemies behind the middle layer, which is why Enemies leaves them
    // out for that stage. Listing them there too would draw them twice.
    case 5:
      Lists(sink, {LIST(g_FarBackGroundList), LIST(g_EnemyTypeCList), LIST(g_MiddleBackGroundList),
                   LIST(g_NearBackGroundList)});
      break;
    // The rubble is walked twice, so that layer 0 lies behind the middle background and layer 1 in
    // front of it.
    case 6:
      sink.List("g_FarBackGroundList", g_FarBackGroundList);
      sink.Pass("Debris layer 0", g_DebrisList, &DebrisPass<0>);
      sink.List("g_MiddleBackGroundList", g_MiddleBackGroundList);
      sink.Pass("Debris layer 1", g_DebrisList, &DebrisPass<1>);
      sink.List("g_NearBackGroundList", g_NearBackGroundList);
      break;
    default:
      // Stages 1 and 4 draw the near layer over everything (below).
      Lists(sink, {LIST(g_FarBackGroundList), LIST(g_MiddleBackGroundList)});
      break;
  }
}

void SetPieces(FieldDrawSink& sink) {
  switch (g_Stage) {
    case 3:
      sink.Pass("WarpAnime", g_WarpAnimeList, &WarpPass);
      break;
    // Stage 4 draws type F here, beneath the heroine and the other enemies, whereas stage 5 draws
    // it among the enemies.
    case 4:
      sink.List("g_EnemyTypeFList", g_EnemyTypeFList);
      break;
    case 5:
      sink.List("g_PartitionList", g_PartitionList);
      break;
    case 6:
      sink.Pass("WarpAnime", g_WarpAnimeList, &WarpPass);
      sink.List("g_BlackHoleList", g_BlackHoleList);
      break;
    default:
      break;
  }
}

void SpecialLayers(FieldDrawSink& sink, int heroine, int variant) {
  // The layers are dropped only when no special is running and g_BossFormTime[0] is non-zero. With
  // the timer at 30 they are drawn whatever the form time; with the timer at 0 they are drawn only
  // if the form time is 0 as well.
  if (g_ArsMagnaTimer == 0 && g_BossFormTime[0] != 0) return;
  if (heroine == 1) {
    if (variant == 0) {
      sink.List("g_MagicBackGroundList", g_MagicBackGroundList);
    } else {
      Lists(sink, {LIST(g_ArsMagnaBlackList), LIST(g_ArsMagnaMiniBlackList)});
    }
  } else if (heroine == 2) {
    // Variant 0 has nothing at this depth: its g_ArsMagnaSpilitList is drawn by WalkStgScene
    // later, above the enemies and effects.
    if (variant != 0) Lists(sink, {LIST(g_ArsMagnaMeteorList), LIST(g_CircleEffectList)});
  } else if (heroine == 3) {
    Lists(sink, {LIST(g_MagicBackGroundList), LIST(g_ArsMagnaDSpiralList)});
  }
}

// The order within a stage is the stacking order, and it differs between stages, so the cases
// cannot be merged even where they name the same lists.
void Enemies(FieldDrawSink& sink) {
  switch (g_Stage) {
    case 1:
      Lists(sink, {LIST(g_EnemyTypeBList), LIST(g_EnemyTypeCList), LIST(g_EnemyTypeEList), LIST(g_EnemyTypeDList),
                   LIST(g_EnemyTypeAList), LIST(g_BossList), LIST(g_LMDList)});
      break;
    case 2:
      Lists(sink, {LIST(g_EnemyTypeBList), LIST(g_EnemyTypeCList), LIST(g_EnemyTypeEList), LIST(g_EnemyTypeDList),
                   LIST(g_EnemyTypeAList), LIST(g_SecondBossList), LIST(g_JewelList)});
      break;
    case 3:
      Lists(sink, {LIST(g_EnemyTypeBList), LIST(g_EnemyTypeEList), LIST(g_EnemyTypeDList), LIST(g_EnemyTypeAList),
                   LIST(g_EnemyTypeCList), LIST(g_ThirdBossList), LIST(g_AnchorList)});
      break;
    case 4:
      Lists(sink, {LIST(g_EnemyTypeEList), LIST(g_EnemyTypeBList), LIST(g_EnemyTypeDList), LIST(g_EnemyTypeAList),
                   LIST(g_EnemyTypeCList), LIST(g_MirrorThorezList), LIST(g_FourthBossList)});
      break;
    case 5:
      Lists(sink, {LIST(g_EnemyTypeEList), LIST(g_EnemyTypeDList), LIST(g_EnemyTypeAList), LIST(g_CentipedeList),
                   LIST(g_EnemyTypeBList)});
      // Drawn through a pass function instead of the list's DrawAll, which splits the stage's run
      // of lists in two.
      sink.Pass("FifthBoss", g_FifthBossList, &DrawFifthBossPass);
      Lists(sink, {LIST(g_BitList), LIST(g_EnemyTypeFList), LIST(g_WaterList)});
      break;
    case 6:
      Lists(sink, {LIST(g_EnemyTypeEList), LIST(g_EnemyTypeDList), LIST(g_EnemyTypeCList), LIST(g_EnemyTypeAList),
                   LIST(g_KnightList), LIST(g_EnemyTypeBList), LIST(g_BossList)});
      sink.Pass("SixthBoss", g_SixthBossList, &DrawSixthBossPass);
      sink.List("g_LMDList", g_LMDList);
      // The trail goes over the bosses and g_LMDList but under the feathers.
      sink.Pass("Lance trail", g_LanceList, &DrawLanceTrailPass);
      sink.List("g_FeatherList", g_FeatherList);
      break;
    default:
      break;
  }
}

void HeroineSecondShots(FieldDrawSink& sink, int heroine, int variant) {
  if (heroine == 1) {
    sink.Pass("PSSSiora", g_PSSSioraList, &DrawPSSSioraPass);
  } else if (heroine == 2) {
    if (variant == 0) sink.List("g_SpilitBulletList", g_SpilitBulletList);
  } else if (heroine == 3) {
    sink.List("g_PSSThorezList", g_PSSThorezList);
  }
}

// Glows of the enemy bullets in an additive run, then the bullets.
void EnemyBullets(FieldDrawSink& sink) {
  // All glows of a stage precede the bullet bodies, so one bullet's glow cannot brighten the body
  // of another drawn before it.
  auto glow = [&sink](const char* name, TaskList* list, ListPass pass) { sink.Pass(name, list, pass); };
  switch (g_Stage) {
    case 1:
      sink.Additive(true);
      glow("glow B", g_EBulletTypeBList, kGlowB);
      glow("glow A", g_EBulletTypeAList, kGlowA);
      glow("glow C", g_EBulletTypeCList, kGlowC);
      glow("glow D", g_EBulletTypeDList, kGlowD);
      glow("glow E", g_EBulletTypeEList, kGlowE);
      sink.Additive(false);
      Lists(sink, {LIST(g_EBulletTypeBList), LIST(g_EBulletTypeAList), LIST(g_EBulletTypeCList),
                   LIST(g_EBulletTypeDList), LIST(g_EBulletTypeEList)});
      break;
    case 2:
      // These two lists come before the additive run, so the glows and the bullets lie on top of
      // them.
      Lists(sink, {LIST(g_RocketPunchList), LIST(g_LaserTypeAList)});
      sink.Additive(true);
      glow("glow B", g_EBulletTypeBList, kGlowB);
      glow("glow A", g_EBulletTypeAList, kGlowA);
      glow("glow C", g_EBulletTypeCList, kGlowC);
      glow("glow D", g_EBulletTypeDList, kGlowD);
      glow("glow ButterflyBullet", g_ButterflyBulletList, kGlowButterfly);
      // The butterfly bullets' bodies belong inside the additive run, unlike the other kinds,
      // whose bodies follow once the blend is back.
      sink.List("g_ButterflyBulletList", g_ButterflyBulletList);
      sink.Additive(false);
      Lists(sink, {LIST(g_EBulletTypeBList), LIST(g_EBulletTypeAList), LIST(g_EBulletTypeCList),
                   LIST(g_EBulletTypeDList)});
      break;
    case 3:
      sink.Additive(true);
      glow("pulse E", g_EBulletTypeEList, kPulseE);
      glow("glow B", g_EBulletTypeBList, kGlowB);
      glow("glow A", g_EBulletTypeAList, kGlowA);
      glow("glow C", g_EBulletTypeCList, kGlowC);
      glow("glow D", g_EBulletTypeDList, kGlowD);
      sink.Additive(false);
      Lists(sink, {LIST(g_EBulletTypeEList), LIST(g_EBulletTypeBList), LIST(g_EBulletTypeAList),
                   LIST(g_EBulletTypeCList), LIST(g_EBulletTypeDList)});
      break;
    case 4:
    case 5:
    case 6:
      // Only stage 5 adds to the shared order: lasers underneath the glows, missiles and their
      // targets above the bullets.
      if (g_Stage == 5) sink.List("g_LaserTypeAList", g_LaserTypeAList);
      sink.Additive(true);
      glow("glow B", g_EBulletTypeBList, kGlowB);
      glow("glow E", g_EBulletTypeEList, kGlowE);
      glow("glow A", g_EBulletTypeAList, kGlowA);
      glow("glow C", g_EBulletTypeCList, kGlowC);
      glow("glow D", g_EBulletTypeDList, kGlowD);
      sink.Additive(false);
      Lists(sink, {LIST(g_EBulletTypeBList), LIST(g_EBulletTypeEList), LIST(g_EBulletTypeAList),
                   LIST(g_EBulletTypeCList), LIST(g_EBulletTypeDList)});
      if (g_Stage == 5) Lists(sink, {LIST(g_MissileList), LIST(g_MissileTargetList)});
      break;
    default:
      break;
  }
}

// One FieldCall holds one function, so menu and prompt are joined here; the prompt comes second
// and lies over the menu. A watcher sees both as the single step "DrawGameOverMenu".
void DrawGameOverAndPrompt(DeviceContext& device, RenderResources& resources) {
  DrawGameOverMenu(device, resources);
  DrawReplaySavePrompt(device, resources);
}

// The sink that draws.
class DeviceSink final : public FieldDrawSink {
 public:
  // Keeps references only, so the sink must not outlive the device and resources; DrawStgScene
  // makes a new one on its stack for each frame.
  DeviceSink(DeviceContext& device, RenderResources& resources) : device_(device), resources_(resources) {}
  void List(const char* name, TaskList* list) override {
    // A null list is skipped but its step is still reported, so the sequence of names does not
    // depend on which lists exist.
    if (list != nullptr) list->DrawAll(device_, resources_);
    Drawn(name);
  }
  void Pass(const char* name, TaskList* list, ListPass pass) override {
    // The list is passed on even when null, so a ListPass has to do its own null check.
    pass(list, device_, resources_);
    Drawn(name);
  }
  // Switches the destination factor alone and leaves the source factor as it was. It draws nothing
  // and so reports no step.
  void Additive(bool on) override { device_.Get()->SetDestBlend(on ? plat::Blend::One : plat::Blend::InvSrcAlpha); }
  void Call(const char* name, FieldCall call) override {
    call(device_, resources_);
    Drawn(name);
  }

 private:
  // Called after the drawing, so a watcher can put down everything drawn since the previous name
  // to this one.
  static void Drawn(const char* name) {
    if (g_FieldStepWatcher != nullptr) g_FieldStepWatcher->Drawn(name);
  }
  DeviceContext& device_;
  RenderResources& resources_;
};

}  // namespace

void WalkStgScene(FieldDrawSink& sink) {
  const int heroine = g_PlayerDate.heroine;
  const int variant = g_PlayerDate.arsMagnaVariant;
  Background(sink);
  SetPieces(sink);
  SpecialLayers(sink, heroine, variant);
  sink.List("g_MagicCircleList", g_MagicCircleList);
  // The circles of heroines 1 and 2 lie beneath her sprite; heroine 3's comes after the enemy
  // bullets and covers them.
  if (heroine == 1) sink.List("g_PSSCircleSioraList", g_PSSCircleSioraList);
  if (heroine == 2) sink.List("g_PSSCircleLapisList", g_PSSCircleLapisList);
  sink.List("g_PlayerTaskList", g_PlayerTaskList);
  Enemies(sink);
  HeroineSecondShots(sink, heroine, variant);
  Lists(sink, {LIST(g_HitEffectList), LIST(g_PlayerShotList), LIST(g_ItemPointList), LIST(g_ItemArcanaList),
               LIST(g_ItemArcanaPieceList), LIST(g_ItemManaOneList), LIST(g_ItemManaTenList), LIST(g_ExplosionList)});
  // The bright effects are grouped so that the blend is switched once on and once off for all four
  // lists.
  sink.Additive(true);
  Lists(sink, {LIST(g_ShotEffectList), LIST(g_PhotonParticleList), LIST(g_CrossGlareList), LIST(g_FireEffectList)});
  sink.Additive(false);
  sink.List("g_DamageEffectList", g_DamageEffectList);
  // Placed just before the enemy bullets, which therefore stay visible over the special.
  if (heroine == 2 && variant == 0) sink.List("g_ArsMagnaSpilitList", g_ArsMagnaSpilitList);
  EnemyBullets(sink);
  if (heroine == 3) sink.List("g_PSSCircleThorezList", g_PSSCircleThorezList);
  // In stages 1 and 4 the near layer covers bullets and effects.
  if (g_Stage == 1 || g_Stage == 4) sink.List("g_NearBackGroundList", g_NearBackGroundList);
  sink.Call("DrawStgHud", &DrawStgHud);
  // From here on the steps lie over the HUD, the hit marker included.
  sink.List("g_BeatList", g_BeatList);
  if (g_PlayerAlive == 1) sink.Call("DrawPlayerHitMarker", &DrawPlayerHitMarker);
  if (g_ReplayPlaying != 0) sink.Call("DrawReplayOverlay", &DrawReplayOverlay);
  if (g_ArsMagnaRequest != 0 || g_ArsMagnaTimer != 0) sink.Call("DrawArsMagnaCutIn", &DrawArsMagnaCutIn);
  if (g_BossTitleCardState != 0) sink.Call("DrawBossTitleCard", &DrawBossTitleCard);
  // The pause menu accepts any non-zero g_PlayerAlive, while the hit marker above wants exactly 1.
  if (g_Paused != 0 && g_PlayerAlive != 0) sink.Call("DrawPauseMenu", &DrawPauseMenu);
  // She has fallen out of the field.
  if (g_PlayerDate.position[1] >= 500.0f) sink.Call("DrawGameOverMenu", &DrawGameOverAndPrompt);
  // Comes last, so the darkening also covers the HUD and whatever menus were drawn.
  if (g_BossDefeated != 0) sink.Call("DrawTaskFadeOverlays", &DrawTaskFadeOverlays);
}

void DrawStgScene(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  // Without a device the whole walk is skipped, so a watcher hears of no steps in that frame.
  if (d == nullptr) return;
  ApplyDefaultRenderStatesIfDue(d);
  DeviceSink sink(device, resources);
  WalkStgScene(sink);
}

void DrawStgBackLayer(DeviceContext& device, RenderResources& resources) {
  ApplyDefaultRenderStatesIfDue(device.Get());
  // The render states are brought up to date before this test, so that happens on the held-back
  // frames too.
  if (NovelLettersWait()) return;
  if (g_LetterList != nullptr) g_LetterList->DrawAll(device, resources);
}

// Counts 0 to 20 hold the page back, and at 21 it shows. At quality levels other than 3 there is
// no wait.
bool NovelLettersWait() { return g_QualityLevel == 3 && g_StateCounter <= 20; }

void StepNovelLettersWait() {
  // Counts only while the wait lasts: it takes 20 to 21, after which the test fails and the
  // counter is left alone here.
  if (NovelLettersWait()) g_StateCounter += 1;
}

void DrawPlayerHitMarker(DeviceContext& device, RenderResources& resources) {
  const float cx = g_PlayerDate.hitCentre[0], cy = g_PlayerDate.hitCentre[1];
  // An 8 x 8 square around the hit centre, clockwise from the top left. It is written before the
  // mode test, so the shared g_QuadCorners changes even when no marker is drawn.
  g_QuadCorners.corner[0] = {cx - 4.0f, cy - 4.0f};
  g_QuadCorners.corner[1] = {cx + 4.0f, cy - 4.0f};
  g_QuadCorners.corner[2] = {cx + 4.0f, cy + 4.0f};
  g_QuadCorners.corner[3] = {cx - 4.0f, cy + 4.0f};
  const int mode = g_PlayerDate.speedMode;
  // Leaving here also skips AdvanceHitMarker, so the animation stands still while the marker is
  // hidden.
  if ((mode != 1 && mode != 2) || g_PlayerDate.swingFrame != 0) return;
  plat::GraphicsDevice* d = device.Get();
  const int picture = AdvanceHitMarker(g_HitMarker, g_Paused != 0);
  // Only indices 0 to 6 reach the texture table; any other gives a null texture instead of a read
  // past its end.
  plat::Texture* texture = picture >= 0 && picture < 7 ? g_PlayerHeartTextures[picture] : nullptr;
  d->SetDestBlend(plat::Blend::InvSrcAlpha);
  // The same picture in black at alpha 0xEE dims what lies behind it; without that, the additive
  // copy that follows would hardly show on a bright background.
  DrawQuad(d, resources.sharedQuad, texture, g_QuadCorners, 0xEE000000u, 1);  // dark underlay
  d->SetDestBlend(plat::Blend::One);
  DrawQuad(d, resources.sharedQuad, texture, g_QuadCorners, 0xFFFFFFFFu, 1);
  // Puts back the blend that the later steps start from.
  d->SetDestBlend(plat::Blend::InvSrcAlpha);
}

int AdvanceHitMarker(HitMarkerAnimation& m, bool paused) {
  // The turn comes before the move. From the initial counter 0 and step -1, the first running call
  // flips the step to 1, returns picture 0 and leaves the counter at 1.
  if (m.counter == 0 || m.counter == 104) m.step = -m.step;
  // Taken from the counter before it moves, 15 counts to a picture: 0 to 14 give 0, and 90 to 104
  // give 6.
  const int picture = m.counter / 15;
  if (!paused) m.counter += m.step;
  return picture;
}

int DefeatFadeAlpha(int countdown) {
  // Negative countdowns give a positive share, 2 percent per count: -10 gives 0.2 and so alpha 51.
  // Positive ones fall below 0 and are clamped to 0, and anything under -50 stays at 255.
  float a = -2.0f * static_cast<float>(countdown) * 0.01f;
  if (a < 0.0f) a = 0.0f;
  if (a > 1.0f) a = 1.0f;
  return static_cast<int>(std::lround(a * 255.0f));
}

void DrawTaskFadeOverlays(DeviceContext& device, RenderResources& resources) {
  if (g_BossList == nullptr) return;
  // Each boss in the list whose countdown is below zero lays its own quad, so two falling together
  // darken the field more than one.
  for (Task* t = g_BossList->First(); t != g_BossList->ActiveSentinel(); t = t->next) {
    const int countdown = BossDefeatCountdown(t);
    if (countdown >= 0) continue;
    // Reaches about 50 units past the 640 x 480 screen on every side, so the edges stay covered
    // even if the picture is shifted a little.
    g_QuadCorners.corner[0] = {-50.0f, -50.0f};
    g_QuadCorners.corner[1] = {689.0f, -50.0f};
    g_QuadCorners.corner[2] = {689.0f, 529.0f};
    g_QuadCorners.corner[3] = {-50.0f, 529.0f};
    const auto alpha = static_cast<std::uint32_t>(DefeatFadeAlpha(countdown));
    // The shift leaves red, green and blue at zero, which makes the untextured quad black. The
    // alpha is unsigned because 255 << 24 does not fit a signed 32-bit int.
    DrawQuad(device.Get(), resources.sharedQuad, nullptr, g_QuadCorners, alpha << 24, 1);
  }
}
