// DDS decoding per format against its reference, measured side by side in
// every iteration: a plain copy of the same pixel bytes into a new buffer
// of the picture's size (the least any decoder does). "decode_ms" and
// "copy_ms" are per picture; "ratio" is decode over copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/dds.h"
#include "platform/dds_test_file.h"

namespace {

struct Format {
  std::uint32_t flags, bits, r, g, b, a;
};

constexpr Format kFormats[] = {
    {0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},  // A8R8G8B8: copied
    {0x40, 32, 0xFF0000, 0xFF00, 0xFF, 0},           // X8R8G8B8: copied, alpha set
    {0x41, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},  // A8B8G8R8: shifted
    {0x41, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},      // A4R4G4B4: table
    {0x40, 16, 0xF800, 0x07E0, 0x001F, 0},           // R5G6B5: table
};

std::vector<unsigned char> Picture(const Format& f, int side) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(side) * side * (f.bits / 8));
  std::mt19937 random(1);
  for (unsigned char& byte : pixels) byte = static_cast<unsigned char>(random());
  return plat::test::MakeDds(side, side, f.flags, f.bits, f.r, f.g, f.b, f.a, pixels);
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecodeAgainstCopy(benchmark::State& state) {
  const Format& f = kFormats[state.range(0)];
  const int side = 512;
  const std::vector<unsigned char> file = Picture(f, side);
  const std::size_t pixels = static_cast<std::size_t>(side) * side;
  double decode = 0;
  double copy = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    plat::DdsImage image;
    plat::DecodeDds(file.data(), file.size(), image);
    benchmark::DoNotOptimize(image.argb.data());
    decode += MsSince(t);

    t = std::chrono::steady_clock::now();
    auto plain = std::make_unique_for_overwrite<std::uint32_t[]>(pixels);
    std::memcpy(plain.get(), file.data() + 128, file.size() - 128);
    benchmark::DoNotOptimize(plain.get());
    copy += MsSince(t);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["decode_ms"] = decode / n;
  state.counters["copy_ms"] = copy / n;
  state.counters["ratio"] = decode / copy;
}
// 0 A8R8G8B8, 1 X8R8G8B8, 2 A8B8G8R8, 3 A4R4G4B4, 4 R5G6B5; 512 x 512 each.
BENCHMARK(BM_DecodeAgainstCopy)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
