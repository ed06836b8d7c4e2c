// The one fuzz driver of every file format the game reads (the harnesses
// are declared in platform/fuzz_harness.h and kept beside their readers).
//
//   fuzz FORMAT [--runs N] [--minutes M] [--seed S] [--time-limit SECONDS]
//               [--pack data.pak] [--keep FILE] [--corpus DIR] [--leak-check-every N]
//               [seed files...]
//   fuzz FORMAT --plain file...     reads the files as they are
//   fuzz --list                     the formats
//
// Inputs are mutations of the format's real files (from the generated pack,
// or made by the game's own writers; files given on the line replace them),
// drawn from a generator seeded with S, so a run repeats exactly. A run
// reads N inputs (10,000 by default); --minutes M alone runs for M minutes
// instead, and with --runs as well it ends at whichever comes first. The
// last line counts the inputs read. The files of a corpus folder (inputs
// kept from earlier runs) join the seeds, and each is read once as it is
// before the first mutation. Each input
// is written to FILE (default fuzz-<format>-input in the starting folder)
// before it is read, so a crash leaves it behind; one that takes longer
// than the time limit (default 2 s of processor time) ends the run as a hang, and leaks are
// reported by the leak checker at exit in the sanitizer build; there,
// --leak-check-every N looks for leaks after every N inputs and ends the run
// at the first look that finds one, the input last read kept. The harnesses
// read and write ./system and ./Replay: the driver works in a fresh folder
// under the temporary folder ($TMPDIR, else /tmp) and removes it afterwards.
// Every input is written to a file at least once, and on a disk each
// rewrite of a file cut to nothing forces a write-back: long runs go
// faster with --keep and $TMPDIR in memory (/dev/shm).
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/fuzz_harness.h"
#include "platform/message_box.h"
#include "platform/pack.h"

// Only the sanitizer build has the leak checker.
extern "C" __attribute__((weak)) int __lsan_do_recoverable_leak_check();
// The leak suppressions come with every program (sanitizer_options.cpp).
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

namespace fs = std::filesystem;

struct Format {
  const char* name;
  void (*run)(const std::uint8_t*, std::size_t);
  FuzzSeeds (*seeds)(const FuzzPack&);
};

const Format kFormats[] = {
    {"replay", FuzzReplayFile, ReplayFileSeeds},
    {"ranking", FuzzRankingFile, RankingFileSeeds},
    {"system", FuzzSystemFile, SystemFileSeeds},
    {"stage", FuzzStageFile, StageFileSeeds},
    {"arcana", FuzzArcanaFile, ArcanaFileSeeds},
    {"environment", FuzzEnvironmentFile, EnvironmentFileSeeds},
    {"enemy-table", FuzzEnemyTable, EnemyTableSeeds},
    {"editor-files", FuzzEditorFiles, EditorFileSeeds},
    {"dds", FuzzDds, DdsSeeds},
    {"ogg", FuzzOgg, OggSeeds},
    {"card-texts", FuzzCardTexts, CardTextSeeds},
    {"novel", FuzzNovelScript, NovelScriptSeeds},
    {"pack", FuzzPackArchive, PackArchiveSeeds},
    {"pack-entry", FuzzPackEntry, PackEntrySeeds},
};

// --- Mutations.

using Rng = std::mt19937;

std::size_t Below(Rng& rng, std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); }

// Values that sit on the edges readers get wrong: zero, one, signs, sizes.
const std::uint32_t kEdgeValues[] = {0u,          1u,          2u,          0x7Fu,      0x80u,      0xFFu,
                                     0x100u,      0x7FFFu,     0x8000u,     0xFFFFu,    0x10000u,   4096u,
                                     4097u,       0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 16u,
                                     32u,         64u,         11223u,      512u,       513u,       1000u};

void PutLe(FuzzBytes& b, std::size_t at, std::uint32_t v, std::size_t width) {
  for (std::size_t i = 0; i < width && at + i < b.size(); ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void InsertAt(FuzzBytes& b, std::size_t at, const std::uint8_t* from, std::size_t n) {
  const FuzzBytes piece(from, from + n);  // `from` may point into b
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
}

// One to sixteen stacked edits of a seed: bit flips, edge values at 8, 16
// and 32 bits, cuts, runs dropped, repeated or copied, random bytes, pieces
// of other seeds and the format's own words.
FuzzBytes Mutate(const FuzzBytes& seed, const FuzzSeeds& all, std::size_t maxSize, Rng& rng) {
  FuzzBytes b = seed;
  const int edits = 1 << Below(rng, 5);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = Below(rng, b.size());
    switch (Below(rng, 14)) {
      case 0:
        if (!b.empty()) b[at] ^= static_cast<std::uint8_t>(1u << Below(rng, 8));
        break;
      case 1:
        if (!b.empty()) b[at] = static_cast<std::uint8_t>(rng());
        break;
      case 2:
        PutLe(b, at, kEdgeValues[Below(rng, std::size(kEdgeValues))], 1);
        break;
      case 3:
        PutLe(b, at, kEdgeValues[Below(rng, std::size(kEdgeValues))], 2);
        break;
      case 4:  // most fields are 32 bits on a 4-byte grid
        PutLe(b, at & ~std::size_t{3}, kEdgeValues[Below(rng, std::size(kEdgeValues))], 4);
        break;
      case 5:
        if (b.size() >= 4) {
          const std::size_t p = Below(rng, b.size() - 3);
          std::uint32_t v = 0;
          for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[p + static_cast<std::size_t>(i)]) << (8 * i);
          PutLe(b, p, v + static_cast<std::uint32_t>(static_cast<int>(Below(rng, 33)) - 16), 4);
        }
        break;
      case 6:  // cut short
        b.resize(at);
        break;
      case 7: {  // drop a run
        const std::size_t n = std::min(b.size() - at, 1 + Below(rng, 256));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
        break;
      }
      case 8: {  // repeat a run
        const std::size_t n = std::min(b.size() - at, 1 + Below(rng, 256));
        const int times = 1 + static_cast<int>(Below(rng, 8));
        for (int k = 0; k < times && b.size() + n <= maxSize; ++k) InsertAt(b, at, b.data() + at, n);
        break;
      }
      case 9: {  // copy a run over another place
        if (b.size() < 2) break;
        const std::size_t from = Below(rng, b.size());
        const std::size_t n = std::min({b.size() - from, b.size() - at, 1 + Below(rng, 64)});
        std::memmove(b.data() + at, b.data() + from, n);
        break;
      }
      case 10: {  // random bytes in
        const std::size_t n = 1 + Below(rng, 32);
        FuzzBytes r(n);
        for (auto& c : r) c = static_cast<std::uint8_t>(rng());
        InsertAt(b, at, r.data(), n);
        break;
      }
      case 11: {  // a piece of another seed, in or over
        const FuzzBytes& other = all.files[Below(rng, all.files.size())];
        if (other.empty()) break;
        const std::size_t from = Below(rng, other.size());
        const std::size_t n = std::min(other.size() - from, 1 + Below(rng, 512));
        if (rng() % 2 == 0) {
          InsertAt(b, at, other.data() + from, n);
        } else {
          std::copy_n(other.data() + from, std::min(n, b.size() - at), b.data() + at);
        }
        break;
      }
      case 12: {  // a word of the format, in or over
        if (all.words.empty()) break;
        const std::string& w = all.words[Below(rng, all.words.size())];
        const auto* p = reinterpret_cast<const std::uint8_t*>(w.data());
        if (rng() % 2 == 0) {
          InsertAt(b, at, p, w.size());
        } else {
          std::copy_n(p, std::min(w.size(), b.size() - at), b.data() + at);
        }
        break;
      }
      default:  // a tail of zeros or of one byte
        b.resize(b.size() + 1 + Below(rng, 64), rng() % 2 == 0 ? 0 : static_cast<std::uint8_t>(rng()));
        break;
    }
    if (b.size() > maxSize) b.resize(maxSize);
  }
  return b;
}

// --- The per-input time limit.

char g_HangMessage[512];

void OnHang(int) {
  const ssize_t ignored = write(STDERR_FILENO, g_HangMessage, std::strlen(g_HangMessage));
  (void)ignored;
  _exit(3);
}

// The limit counts the processor time the input takes (a busy machine
// stalls a process for seconds without it hanging); a wall-clock limit
// thirty times as long catches an input that blocks.
void ArmTimeLimit(double seconds) {
  itimerval t{};
  t.it_value.tv_sec = static_cast<time_t>(seconds);
  t.it_value.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(t.it_value.tv_sec)) * 1e6);
  setitimer(ITIMER_PROF, &t, nullptr);
  alarm(static_cast<unsigned>(seconds * 30.0) + 1);
}

void DisarmTimeLimit() {
  itimerval t{};
  setitimer(ITIMER_PROF, &t, nullptr);
  alarm(0);
}

// Asked for (--help, -h): on stdout, and no fault. Otherwise a wrong call.
int Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: fuzz FORMAT [--runs N] [--minutes M] [--seed S] [--time-limit SECONDS] [--pack data.pak] "
               "[--keep FILE] [--corpus DIR] [--leak-check-every N] [seed files...]\n       fuzz FORMAT --plain file...\n       fuzz --list\n");
  return to == stdout ? 0 : 2;
}

}  // namespace

FuzzBytes ReadFuzzFile(const std::string& path) {
  // In one read: the pack is megabytes, too slow a byte at a time.
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return {};
  FuzzBytes bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && whole;
}

std::vector<FuzzPackFile> FuzzPack::Entries(const std::string& prefix, const std::string& suffix,
                                             std::size_t maxBytes) const {
  std::vector<FuzzPackFile> found;
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) return found;
  std::string root = path;
  if (root.size() > 4 && root.compare(root.size() - 4, 4, ".pak") == 0) root.resize(root.size() - 4);
  plat::PackCore* core = plat::CreatePackCore();
  plat::PackFileManager* manager = core->CreateFileManager();
  manager->SetRootPath(0, root.c_str(), QUINTARA_PACK_PASSWORD);
  const zip_int64_t n = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const std::string name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.size > maxBytes) continue;
    plat::PackFile* file = manager->OpenFile(name.c_str());
    FuzzPackFile entry{name, FuzzBytes(file->GetSize())};
    file->Read(entry.bytes.data(), file->GetSize());
    file->Release();
    if (!entry.bytes.empty()) found.push_back(std::move(entry));
  }
  manager->Release();
  core->Release();
  zip_discard(zip);
  return found;
}

int main(int argc, char** argv) {
  // Headless, as the tests run: no window, no sound device, and a damaged
  // file's message box (shown for many inputs) goes nowhere.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  plat::SetMessageBoxHandler([](const plat::MessageBoxRecord&) {});
  if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Format& f : kFormats) std::printf("%s\n", f.name);
    return 0;
  }
  if (argc < 2) return Usage(stderr);
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return Usage(stdout);
  const Format* format = nullptr;
  for (const Format& f : kFormats) {
    if (std::strcmp(argv[1], f.name) == 0) format = &f;
  }
  if (format == nullptr) {
    std::fprintf(stderr, "fuzz: no format %s (fuzz --list)\n", argv[1]);
    return 2;
  }
  long runs = 10000;  // unless --minutes alone says how long
  bool runsGiven = false;
  unsigned seed = 1;
  double timeLimit = 2.0;
  double minutes = 0.0;  // no limit
  bool plain = false;
  std::string packPath = "data.pak";
  std::string keep = std::string("fuzz-") + format->name + "-input";
  long leakCheckEvery = 0;  // only at exit
  std::vector<std::string> given;
  std::string corpus;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--runs" && hasValue) {
      runs = std::strtol(argv[++i], nullptr, 10);
      runsGiven = true;
    } else if (arg == "--minutes" && hasValue) {
      minutes = std::strtod(argv[++i], nullptr);
    } else if (arg == "--seed" && hasValue) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--time-limit" && hasValue) {
      timeLimit = std::strtod(argv[++i], nullptr);
    } else if (arg == "--pack" && hasValue) {
      packPath = argv[++i];
    } else if (arg == "--leak-check-every" && hasValue) {
      leakCheckEvery = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--keep" && hasValue) {
      keep = argv[++i];
    } else if (arg == "--corpus" && hasValue) {
      corpus = argv[++i];
    } else if (arg == "--plain") {
      plain = true;
    } else if (arg == "--help" || arg == "-h") {
      return Usage(stdout);
    } else if (arg.rfind("--", 0) == 0) {
      return Usage(stderr);
    } else {
      given.push_back(arg);
    }
  }

  std::error_code error;
  const fs::path start = fs::current_path();
  FuzzPack pack;
  pack.path = fs::absolute(packPath, error).string();
  pack.archive = ReadFuzzFile(pack.path);
  keep = fs::absolute(keep, error).string();
  std::vector<FuzzBytes> givenFiles;
  for (const std::string& g : given) givenFiles.push_back(ReadFuzzFile(fs::absolute(g, error).string()));
  // In name order, so a run repeats exactly wherever the folder is.
  std::vector<fs::path> corpusNames;
  if (!corpus.empty()) {
    for (const fs::directory_entry& e : fs::directory_iterator(fs::absolute(corpus, error), error)) {
      if (e.is_regular_file()) corpusNames.push_back(e.path());
    }
    if (error) {
      std::fprintf(stderr, "fuzz: no corpus folder %s\n", corpus.c_str());
      return 2;
    }
    std::sort(corpusNames.begin(), corpusNames.end());
  }
  std::vector<FuzzBytes> corpusFiles;
  for (const fs::path& c : corpusNames) corpusFiles.push_back(ReadFuzzFile(c.string()));

  // A scratch folder of our own: the harnesses write ./system and ./Replay.
  std::string scratchName = (fs::temp_directory_path(error) / "quintara-fuzz-XXXXXX").string();
  if (error || mkdtemp(scratchName.data()) == nullptr) {
    std::perror("fuzz: scratch folder");
    return 2;
  }
  const fs::path scratch = scratchName;
  fs::current_path(scratch);
  fs::create_directories("system");
  fs::create_directories("Replay");
  // Seeds the game's own writers make are made here too.
  FuzzSeeds seeds = format->seeds(pack);
  if (!givenFiles.empty()) seeds.files = givenFiles;
  seeds.files.insert(seeds.files.end(), corpusFiles.begin(), corpusFiles.end());
  if (seeds.files.empty()) {
    std::fprintf(stderr, "fuzz: no %s files to start from (no %s?)\n", format->name, pack.path.c_str());
    fs::current_path(start);
    fs::remove_all(scratch, error);
    return 2;
  }
  std::size_t largest = 0;
  for (const FuzzBytes& s : seeds.files) largest = std::max(largest, s.size());
  const std::size_t maxSize = std::max<std::size_t>(4096, 2 * largest);

  std::snprintf(g_HangMessage, sizeof g_HangMessage,
                "fuzz: %s: an input took longer than %g s of processor time (hang), kept in %s\n",
                format->name, timeLimit, keep.c_str());
  struct sigaction hang {};
  hang.sa_handler = OnHang;
  sigaction(SIGALRM, &hang, nullptr);
  sigaction(SIGPROF, &hang, nullptr);

  const auto seconds = [](clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  double slowest = 0.0;
  const auto runOne = [&](const FuzzBytes& input) {
    WriteFuzzFile(keep, input.data(), input.size());
    // Exactly the input's bytes on the heap: nothing after them to lean on.
    const FuzzBytes exact(input);
    const double begun = seconds(CLOCK_PROCESS_CPUTIME_ID);
    ArmTimeLimit(timeLimit);
    format->run(exact.data(), exact.size());
    DisarmTimeLimit();
    slowest = std::max(slowest, seconds(CLOCK_PROCESS_CPUTIME_ID) - begun);
  };

  if (plain) {
    for (std::size_t i = 0; i < seeds.files.size(); ++i) {
      runOne(seeds.files[i]);
      std::printf("%s: %s read\n", format->name, given.empty() ? "seed" : given[i].c_str());
    }
    std::printf("%s: slowest file %.1f ms of processor time\n", format->name, slowest * 1000.0);
  } else {
    for (const FuzzBytes& kept : corpusFiles) runOne(kept);
    Rng rng(seed);
    const double until = seconds(CLOCK_MONOTONIC) + minutes * 60.0;
    if (minutes > 0.0 && !runsGiven) runs = std::numeric_limits<long>::max();
    long run = 0;
    for (; run < runs && (minutes <= 0.0 || seconds(CLOCK_MONOTONIC) < until); ++run) {
      const FuzzBytes& from = seeds.files[Below(rng, seeds.files.size())];
      // Now and then the seed as it is, or nothing at all.
      const unsigned kind = rng() % 64;
      runOne(kind == 0 ? from : kind == 1 ? FuzzBytes{} : Mutate(from, seeds, maxSize, rng));
      if (leakCheckEvery > 0 && (run + 1) % leakCheckEvery == 0 && __lsan_do_recoverable_leak_check != nullptr &&
          __lsan_do_recoverable_leak_check() != 0) {
        // The leak came from one of the last inputs: with 1, from the one kept.
        std::printf("%s: a leak after input %ld (seed %u), from input %ld on; the last one read is kept in %s\n",
                    format->name, run + 1, seed, run + 2 - leakCheckEvery, keep.c_str());
        std::fflush(stdout);
        fs::current_path(start);
        fs::remove_all(scratch, error);
        return 1;
      }
      if ((run + 1) % 100000 == 0) {
        std::printf("%s: %ld inputs, no crash\n", format->name, run + 1);
        std::fflush(stdout);
      }
    }
    std::printf("%s: %ld inputs from %zu files (seed %u) after %zu kept ones, no crash, no hang, slowest input %.1f ms of "
                "processor time\n",
                format->name, run, seeds.files.size(), seed, corpusFiles.size(), slowest * 1000.0);
  }
  // Out before the leak checker's report at exit, which ends the process
  // without flushing: the count of a run that leaked still shows.
  std::fflush(stdout);
  fs::current_path(start);
  fs::remove_all(scratch, error);
  fs::remove(keep, error);
  return 0;
}
