/*
 * Runs the opening logo from one counter that climbs from 0 to 130 and falls back to -1. The step
 * function moves it only while the logo's state is current, and plays a random speaker's voice
 * once on the way up. The draw only reads the counter, as the opacity of two textures side by side
 * on white.
 */
#include "frontend/opening_logo.h"

#include <algorithm>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/random.h"
#include "records/save_data.h"
#include "frontend/screen_style.h"
#include "sound/sound_manager.h"

int g_LogoStep = 1;
int g_TitleSpeaker = 0;

namespace {

constexpr int kLogoHoldTop = 130;
constexpr int kSpeakerCount = 8;
constexpr int kBoss4 = 6;
constexpr int kLogoVoice = 53;

const char* const kSpeakerNames[kSpeakerCount] = {"siora", "lapis", "thorez", "boss1",
                                                  "boss2", "boss3", "boss4", "boss5"};

void PlayLogoVoice() {
  g_TitleSpeaker = PickTitleSpeaker(g_Random.Next(), g_HighestStage);
  if (g_TitleSpeaker == kBoss4) {
    const char* suffix = Boss4VoiceSuffix(g_Random.Next());
    g_SoundManager.PlayVoiceFileSuffixed(TitleSpeakerName(g_TitleSpeaker), suffix, kLogoVoice);
  } else {
    g_SoundManager.PlayVoiceFile(TitleSpeakerName(g_TitleSpeaker), kLogoVoice, kHeroineVoiceChannel);
  }
}

}  // namespace

const char* TitleSpeakerName(int speaker) {
  return kSpeakerNames[std::clamp(speaker, 0, kSpeakerCount - 1)];
}

// The cap makes the hold: the logo stays full from 100 up to 130 and back down to 100. At 40 the
// fade is 0.4.
float LogoFade(int counter) { return counter <= 100 ? static_cast<float>(counter) * 0.01f : 1.0f; }

bool AdvanceLogoCounter(int& counter, int& step) {
  bool pick = false;
  // The sign turns before the addition, so 130 is followed by 129.
  if (counter == kLogoHoldTop) {
    step = -step;
  } else if (counter == 1 && step > 0) {
    pick = true;
  }
  counter += step;
  // The step points forward again, ready for the next run from 0.
  if (counter == -1) step = -step;
  return pick;
}

int PickTitleSpeaker(std::uint32_t draw, int highestStage) {
  // Highest stage 2 gives modulus 5, so a draw of 13 picks 3, "boss1". The clamp keeps the modulus
  // within 3..8, never past the name table.
  const std::uint32_t bosses = static_cast<std::uint32_t>(std::clamp(highestStage, 0, 5));
  return static_cast<int>(draw % (bosses + 3));
}

const char* Boss4VoiceSuffix(std::uint32_t draw) { return (draw & 1u) != 0 ? "A" : "B"; }

void DrawOpeningLogo(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  canvas.Fill(0.0f, 639.0f, 0.0f, 479.0f, kOpaqueWhite);

  const std::uint32_t colour = WhiteAt(LogoFade(g_StateCounter));
  canvas.Rect(g_CircleLogoTextures[0], 170.0f, 426.0f, 120.0f, 359.0f, colour);
  canvas.Rect(g_CircleLogoTextures[1], 426.0f, 469.0f, 120.0f, 359.0f, colour);

  FinishScreenDraw(canvas);
}

void StepOpeningLogoTimers() {
  if (StateIs(GameState::OpeningLogo) && AdvanceLogoCounter(g_StateCounter, g_LogoStep)) {
    PlayLogoVoice();
  }
}
