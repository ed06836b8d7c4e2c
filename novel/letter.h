// The task that shows one page of a story scene: backdrop, stands with
// their motions, the text window with the speaker's name plate, the text
// typed out glyph by glyph with its ruby, the click icon and the page's
// screen effect. It turns the page by making the next (or previous) page's
// Letter and going; after the last page it ends the scene.
#pragma once

#include <cstdint>

#include "core/draw_primitives.h"
#include "core/task_list.h"
#include "world/task_pools.h"

struct NovelPage;
namespace plat {
class GraphicsDevice;
}

inline constexpr uint32_t kLetterTextColour = 0xFF997152u;
inline constexpr uint32_t kLetterRevisitedRubyColour = 0xFF555555u;
inline constexpr uint32_t kLetterRevisitedTextColour = 0xFF0055AAu;
inline constexpr uint32_t kLetterShadowColour = 0xFF2D1500u;

class Letter : public Move {
 public:
  TASK_POOL_HELPERS(g_LetterList)

  // backCount -1 for a page reached going forward; n >= 0 while browsing,
  // n + 1 pages behind the newest page reached.
  Letter(NovelPage* page, plat::GraphicsDevice* device, int pageCount, int pageIndex, int backCount);
  ~Letter() override = default;

  int Update() override;
  void Draw(DeviceContext& device, RenderResources& resources) override;
  // The stand motions, at the end of each update.
  void AnimateStands();
  // The click icon's bob and the page effect's step for the frame shown
  // last, taken by the update: the flash and the fade from black start the
  // typing when they end. The draw shows the page before the step.
  void StepLook();

  bool TextComplete() const { return shown == total; }

  NovelPage* page;
  QuadCorners corners{};
  int32_t typingInterval = 4;
  int8_t textCounts[3] = {};
  int32_t shown = 0;
  int32_t total = 0;
  int32_t typingCountdown = 4;
  float textSize = 24.0f;
  float rubySize = 10.0f;
  int8_t pageIndex;
  int8_t pageCount;
  int8_t textSide = 0;  // side of the speaking stand last drawn
  int8_t rubyCounts[3] = {};
  uint32_t textColour = kLetterTextColour;
  int32_t repeatGuard = 0;
  int32_t effectCounter = 0;
  int32_t backCount;
  int32_t typing = 1;
  int32_t musicNumber;
  int32_t musicDone = 0;
  plat::GraphicsDevice* device;
  Point2f standBase[5] = {};  // the stands' motion offsets
  int32_t standTimer[5] = {};
  int8_t standMirror[5] = {};
  int32_t iconCounter = 0;
  float iconBob = 0.0f;

 private:
  // Makes the Letter of another page of the same script; false when the
  // pool has no slot (the scene then ends with this page).
  bool Turn(int offset, int newBackCount);
  void EndScene();
  void PlayPageMusic();
  static void StepIcon(int32_t& counter, float& bob, bool counts);
  void StepEffect();
  void DrawIcon(plat::GraphicsDevice* d, plat::VertexBuffer* quad);
  void DrawEffect(plat::GraphicsDevice* d, plat::VertexBuffer* quad);
};

// A Letter over page `first` of a script, on a slot of g_LetterList, with
// g_NovelActive set; false (nothing made, g_NovelActive cleared) when
// there is no page or no slot.
bool StartScene(NovelPage* first, int32_t pageCount);

// The name shown for a stand's character in a stage: an index into
// g_SpeakerNameGlyphs, or -1 for none.
int SpeakerNameIndex(int character, int stage);

// Entry point the game flow defines: the screen as the pre-stage novel
// draws it, captured at the scene's end for the wipe that follows.
void CaptureSceneEndScreen();
