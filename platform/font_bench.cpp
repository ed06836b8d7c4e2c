#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/font.h"

namespace {

std::shared_ptr<plat::FontFace> BenchFace() {
  static const std::shared_ptr<plat::FontFace> face = [] {
    std::ifstream in("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", std::ios::binary);
    return plat::LoadFontFace({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }();
  return face;
}

// One kanji at the novel text size, the unit of every glyph texture.
void BM_RenderKanjiGlyph(benchmark::State& state) {
  plat::Font font(BenchFace(), static_cast<int>(state.range(0)));
  plat::GlyphMetrics gm;
  std::vector<uint8_t> bitmap;
  for (auto _ : state) {
    benchmark::DoNotOptimize(font.RenderGlyph(0x8ABF, gm, bitmap));
  }
}
BENCHMARK(BM_RenderKanjiGlyph)->Arg(16)->Arg(32);

// Making a font for one character, as the glyph builder may do per record.
void BM_MakeFontAndRender(benchmark::State& state) {
  plat::GlyphMetrics gm;
  std::vector<uint8_t> bitmap;
  for (auto _ : state) {
    plat::Font font(BenchFace(), 24);
    benchmark::DoNotOptimize(font.RenderGlyph(0x82A0, gm, bitmap));
  }
}
BENCHMARK(BM_MakeFontAndRender);

}  // namespace
