// make_pack OUT.pak: writes the game's pack of generated placeholder assets
// and, beside it, the files the game also reads loose (under data/) and
// the stage layouts a new game folder starts with (layouts/stage.bin). The
// same input always gives the same bytes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/asset_table.h"
#include "tools/pack_builder.h"
#include "tools/stage_layouts.h"

#ifndef QUINTARA_PACK_PASSWORD
#error "QUINTARA_PACK_PASSWORD must be set by the build"
#endif

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pack OUT.pak\n");
    return 2;
  }
  const std::string out = argv[1];
  const auto start = std::chrono::steady_clock::now();

  packtool::PackSources sources;
  const std::string missing = packtool::ReadDefaultSources(sources);
  if (!missing.empty()) {
    std::fprintf(stderr, "make_pack: cannot read %s (package fonts-ipafont-gothic)\n", missing.c_str());
    return 1;
  }

  const std::vector<packtool::AssetFile> files =
      packtool::ExpandAssetTable(packtool::AssetTable());
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<packtool::PackEntry> entries = packtool::MakePackEntries(files, sources, threads);
  const double made =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const packtool::PackEntry& e : entries) {
    if (e.bytes.empty()) {
      std::fprintf(stderr, "make_pack: could not make %s\n", e.name.c_str());
      return 1;
    }
  }
  const std::string gameFolder = std::filesystem::path(out).parent_path().string();
  if (!packtool::WriteLooseFiles(gameFolder.empty() ? "." : gameFolder, files, entries)) {
    std::fprintf(stderr, "make_pack: cannot write the loose files beside %s\n", out.c_str());
    return 1;
  }
  const std::filesystem::path layouts =
      std::filesystem::path(gameFolder.empty() ? "." : gameFolder) / packtool::kStageLayoutPath;
  if (!packtool::WriteStageLayoutFile(layouts.string())) {
    std::fprintf(stderr, "make_pack: cannot write the stage layouts beside %s\n", out.c_str());
    return 1;
  }
  if (!packtool::WritePack(out, QUINTARA_PACK_PASSWORD, entries)) {
    std::fprintf(stderr, "make_pack: cannot write %s\n", out.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("make_pack: %zu files into %s in %.1f s (made in %.1f s)\n", files.size(), out.c_str(),
              seconds, made);
  return 0;
}
