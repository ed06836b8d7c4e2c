#include "stage/game_setup.h"

#include <algorithm>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "core/trig_table.h"
#include "frontend/arcana_collection.h"
#include "frontend/save_data.h"

void InitGame() {
  std::copy(g_SaveData.editorButtonMapStore.begin(), g_SaveData.editorButtonMapStore.end(), g_EditorButtonMap);
  std::copy(g_SaveData.buttonMapStore.begin(), g_SaveData.buttonMapStore.end(), g_ButtonMap);
  g_BgmVolume = g_SaveData.settings[SaveData::kBgmVolume];
  g_EffectVolume = g_SaveData.settings[SaveData::kEffectVolume];
  g_VoiceVolume = g_SaveData.settings[SaveData::kVoiceVolume];
  g_ControlType = g_SaveData.settings[SaveData::kControlType];
  g_HiScore = static_cast<std::uint32_t>(g_SaveData.settings[SaveData::kHiScore]);
  g_HiScoreBillions = static_cast<std::uint32_t>(g_SaveData.settings[SaveData::kHiScoreBillions]);

  LoadArcanaData();
  BuildTrigTables();
  ClearCommandRecords();
  for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) layout->fill(1);
}
