// Fuzzes the story script parser with mutated copies of the pack's scripts,
// then shows each parsed scene's pages as the game does (page tasks over
// the pages, random next, back and skip presses, drawn without a device).
// Run on demand, best from the sanitizer build, in a folder that holds
// data.pak:
//   novel_fuzz [--runs N] [--seed S] [--keep FILE] [script.txt ...]
// Without files it takes every script of data.pak. Each input is written
// to FILE (default novel_fuzz_input.txt) before it is read, so a crash
// leaves it behind.
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "novel/letter.h"
#include "novel/novel_page.h"
#include "platform/pack.h"
#include "world/task_pools.h"

namespace {

using Bytes = std::vector<char>;

struct Sample {
  std::string name;
  Bytes bytes;
};

std::vector<Sample> PackScripts() {
  std::vector<Sample> samples;
  int error = 0;
  zip_t* zip = zip_open("data.pak", ZIP_RDONLY, &error);
  if (zip == nullptr) return samples;
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  manager->SetRootPath(0, "data", QUINTARA_PACK_PASSWORD);
  const zip_int64_t n = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name.rfind("novel/", 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
    plat::PackFile* file = manager->OpenFile(name.c_str());
    Sample s{name, Bytes(file->GetSize())};
    file->Read(s.bytes.data(), file->GetSize());
    file->Release();
    if (!s.bytes.empty()) samples.push_back(std::move(s));
  }
  manager->Release();
  core->Release();
  plat::FinalizePack();
  zip_discard(zip);
  return samples;
}

Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The script's own words, spliced in where they do the most harm.
const char* const kMarkers[] = {"#PageNumber", "#Parameta", "#Text", "#Ruby", "#End", "\r\n", "\n", "#", "99", "\0"};

Bytes Mutate(const Bytes& original, const std::vector<Sample>& all, std::mt19937& rng) {
  Bytes b = original;
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = b.empty() ? 0 : rng() % b.size();
    switch (rng() % 9) {
      case 0:  // flip bits
        if (!b.empty()) b[at] = static_cast<char>(b[at] ^ static_cast<char>(1u << (rng() % 8)));
        break;
      case 1:  // random byte
        if (!b.empty()) b[at] = static_cast<char>(rng() & 0xFF);
        break;
      case 2:  // cut the rest
        b.resize(at);
        break;
      case 3: {  // drop a run
        const std::size_t n = std::min<std::size_t>(b.size() - at, 1 + rng() % 64);
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 4: {  // a marker in
        const std::string m = kMarkers[rng() % std::size(kMarkers)];
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), m.begin(), m.end() + (m.empty() ? 1 : 0));
        break;
      }
      case 5: {  // a run repeated
        const std::size_t n = std::min<std::size_t>(b.size() - at, 1 + rng() % 200);
        const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
        for (int k = 0; k < 1 + static_cast<int>(rng() % 40); ++k) {
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        }
        break;
      }
      case 6: {  // line feeds only
        Bytes lf;
        for (char c : b) {
          if (c != '\r') lf.push_back(c);
        }
        b.swap(lf);
        break;
      }
      case 7: {  // a piece of another script
        const Bytes& other = all[rng() % all.size()].bytes;
        if (other.empty()) break;
        const std::size_t from = rng() % other.size();
        const std::size_t n = std::min<std::size_t>(other.size() - from, 1 + rng() % 400);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + static_cast<std::ptrdiff_t>(from),
                 other.begin() + static_cast<std::ptrdiff_t>(from + n));
        break;
      }
      default: {  // a field of two random digits or characters
        const std::size_t p = b.size() > 2 ? rng() % (b.size() - 1) : 0;
        for (std::size_t k = p; k < p + 2 && k < b.size(); ++k) b[k] = static_cast<char>(rng() & 0xFF);
        break;
      }
    }
  }
  return b;
}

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

// The scene as a reader would go through it: random presses for at most
// 400 frames, every frame updated and drawn.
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
    ClearDirectionFlags();
  }
  g_LetterList->Clear();
  ClearActionFlags();
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 10000;
  unsigned seed = 1;
  std::string keep = "novel_fuzz_input.txt";
  std::vector<Sample> samples;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else {
      samples.push_back({arg, ReadFile(argv[i])});
    }
  }
  if (samples.empty()) samples = PackScripts();
  if (samples.empty()) {
    std::fprintf(stderr, "novel_fuzz: no scripts given and no data.pak here\n");
    return 2;
  }

  ResetGlobalsToInitialValues();
  CreateGamePools();
  ClearCommandRecords();
  g_BgmOff = 1;
  g_GameState = GameState::PreStageNovel;

  std::mt19937 rng(seed);
  long pages = 0;
  for (long run = 0; run < runs; ++run) {
    const Sample& s = samples[static_cast<std::size_t>(rng() % samples.size())];
    const Bytes input = Mutate(s.bytes, samples, rng);
    WriteFile(keep, input);
    // Exactly the input's bytes on the heap: nothing after them to lean on.
    Bytes exact(input);
    int32_t count = -1;
    NovelPage* parsed = ParseNovelScript(&count, exact.data(), exact.size());
    if (!PagesSound(parsed, count)) {
      std::fprintf(stderr, "novel_fuzz: run %ld: unsound pages (count %d), input kept in %s\n", run,
                   static_cast<int>(count), keep.c_str());
      return 1;
    }
    pages += count;
    g_Stage = 1 + static_cast<int>(rng() % 7);
    ShowScene(parsed, count, rng);
    DeleteNovelPages(parsed, count);
    if ((run + 1) % 1000 == 0) std::printf("%ld inputs, no crash\n", run + 1);
  }
  DestroyAllPools();
  std::printf("%ld inputs from %zu scripts (seed %u), %ld pages shown, no crash\n", runs, samples.size(), seed,
              pages);
  return 0;
}
