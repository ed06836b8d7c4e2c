/*
 * Draws the title menu and whichever panel is open over it, and steps the counter and fade that
 * the drawing reads. g_MenuCursor is shared: it counts the rows of the menu or of the open panel,
 * depending on the state. StepTitleMenuTimers moves g_StateCounter and g_MenuFade; DrawTitleMenu
 * leaves both alone and advances just the rotating effect.
 */
#include "frontend/title_menu.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "records/arcana_collection.h"
#include "records/save_data.h"
#include "frontend/screen_style.h"
#include "frontend/title_screen.h"

int g_ReplayAvailable = 0;

namespace {

constexpr std::uint32_t kPanelVeil = 0x4D000000u;
// Zero-based, one below the picture number: stage row 0 reads picture index 6.
constexpr int kFirstStageItem = 6;   // item pictures 7..12
constexpr int kFirstExtraItem = 12;  // item pictures 13..15

bool InTitleMenus() {
  return StateIs(GameState::TitleMenu) || StateIs(GameState::StageSelect) ||
         StateIs(GameState::ExtraMenu);
}

plat::Texture* ItemTexture(int picture, int variant) {
  // Variants count from 1 but the array from 0: variant 2 reads index 1.
  return g_TitleMenuTextures[picture][variant - 1];
}

void DrawStagePanel(const ScreenCanvas& canvas) {
  canvas.Fill(-16.0f, 655.0f, -16.0f, 495.0f, kPanelVeil);
  // g_MenuFade stops at 51, so the factor ends at 1.02.
  const std::uint32_t colour = StageItemColour(g_MenuFade * 0.02f, g_StartAtBoss != 0);
  for (int s = 0; s < StagesOffered(); ++s) {
    // Rows are 45 apart and 36 high: row 5 covers 404 to 440.
    const float y = 179.0f + 45.0f * static_cast<float>(s);
    const int variant = s == g_MenuCursor ? 2 : 1;
    canvas.Rect(ItemTexture(kFirstStageItem + s, variant), 392.0f, 648.0f, y, y + 36.0f, colour);
  }
}

void DrawExtraPanel(const ScreenCanvas& canvas) {
  canvas.Fill(-16.0f, 655.0f, -16.0f, 495.0f, kPanelVeil);
  const float p = g_MenuFade * 0.02f;
  for (int j = 0; j < 3; ++j) {
    const MenuItemLook look = ExtraMenuItemLook(j, g_MenuCursor, g_ReplayAvailable != 0, p);
    const float y = 209.0f + 45.0f * static_cast<float>(j);
    canvas.Rect(ItemTexture(kFirstExtraItem + j, look.variant), 392.0f, 648.0f, y, y + 36.0f,
                look.colour);
  }
}

}  // namespace

bool StageSelectLocked() { return g_HighestStage <= 0 || g_StageSelectUnlocked == 0; }

// The clamp keeps the panel's picture index within 6..11, short of the extra menu's pictures at
// 12.
int StagesOffered() { return std::clamp(g_HighestStage, 0, 6); }

MenuItemLook TitleMenuItemLook(int item, int state, int cursor, bool stageSelectLocked, float fade) {
  // With a panel open the cursor counts the panel's rows, so the menu below shows no highlight.
  if (state == static_cast<int>(GameState::TitleMenu) && item == cursor) return {2, WhiteAt(fade)};
  if (item == kStageSelectItem && stageSelectLocked) return {1, kLockedGrey};
  return {1, WhiteAt(fade)};
}

MenuItemLook ExtraMenuItemLook(int item, int cursor, bool replayAvailable, float fade) {
  // The cursor is tested first: on the replay item it gives the highlight even when no replay
  // exists.
  if (item == cursor) return {2, WhiteAt(fade)};
  if (item == kReplayExtra && !replayAvailable) return {1, kLockedGrey};
  return {1, WhiteAt(fade)};
}

std::uint32_t StageItemColour(float fade, bool startAtBoss) {
  // Green 51 and blue 102 mark a start at the boss.
  return ColourAt(fade, startAtBoss ? 0xFF3366u : 0xFFFFFFu);
}

float TitleMenuFade(int counter) { return counter < 50 ? static_cast<float>(counter) * 0.02f : 1.0f; }

void AdvanceTitleMenuCounter(int& counter) {
  if (counter < 50 || counter > 99) counter += 1;
}

void AdvancePanelFade(float& fade) {
  if (fade < 51.0f) fade += 1.0f;
}

void StepTitleMenuTimers() {
  if (InTitleMenus()) AdvanceTitleMenuCounter(g_StateCounter);
  if (StateIs(GameState::StageSelect) || StateIs(GameState::ExtraMenu)) AdvancePanelFade(g_MenuFade);
}

void DrawTitleMenu(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  // False once another state is set, which stops the effect's angle while the menu is still drawn.
  const bool own = InTitleMenus();
  const int state = static_cast<int>(g_GameState);
  const int c = g_StateCounter;

  canvas.Halves(g_TitleBgTextures, kOpaqueWhite);
  const float f = TitleMenuFade(c);
  const bool locked = StageSelectLocked();
  for (int i = 0; i < kTitleMenuItems; ++i) {
    const MenuItemLook look = TitleMenuItemLook(i, state, g_MenuCursor, locked, f);
    const float y = 70.0f + 60.0f * static_cast<float>(i);
    canvas.Rect(ItemTexture(i, look.variant), 192.0f, 448.0f, y, y + 36.0f, look.colour);
  }
  // Drawn before the panels, so their veil covers the effect as well as the items.
  DrawTitleEffect(canvas.device, canvas.quad, own);

  if (StateIs(GameState::StageSelect)) DrawStagePanel(canvas);
  if (StateIs(GameState::ExtraMenu)) DrawExtraPanel(canvas);

  // Without transitions a light grows over the screen once a choice is made.
  if (g_QualityLevel == 3 && c > 99) {
    // At 100 the light has no size; at 110 w is 320 and h is 240, which spans 640 by 480.
    const float w = 32.0f * static_cast<float>(c - 100);
    const float h = 24.0f * static_cast<float>(c - 100);
    canvas.Rect(g_CircleLightTexture, 320.0f - w, 320.0f + w, 240.0f - h, 240.0f + h, kOpaqueWhite);
  }
  FinishScreenDraw(canvas);
}
