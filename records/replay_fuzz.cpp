// Replay files as the replay select reads them: listed by their headers,
// chosen, loaded, their settings taken and every frame played into the
// commands, then the player's own values put back.
#include <string>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "frontend/replay_screens.h"
#include "platform/fuzz_harness.h"
#include "records/replay.h"

void FuzzReplayFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = std::string(kReplayFolder) + "/AAA20260101120000.rpy";
  static const bool ready = [] {
    BuildTrigTables();  // the list is drawn on turned quads
    return true;
  }();
  (void)ready;
  WriteFuzzFile(path, data, size);
  ListReplays(g_Replay);
  g_GameState = GameState::ReplaySelect;
  DeviceContext context;
  RenderResources resources;
  DrawReplaySelect(context, resources);
  if (PrepareReplayPlayback(g_Replay, 0)) {
    ApplyReplaySettings(g_Replay);
    while (!g_Replay.frames.empty()) PlaybackReplayFrame(g_Replay);
  }
  RestoreReplaySavedValues();
  g_ReplayPlaying = 0;
  ClearActionFlags();
  ClearDirectionFlags();
}

FuzzSeeds ReplayFileSeeds(const FuzzPack&) {
  FuzzSeeds seeds;
  // Games as the recorder keeps them: each heroine, special and difficulty,
  // a few minutes of held and tapped keys.
  for (int heroine = 1; heroine <= 3; ++heroine) {
    Replay replay;
    replay.header.difficulty = 1 + heroine % 4;
    replay.header.heroine = heroine;
    replay.header.arsMagnaVariant = heroine % 2;
    replay.header.stage = heroine * 2;
    replay.header.savedAt = 1796000000 + heroine;
    replay.controlType = heroine - 1;
    replay.seed = 12345 * heroine;
    replay.score = 987654321u;
    replay.scoreBillions = static_cast<std::uint32_t>(heroine);
    for (int f = 0; f < 600 * heroine; ++f) {
      replay.frames.push_back(ReplayFrame{static_cast<std::uint8_t>((f / 7) % 3 == 0 ? 1 : (f / 31) % 64),
                                          static_cast<std::uint8_t>((f / 13) % 16)});
    }
    seeds.files.push_back(EncodeReplayFile(replay));
  }
  seeds.words = {"AAA", "ZZZ", std::string("\0\0\0\0", 4), "\x7f\xff\xff\xff"};
  return seeds;
}
