// system.bin and stage.bin as the game reads them. system.bin: loaded at
// start, its settings and joystick maps taken (as the game's set-up does),
// every mapped button pressed in play, in a story scene and on the config
// screen, and the heroine parameters applied to each heroine and shown in
// the editor's units. stage.bin: each stage's three layouts loaded and
// every tile's picture looked up.
#include <algorithm>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "core/state_commands.h"
#include "platform/fuzz_harness.h"
#include "records/save_data.h"
#include "stage/game_setup.h"
#include "stage/tile_layout.h"
#include "world/player_date.h"

void FuzzSystemFile(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile(kSystemFilePath, data, size);
  g_SaveData.LoadSystemFile();
  std::copy(g_SaveData.editorButtonMapStore.begin(), g_SaveData.editorButtonMapStore.end(), g_EditorButtonMap);
  std::copy(g_SaveData.buttonMapStore.begin(), g_SaveData.buttonMapStore.end(), g_ButtonMap);
  g_BgmVolume = g_SaveData.settings[SaveData::kBgmVolume];
  g_EffectVolume = g_SaveData.settings[SaveData::kEffectVolume];
  g_VoiceVolume = g_SaveData.settings[SaveData::kVoiceVolume];
  g_ControlType = g_SaveData.settings[SaveData::kControlType];
  for (GameState state : {GameState::StagePlay, GameState::PreStageNovel}) {
    SetStateDirect(state);
    for (int i = 0; i < 16; ++i) OnCommandButton(&g_ButtonMap[i]);
    ClearCommandRecords();
  }
  SetStateDirect(GameState::OpeningLogo);
  for (int heroine = 0; heroine < HeroineParamTable::kHeroines; ++heroine) {
    g_PlayerDate.ApplyParamColumn(g_SaveData.heroineParams, heroine);
  }
  ParamsToEditUnits(g_SaveData.heroineParams);
}

FuzzSeeds SystemFileSeeds(const FuzzPack&) {
  // The file as the game writes it: fresh, and after some play.
  FuzzSeeds seeds;
  for (int played = 0; played < 2; ++played) {
    std::remove(kSystemFilePath);
    g_SaveData.LoadSystemFile();  // no file: the defaults
    std::copy(g_SaveData.editorButtonMapStore.begin(), g_SaveData.editorButtonMapStore.end(), g_EditorButtonMap);
    std::copy(g_SaveData.buttonMapStore.begin(), g_SaveData.buttonMapStore.end(), g_ButtonMap);
    if (played != 0) {
      g_HighestStage = 4;
      g_ContinueCount = 3;
      g_PlaySeconds = 7200;
      g_HiScore = 12345678;
      g_ControlType = 2;
      std::swap(g_ButtonMap[0], g_ButtonMap[3]);
    }
    g_SaveData.WriteSystemFile();
    seeds.files.push_back(ReadFuzzFile(kSystemFilePath));
  }
  std::remove(kSystemFilePath);
  return seeds;
}

void FuzzStageFile(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile(kStageFilePath, data, size);
  for (int stage = -1; stage <= kStageSlotCount + 1; ++stage) {
    g_Stage = stage;
    g_SaveData.LoadStageFile();
    int drawn = 0;
    for (const auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) {
      for (int i = 0; i < kLayoutSize; ++i) drawn += LayoutPicture(*layout, i, 8) >= 0 ? 1 : 0;
    }
    (void)drawn;
  }
  g_Stage = 1;
}

FuzzSeeds StageFileSeeds(const FuzzPack&) {
  // The file the editor saves: every stage's layouts, one changed.
  FuzzSeeds seeds;
  std::remove(kStageFilePath);
  for (int stage = 1; stage <= kStageSlotCount; ++stage) {
    g_Stage = stage;
    for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) {
      for (int i = 0; i < kLayoutSize; ++i) (*layout)[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(1 + (i + stage) % 7);
    }
    g_SaveData.SaveStageFile();
  }
  seeds.files.push_back(ReadFuzzFile(kStageFilePath));
  std::remove(kStageFilePath);
  g_Stage = 1;
  return seeds;
}
