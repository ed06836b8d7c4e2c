#include "tools/pack_builder.h"

#include <atomic>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/pack.h"
#include "tools/ogg_encoder.h"
#include "tools/placeholder_art.h"
#include "tools/sound_synth.h"
#include "tools/stage_tables.h"
#include "tools/story_texts.h"

namespace packtool {
namespace {

constexpr float kMusicQuality = -0.1f;  // small files; placeholders need no fidelity
constexpr float kShortQuality = 0.0f;

// Pitch of a speaker, from the voice folder: the heroines high, bosses lower.
float SpeakerPitch(const std::string& folder) {
  if (folder.ends_with("siora")) return 330.0f;
  if (folder.ends_with("lapis")) return 280.0f;
  if (folder.ends_with("thorez")) return 240.0f;
  const char last = folder.empty() ? '1' : folder.back();
  return 140.0f + 25.0f * static_cast<float>(last - '0');
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<std::uint8_t> MakeEnemyTableFile(const std::string& name) {
  // "stage%d_%s.txt"
  const int stage = name.size() > 5 ? name[5] - '0' : 0;
  const std::string word = name.substr(7, name.size() - 7 - 4);
  int difficulty = 0;
  const char* const kWords[4] = {"page", "knight", "queen", "king"};
  for (int d = 0; d < 4; ++d) {
    if (word == kWords[d]) difficulty = d + 1;
  }
  std::vector<Enemy> table = MakeStageTable(stage, difficulty);
  return EncodeEnemyTable(table);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bytes.clear();
  unsigned char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

std::string ReadDefaultSources(PackSources& sources) {
  if (!ReadWholeFile(kDefaultFontPath, sources.font) || sources.font.empty()) return kDefaultFontPath;
  if (!ReadWholeFile(kUiFontPath, sources.uiFont) || sources.uiFont.empty()) return kUiFontPath;
  if (!ReadWholeFile(kDefaultLicencePath, sources.licence)) return kDefaultLicencePath;
  return {};
}

std::vector<std::uint8_t> MakeAssetBytes(const AssetFile& file, const PackSources& sources,
                                         TextPainter& text) {
  const AssetRow& row = *file.row;
  const std::uint32_t key = KeyOf(EntryName(file));
  switch (row.kind) {
    case AssetKind::Picture:
      return MakePictureFile(file, text);
    case AssetKind::Music:
      return EncodeOggVorbis(SynthMusic(key, row.seconds, row.loopSeconds, kSoundRate), kSoundRate,
                             kMusicQuality);
    case AssetKind::Effect:
      return EncodeOggVorbis(SynthEffect(key, row.seconds, kSoundRate), kSoundRate, kShortQuality);
    case AssetKind::Voice:
      return EncodeOggVorbis(SynthVoice(key, SpeakerPitch(row.folder), row.seconds, kSoundRate),
                             kSoundRate, kShortQuality);
    case AssetKind::Script: {
      SceneKind kind;
      int heroine = 0, stage = 0;
      if (!SceneOfFileName(file.name, kind, heroine, stage)) return {};
      return Bytes(MakeNovelScript(kind, heroine, stage));
    }
    case AssetKind::CardText:
      return Bytes(MakeCardTexts());
    case AssetKind::Font:
      return sources.uiFont;
    case AssetKind::Licence:
      return sources.licence;
    case AssetKind::EnemyTable:
      return MakeEnemyTableFile(file.name);
  }
  return {};
}

std::vector<PackEntry> MakePackEntries(const std::vector<AssetFile>& files,
                                       const PackSources& sources, int threads) {
  std::vector<PackEntry> entries(files.size());
  // The long sounds first, so no thread is left with one at the end.
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_partition(order.begin(), order.end(), [&](std::size_t i) {
    return files[i].row->kind == AssetKind::Music;
  });
  std::atomic<std::size_t> next{0};
  auto work = [&]() {
    TextPainter text(sources.font);
    for (;;) {
      const std::size_t k = next.fetch_add(1);
      if (k >= order.size()) break;
      const std::size_t i = order[k];
      entries[i].name = EntryName(files[i]);
      entries[i].bytes = MakeAssetBytes(files[i], sources, text);
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return entries;
}

bool WriteLooseFiles(const std::string& gameFolder, const std::vector<AssetFile>& files,
                     const std::vector<PackEntry>& entries) {
  if (files.size() != entries.size()) return false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].row->loose) continue;
    const std::filesystem::path path = std::filesystem::path(gameFolder) / LoosePath(files[i]);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::vector<std::uint8_t>& bytes = entries[i].bytes;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
  }
  return true;
}

bool WritePack(const std::string& path, const std::string& password,
               std::vector<PackEntry>& entries) {
  plat::PackWriter writer(path, password);
  for (PackEntry& e : entries) writer.Add(e.name, std::move(e.bytes));
  return writer.Finish();
}

}  // namespace packtool
