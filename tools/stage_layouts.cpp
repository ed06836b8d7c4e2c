#include "tools/stage_layouts.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "records/save_data.h"

namespace packtool {
namespace {

using Layout = std::array<std::uint8_t, kLayoutSize>;

// The row of each stage's end picture: it comes into view just as the
// stage's scroll ends for the boss (stage 1: the stop at frame 10400;
// stage 3: after its second mid-boss fight; stage 4: before its boss
// arrives at 12600; stage 2: counted from row 40, where its second fight
// leaves the middle layer).
constexpr int kStage1End = 12;
constexpr int kStage2Reset = 40;
constexpr int kStage2End = 44;
constexpr int kStage3End = 12;
constexpr int kStage4End = 9;

struct StageLayouts {
  Layout nearLayer, middleLayer, farLayer;
};

// Pictures first..last over and over from `from` to the end.
void Cycle(Layout& layout, int from, int first, int last) {
  for (int i = from; i < kLayoutSize; ++i) {
    layout[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(first + (i - from) % (last - first + 1));
  }
}

// `byte` from `from` to the end.
void FillFrom(Layout& layout, int from, int byte) {
  for (int i = from; i < kLayoutSize; ++i) layout[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byte);
}

StageLayouts Stage(int stage) {
  StageLayouts s;
  s.nearLayer.fill(1);
  s.middleLayer.fill(1);
  s.farLayer.fill(1);
  switch (stage) {
    case 1:
      Cycle(s.nearLayer, 0, 1, 3);
      Cycle(s.middleLayer, 0, 1, 4);
      FillFrom(s.middleLayer, kStage1End, 5);
      break;
    case 2:
      Cycle(s.farLayer, 0, 1, 2);
      // The second mid-boss fight puts the middle layer back to row 40;
      // the end picture follows once the far layer has gone at frame 9000,
      // and brings it back with it. From row 40 the clouds have a sky of
      // their own, which stands in for the far layer.
      Cycle(s.middleLayer, 0, 1, 5);
      FillFrom(s.middleLayer, kStage2Reset, 6);
      FillFrom(s.middleLayer, kStage2End, 7);
      break;
    case 3:
      Cycle(s.farLayer, 0, 1, 3);
      Cycle(s.nearLayer, 0, 1, 4);
      FillFrom(s.nearLayer, kStage3End, 5);
      break;
    case 4:
      Cycle(s.farLayer, 0, 1, 4);
      Cycle(s.middleLayer, 0, 1, 5);
      FillFrom(s.middleLayer, kStage4End, 6);
      break;
    case 5:
      Cycle(s.farLayer, 0, 1, 3);
      Cycle(s.middleLayer, 0, 1, 5);
      Cycle(s.nearLayer, 0, 1, 4);
      break;
    case 6: {
      // The far layer's first two tiles stand behind the whole stage; the
      // last battle's four repeat pictures 3 and 4.
      s.farLayer[0] = 1;
      s.farLayer[1] = 2;
      s.farLayer[2] = 3;
      s.farLayer[3] = 4;
      // The middle layer's path, one 672-pixel picture per tile, turning
      // where the scroll turns: right, down (3), right (4), up (5), right
      // (6). Rows 17 and 18 are the last battle's scenery, 512 and 256
      // pixels wide, side by side.
      static constexpr std::uint8_t kPath[19] = {1, 2, 7, 3, 8, 4, 9, 10, 11, 5, 1, 2, 7, 8, 6, 9, 10, 12, 13};
      for (std::size_t i = 0; i < sizeof kPath; ++i) s.middleLayer[i] = kPath[i];
      break;
    }
    default:
      break;
  }
  return s;
}

}  // namespace

std::vector<std::uint8_t> MakeStageLayoutFile() {
  std::vector<std::uint8_t> file;
  file.reserve(kStageFileSize);
  for (int stage = 1; stage <= kStageSlotCount; ++stage) {
    const StageLayouts s = Stage(stage);
    for (const Layout* layer : {&s.nearLayer, &s.middleLayer, &s.farLayer}) file.insert(file.end(), layer->begin(), layer->end());
  }
  return file;
}

bool WriteStageLayoutFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  const std::vector<std::uint8_t> bytes = MakeStageLayoutFile();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace packtool
