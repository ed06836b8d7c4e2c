// environment.bin as the game reads it at start (its values normalised
// into the globals) and as the settings dialog reads it (as stored).
#include <cstdio>
#include <cstdlib>

#include "core/globals.h"
#include "platform/fuzz_harness.h"
#include "records/save_data.h"
#include "setup/environment_file.h"
#include "sound/sound_settings.h"

void FuzzEnvironmentFile(const std::uint8_t* data, std::size_t size) {
  WriteFuzzFile(kEnvironmentFilePath, data, size);
  EnvironmentSettings stored;
  const int values = ReadEnvironmentFile(stored);
  if (values < 0 || values > kEnvironmentValueCount) std::abort();
  g_SaveData.ReadEnvironmentFile(&g_ColourDepth, &g_QualityLevel, &g_VoiceOff, &g_SoundEffectsOff, &g_BgmOff,
                                 &g_Windowed, &g_ShowSettingsAtStart, &g_ReplayCollectSetting, &g_ShowFps,
                                 &g_ShowDamageNumbers, &g_VSync);
  // What the game goes on to use the two values for must be in range.
  if ((g_ColourDepth != 16 && g_ColourDepth != 32) || g_QualityLevel < 0 || g_QualityLevel > 3) {
    std::fprintf(stderr, "environment: depth %d, quality %d\n", g_ColourDepth, g_QualityLevel);
    std::abort();
  }
}

FuzzSeeds EnvironmentFileSeeds(const FuzzPack&) {
  // The file as the settings dialog writes it: its defaults, and every
  // switch turned.
  FuzzSeeds seeds;
  WriteEnvironmentFile(EnvironmentSettings{});
  seeds.files.push_back(ReadFuzzFile(kEnvironmentFilePath));
  WriteEnvironmentFile(16, 3, 1, 1, 1, 0, 0, 1, 1, 1, 1);
  seeds.files.push_back(ReadFuzzFile(kEnvironmentFilePath));
  std::remove(kEnvironmentFilePath);
  return seeds;
}
