// Story scripts as the game reads them: parsed into pages, then each scene
// shown as a reader goes through it (page tasks over the pages, next, back
// and skip presses, every frame updated and drawn without a device).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "novel/letter.h"
#include "novel/novel_page.h"
#include "platform/fuzz_harness.h"
#include "world/task_pools.h"

namespace {

// A page's lines are terminated and within their limits.
bool PagesSound(const NovelPage* pages, int32_t count) {
  if (count < 0 || count > kNovelMaxPages || (count == 0) != (pages == nullptr)) return false;
  for (int32_t p = 0; p < count; ++p) {
    for (int i = 0; i < kNovelLines; ++i) {
      if (strnlen(pages[p].text[i], sizeof pages[p].text[i]) > static_cast<std::size_t>(kNovelTextBytes)) return false;
      if (strnlen(pages[p].ruby[i], sizeof pages[p].ruby[i]) > static_cast<std::size_t>(kNovelRubyBytes)) return false;
    }
  }
  return true;
}

// The presses follow from the input, so an input always plays the same.
void ShowScene(NovelPage* pages, int32_t count, std::mt19937& rng) {
  if (!StartScene(pages, count)) return;
  DeviceContext context;
  RenderResources resources;
  for (int frame = 0; frame < 400 && !g_LetterList->Empty(); ++frame) {
    const unsigned r = rng() % 16;
    if (r == 0) g_ActionFlags->flags[0] = 1;
    if (r == 1) g_ActionFlags->flags[1] = 1;
    if (r == 2) g_DirectionFlags->down = 1;
    if (r == 3) g_DirectionFlags->up = 1;
    if (r == 4 && rng() % 8 == 0) g_ActionFlags->flags[3] = 1;
    g_LetterList->UpdateAll();
    g_LetterList->DrawAll(context, resources);
    g_LetterList->CallAll(&Letter::StepLook);
    ClearDirectionFlags();
  }
  g_LetterList->Clear();
  ClearActionFlags();
}

}  // namespace

void FuzzNovelScript(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    ResetGlobalsToInitialValues();
    CreateGamePools();
    ClearCommandRecords();
    g_BgmOff = 1;
    g_GameState = GameState::PreStageNovel;
    return true;
  }();
  (void)ready;
  int32_t count = -1;
  NovelPage* parsed = ParseNovelScript(&count, reinterpret_cast<const char*>(data), size);
  if (!PagesSound(parsed, count)) {
    std::fprintf(stderr, "novel: unsound pages (count %d)\n", static_cast<int>(count));
    std::abort();
  }
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  std::mt19937 rng(hash);
  g_Stage = 1 + static_cast<int>(rng() % 7);
  ShowScene(parsed, count, rng);
  DeleteNovelPages(parsed, count);
}

FuzzSeeds NovelScriptSeeds(const FuzzPack& pack) {
  FuzzSeeds seeds;
  for (FuzzPackFile& e : pack.Entries("novel/", ".txt")) seeds.files.push_back(std::move(e.bytes));
  // The script's own words, spliced in where they do the most harm.
  seeds.words = {"#PageNumber", "#Parameta", "#Text", "#Ruby", "#End", "\r\n", "\n", "#", "99", std::string(1, '\0')};
  return seeds;
}
