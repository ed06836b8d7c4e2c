/*
 * Turns menu, play and editor commands into changes of the shared game globals, chosen by the
 * current game state. The four direction handlers become a step of -1 or 1 for Vertical or
 * Horizontal, while OnCommandButton passes the button code to a helper for that state. Menus share
 * g_MenuCursor and g_MenuColumn, so their meaning changes with the state, and g_StateCounter,
 * g_ScreenPhase and g_SelectPhase decide whether a press still counts. During play and novel
 * scenes commands mostly raise flags in g_DirectionFlags and g_ActionFlags instead of acting at
 * once.
 */
#include "core/state_commands.h"

#include <algorithm>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "core/random.h"
#include "editor/editor_commands.h"
#include "editor/editor_files.h"
#include "editor/editor_state.h"
#include "editor/field_editing.h"
#include "editor/page_operations.h"
#include "flow/decide_latches.h"
#include "flow/game_state_machine.h"
#include "flow/play_menus.h"
#include "flow/ranking_flow.h"
#include "flow/replay_flow.h"
#include "flow/transition.h"
#include "frontend/arcana_gallery.h"
#include "frontend/character_select.h"
#include "frontend/difficulty_select.h"
#include "frontend/ending.h"
#include "frontend/field_menus.h"
#include "frontend/title_menu.h"
#include "frontend/title_screen.h"
#include "platform/clock.h"
#include "records/arcana_collection.h"
#include "records/ranking.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "world/player_date.h"

namespace {

bool ArcanaCardComplete(int card) { return g_ArcanaCards[static_cast<size_t>(card)].complete != 0; }

void Pause(int ms) { plat::SleepMs(static_cast<uint32_t>(ms)); }

// Cursor step with wrap over min..max.
void StepWrap(int& value, int step, int minimum, int maximum) {
  int32_t v = value;
  AddClampedInt(&v, static_cast<float>(step), static_cast<float>(maximum),
                static_cast<float>(minimum), 1);
  value = v;
}

// Both conditions must be met to open row 2 of the title menu: a nonzero highest stage and the
// unlock flag.
bool StageSelectLocked() { return g_HighestStage == 0 || g_StageSelectUnlocked == 0; }

// Writes the new letter straight into the replay name, so there is no separate confirm per letter.
// The column is clamped because g_MenuColumn is shared with other menus and indexes the name here.
void StepReplayLetter(int step) {
  int& letter = g_Replay.letter;
  StepWrap(letter, step, 0, 25);
  const int col = std::clamp(g_MenuColumn, 0, 2);
  g_Replay.header.name[col] = static_cast<char>('A' + letter);
}

// Reloads the letter from the column just entered, so the next up or down continues from what is
// stored there. A character outside A to Z is clamped: a space gives -33, hence 0, and one step
// down then writes B. The stored name itself stays unchanged until that step.
void StepReplayColumn(int step) {
  StepWrap(g_MenuColumn, step, 0, 2);
  g_Replay.letter = std::clamp(g_Replay.header.name[g_MenuColumn] - 'A', 0, 25);
  RequestMenuSound(38);
}

// Up/down over the continue menu of a downed heroine (states 3, 5) or the
// after-game menu (28). Both take keys only while the replay-save prompt is
// closed or waits for its name.
void ContinueMenuStep(int step) {
  const bool afterGame = CurrentState() == static_cast<int>(GameState::AfterGameMenu);
  if (ReplaySaveAvailable()) {
    // While the name is being entered, up and down change the letter and leave the menu row alone.
    if (g_Replay.promptMode == 2) {
      StepReplayLetter(step);
    } else {
      StepWrap(g_MenuCursor, step, 0, afterGame ? 2 : 3);
    }
  } else if (afterGame) {
    StepWrap(g_MenuCursor, step, 0, 1);
  } else if (g_ContinuesLeft == 0) {
    StepWrap(g_MenuCursor, step, 0, 2);
  } else {
    // Rows 0..3 without row 2 (replay saving not offered).
    StepWrap(g_MenuCursor, step, 0, 3);
    // Row 2 lies inside the range, so one more step in the same direction lands on a valid row: 1
    // goes to 3 and 3 goes to 1, with no second wrap needed.
    if (g_MenuCursor == 2) g_MenuCursor += step;
  }
  RequestMenuSound(38);
}

void PauseMenuStep(int step) {
  StepWrap(g_MenuCursor, step, 0, 2);
  // Row 1 is skipped during replay playback. The second step keeps the direction, so the cursor
  // only moves between 0 and 2.
  if (g_ReplayPlaying && g_MenuCursor == 1) StepWrap(g_MenuCursor, step, 0, 2);
  RequestMenuSound(38);
}

// The pause menu is tested first, so it takes up and down whether or not the heroine is alive.
// With her down, keys are dropped until FallMenuTakesInput allows them.
void PlayVertical(int step) {
  if (g_Paused) {
    PauseMenuStep(step);
  } else if (g_PlayerAlive) {
    if (step < 0) {
      g_DirectionFlags->up = 1;
    } else {
      g_DirectionFlags->down = 1;
    }
  } else if (FallMenuTakesInput()) {
    ContinueMenuStep(step);
  }
}

void PlayHorizontal(int step) {
  // A downed heroine sinks; the menus over her wait for her fall.
  if (g_PlayerDate.position[1] < 800.0f) {
    if (step < 0) {
      g_DirectionFlags->left = 1;
    } else {
      g_DirectionFlags->right = 1;
    }
  } else if (g_Replay.promptMode == 2) {
    StepReplayColumn(step);
  }
}

// The config cursor runs over rows 2..13; row 10 exists only for type 1.
void ConfigVertical(int step) {
  StepWrap(g_MenuCursor, step, 2, 13);
  // The skipped row has neighbours on both sides, so adding the step gives 11 going down or 9
  // going up and stays in range.
  if (g_MenuCursor == 10 && g_ControlType != 1) g_MenuCursor += step;
  RequestMenuSound(5);
}

void ConfigVolume(int& volume, int step, int category) {
  volume = std::clamp(volume + step, 0, 100);
  g_SoundManager.SetVolume(category, volume);
}

// The first three entries are indexed by heroine number minus one, and the bosses follow in stage
// order. Reordering them changes both the selection voices and the volume sample.
const char* const kSpeakers[8] = {"siora", "lapis", "thorez", "boss1",
                                  "boss2", "boss3", "boss4", "boss5"};

void ConfigHorizontal(int dir) {
  // Left raises the attenuation (quieter), right lowers it.
  const int step = dir < 0 ? 5 : -5;
  switch (g_MenuCursor) {
    case 2:
      ConfigVolume(g_BgmVolume, step, 0);
      break;
    case 3:
      ConfigVolume(g_EffectVolume, step, 2);
      RequestMenuSound(3);
      break;
    case 4: {
      ConfigVolume(g_VoiceVolume, step, 1);
      // The sample voice is drawn from the three heroines plus one boss per stage reached, up to
      // five. Highest stage 0 gives a span of 3, stage 2 gives 5 and so adds boss1 and boss2, and
      // stage 5 or more gives all 8.
      const uint32_t span = static_cast<uint32_t>(std::min(g_HighestStage, 5) + 3);
      const uint32_t pick = g_Random.Next() % span;
      g_SoundManager.PlayVoiceFile(kSpeakers[std::min<uint32_t>(pick, 7)], 55, 1);
      break;
    }
    case 5:
      // Left 0 -> 2 -> 1 -> 0, right 0 -> 1 -> 2 -> 0.
      g_ControlType = (g_ControlType + (dir < 0 ? 2 : 1)) % 3;
      RequestMenuSound(5);
      break;
    default:
      break;
  }
}

void HeroineSelectVoice(int heroine) {
  if (heroine == 1 || heroine == 2) {
    g_SoundManager.PlayVoiceFile(kSpeakers[heroine - 1], 51, 1);
    return;
  }
  static const char* const kSuffix[5] = {"A", "B", "C", "D", "E"};
  const int count = g_ThorezGameCount;
  const char* suffix = "";
  // Picks a voice by how often heroine 3 has been started: counts up to 9 give A, 10 to 19 give B,
  // and so on to 40 to 49 for E. From 50 on no entry matches and the initial suffix is kept.
  for (int i = 0; i < 5; ++i) {
    if (count <= 9 + 10 * i) {
      suffix = kSuffix[i];
      break;
    }
  }
  g_SoundManager.PlayVoiceFileSuffixed("thorez", suffix, 51);
}

// Returns the last selectable row, not the difficulty itself; DifficultySelectButton stores the
// row plus one. KingOffered is tested first, so it opens row 3 without asking QueenOffered.
int DifficultyMax() {
  if (KingOffered()) return 3;
  if (QueenOffered()) return 2;
  return 1;
}

void Vertical(int step) {
  switch (static_cast<GameState>(CurrentState())) {
    case GameState::StagePlay:
    case GameState::BossBattle:
      PlayVertical(step);
      break;
    case GameState::StageNovel:
    case GameState::BossNovel:
    case GameState::InterStageNovel:
    case GameState::PreStageNovel:
      // Up raises the same action flag that NovelButton raises for code 2, whereas down uses the
      // direction flag.
      if (step < 0) {
        g_ActionFlags->flags[1] = 1;
      } else {
        g_DirectionFlags->down = 1;
      }
      break;
    case GameState::TitleMenu:
      // TitleMenuButton sets the counter to 100 when a row is taken. Refusing moves from then on
      // keeps the cursor on the chosen row.
      if (g_StateCounter <= 99) {
        StepWrap(g_MenuCursor, step, 0, 5);
        if (g_MenuCursor == 2 && StageSelectLocked()) g_MenuCursor += step;
        RequestMenuSound(5);
      }
      break;
    case GameState::StageSelect:
      if (g_StateCounter <= 99) {
        // Row n stands for stage n + 1. The lower bound of 0 keeps the range valid when no stage
        // has been reached, where the subtraction would give -1.
        StepWrap(g_MenuCursor, step, 0, std::max(g_HighestStage - 1, 0));
        RequestMenuSound(5);
      }
      break;
    case GameState::ExtraMenu:
      if (g_StateCounter <= 99) {
        StepWrap(g_MenuCursor, step, 0, 2);
        if (g_MenuCursor == 1 && g_ReplayAvailable == 0) g_MenuCursor += step;
        RequestMenuSound(5);
      }
      break;
    case GameState::Config:
      ConfigVertical(step);
      break;
    case GameState::DifficultySelect:
      // Phase 4 means the difficulty has been confirmed, so the cursor must no longer move.
      if (g_SelectPhase <= 3) {
        StepWrap(g_MenuCursor, step, 0, DifficultyMax());
        RequestMenuSound(5);
      }
      break;
    case GameState::RankingEntry:
      // The cursor is a letter index here, 0 for A to 25 for Z, not a menu row.
      StepWrap(g_MenuCursor, step, 0, 25);
      RequestMenuSound(38);
      break;
    case GameState::RankingView:
      ChangeRankingPage(step);
      RequestMenuSound(5);
      break;
    case GameState::ArcanaGallery:
      StepWrap(g_MenuCursor, step, 0, 13);
      RequestMenuSound(5);
      break;
    case GameState::ReplaySelect:
      // An empty list has no cursor to move.
      if (g_Replay.headerCount > 0) {
        StepWrap(g_MenuCursor, step, 0, g_Replay.headerCount - 1);
        RequestMenuSound(5);
      }
      break;
    case GameState::AfterGameMenu:
      if (AfterGameMenuTakesInput()) ContinueMenuStep(step);
      break;
    case GameState::EditorEdit:
      EditorEditPageRow(step);
      break;
    case GameState::EditorRegister:
      EditorRegisterPageRow(step);
      break;
    case GameState::EditorButtonPage:
      StepWrap(g_MenuCursor, step, 1, 11);
      RequestMenuSound(5);
      break;
    default:
      break;
  }
}

void Horizontal(int step) {
  switch (static_cast<GameState>(CurrentState())) {
    case GameState::StagePlay:
    case GameState::BossBattle:
      PlayHorizontal(step);
      break;
    case GameState::Config:
      ConfigHorizontal(step);
      break;
    case GameState::EditorEdit:
      EditorEditPageColumn(step);
      break;
    case GameState::EditorRegister:
      EditorRegisterPageColumn(step);
      break;
    case GameState::CharacterSelect:
      // Phase 3 is the one in which the carousel accepts a turn. Leaving it for phase 2 ignores
      // further left and right presses until phase 3 comes back.
      if (g_ScreenPhase == 3) {
        g_ScreenPhase = 2;
        g_CarouselTurn = step;
        RequestMenuSound(5);
      }
      break;
    case GameState::ArsMagnaSelect:
      StepWrap(g_MenuColumn, step, 0, 1);
      RequestMenuSound(5);
      break;
    case GameState::RankingEntry:
      StepWrap(g_MenuColumn, step, 0, 2);
      // Moves the letter cursor to the letter stored in the new column. Without a new entry the
      // cursor keeps its value, and characters outside A to Z are clamped to the nearest end.
      if (const RankingEntry* entry = RankingNewEntry()) {
        g_MenuCursor = std::clamp(entry->name[g_MenuColumn] - 'A', 0, 25);
      }
      RequestMenuSound(38);
      break;
    case GameState::RankingView:
      StepRankingTable(step);
      RequestMenuSound(5);
      break;
    case GameState::ArcanaGallery:
      StepWrap(g_MenuColumn, step, 0, 3);
      g_GalleryTabPulse = 5;
      RequestMenuSound(5);
      break;
    case GameState::AfterGameMenu:
      if (AfterGameMenuTakesInput() && ReplaySaveAvailable() && g_Replay.promptMode == 2) {
        StepReplayColumn(step);
      }
      break;
    default:
      break;
  }
}

// The code is used directly as an index into the action flags, so PlayCodeAccepted must run first:
// it rejects codes outside the array as well as those the control type does not use. Presses
// during the pause fade are dropped.
void PlayButton(int code) {
  if (g_PauseFade > 0) return;
  if (!PlayCodeAccepted(code, g_ControlType)) return;
  g_ActionFlags->flags[code] = 1;
}

// Unlike in play, codes are remapped to flag numbers here: 2 raises flag 1 and 6 raises flag 4.
// Other codes than the four listed do nothing.
void NovelButton(int code) {
  switch (code) {
    case 0:
      g_ActionFlags->flags[0] = 1;
      break;
    case 2:
      g_ActionFlags->flags[1] = 1;
      break;
    case 3:
      g_ActionFlags->flags[3] = 1;
      break;
    case 6:
      g_ActionFlags->flags[4] = 1;
      break;
    default:
      break;
  }
}

// Any fresh press takes the current row, whatever its code. Rows 2 and 3 switch to their submenu
// at once, while the others set the counter to 100 and leave the cursor in place to tell which row
// was taken.
void TitleMenuButton(int code) {
  if (!TakeFreshPress(code)) return;
  if (g_MenuCursor == 3) {
    SetStateDirect(GameState::ExtraMenu);
    g_MenuCursor = 0;
    // Looked up once on entry; Vertical reads the stored result to decide whether row 1 of the
    // extra menu is skipped.
    g_ReplayAvailable = AnyReplayExists();
  } else if (g_MenuCursor == 2) {
    SetStateDirect(GameState::StageSelect);
    g_MenuCursor = 0;
  } else {
    g_StateCounter = 100;
  }
  RequestMenuSound(3);
}

// A submenu takes a choice only once its fade value has passed 45 and before the counter reaches
// 100. Since choosing sets the counter to 100, a second press cannot choose again.
bool SubMenuReady() { return g_StateCounter < 100 && g_MenuFade > 45.0f; }

void StageSelectButton(int code) {
  // The boss start toggle is handled before the readiness test, so it also works during the fade.
  // It needs the matching arcana card to be complete.
  if (code == 3) {
    if (ArcanaCardComplete(kCardBossStart)) g_StartAtBoss = g_StartAtBoss ? 0 : 1;
    return;
  }
  if (!SubMenuReady()) return;
  if (code == 0 || code == 1) {
    g_Stage = g_MenuCursor + 1;
    g_StateCounter = 100;
    RequestMenuSound(3);
  } else if (code == 2) {
    SetStateDirect(GameState::TitleMenu);
    g_MenuCursor = 2;
    // Going back clears the toggle, so a boss start chosen here does not carry over into a game
    // begun from another title row.
    g_StartAtBoss = 0;
    RequestMenuSound(4);
  }
}

void ExtraMenuButton(int code) {
  if (!SubMenuReady()) return;
  if (code == 0 || code == 1) {
    g_StateCounter = 100;
    RequestMenuSound(3);
  } else if (code == 2) {
    SetStateDirect(GameState::TitleMenu);
    g_MenuCursor = 3;
    RequestMenuSound(4);
  }
}

void ConfigButton(uint8_t* code) {
  if (g_MenuCursor == 13) {
    if (*code == 0 || *code == kCodeConfigDecide) {
      // A failed write is reported, but the screen is left all the same and the settings in memory
      // stay in force.
      if (!g_SaveData.WriteSystemFile()) TellSaveFailed(SaveFile::System);
      RequestMenuSound(3);
      if (g_EditorMode) {
        ChangeState(1, 8, 2);
      } else {
        TransitionOrChange(16, 13);
      }
    }
    return;
  }
  // The decide code has a meaning only on the last row; elsewhere it must not be assigned to a
  // joystick button.
  if (*code == kCodeConfigDecide) return;
  AssignJoystickButton(code);
}

void CharacterSelectButton(int code) {
  if (g_ScreenPhase != 3) return;
  if (code == 2) {
    TransitionOrChange(17, 13);
    RequestMenuSound(4);
  } else if (code == 0 || code == 1) {
    g_ScreenPhase = 4;
    // The fade variable holds a zero-based heroine index on this screen. The cast drops the
    // fraction, so 1.0 selects heroine 2.
    SelectedHeroine() = static_cast<int>(g_MenuFade) + 1;
    RequestMenuSound(3);
    HeroineSelectVoice(SelectedHeroine());
  }
}

// Both ways out set g_ScreenPhase for the screen being entered: 7 when returning to character
// select, 6 when going on. Difficulty select starts with the cursor on row 1, which is difficulty
// 2.
void ArsMagnaSelectButton(int code) {
  if (code == 2) {
    g_StateCounter = 50;
    SetStateDirect(GameState::CharacterSelect);
    g_ScreenPhase = 7;
    RequestMenuSound(4);
  } else if (code == 0 || code == 1) {
    RequestMenuSound(3);
    SelectedArsMagnaVariant() = g_MenuColumn;
    SetStateDirect(GameState::DifficultySelect);
    g_ScreenPhase = 6;
    g_MenuCursor = 1;
  }
}

void DifficultySelectButton(int code) {
  if (g_SelectPhase != 3) return;
  // Confirming has to wait until step frame 20, while going back works as soon as the phase is 3.
  if (code == 0 && g_ScreenStepFrame >= 20) {
    g_SelectPhase = 4;
    RequestMenuSound(3);
    const int heroine = SelectedHeroine();
    g_SoundManager.PlayVoiceFile(kSpeakers[std::clamp(heroine, 1, 3) - 1], 52, 1);
    g_Difficulty = g_MenuCursor + 1;
    // Counted at the moment the difficulty is confirmed, so backing out earlier adds nothing.
    // HeroineSelectVoice uses the count the next time she is picked.
    if (heroine == 3) ++g_ThorezGameCount;
  } else if (code == 2) {
    RequestMenuSound(4);
    SetStateDirect(GameState::ArsMagnaSelect);
    g_ScreenPhase = 5;
    g_SelectPhase = 1;
    g_ScreenStepFrame = 0;
  }
}

void EditorEditPageButton(int code) {
  static constexpr int kAdjust[6] = {1, -1, 10, -10, 100, -100};
  static constexpr int kRecordStep[4] = {-1, 1, -10, 10};
  static constexpr int kLinkStep[4] = {1, -1, 10, -10};
  // The three code ranges handled by tables do not overlap the switch below, so one press never
  // does two things. The record table begins with a step down, so code 11 lowers the record by 1,
  // while code 26 raises the link by 1.
  if (code >= 1 && code <= 6) {
    EditorAdjustField(kAdjust[code - 1]);
  } else if (code >= 11 && code <= 14) {
    g_EditorRecord = std::clamp(g_EditorRecord + kRecordStep[code - 11], 0, 219);
  } else if (code >= 26 && code <= 29) {
    g_EditorLink = std::clamp(g_EditorLink + kLinkStep[code - 26], -199, 199);
  }
  switch (code) {
    case 7:
      EditorResetField();
      break;
    case 8:
      EditorDropDigit();
      break;
    case 9:
      g_EditorFieldPage = (g_EditorFieldPage + 1) % 3;
      break;
    case 10:
      EditorCommand();
      Pause(300);
      break;
    case 15:
      StepWrap(g_EditorAction, 1, 0, 6);
      break;
    case 16:
      StepWrap(g_EditorAction, -1, 0, 6);
      break;
    case 17:
      // Records can be selected up to 219, but only those below 200 can be spawned.
      if (g_EditorRecord < 200) EditorSpawnRegistered();
      break;
    case 18:
      ChangeState(1, 1, 2);
      break;
    case 19:
      EditorClearMarked();
      break;
    case 20:
      SaveEditPage();
      break;
    case 21:
      LoadEditPage();
      break;
    case 22:
      // The slot belongs to field page 1, so the keys for it are ignored on the other two pages.
      if (g_EditorFieldPage == 1) StepWrap(g_EditorSlot, 1, 0, 9);
      break;
    case 23:
      if (g_EditorFieldPage == 1) StepWrap(g_EditorSlot, -1, 0, 9);
      break;
    case 24:
      if (!g_SaveData.SaveStageFile()) TellSaveFailed(SaveFile::Stage);
      break;
    case 25:
      g_SaveData.LoadStageFile();
      break;
    case 30:
      g_EditorLink = 0;
      break;
    case 31:
      // Quality level 3 changes state directly and skips the transition. The arguments differ from
      // those TransitionOrChange would pass, so that helper cannot simply replace this branch.
      if (g_QualityLevel == 3) {
        ChangeState(1, 0, 0);
      } else {
        SetTransition(g_Transition, 0, 1, 0, 0, 0);
        BeginTransition(&g_Transition);
      }
      break;
    default:
      break;
  }
}

void EditorRegisterPageButton(int code) {
  static constexpr int kAdjust[6] = {1, -1, 10, -10, 100, -100};
  if (code >= 1 && code <= 6) {
    EditorAdjustField(kAdjust[code - 1]);
    return;
  }
  switch (code) {
    case 7:
      EditorResetField();
      break;
    case 8:
      EditorDropDigit();
      break;
    case 9:
      g_EditorRegisterView = g_EditorRegisterView ? 0 : 1;
      break;
    case 10:
      Pause(200);
      EditorMenuCommand();
      break;
    case 11:
      // The heroine number stops at 1 and 3 instead of wrapping around.
      SelectedHeroine() = std::clamp(SelectedHeroine() - 1, 1, 3);
      break;
    case 12:
      SelectedHeroine() = std::clamp(SelectedHeroine() + 1, 1, 3);
      break;
    // With two variants, next and previous are the same toggle.
    case 15:
    case 16:
      SelectedArsMagnaVariant() = SelectedArsMagnaVariant() ? 0 : 1;
      break;
    case 18:
      ChangeState(0, 0, 1);
      break;
    case 19:
      EditorDeleteMarked();
      break;
    case 20:
      SaveRegisteredEnemies();
      break;
    case 21:
      LoadRegisteredEnemies();
      break;
    case 26:
      ExportStageEnemyFile();
      break;
    case 27:
      ChangeState(GameState::ReplaySelect, 0, 1);
      ListReplays(g_Replay);
      break;
    default:
      break;
  }
}

// Row 11 saves and leaves the page, even if the save fails. On other rows the pointer is passed
// on, not the value, because the assignment works on the code's own storage.
void EditorButtonPageButton(uint8_t* code) {
  if (g_MenuCursor == 11) {
    if (!g_SaveData.WriteSystemFile()) TellSaveFailed(SaveFile::System);
    ChangeState(0, 21, 3);
    return;
  }
  SwapButtonAssignment(code);
}

}  // namespace

bool PlayCodeAccepted(int code, int controlType) {
  // Codes 8 and above (Enter, Space, map bytes from the save file) have no
  // action entry.
  if (code < 0 || code >= kActionCount) return false;
  switch (controlType) {
    case 0:
      return code != 1 && code != 5;
    case 1:
      return code != 1;
    case 2:
      return code != 4 && code != 5;
    default:
      return true;
  }
}

// Posts a request on the given channel; SoundManager's ProcessRequests handles it later.
void RequestMenuSound(int channel) { PostEffectRequest(channel, 1); }

// At quality level 3 the state changes immediately and the from argument has no effect. Otherwise
// the target and cursor are stored in g_Transition, which must be filled before BeginTransition
// starts it.
void TransitionOrChange(int from, int target, int cursor) {
  if (g_QualityLevel == 3) {
    ChangeState(static_cast<int8_t>(target), cursor, 1);
    return;
  }
  SetTransition(g_Transition, from, target, cursor, 1, 0);
  BeginTransition(&g_Transition);
}

void OnCommandUp() { Vertical(-1); }
void OnCommandDown() { Vertical(1); }
void OnCommandLeft() { Horizontal(-1); }
void OnCommandRight() { Horizontal(1); }

// The code is copied for most states, but Config and EditorButtonPage receive the pointer because
// they may reassign the button behind it.
void OnCommandButton(uint8_t* codePtr) {
  const int code = *codePtr;
  switch (static_cast<GameState>(CurrentState())) {
    case GameState::EditorEdit:
      EditorEditPageButton(code);
      break;
    case GameState::EditorRegister:
      EditorRegisterPageButton(code);
      break;
    case GameState::EditorButtonPage:
      EditorButtonPageButton(codePtr);
      break;
    case GameState::StagePlay:
    case GameState::BossBattle:
      PlayButton(code);
      break;
    case GameState::StageNovel:
    case GameState::BossNovel:
    case GameState::InterStageNovel:
    case GameState::PreStageNovel:
      NovelButton(code);
      break;
    case GameState::OpeningLogo:
      // Every command skips the logo into a title that has its music: the
      // title and the menu after it start none of their own when entered
      // this way, so a skip by any other button than decide would leave
      // them silent.
      SetStateDirect(GameState::Title);
      StartTitleScreen();
      g_StateCounter = 300;
      g_SoundManager.PlayBgm("TITLE.ogg", true, 9.26);
      break;
    case GameState::Title:
      // The first press jumps ahead to 300, and a second one between 300 and 309 moves on to 310
      // with a sound. From 310 on presses are ignored, so the title is left once.
      if (g_StateCounter < 300) {
        g_StateCounter = 300;
      } else if (g_StateCounter <= 309) {
        g_StateCounter = 310;
        RequestMenuSound(3);
      }
      break;
    case GameState::TitleMenu:
      TitleMenuButton(code);
      break;
    case GameState::StageSelect:
      StageSelectButton(code);
      break;
    case GameState::ExtraMenu:
      ExtraMenuButton(code);
      break;
    case GameState::Config:
      ConfigButton(codePtr);
      break;
    case GameState::CharacterSelect:
      CharacterSelectButton(code);
      break;
    case GameState::ArsMagnaSelect:
      ArsMagnaSelectButton(code);
      break;
    case GameState::DifficultySelect:
      DifficultySelectButton(code);
      break;
    case GameState::StageResult:
      // Takes two presses: the first jumps to 5000, the second to 10000. Presses from 5000 to 5045
      // are ignored, which keeps a quick double press from skipping the results.
      if (code == 0) {
        if (g_StateCounter < 5000) {
          g_StateCounter = 5000;
        } else if (g_StateCounter > 5045) {
          g_StateCounter = 10000;
        }
      }
      break;
    case GameState::RankingEntry:
      // The code is tested before TakeFreshPress, so other buttons never reach that call.
      if (code == 0 && TakeFreshPress(code)) FinishRankingEntry();
      break;
    case GameState::RankingView:
      if (code <= 3 || code == 6) {
        FinishRankingEntry();
        Pause(120);
        RequestMenuSound(3);
      }
      break;
    case GameState::ArcanaGallery:
      if (code == 2) {
        LeaveArcanaGallery();
        RequestMenuSound(3);
      }
      break;
    case GameState::ReplaySelect:
      if (!TakeFreshPress(code)) break;
      // With an empty list there is nothing to start, so only the back button gets through.
      if (g_Replay.headerCount == 0 && code != 2) break;
      if (code == 0 || code == 1) {
        RequestMenuSound(3);
        // Handles the sound request now, before StartReplay takes over, rather than leaving it for
        // the next regular pass.
        g_SoundManager.ProcessRequests();
        StartReplay();
      } else if (code == 2) {
        LeaveReplaySelect();
        RequestMenuSound(3);
      }
      break;
    case GameState::Ending:
      // The staff roll can be skipped only when the ending has been seen before. The frame test
      // stops a late press from moving the roll back to 6650.
      if ((code == 0 || code == 1) && g_EndingSeen && g_StaffRollFrame < 6650) {
        ClearEndingLetters();
        g_StaffRollFrame = 6650;
      }
      break;
    case GameState::AfterGameMenu:
      if (code == 0 && TakeFreshPress(code)) {
        g_ActionFlags->flags[0] = 1;
        RequestMenuSound(36);
        g_SoundManager.StopBgm();
      }
      break;
    default:
      break;
  }
}
