/*
 * Checks the renderer's plain calculations and its work on a device. The FPS layout and the colour
 * packing need no device, so their tests compare results with fixed numbers. The device tests take
 * context_ and resources_ from the shared fixture and read back what was set: the state block
 * through States(), the index patterns from a locked buffer. g_ResetRenderStates and
 * g_QualityLevel steer the code under test, so a test sets them before the call they affect.
 */
#include "core/renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/device_test_fixture.h"
#include "core/draw_primitives.h"
#include "core/globals.h"

namespace {

TEST(RendererTest, TheFpsMeterReadsTwoDigitsAPointAndTwoDigits) {
  FpsGlyph g[kFpsGlyphCount];
  // The value is the rate times 100. The glyphs come from the right: 4, 9, the point, 9, 5, each
  // further left than the one before.
  FpsMeterLayout(5994, 14.0f, 620.0f, g);  // 59.94
  const int glyphs[] = {4, 9, kFpsPoint, 9, 5};
  const float xs[] = {620.0f, 606.0f, 589.5f, 578.0f, 564.0f};
  for (int i = 0; i < kFpsGlyphCount; ++i) {
    EXPECT_EQ(g[i].glyph, glyphs[i]) << i;
    EXPECT_EQ(g[i].x, xs[i]) << i;
  }
  FpsMeterLayout(12345, 14.0f, 620.0f, g);  // 123.45 loses its hundreds
  EXPECT_EQ(g[4].glyph, 2);
  FpsMeterLayout(0, 14.0f, 620.0f, g);
  for (const FpsGlyph& x : g) EXPECT_TRUE(x.glyph == 0 || x.glyph == kFpsPoint);
}

TEST(RendererTest, ColourComponentsPackWithTheirEdges) {
  EXPECT_EQ(PackArgb(1.0f, 0.0f, 0.5f, 1.0f), 0xFFFF0080u);
  // 2 and -1 clamp to 255 and 0, while 0.999 * 255 + 0.5 = 255.245 truncates to 255.
  EXPECT_EQ(PackArgb(2.0f, -1.0f, 0.999f, 0.0f), 0x00FF00FFu);
  // Rounding near zero: 0.001 gives 0.755 and so 0, 0.002 gives 1.01 and so 1; the alpha 0.25
  // gives 64.25, so 0x40.
  EXPECT_EQ(PackArgb(0.001f, 0.002f, 0.5f, 0.25f), 0x40000180u);
}

class DeviceTest : public SharedDeviceTest {
 protected:
  // Copies the indices out while the buffer is locked. A null buffer or a failed lock gives an
  // empty vector, so the comparison fails instead of the test crashing.
  std::vector<std::uint16_t> Indices(plat::IndexBuffer* ib, int first, int count) {
    std::vector<std::uint16_t> out;
    void* data = nullptr;
    if (ib && ib->Lock(0, 0, &data)) {
      auto* p = static_cast<std::uint16_t*>(data);
      out.assign(p + first, p + first + count);
      ib->Unlock();
    }
    return out;
  }
};

TEST_F(DeviceTest, TheDefaultStateBlock) {
  plat::GraphicsDevice* device = context_.Get();
  g_ResetRenderStates = 1;
  ApplyDefaultRenderStatesIfDue(device);
  EXPECT_EQ(g_ResetRenderStates, 0);
  plat::RenderStates expected;
  expected.zEnable = false;
  expected.cullMode = plat::Cull::None;
  expected.ditherEnable = true;
  expected.lighting = false;
  expected.alphaBlendEnable = true;
  expected.srcBlend = plat::Blend::SrcAlpha;
  expected.destBlend = plat::Blend::InvSrcAlpha;
  expected.minFilter = plat::Filter::Linear;
  expected.magFilter = plat::Filter::Linear;
  expected.addressU = plat::Address::Clamp;
  expected.addressV = plat::Address::Clamp;
  expected.borderColour = 0;
  expected.colourOp = plat::TextureOp::Modulate;
  expected.colourArg1 = plat::TextureArg::Texture;
  expected.colourArg2 = plat::TextureArg::Diffuse;
  expected.alphaOp = plat::TextureOp::Modulate;
  expected.alphaArg1 = plat::TextureArg::Texture;
  expected.alphaArg2 = plat::TextureArg::Current;
  EXPECT_EQ(device->States(), expected);
  // Not due: a state set since stays.
  device->SetDestBlend(plat::Blend::One);
  ApplyDefaultRenderStatesIfDue(device);
  EXPECT_EQ(device->States().destBlend, plat::Blend::One);
}

TEST_F(DeviceTest, ResourcesHoldTheirBuffersAndIndexPatterns) {
  ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
  EXPECT_EQ(resources_.sharedQuad->SizeBytes(), 112u);
  EXPECT_EQ(resources_.ribbon->SizeBytes(), 202u * 28u);
  EXPECT_EQ(resources_.meshVertices->SizeBytes(), 10201u * 28u);
  EXPECT_EQ(resources_.meshIndices->SizeBytes(), 60000u * 2u);
  EXPECT_NE(resources_.captureSurface, nullptr);
  EXPECT_NE(resources_.target128Surface[1], nullptr);
  EXPECT_EQ(Indices(resources_.ribbonIndices, 6, 6), (std::vector<std::uint16_t>{2, 3, 4, 4, 3, 5}));
  // Quad 100 opens the second row: a row has 101 vertices, so it starts at vertex 101 and the row
  // after it at 202.
  EXPECT_EQ(Indices(resources_.meshIndices, 6 * 100, 6), (std::vector<std::uint16_t>{101, 102, 202, 202, 102, 203}));
  // The last quad, row 9 and column 9: 9 * 11 + 9 = 108, and 108 + 11 = 119 one row on.
  EXPECT_EQ(Indices(resources_.gridIndices, 6 * 99, 6), (std::vector<std::uint16_t>{108, 109, 119, 119, 109, 120}));
  EXPECT_EQ(Indices(resources_.smallRibbonIndices, 6 * 19, 6), (std::vector<std::uint16_t>{38, 39, 40, 40, 39, 41}));
  void* data = nullptr;
  ASSERT_TRUE(resources_.fullScreenQuad->Lock(0, 0, &data));
  const auto* v = static_cast<const ScreenVertex*>(data);
  EXPECT_EQ(v[1].y, 480.0f);
  EXPECT_EQ(v[2].x, 640.0f);
  EXPECT_EQ(v[3].u, 1.0f);
  EXPECT_EQ(v[3].rhw, 1.0f);
  resources_.fullScreenQuad->Unlock();
  RenderResources::Release(resources_);
  EXPECT_EQ(resources_.sharedQuad, nullptr);
  EXPECT_EQ(context_.Get()->LiveDeviceResources(), 0);
}

TEST_F(DeviceTest, QualityThreeHasNoCaptureAndNoMesh) {
  g_QualityLevel = 3;
  ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
  EXPECT_EQ(resources_.capture, nullptr);
  EXPECT_EQ(resources_.meshVertices, nullptr);
  EXPECT_NE(resources_.gridVertices, nullptr);
}

TEST_F(DeviceTest, NoDeviceNoResources) { EXPECT_FALSE(RenderResources::Create(resources_, nullptr)); }

}  // namespace
