/*
 * Brings the loaded save data into play and builds or frees the shared tables a game runs on.
 * InitGame copies the settings into globals, then creates the trig tables, records, layouts and
 * pools, with the editor's tables only in editor mode. FreeGameTables takes down pools and records
 * at shutdown. The two parameter converters are a scale and its inverse, both driven by EditScale,
 * so a change of factor there reaches both directions.
 */
#include "stage/game_setup.h"

#include <algorithm>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/input_devices.h"
#include "core/trig_table.h"
#include "records/arcana_collection.h"
#include "world/enemy_table_file.h"
#include "world/items.h"
#include "world/task_pools.h"

HeroineParamTable g_ParamEditTable;

namespace {

// Scale of parameter k in editing units (1 = copied).
float EditScale(int k) {
  switch (k) {
    case 1: case 2: case 6: case 7: case 8: case 11: case 12: case 16: case 17: case 18: case 20:
      return 10.0f;
    case 15:
      return 1000.0f;
    default:
      return 1.0f;
  }
}

std::vector<Enemy> ResetRecords(int count) {
  std::vector<Enemy> records(static_cast<std::size_t>(count));
  for (Enemy& e : records) e.Reset();
  return records;
}

}  // namespace

void ParamsToEditUnits(HeroineParamTable params) {
  for (int h = 1; h <= HeroineParamTable::kHeroines; ++h) {
    for (int k = 0; k < HeroineParamTable::kParams; ++k) {
      const int slot = HeroineParamTable::Slot(k, h);
      g_ParamEditTable.bits[slot] = params.bits[slot];
      // The raw bits are copied first, so an integer parameter keeps its exact value; only a float
      // slot is then overwritten with the scaled one.
      if (!HeroineParamTable::IsInt(k)) g_ParamEditTable.SetFloat(k, h, params.GetFloat(k, h) * EditScale(k));
    }
  }
}

// Divides by the factor ParamsToEditUnits multiplied by, so 3.5 for parameter 1 goes back as 0.35.
// The source comes by value, so both arguments may be the same table.
void ParamsFromEditUnits(HeroineParamTable editUnits, HeroineParamTable& destination) {
  for (int h = 1; h <= HeroineParamTable::kHeroines; ++h) {
    for (int k = 0; k < HeroineParamTable::kParams; ++k) {
      const int slot = HeroineParamTable::Slot(k, h);
      destination.bits[slot] = editUnits.bits[slot];
      if (!HeroineParamTable::IsInt(k)) destination.SetFloat(k, h, editUnits.GetFloat(k, h) / EditScale(k));
    }
  }
}

void InitGame() {
  std::copy(g_SaveData.editorButtonMapStore.begin(), g_SaveData.editorButtonMapStore.end(), g_EditorButtonMap);
  std::copy(g_SaveData.buttonMapStore.begin(), g_SaveData.buttonMapStore.end(), g_ButtonMap);
  g_BgmVolume = g_SaveData.settings[SaveData::kBgmVolume];
  g_EffectVolume = g_SaveData.settings[SaveData::kEffectVolume];
  g_VoiceVolume = g_SaveData.settings[SaveData::kVoiceVolume];
  g_ControlType = g_SaveData.settings[SaveData::kControlType];
  g_HiScore = static_cast<std::uint32_t>(g_SaveData.settings[SaveData::kHiScore]);
  g_HiScoreBillions = static_cast<std::uint32_t>(g_SaveData.settings[SaveData::kHiScoreBillions]);

  if (g_EditorMode) {
    // Must come before the conversion, which works on the heroine parameters held in g_SaveData.
    g_SaveData.ReadSystemBlock();
    ParamsToEditUnits(g_SaveData.heroineParams);
  }
  LoadArcanaData();
  ServeArcanaDrops();
  BuildTrigTables();
  if (g_EditorMode) {
    g_EditPage = ResetRecords(kEditPageRecords);
    g_RegisteredEnemies = ResetRecords(kEditorTableRecords);
    g_StageEnemyTable = ResetRecords(kEditorTableRecords);
    g_StageEnemyCount = kEditorTableRecords;
  }
  g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
  ClearCommandRecords();
  for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) layout->fill(1);
  // g_QuadCorners is a plain global: nothing to create.
  CreateGamePools();
}

void FreeGameTables() {
  // Goes first, while the records that enemy tasks refer to still exist.
  DestroyAllPools();
  g_ChildEnemyRecords.clear();
  // clear alone would keep the vector's capacity allocated.
  g_ChildEnemyRecords.shrink_to_fit();
  g_EditPage.clear();
  g_RegisteredEnemies.clear();
  FreeTrigTables();
}
