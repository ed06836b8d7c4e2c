// Test support for the front-end screens: a headless device with the
// shared buffers, the generated pack's front-end pictures, its general
// backgrounds and the fixed texts, and frames rendered through the state
// draw dispatch.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/asset_loader.h"
#include "core/frontend_assets.h"
#include "core/globals.h"
#include "core/headless_screen.h"
#include "core/pack_services.h"
#include "flow/draw_dispatch.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "records/arcana_collection.h"
#include "platform/golden_frame.h"
#include "platform/test_files.h"

namespace frontend_test {

// The pack the build generates beside the programs.
inline std::filesystem::path GeneratedPack() {
  const char* bin = std::getenv("QUINTARA_BINARY_DIR");
  return (bin != nullptr ? std::filesystem::path(bin) : std::filesystem::path(".")) / "data.pak";
}

inline void ClearCards() {
  for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<size_t>(i)] = ArcanaCard{i, 0, 0, 0};
}

// Half-size picture (2 x 2 box average): small golden files that still
// show the whole screen.
inline plat::Image HalfSize(const plat::Image& full) {
  plat::Image half(full.width / 2, full.height / 2);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      int sum[4] = {};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const plat::Rgba p = full.At(2 * x + dx, 2 * y + dy);
          sum[0] += p.r;
          sum[1] += p.g;
          sum[2] += p.b;
          sum[3] += p.a;
        }
      }
      half.Set(x, y, plat::Rgba{static_cast<std::uint8_t>((sum[0] + 2) / 4), static_cast<std::uint8_t>((sum[1] + 2) / 4),
                                static_cast<std::uint8_t>((sum[2] + 2) / 4), 255});
    }
  }
  return half;
}

// Local time is UTC while it lives, so dates draw the same everywhere.
class UtcClock {
 public:
  UtcClock() {
    if (const char* tz = std::getenv("TZ")) {
      old_ = tz;
      had_ = true;
    }
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcClock() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  UtcClock(const UtcClock&) = delete;
  UtcClock& operator=(const UtcClock&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Entered());
    ResetGlobalsToInitialValues();
    ClearCards();
    BuildTrigTables();
    const std::filesystem::path pak = GeneratedPack();
    ASSERT_TRUE(std::filesystem::exists(pak)) << "build the data_pak target first: " << pak;
    oldRoot_ = PackRootName();
    ASSERT_TRUE(screen_.Open(pak.parent_path() / "data")) << "no headless device, or no UI font";
    g_SoundEffectsOff = 1;  // no sound device in these tests
    // As start-up loads them: the general backgrounds with the loading
    // screen, then the front end.
    LoadGeneralBackgrounds();
    LoadFrontEndAssets();
  }

  void TearDown() override {
    ReleaseFrontEndTextures();
    ReleaseStageTitleTextures();
    FreeSoundBlobs();
    screen_.Close();
    SetPackRootName(oldRoot_);
    FreeTrigTables();
    ClearCards();
    ResetGlobalsToInitialValues();
  }

  // One frame through the state draw dispatch.
  void Render() {
    plat::GraphicsDevice* d = context_.Get();
    ASSERT_EQ(d->BeginScene(), plat::Result::Ok);
    DrawGameState(context_, resources_);
    d->EndScene();
  }

  // The frame at half size against `folder`/name.png.
  void ExpectGolden(const std::string& name, const std::string& folder = "frontend/testdata/") {
    plat::Image frame;
    ASSERT_TRUE(context_.Get()->ReadBackBuffer(frame));
    const plat::GoldenResult r = plat::CompareWithGolden(HalfSize(frame), plat::SourcePath(folder + name + ".png"), 4);
    EXPECT_TRUE(r.ok) << r.message;
  }

  // The screens save where the game is started (entering the title menu
  // saves the cards): each test in a folder of its own.
  plat::test::ScratchFolder scratch_;
  HeadlessScreen screen_;
  DeviceContext& context_ = screen_.context;
  RenderResources& resources_ = screen_.resources;
  std::string oldRoot_;
};

}  // namespace frontend_test
