// Makes every file of the asset table and writes the pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/asset_table.h"
#include "tools/text_painter.h"

namespace packtool {

struct PackSources {
  std::vector<std::uint8_t> font;     // the face the placeholder pictures are lettered with
  std::vector<std::uint8_t> uiFont;   // the UI font file the game draws its texts with
  std::vector<std::uint8_t> licence;  // their licence text
};

struct PackEntry {
  std::string name;  // "folder/file"
  std::vector<std::uint8_t> bytes;
};

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
// The fixed-pitch face of the same family: the game draws every character
// into a square cell as wide as the character's texture, so a narrow
// proportional letter would be drawn as a thick bar.
inline constexpr const char* kUiFontPath = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline constexpr const char* kDefaultLicencePath = "/usr/share/doc/fonts-ipafont-gothic/copyright";

// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// The two faces and the licence from their installed places; the path of
// the first one missing, or empty when all are read.
std::string ReadDefaultSources(PackSources& sources);

// The bytes of one file of the table. `text` paints letters on pictures.
std::vector<std::uint8_t> MakeAssetBytes(const AssetFile& file, const PackSources& sources,
                                         TextPainter& text);

// Every file of `files`, made on `threads` threads, in the order of `files`.
std::vector<PackEntry> MakePackEntries(const std::vector<AssetFile>& files,
                                       const PackSources& sources, int threads);

// Writes the entries of the loose files among `files` (entries in the
// order of `files`) under `gameFolder`, each at its LoosePath; false when
// one cannot be written.
bool WriteLooseFiles(const std::string& gameFolder, const std::vector<AssetFile>& files,
                     const std::vector<PackEntry>& entries);

// Writes the entries as the pack at `path`, encrypted with `password`.
bool WritePack(const std::string& path, const std::string& password,
               std::vector<PackEntry>& entries);

}  // namespace packtool
