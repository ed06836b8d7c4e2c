// Golden frames of the three heroines' sub-shots, headless, with test
// pictures that show which way each one is turned or runs: a ring with a
// bright notch for the circles, a streak bright at its far end for the
// ribbon and the beams, a bracket square for the target mark.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/asset_tables.h"
#include "core/renderer.h"
#include "platform/golden_frame.h"
#include "platform/image.h"
#include "player/pss_circle_lapis.h"
#include "player/pss_circle_siora.h"
#include "player/pss_circle_thorez.h"
#include "player/pss_siora.h"
#include "player/sub_shot_test_fixture.h"

namespace {

using Painter = std::uint32_t (*)(int x, int y, int w, int h);

plat::Texture* Paint(plat::GraphicsDevice* device, int w, int h, Painter paint) {
  plat::Texture* tex = device->CreateTexture(w, h, plat::Usage::Managed);
  plat::LockedRect rect;
  if (!tex || !tex->LockRect(rect)) return tex;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
    for (int x = 0; x < w; ++x) row[x] = paint(x, y, w, h);
  }
  tex->UnlockRect();
  return tex;
}

std::uint32_t Argb(float a, std::uint32_t rgb) {
  const float c = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
  return static_cast<std::uint32_t>(c * 255.0f) << 24 | rgb;
}

// A white ring with a notch of full brightness at the top.
std::uint32_t Ring(int x, int y, int w, int h) {
  const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
  const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  float a = 1.0f - std::abs(r - 0.4f) / 0.06f;
  if (std::abs(dx) < 0.06f && dy < -0.2f && dy > -0.45f) a = 1.0f;
  return Argb(a, 0xFFFFFFu);
}

// Transparent at u = 0, opaque at u = 1, fading towards the edges in v.
std::uint32_t Streak(int x, int y, int w, int h) {
  const float along = static_cast<float>(x) / static_cast<float>(w - 1);
  const float across = 1.0f - std::abs(static_cast<float>(y) - 0.5f * static_cast<float>(h - 1)) /
                                  (0.5f * static_cast<float>(h));
  return Argb(0.3f + 0.7f * along * across, 0xFFFFFFu);
}

// The corners of a square, as brackets.
std::uint32_t Brackets(int x, int y, int w, int h) {
  const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
  const bool corner = (x < w / 3 || x >= w - w / 3) && (y < h / 3 || y >= h - h / 3);
  return edge && corner ? 0xFFFFFFFFu : 0u;
}

class SubShotDrawTest : public SubShotFixture {
 protected:
  void SetUp() override {
    SubShotFixture::SetUp();
    headless_ = plat::MakeHeadlessDevice();
    ASSERT_TRUE(headless_) << "no headless device";
    context_.window = headless_.window.get();
    context_.device = std::move(headless_.device);
    ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
    g_SubShotCircleTextures[0] = Paint(context_.Get(), 64, 64, &Ring);
    g_SubShotTexture = Paint(context_.Get(), 32, 16, &Streak);
    g_TargetLockTexture = Paint(context_.Get(), 32, 32, &Brackets);
  }
  void TearDown() override {
    for (plat::Texture** t : {&g_SubShotCircleTextures[0], &g_SubShotTexture, &g_TargetLockTexture}) {
      if (*t) (*t)->Release();
      *t = nullptr;
    }
    RenderResources::Release(resources_);
    SubShotFixture::TearDown();
    context_.device.reset();
    headless_.window.reset();
  }
  // The field's order for the sub-shots: the ribbons, the circles, the
  // cone, the beams.
  void Check(const std::string& golden) {
    plat::GraphicsDevice* device = context_.Get();
    device->BeginScene();
    device->Clear(0xFF101828u);
    SetDefaultRenderStates(device);
    for (TaskIter it(g_PSSSioraList); it.HasNext();) {
      static_cast<PSSSiora*>(it.Next())->Draw(device, resources_.smallRibbons, resources_.smallRibbonIndices, 0);
    }
    for (TaskList* list : {g_PSSCircleSioraList, g_PSSCircleLapisList, g_PSSCircleThorezList, g_PSSThorezList}) {
      list->DrawAll(context_, resources_);
    }
    device->EndScene();
    plat::Image image;
    ASSERT_TRUE(device->ReadBackBuffer(image));
    const plat::GoldenResult result =
        plat::CompareWithGolden(image, plat::SourcePath("player/testdata/" + golden + ".png"));
    EXPECT_TRUE(result.ok) << result.message;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (TaskList* list : {g_PSSCircleSioraList, g_PSSSioraList, g_PSSCircleLapisList, g_PSSCircleThorezList,
                             g_PSSThorezList}) {
        list->UpdateAll();
      }
      g_PSSCircleThorezList->PostUpdateAll();
    }
  }
  plat::HeadlessDevice headless_;
  DeviceContext context_;
  RenderResources resources_;
};

TEST_F(SubShotDrawTest, TheFirstHeroinesCirclesGatheringTheirChildren) {
  PlaceHeroine(1, 160.0f, 240.0f);
  for (PSSCircleSiora* c : g_PlayerDate.sioraCircles) SetSubShotState(c, 1);
  Frames(200);  // three children each, the third still coming up
  Check("golden_siora_circles");
}

TEST_F(SubShotDrawTest, TheFirstHeroinesRibbonsInFlight) {
  PlaceHeroine(1, 100.0f, 240.0f);
  for (PSSCircleSiora* c : g_PlayerDate.sioraCircles) SetSubShotState(c, 1);
  Frames(250);
  for (PSSCircleSiora* c : g_PlayerDate.sioraCircles) SetSubShotState(c, 3);
  Frames(16);  // the circles and children fading, the ribbons on their way
  Check("golden_siora_ribbons");
}

TEST_F(SubShotDrawTest, TheSecondHeroinesCircleActiveWhereSheLetGo) {
  PlaceHeroine(2, 320.0f, 240.0f);
  SetSubShotState(g_PlayerDate.lapisCircle, 2);
  Frames(200);
  SetSubShotState(g_PlayerDate.lapisCircle, 3);
  Frames(1);
  g_PlayerDate.position[0] = 120.0f;  // she has moved on
  Frames(30);
  Check("golden_lapis_circle");
}

TEST_F(SubShotDrawTest, TheThirdHeroinesConeChargingAmongTheBeamsOfHerLastStrike) {
  PlaceHeroine(3, 80.0f, 240.0f);
  PSSCircleThorez* cone = g_PlayerDate.thorezCircle;
  for (int i = 0; i < 5; ++i) Target<EnemyTypeA>(g_EnemyTypeAList, i, 300.0f + 60.0f * static_cast<float>(i), 140.0f + 50.0f * static_cast<float>(i));
  SetSubShotState(cone, 2);
  Frames(60);
  SetSubShotState(cone, 4);
  Frames(10);  // the strike and the fade
  g_DirectionFlags->up = 1;  // turns the cone down the field
  SetSubShotState(cone, 2);
  Frames(20);
  g_DirectionFlags->up = 0;
  Check("golden_thorez_cone");
}

}  // namespace
