/*
 * Turns a request kind, stage and heroine into a list of pictures and scripts, then loads that
 * list on a loader thread. The plan is computed without touching any global, so it can be checked
 * without a device or a pack. The thread copies the request under the step lock, plans from the
 * copies, fills the shared texture slots and script pages, and raises g_AdvLoaded last.
 */
#include "novel/adv_loader.h"

#include <mutex>

#include "core/asset_loader.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/pack_services.h"

plat::Texture* g_AdvClickIcon = nullptr;
plat::Texture* g_AdvNameWindow = nullptr;
plat::Texture* g_AdvBackdrops[3][2] = {};

namespace {

// The scene pictures are always the 32-bit files, whatever the setting.
constexpr int kAdvDepth = 32;

// Kind 3 also counts as a boss script kind, so it gets pictures and boss scripts; 9 and 10 get
// scripts alone.
bool LoadsTextures(int kind) { return kind == 3 || kind == 19 || kind == 20 || kind == 21; }
bool LoadsBossScripts(int kind) { return kind == 3 || kind == 9 || kind == 10; }
bool LoadsStoryScripts(int kind) { return kind == 19 || kind == 20 || kind == 21; }

}  // namespace

AdvLoadPlan PlanAdvLoad(int kind, int stage, int heroine) {
  AdvLoadPlan plan;
  const int h = heroine;
  if (LoadsTextures(kind) && stage >= 1 && stage <= 7) {
    plan.textures = true;
    // Rows are stages 1..7, and 0 leaves a slot empty. Entries that depend on the heroine are
    // overwritten below: stage 7 with heroine 3 turns {18, 0, 0} into {18, 17, 14}.
    static const int kBackdrops[7][3] = {{1, 2, 3}, {6, 7, 0}, {8, 7, 9},   {10, 0, 9},
                                         {10, 11, 0}, {6, 11, 0}, {18, 0, 0}};
    for (int s = 0; s < 3; ++s) plan.backdrops[s] = kBackdrops[stage - 1][s];
    // The heroine's own pictures.
    if (stage == 1) plan.backdrops[2] = h + 2;
    if (stage == 6) plan.backdrops[2] = h + 11;
    if (stage == 7) {
      plan.backdrops[1] = h + 14;
      plan.backdrops[2] = h + 11;
    }
    static const int kCommonPictures[4] = {3, 6, 5, 1};
    for (int c = 0; c < 4; ++c) {
      plan.standFile[c] = c + 1;
      plan.standPictures[c] = kCommonPictures[c];
    }
    // Guests of characters 5..7: file character and picture count.
    static const int kGuests[7][3][2] = {{{5, 2}, {0, 0}, {0, 0}},   {{6, 4}, {0, 0}, {0, 0}},
                                         {{7, 2}, {5, 2}, {0, 0}},   {{8, 3}, {9, 3}, {0, 0}},
                                         {{10, 2}, {5, 2}, {8, 3}},  {{0, 0}, {11, 4}, {6, 4}},
                                         {{0, 0}, {11, 4}, {6, 4}}};
    // The file number is not the character number: in stage 3, character 5 draws from file 7 and
    // character 6 from file 5. Picture counts must stay within the six slots each character has.
    for (int g = 0; g < 3; ++g) {
      plan.standFile[4 + g] = kGuests[stage - 1][g][0];
      plan.standPictures[4 + g] = kGuests[stage - 1][g][1];
    }
  } else if (LoadsTextures(kind)) {
    plan.textures = true;  // the window pictures only
  }
  // Stage 7 is tested first so that the ending replaces both the boss and the story scripts.
  if (stage == 7) {
    if (LoadsBossScripts(kind) || LoadsStoryScripts(kind)) plan.scripts = {NovelScriptKind::Ending};
  } else if (LoadsBossScripts(kind)) {
    plan.scripts = {NovelScriptKind::BeforeBoss, NovelScriptKind::AfterBoss};
    if (stage == 6) {
      plan.scripts.push_back(NovelScriptKind::BeforeMidBoss);
      plan.scripts.push_back(NovelScriptKind::AfterMidBoss);
    }
  } else if (LoadsStoryScripts(kind)) {
    plan.scripts = {NovelScriptKind::Interlude, NovelScriptKind::Stage};
  }
  return plan;
}

void AdvLoadThread() {
  int kind = 0, stage = 0, heroine = 0;
  {
    // The lock covers only the copying, so frames can run during the slow file work, and later
    // changes to these globals don't alter this load.
    LoaderStepLock hold;
    if (!hold.Held()) return;
    kind = g_AdvLoadKind;
    stage = g_Stage;
    heroine = SelectedHeroine();
  }
  const AdvLoadPlan plan = PlanAdvLoad(kind, stage, heroine);
  PackSession session;
  plat::PackFileManager* manager = session.Manager();
  if (plan.textures) {
    manager->SetCurrentPath("gadget/adv");
    LoadTexture(manager, "%d_ADV_CLICKICON.dds", &g_AdvClickIcon, kAdvDepth);
    LoadTexture(manager, "%d_ADV_NAMEWINDOW.dds", &g_AdvNameWindow, kAdvDepth);
    LoadTextureSeries(manager, "%d_ADV_POPUP_WINDOW%d.dds", g_AdvPopupWindowTextures, 4, kAdvDepth);
    manager->SetCurrentPath("advbg");
    for (int s = 0; s < 3; ++s) {
      if (plan.backdrops[s] > 0) {
        LoadTextureSeries2(manager, "%d_ADV_BG_%d_%d.dds", g_AdvBackdrops[s], 2, plan.backdrops[s], kAdvDepth);
      }
    }
    manager->SetCurrentPath("stand");
    for (int c = 0; c < 7; ++c) {
      if (plan.standFile[c] > 0) {
        LoadTextureSeries2(manager, "%d_ADV_CHARA%d_STAND%d.dds", g_StandTextures[c], plan.standPictures[c],
                           plan.standFile[c], kAdvDepth);
      }
    }
  }
  for (NovelScriptKind script : plan.scripts) LoadNovelScript(manager, script, heroine, stage);
  // Raised after the last script, so 1 means the load steps have run, even if a script was
  // missing.
  LoaderStepLock hold;
  if (hold.Held()) g_AdvLoaded = 1;
}

// Clears whole rows, not the planned counts, because the plan isn't kept. This also empties the
// stand and window slots shared with the front end, and g_AdvLoaded keeps its value.
void ReleaseAdvTextures() {
  std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
  for (auto& pair : g_AdvBackdrops) ReleaseTextureSlots(pair, 2);
  for (auto& pictures : g_StandTextures) ReleaseTextureSlots(pictures, 6);
  ReleaseTextureSlots(g_AdvPopupWindowTextures, 4);
  ReleaseTextureSlot(&g_AdvClickIcon);
  ReleaseTextureSlot(&g_AdvNameWindow);
}
