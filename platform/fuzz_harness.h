// The fuzz harnesses: one function per file format the game reads, each kept
// beside its reader (`*_fuzz.cpp`), all run by one driver (fuzz/fuzz_main.cpp)
// that mutates real files of the format and feeds them in one at a time.
//
// A harness takes one input, reads it the way the game reads that file
// (from disk where the game does: the driver runs in a scratch folder of its
// own, so ./system and ./Replay there are throw-away) and uses what it read
// as the game goes on to use it. It must return for every input; whatever
// state it changes, the next input starts from a state the game could have.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzBytes = std::vector<std::uint8_t>;

struct FuzzPackFile {
  std::string name;
  FuzzBytes bytes;
};

// The generated pack the seeds come from: the archive's own bytes and a way
// to read its entries (decrypted), taken before the driver leaves the folder
// it was started in.
struct FuzzPack {
  std::string path;  // absolute
  FuzzBytes archive;
  // The entries whose names start with `prefix` and end with `suffix`, of
  // at most `maxBytes` bytes, in archive order.
  std::vector<FuzzPackFile> Entries(const std::string& prefix, const std::string& suffix,
                                     std::size_t maxBytes = SIZE_MAX) const;
};

// Real files of a format to mutate, and words of the format worth splicing
// in (markers, magic numbers).
struct FuzzSeeds {
  std::vector<FuzzBytes> files;
  std::vector<std::string> words;
};

// A whole file's bytes (none when it cannot be read).
FuzzBytes ReadFuzzFile(const std::string& path);
// Writes bytes to a file (for the harnesses that read from disk).
bool WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// --- The formats. Each pair: the harness and its seeds.
void FuzzReplayFile(const std::uint8_t* data, std::size_t size);  // Replay/*.rpy
FuzzSeeds ReplayFileSeeds(const FuzzPack& pack);
void FuzzRankingFile(const std::uint8_t* data, std::size_t size);  // system/ranking.bin
FuzzSeeds RankingFileSeeds(const FuzzPack& pack);
void FuzzSystemFile(const std::uint8_t* data, std::size_t size);  // system/system.bin
FuzzSeeds SystemFileSeeds(const FuzzPack& pack);
void FuzzStageFile(const std::uint8_t* data, std::size_t size);  // system/stage.bin
FuzzSeeds StageFileSeeds(const FuzzPack& pack);
void FuzzArcanaFile(const std::uint8_t* data, std::size_t size);  // system/MinorArcanaData.bin
FuzzSeeds ArcanaFileSeeds(const FuzzPack& pack);
void FuzzEnvironmentFile(const std::uint8_t* data, std::size_t size);  // system/environment.bin
FuzzSeeds EnvironmentFileSeeds(const FuzzPack& pack);
void FuzzEnemyTable(const std::uint8_t* data, std::size_t size);  // enemydata/stage<n>_<difficulty>.txt
FuzzSeeds EnemyTableSeeds(const FuzzPack& pack);
void FuzzEditorFiles(const std::uint8_t* data, std::size_t size);  // the edit pages, text/RegisterEnemy.txt
FuzzSeeds EditorFileSeeds(const FuzzPack& pack);
void FuzzDds(const std::uint8_t* data, std::size_t size);  // every picture
FuzzSeeds DdsSeeds(const FuzzPack& pack);
void FuzzOgg(const std::uint8_t* data, std::size_t size);  // every sound
FuzzSeeds OggSeeds(const FuzzPack& pack);
void FuzzCardTexts(const std::uint8_t* data, std::size_t size);  // arcana/MinorArcanaPageData.txt
FuzzSeeds CardTextSeeds(const FuzzPack& pack);
void FuzzNovelScript(const std::uint8_t* data, std::size_t size);  // novel/*.txt
FuzzSeeds NovelScriptSeeds(const FuzzPack& pack);
void FuzzPackArchive(const std::uint8_t* data, std::size_t size);  // data.pak as a whole
FuzzSeeds PackArchiveSeeds(const FuzzPack& pack);
void FuzzPackEntry(const std::uint8_t* data, std::size_t size);  // one AE-1 or AE-2 entry's sealed content
FuzzSeeds PackEntrySeeds(const FuzzPack& pack);
