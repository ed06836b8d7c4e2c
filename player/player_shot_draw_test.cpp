// A golden frame of the three heroines' main shots in flight, headless,
// with a test shot picture that is bright at its front end, so that
// the mirrored draw of a shot fired to the left shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/asset_tables.h"
#include "core/renderer.h"
#include "platform/golden_frame.h"
#include "platform/image.h"
#include "player/player_shot.h"
#include "player/player_test_fixture.h"

namespace {

// 32 x 16: a horizontal streak that grows from transparent on the left to
// opaque white on the right, fading towards its top and bottom edges.
plat::Texture* MakeStreak(plat::GraphicsDevice* device) {
  plat::Texture* tex = device->CreateTexture(32, 16, plat::Usage::Managed);
  plat::LockedRect rect;
  if (!tex || !tex->LockRect(rect)) return tex;
  for (int y = 0; y < 16; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
    for (int x = 0; x < 32; ++x) {
      const float along = static_cast<float>(x) / 31.0f;
      const float across = 1.0f - std::abs(static_cast<float>(y) - 7.5f) / 8.0f;
      const float a = along * across;
      row[x] = static_cast<std::uint32_t>(a * 255.0f) << 24 | 0xFFE0A0u;
    }
  }
  tex->UnlockRect();
  return tex;
}

class ShotDrawTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    headless_ = plat::MakeHeadlessDevice();
    ASSERT_TRUE(headless_) << "no headless device";
    context_.window = headless_.window.get();
    context_.device = std::move(headless_.device);
    ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
    g_MainShotTexture = MakeStreak(context_.Get());
  }
  void TearDown() override {
    if (g_MainShotTexture) g_MainShotTexture->Release();
    g_MainShotTexture = nullptr;
    RenderResources::Release(resources_);
    PlayerFixture::TearDown();
    context_.device.reset();
    headless_.window.reset();
  }
  // A volley of `heroine` from (x, y), flown for `frames` updates.
  static void Volley(int heroine, float x, float y, int facing, int frames) {
    g_PlayerTaskList->Clear();
    PlayerTask* task = PlaceHeroine(heroine, x, y);
    g_PlayerDate.facing = facing;
    Task* last = g_PlayerShotList->ActiveSentinel()->previous;
    task->FireShot();
    for (int f = 0; f < frames; ++f) {
      for (Task* t = last->next; t != g_PlayerShotList->ActiveSentinel(); t = t->next) {
        static_cast<PlayerShot*>(t)->Update();
      }
    }
  }
  plat::Image Frame() {
    plat::GraphicsDevice* device = context_.Get();
    device->BeginScene();
    device->Clear(0xFF101020u);
    SetDefaultRenderStates(device);
    g_PlayerShotList->DrawAll(context_, resources_);
    device->EndScene();
    plat::Image image;
    EXPECT_TRUE(device->ReadBackBuffer(image));
    return image;
  }
  plat::HeadlessDevice headless_;
  DeviceContext context_;
  RenderResources resources_;
};

TEST_F(ShotDrawTest, EachHeroinesShotsInFlight) {
  Volley(1, 60.0f, 90.0f, 1, 6);     // the weaving pair, to the right
  Volley(2, 560.0f, 240.0f, 0, 5);   // the fan, to the left (mirrored)
  Volley(3, 60.0f, 380.0f, 1, 7);    // the straight shot and its companions
  const plat::Image image = Frame();
  const plat::GoldenResult golden =
      plat::CompareWithGolden(image, plat::SourcePath("player/testdata/golden_main_shots.png"));
  EXPECT_TRUE(golden.ok) << golden.message;
}

}  // namespace
