/*
 * Drives a story scene with one Letter per page: Update starts the page's music, answers the skip
 * flags, types the text, handles next and back, and moves the stands last. A Letter stays on its
 * own page. To move on, Turn builds a new Letter for another page in a pool slot, and Update
 * returns 0 for the old one. StartScene makes the first Letter, and EndScene clears g_NovelActive
 * when no page or slot is left. The state that outlives a page, such as g_PageMusic, is global.
 */
#include "novel/letter.h"

#include <new>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "novel/novel_page.h"
#include "sound/sound_manager.h"
#include "world/stage_state.h"

namespace {

struct PageMusic {
  const char* name;
  double loopStart;
};

// Music numbers 1..5; 99 stops the music, any other keeps it.
constexpr PageMusic kPageMusic[5] = {{"ADV_FUNNY.ogg", 11.204},
                                     {"ADV_TENSION.ogg", 17.734},
                                     {"ADV_MYSTERIOUS.ogg", 4.844},
                                     {"ADV_FUON.ogg", 31.861},
                                     {"THEME.ogg", 57.158}};
constexpr int kMusicStop = 99;

}  // namespace

const int kLetterSlotSize = static_cast<int>(sizeof(Letter));

Letter::Letter(NovelPage* shownPage, plat::GraphicsDevice* d, int count, int index, int back)
    : Move(g_LetterList, 0.0f, 0.0f),
      page(shownPage),
      pageIndex(static_cast<int8_t>(index)),
      pageCount(static_cast<int8_t>(count)),
      backCount(back),
      musicNumber(shownPage->music),
      device(d) {
  for (int i = 0; i < 3; ++i) {
    textCounts[i] = static_cast<int8_t>(page->TextCount(i));
    rubyCounts[i] = static_cast<int8_t>(page->RubyCount(i));
    total += textCounts[i];
  }
  // Effects 1 and 4 and the entrance motions 5 and 6 start with typing at 0, which holds back both
  // the glyphs and the next and back input. StepEffect or AnimateStands sets it to 1 later; the
  // skip flags are read before that test and work meanwhile.
  if (page->effect == 1 || page->effect == 4) typing = 0;
  for (int i = 0; i < kNovelStands; ++i) {
    const StandRow& s = page->stands[i];
    if (s.motion == 5 || s.motion == 6) typing = 0;
    standMirror[i] = s.side;
  }
  // The shake lives in globals, so without this reset a page left in mid-shake would hand its
  // offset to the next one.
  g_ShakeFrames = 0;
  g_ShakeOffsetX = 0;
  g_ShakeOffsetY = 0;
  g_MenuFade = 0.0f;
  g_FadeInStep = 0.0f;
}

bool Letter::Turn(int offset, int newBackCount) {
  const int index = pageIndex + offset;
  // The pages lie in one array, so page + offset may be formed only once the index is known to be
  // within it.
  if (index < 0 || index >= pageCount) return false;
  void* slot = PoolTake();
  if (slot == nullptr) return false;
  new (slot) Letter(page + offset, device, pageCount, index, newBackCount);
  return true;
}

void Letter::EndScene() {
  CaptureSceneEndScreen();
  g_NovelActive = 0;
}

void Letter::PlayPageMusic() {
  // Runs at every update but acts once per page. Comparing with g_PageMusic lets a track play on
  // over pages sharing its number, and as 0 is not stored, the sequence 2, 0, 2 does not restart
  // track 2.
  if (musicDone != 0 || backCount >= 0) return;
  musicDone = 1;
  if (g_PageMusic == musicNumber) return;
  if (musicNumber >= 1 && musicNumber <= 5) {
    const PageMusic& m = kPageMusic[musicNumber - 1];
    g_SoundManager.PlayBgm(m.name, 1, m.loopStart);
    g_PageMusic = musicNumber;
  } else if (musicNumber == kMusicStop) {
    g_SoundManager.StopBgm();
    g_PageMusic = musicNumber;
  }
}

int Letter::Update() {
  PlayPageMusic();
  int32_t* flags = g_ActionFlags->flags;

  if (flags[4] == 1) {  // scene skip
    EndScene();
    flags[4] = 0;
    return 0;
  }
  if (flags[3] != 0) {  // page skip
    // Cleared before Turn, so that one press does not also skip the page it opens.
    flags[3] = 0;
    if (pageIndex + 1 < pageCount) {
      if (!Turn(1, -1)) EndScene();
      return 0;
    }
    if (pageIndex + 1 == pageCount) {
      EndScene();
      return 0;
    }
  }

  if (typing == 1) {
    const int32_t before = typingCountdown;
    typingCountdown -= 1;
    // The update that finds the countdown at 0 types a glyph and reloads it, so an interval of 4
    // gives a glyph every five updates. With the text complete it runs on below 0 and types no
    // more.
    if (before == 0 && shown < total) {
      typingCountdown = typingInterval;
      shown += 1;
    }

    const bool next = flags[0] != 0;
    if ((next || g_DirectionFlags->down != 0) && repeatGuard <= 0) {
      repeatGuard = 10;
      flags[0] = 0;
      if (TextComplete()) {
        bool turned = false;
        if (backCount >= 0) {
          // Browsing back: Z returns to the newest page reached, down
          // walks forward one page.
          turned = next ? Turn(backCount + 1, -1) : Turn(1, backCount - 1);
        } else if (pageIndex + 1 < pageCount) {
          turned = Turn(1, -1);
        }
        if (!turned) EndScene();
        return 0;
      }
      shown = total;
    }

    if ((flags[1] != 0 || g_DirectionFlags->up != 0) && repeatGuard <= 0) {
      repeatGuard = 10;
      flags[1] = 0;
      if (TextComplete() && pageIndex >= 1) {
        if (!Turn(-1, backCount + 1)) EndScene();
        return 0;
      }
      shown = total;
    }

    if (repeatGuard > 0) repeatGuard -= 1;
  }

  // StepEffect counts these fades only once the text is complete and stops at 63, so the page
  // turns by itself here without any input.
  if ((page->effect == 2 || page->effect == 5) && effectCounter == 63) {
    bool turned = false;
    if (backCount >= 0) {
      turned = Turn(1, backCount - 1);
    } else if (pageIndex + 1 < pageCount) {
      turned = Turn(1, -1);
    }
    if (!turned) EndScene();
    return 0;
  }

  AnimateStands();
  return 1;
}

void Letter::AnimateStands() {
  const bool counting = g_GameState != GameState::Transition;
  const bool complete = TextComplete();
  for (int i = 0; i < kNovelStands; ++i) {
    const StandRow& s = page->stands[i];
    int32_t& t = standTimer[i];
    float dx = 0.0f, dy = 0.0f;
    bool counts = true;
    switch (s.motion) {
      case 2:  // hop
        // Timers 0 to 9 lift the stand by 20 and 10 to 19 lower it again. The second hop has nine
        // steps each way, 18 up and down, because 20 and 30 are rests.
        if (t < 10) {
          dy = -2.0f;
        } else if (t < 20) {
          dy = 2.0f;
        } else if (t > 20 && t < 30) {
          dy = -2.0f;
        } else if (t > 30 && t < 40) {
          dy = 2.0f;
        } else if (t >= 40) {
          t = 40;
        }
        break;
      case 3:  // hop, then leave to the left
        if (!complete) {
          counts = false;
          break;
        }
        if (t <= 10) {
          dy = -2.0f;
        } else if (t < 20) {
          dy = 2.0f;
        } else if (t > 20) {
          dx = -10.0f;
          if (s.side == 0) standMirror[i] = 1;  // she turns to go
        }
        break;
      case 4:  // hop, then leave to the right
        if (!complete) {
          counts = false;
          break;
        }
        if (t <= 10) {
          dy = -2.0f;
        } else if (t <= 20) {
          dy = 2.0f;
        } else {
          dx = 10.0f;
          if (s.side == 1) standMirror[i] = 0;
        }
        break;
      case 5:
      case 6: {  // enter from the left / right
        // With slide 5 and xOffset 2 the distance is 264 + 140 - 20 = 384. Timer 0 puts the stand
        // at -384 and takes the first step of 10; the 39th step, at timer 38, ends at +6 and
        // releases the text.
        const float distance = 264.0f + 280.0f * (1.0f - 0.1f * static_cast<float>(s.slide)) -
                               10.0f * static_cast<float>(s.xOffset);
        const float sign = s.motion == 5 ? 1.0f : -1.0f;
        if (t == 0) dx -= sign * distance;
        if (static_cast<float>(t) < distance / 10.0f) dx += sign * 10.0f;
        // A distance that is no entrance at all still lets the text run.
        if (t >= static_cast<int32_t>(distance / 10.0f)) typing = 1;
        break;
      }
      default:
        counts = false;
        break;
    }
    standBase[i].x += dx;
    standBase[i].y += dy;
    if (counts && counting) t += 1;
    // Keeps the timer bounded while staying past the start of the hop.
    if ((s.motion == 3 || s.motion == 4) && t >= 1020) t = 20;
  }
}

bool StartScene(NovelPage* first, int32_t pageCount) {
  // A missing or empty script has no page to show: the scene is over at once.
  if (first == nullptr || pageCount <= 0 || g_LetterList == nullptr) {
    g_NovelActive = 0;
    return false;
  }
  void* slot = Letter::PoolTake();
  if (slot == nullptr) {
    g_NovelActive = 0;
    return false;
  }
  const int count = pageCount > kNovelMaxPages ? kNovelMaxPages : pageCount;
  new (slot) Letter(first, g_Device, count, 0, -1);
  g_NovelActive = 1;
  return true;
}

int SpeakerNameIndex(int character, int stage) {
  // Rows: characters 1..7; columns: stages 1..5, then 6 and 7.
  static constexpr int kNames[7][6] = {{0, 0, 0, 0, 0, 0},     {1, 1, 1, 1, 1, 1},
                                       {2, 2, 2, 2, 2, 2},     {3, 3, 3, 3, 3, 3},
                                       {4, 5, 6, 7, 9, 10},    {11, 11, 4, 8, 4, 10},
                                       {13, -1, 12, -1, 7, 5}};
  if (character < 1 || character > 7 || stage < 1 || stage > 7) return -1;
  // Stages 6 and 7 share the last column: character 5 in stage 7 reads row 4, column 5, which is
  // 10.
  return kNames[character - 1][stage >= 6 ? 5 : stage - 1];
}
