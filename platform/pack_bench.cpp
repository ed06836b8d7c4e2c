/*
 * Times reads from a pack through the core, manager and file objects: a small entry, a 1 MiB
 * entry, a name that is absent, and a read with a new core and manager each time. The benchmarks
 * share one archive in a temporary directory, built on the first call of BenchRoot. OpenAndRead
 * sets up its manager before the timed loop, so its figures cover only opening, copying and
 * releasing.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pack.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPassword[] = "bench-pack-password";

// A pack of 2,000 small entries and one large one, written once.
const std::string& BenchRoot() {
  static const std::string root = [] {
    // mkdtemp writes the real name over the X's, so it needs the string's own buffer.
    std::string dir = (fs::temp_directory_path() / "quintara-packbench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return std::string();
    const std::string r = dir + "/data";
    plat::PackWriter writer(r + ".pak", kPassword);
    for (int i = 0; i < 2000; ++i) {
      writer.Add("gadget/stg/32_STG_ITEM" + std::to_string(i) + ".dds", std::vector<uint8_t>(4096, static_cast<uint8_t>(i)));
    }
    std::vector<uint8_t> big(1 << 20);
    // The bytes vary along the entry, while a small entry repeats one value: number 1234 is 4096
    // bytes of 210 (1234 mod 256).
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    writer.Add("other/Big.dds", big);
    writer.Finish();
    return r;
  }();
  return root;
}

void OpenAndRead(benchmark::State& state, const char* folder, const char* name) {
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  core->SetFileManager(manager);
  manager->SetRootPath(0, BenchRoot().c_str(), kPassword);
  manager->SetCurrentPath(folder);
  std::vector<uint8_t> buffer;
  for (auto _ : state) {
    plat::PackFile* f = manager->OpenFile(name);
    // Each pass opens the same entry, so the buffer allocates on the first pass only.
    buffer.resize(f->GetSize());
    f->Read(buffer.data(), f->GetSize());
    f->Release();
    benchmark::DoNotOptimize(buffer.data());
  }
  // The last size stands for every pass; for an absent entry it is 0.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
  manager->Release();
  core->Release();
}

void BM_PackReadSmallEntry(benchmark::State& state) { OpenAndRead(state, "gadget/stg", "32_STG_ITEM1234.dds"); }
BENCHMARK(BM_PackReadSmallEntry);

void BM_PackReadOneMegabyte(benchmark::State& state) { OpenAndRead(state, "other", "Big.dds"); }
BENCHMARK(BM_PackReadOneMegabyte);

void BM_PackMissingEntry(benchmark::State& state) { OpenAndRead(state, "other", "Nothing.dds"); }
BENCHMARK(BM_PackMissingEntry);

// A read site as the game has them: fresh core and manager, one file.
void BM_PackFreshReadSite(benchmark::State& state) {
  // Builds the pack before timing starts; otherwise the first pass would include writing 2,001
  // entries.
  BenchRoot();
  for (auto _ : state) {
    plat::PackCore* core = plat::CreatePackCore();
    plat::PackFileManager* manager = core->CreateFileManager();
    core->SetFileManager(manager);
    manager->SetRootPath(0, BenchRoot().c_str(), kPassword);
    manager->SetCurrentPath("gadget/stg");
    plat::PackFile* f = manager->OpenFile("32_STG_ITEM7.dds");
    benchmark::DoNotOptimize(f->GetSize());
    f->Release();
    manager->Release();
    core->Release();
  }
}
BENCHMARK(BM_PackFreshReadSite);

}  // namespace
