// The title menu (state 13) with its two panels drawn over it: the stage
// select (14) and the extra menu (15). The counter runs to 50 and waits
// there until a decision sets it to 100; at 120 the game acts on the item.
#pragma once

#include <cstdint>

struct DeviceContext;
struct RenderResources;

// At least one replay file exists; refreshed when the extra menu opens.
extern int g_ReplayAvailable;

inline constexpr int kTitleMenuItems = 6;
inline constexpr int kStageSelectItem = 2;
inline constexpr int kExtrasItem = 3;
inline constexpr int kReplayExtra = 1;

// The stage select is offered once a stage was reached and its card is
// complete.
bool StageSelectLocked();
// Stages the stage select offers: the highest stage reached, 0..6.
int StagesOffered();

// How one menu picture is drawn: its variant (1 normal, 2 highlighted) and
// colour.
struct MenuItemLook {
  int variant;
  std::uint32_t colour;
};
// Title-menu item i (0..5) at item fade f.
MenuItemLook TitleMenuItemLook(int item, int state, int cursor, bool stageSelectLocked, float fade);
// Extra-menu item j (0..2) at panel fade p.
MenuItemLook ExtraMenuItemLook(int item, int cursor, bool replayAvailable, float fade);
// The stage items' colour: red and, without the boss start, white.
std::uint32_t StageItemColour(float fade, bool startAtBoss);

// Item fade of the title menu at counter c.
float TitleMenuFade(int counter);
// The counter after one frame: up to 50, then held until a decision
// sets 100, then on.
void AdvanceTitleMenuCounter(int& counter);
// The panels' fade after one frame (0..51).
void AdvancePanelFade(float& fade);
// The menus' counter and the open panel's fade stepped for the frame shown
// last, by the update: it waits for the counter and the panel's fade.
void StepTitleMenuTimers();

void DrawTitleMenu(DeviceContext& context, RenderResources& resources);
