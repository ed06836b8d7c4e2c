/*
 * Tests the 2D primitives at three levels: the corner and curve maths alone, the four vertices a
 * primitive leaves in the shared buffer, and whole rendered frames. The maths tests need the trig
 * tables and a known pause flag, which their fixture sets up. The drawing tests share one device
 * but make their own vertex buffer and textures. They either lock the buffer and read the last
 * quad written, or render a scene, read the back buffer and compare it with a stored picture or
 * with single pixels. Pause, shake and the summon circle texture are globals, so they have to be
 * put back before the next test.
 */
#include "core/draw_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/glyph_texture.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "core/asset_test_device.h"
#include "platform/golden_frame.h"

namespace {

// --- Corner builders and the Bezier point (no device).

class CornerTest : public ::testing::Test {
 protected:
  // The builders read g_CosTable and g_SinTable, so the tables must exist before any corner is
  // computed.
  void SetUp() override {
    BuildTrigTables();
    g_Paused = 0;
  }
  // Clears the pause flag here because a test may end with it still set, as the one for entry zero
  // does.
  void TearDown() override {
    FreeTrigTables();
    g_Paused = 0;
  }
};

TEST_F(CornerTest, TheStoredAngleAdvancesWrapsAndStepsOffTheDiagonals) {
  struct Case {
    float stored, step, expected;
  };
  // The nudge is one unit upwards whichever way the angle arrives: 440 + 10 = 450 becomes 451.
  // Wrapping keeps the remainder: 3590 + 20 = 3610 becomes 10, and 10 - 20 = -10 becomes 3590.
  const Case cases[] = {
      {3590, 20, 10},     // past 3600 wraps
      {440, 10, 451},     // lands on a diagonal: nudged
      {3500, 100, 3600},  // exactly 3600 stays
      {10, -20, 3590},    // below 0 wraps
      {1340, 10, 1351}, {2240, 10, 2251}, {3140, 10, 3151},
      {100, 0, 100},
  };
  for (const Case& c : cases) {
    // The builder writes the new angle back through its reference, so each case works on a copy.
    float angle = c.stored;
    QuadCorners q;
    RotatedQuadCorners(0, 0, q, c.step, 10, angle);
    EXPECT_EQ(angle, c.expected) << c.stored << " + " << c.step;
  }
}

TEST_F(CornerTest, AnUnrotatedSquareHasItsCornersOnTheDiagonals) {
  float angle = 0;
  QuadCorners q;
  RotatedQuadCorners(100, 100, q, 0, 10, angle);
  // The radius runs to the corner, not to the side: with r = 10 each corner lies 10 * 0.7071 =
  // 7.07 from the centre on both axes, so the side is 14.14 and the left edge is at 92.93.
  const float d = 10.0f * std::sqrt(0.5f);
  const float expected[4][2] = {{100 - d, 100 - d}, {100 + d, 100 - d}, {100 + d, 100 + d}, {100 - d, 100 + d}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.corner[i].x, expected[i][0], 1e-4f) << i;
    EXPECT_NEAR(q.corner[i].y, expected[i][1], 1e-4f) << i;
  }
  EXPECT_NEAR(q.corner[0].x, 92.93f, 0.01f);
  EXPECT_NEAR(q.corner[2].y, 107.07f, 0.01f);
}

TEST_F(CornerTest, PausedBuildersNeitherAdvanceNorStore) {
  g_Paused = 1;
  float angle = 440;
  QuadCorners paused;
  // Unpaused, this call would go 440 + 10 = 450 and then be nudged to 451. Paused, both the step
  // and the nudge are left out.
  RotatedQuadCorners(0, 0, paused, 10, 10, angle);
  EXPECT_EQ(angle, 440.0f);
  g_Paused = 0;
  QuadCorners direct;
  // The comparison square is built unpaused at 440 with step 0, so exact equality shows that the
  // paused builder really used 440.
  RotatedQuadCornersOffset(0, 0, direct, 440, 0, 10);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(paused.corner[i].x, direct.corner[i].x);
    EXPECT_EQ(paused.corner[i].y, direct.corner[i].y);
  }
}

TEST_F(CornerTest, ACornerAtExactly3600ReadsEntryZero) {
  // At a = 1350 the top-left corner's angle is a + 2250 = 3600 exactly.
  QuadCorners q;
  g_Paused = 1;  // the angle as given: no nudge off the diagonal
  RotatedQuadCornersOffset(0, 0, q, 1350, 0, 100);
  EXPECT_FLOAT_EQ(q.corner[0].x, 100.0f * g_CosTable[0]);
  EXPECT_FLOAT_EQ(q.corner[0].y, 100.0f * g_SinTable[0]);
  float points[8];
  RotatedQuadCornersOffset(0, 0, points, 1350, 0, 100);
  // The float overload stores corner i at points[2i] and points[2i + 1], so index 0 is the first
  // corner's x and index 7 the last corner's y.
  EXPECT_EQ(points[0], q.corner[0].x);
  EXPECT_EQ(points[7], q.corner[3].y);
}

TEST_F(CornerTest, TheOffsetBuilderStoresNothingAndMatchesTheStoringOne) {
  float angle = 300;
  QuadCorners stored;
  QuadCorners offset;
  // 300 + 25 = 325 is neither a wrap nor a diagonal, so both builders work from the same angle and
  // must agree exactly.
  RotatedQuadCornersOffset(5, 6, offset, 300, 25, 12);
  RotatedQuadCorners(5, 6, stored, 25, 12, angle);
  EXPECT_EQ(angle, 325.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stored.corner[i].x, offset.corner[i].x);
}

TEST_F(CornerTest, ARectangleLiesAlongItsAngle) {
  // Along 0 with half-angle 300 (30 degrees): 2r cos 30 long, 2r sin 30 high.
  QuadCorners q;
  // The corners sit at plus and minus the half-angle around the direction and around its opposite.
  // With r = 20 and 30 degrees that gives x = 17.32 and y = 10, a rectangle 34.64 long and 20
  // high. Since y grows downwards, +30 degrees is the bottom right.
  RotatedRectCorners(0, 0, q, 0, 0, 20, 300);
  EXPECT_NEAR(q.corner[2].x - q.corner[3].x, 2 * 20 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(q.corner[2].y - q.corner[1].y, 2 * 20 * std::sin(M_PI / 6), 1e-3);
  EXPECT_NEAR(q.corner[2].x, 17.3205f, 1e-3f);  // bottom-right at +30 degrees
  EXPECT_NEAR(q.corner[2].y, 10.0f, 1e-3f);
  EXPECT_NEAR(q.corner[0].x, -17.3205f, 1e-3f);  // top-left at 210 degrees
  EXPECT_NEAR(q.corner[0].y, -10.0f, 1e-3f);
}

TEST(BezierTest, EndsAtItsEndPointsAndBendsTowardsTheControls) {
  const Point2f p0{10, 20}, p1{30, 80}, p2{70, 80}, p3{90, 20};
  Point2f out;
  CubicBezierPoint(out, p0, p1, p2, p3, 0.0f);
  EXPECT_FLOAT_EQ(out.x, 10);
  EXPECT_FLOAT_EQ(out.y, 20);
  CubicBezierPoint(out, p0, p1, p2, p3, 1.0f);
  EXPECT_FLOAT_EQ(out.x, 90);
  EXPECT_FLOAT_EQ(out.y, 20);
  // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x is (10 + 90 + 210 + 90) / 8 = 50.
  CubicBezierPoint(out, p0, p1, p2, p3, 0.5f);
  EXPECT_FLOAT_EQ(out.x, 50);
  EXPECT_FLOAT_EQ(out.y, 65);  // (20 + 3*80 + 3*80 + 20) / 8
}

// --- Drawing on the headless device.

// The screen shows colour only; what blending leaves in the back buffer's
// alpha depends on the buffer the platform got, so it is not compared.
void OpaqueAlpha(plat::Image& image) {
  // Pixels are four bytes in R, G, B, A order, so alpha starts at index 3 and recurs every fourth
  // byte.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
}

class DrawTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves this method and skips the test body, but TearDown still runs; that is
  // why TearDown checks each pointer.
  void SetUp() override {
    BuildTrigTables();
    g_Paused = 0;
    g_ShakeOffsetX = g_ShakeOffsetY = 0;
    device_ = AssetTestDevice();  // one device for the whole test program
    ASSERT_NE(device_, nullptr) << "no headless device";
    quad_ = device_->CreateVertexBuffer(kQuadBufferBytes);
    ASSERT_NE(quad_, nullptr);
    void* data = nullptr;
    ASSERT_TRUE(quad_->Lock(0, 0, &data));
    auto* v = static_cast<ScreenVertex*>(data);
    // Gives the buffer known contents, so a test never reads leftover memory as vertices.
    for (int i = 0; i < 4; ++i) v[i] = ScreenVertex{0, 0, 0, 1, 0, 0, 0};
    quad_->Unlock();
    texture_ = MakeQuadrantTexture();
  }
  // Releases what this test created but not the device, which later tests go on using. Its render
  // states are put back instead, so that no test inherits another's settings.
  void TearDown() override {
    if (texture_) texture_->Release();
    for (Sprite& s : glyphs_) {
      if (s.texture) s.texture->Release();
    }
    if (quad_) quad_->Release();
    if (device_) RestoreInitialStates(device_);
    FreeTrigTables();
    g_ShakeOffsetX = g_ShakeOffsetY = 0;
  }

  // 16 x 16: red top-left, green top-right, blue bottom-left, yellow
  // bottom-right, so every flip shows.
  plat::Texture* MakeQuadrantTexture() {
    plat::Texture* t = device_->CreateTexture(16, 16, plat::Usage::Managed);
    plat::LockedRect rect;
    // When the lock fails the texture is still returned, unfilled, so that TearDown can release
    // it.
    if (!t || !t->LockRect(rect)) return t;
    for (int y = 0; y < 16; ++y) {
      // The pitch is in bytes and may exceed 16 * 4, so each row is found through a byte pointer
      // before it is treated as pixels.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
      for (int x = 0; x < 16; ++x) {
        const bool right = x >= 8;
        const bool bottom = y >= 8;
        row[x] = !bottom ? (right ? 0xFF00FF00u : 0xFFFF0000u) : (right ? 0xFFFFFF00u : 0xFF0000FFu);
      }
    }
    t->UnlockRect();
    return t;
  }

  // Three glyph records: a textured one, a blank, a textured one.
  const Sprite* Glyphs() {
    // Call this once per test: a second call would overwrite the texture pointers that TearDown
    // has to release. The middle record is left without a texture on purpose.
    glyphs_.resize(3);
    for (int i : {0, 2}) {
      glyphs_[i].texture = device_->CreateTexture(8, 8, plat::Usage::Managed);
      plat::LockedRect rect;
      if (glyphs_[i].texture && glyphs_[i].texture->LockRect(rect)) {
        for (int y = 0; y < 8; ++y) {
          auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
          // A checkerboard in alpha alone: texels with odd x + y are opaque, the others fully
          // transparent, and the colour is white in both.
          for (int x = 0; x < 8; ++x) row[x] = (x + y) % 2 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
        glyphs_[i].texture->UnlockRect();
      }
    }
    return glyphs_.data();
  }

  // Returns a copy of the buffer in strip order, so index 0 is the top left and index 3 the bottom
  // right. After a primitive that draws several quads only the last one is seen. The result is
  // empty if the lock fails.
  std::vector<ScreenVertex> Vertices() {
    void* data = nullptr;
    std::vector<ScreenVertex> out;
    if (quad_->Lock(0, 0, &data)) {
      auto* v = static_cast<ScreenVertex*>(data);
      out.assign(v, v + 4);
      quad_->Unlock();
    }
    return out;
  }

  // Takes left, top, right, bottom, unlike RectCorners, which takes both x values before both y
  // values.
  static QuadCorners Box(float l, float t, float r, float b) {
    QuadCorners q;
    q.corner[0] = {l, t};
    q.corner[1] = {r, t};
    q.corner[2] = {r, b};
    q.corner[3] = {l, b};
    return q;
  }

  // Draws one frame and compares it with core/testdata/<name>.png. Each frame starts from a black
  // clear and the default states, so frames within one test do not depend on each other's states.
  // The ASSERT returns from this helper only; the calling test carries on with its next frame.
  void ExpectGolden(const char* name, const std::function<void()>& draw) {
    device_->BeginScene();
    device_->Clear(0xFF000000u);
    SetDefaultRenderStates(device_);
    draw();
    device_->EndScene();
    plat::Image image;
    ASSERT_TRUE(device_->ReadBackBuffer(image));
    OpaqueAlpha(image);
    const plat::GoldenResult r =
        plat::CompareWithGolden(image, plat::SourcePath(std::string("core/testdata/") + name + ".png"));
    EXPECT_TRUE(r.ok) << name << ": " << r.message;
  }

  // Borrowed from AssetTestDevice; the buffer and textures below belong to the fixture.
  plat::GraphicsDevice* device_ = nullptr;
  plat::VertexBuffer* quad_ = nullptr;
  plat::Texture* texture_ = nullptr;
  std::vector<Sprite> glyphs_;
};

// Strip order is top-left, bottom-left, top-right, bottom-right.
TEST_F(DrawTest, QuadsWriteTheStripInOrderWithTheirTextureCoordinates) {
  const QuadCorners q = Box(10, 20, 110, 70);
  struct Case {
    const char* name;
    std::function<void()> draw;
    float u[4];
    float v[4];
  };
  // Values are listed in strip order, so u {0, 0, 1, 1} is standard and {1, 1, 0, 0} mirrored,
  // while v {0, 1, 0, 1} is standard and {1, 0, 1, 0} flipped. The angles 899.9 and 2700.1 lie
  // just outside the range, which includes both 900 and 2700.
  const std::vector<Case> cases = {
      {"DrawQuad 1", [&] { DrawQuad(device_, quad_, texture_, q, 0xFF123456u, 1); }, {0, 0, 1, 1}, {0, 1, 0, 1}},
      {"DrawQuad 0", [&] { DrawQuad(device_, quad_, texture_, q, 0xFF123456u, 0); }, {1, 1, 0, 0}, {0, 1, 0, 1}},
      {"FlipV 900", [&] { DrawQuadFlipV(device_, quad_, texture_, q, 0xFF123456u, 900.0f); }, {1, 1, 0, 0}, {0, 1, 0, 1}},
      {"FlipV 2700", [&] { DrawQuadFlipV(device_, quad_, texture_, q, 0xFF123456u, 2700.0f); }, {1, 1, 0, 0}, {0, 1, 0, 1}},
      {"FlipV 899.9", [&] { DrawQuadFlipV(device_, quad_, texture_, q, 0xFF123456u, 899.9f); }, {1, 1, 0, 0}, {1, 0, 1, 0}},
      {"FlipV 2700.1", [&] { DrawQuadFlipV(device_, quad_, texture_, q, 0xFF123456u, 2700.1f); }, {1, 1, 0, 0}, {1, 0, 1, 0}},
      {"FlipU 900", [&] { DrawQuadFlipU(device_, quad_, texture_, q, 0xFF123456u, 900.0f); }, {1, 1, 0, 0}, {1, 0, 1, 0}},
      {"FlipU 899.9", [&] { DrawQuadFlipU(device_, quad_, texture_, q, 0xFF123456u, 899.9f); }, {1, 1, 0, 0}, {0, 1, 0, 1}},
      {"MirrorV 0", [&] { DrawQuadMirrorV(device_, quad_, texture_, q, 0xFF123456u, 0); }, {0, 0, 1, 1}, {1, 0, 1, 0}},
      {"MirrorV 1", [&] { DrawQuadMirrorV(device_, quad_, texture_, q, 0xFF123456u, 1); }, {0, 0, 1, 1}, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    c.draw();
    const std::vector<ScreenVertex> v = Vertices();
    ASSERT_EQ(v.size(), 4u);
    // The corners come in as 0, 1, 2, 3 around the quad but are written as 0, 3, 1, 2, which makes
    // the two triangles of the strip.
    const float x[4] = {10, 10, 110, 110};
    const float y[4] = {20, 70, 20, 70};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(v[i].x, x[i]) << c.name << " vertex " << i;
      EXPECT_EQ(v[i].y, y[i]) << c.name << " vertex " << i;
      EXPECT_EQ(v[i].z, 0.0f) << c.name;
      EXPECT_EQ(v[i].rhw, 1.0f) << c.name;
      EXPECT_EQ(v[i].colour, 0xFF123456u) << c.name;
      EXPECT_EQ(v[i].u, c.u[i]) << c.name << " vertex " << i;
      EXPECT_EQ(v[i].v, c.v[i]) << c.name << " vertex " << i;
    }
  }
}

TEST_F(DrawTest, ShakeMovesOnlyThePrimitivesThatShake) {
  g_ShakeOffsetX = 3;
  g_ShakeOffsetY = -2;
  DrawQuad(device_, quad_, texture_, Box(10, 20, 30, 40), 0xFFFFFFFFu, 1);
  EXPECT_EQ(Vertices()[0].x, 13.0f);
  EXPECT_EQ(Vertices()[0].y, 18.0f);
  DrawFullScreenQuad(device_, quad_, texture_, 0xFFFFFFFFu);
  const std::vector<ScreenVertex> v = Vertices();
  EXPECT_EQ(v[0].x, 0.0f);
  // Were the shake added here, this edge would be at 642 instead of 639.
  EXPECT_EQ(v[3].x, 639.0f);
  EXPECT_EQ(v[3].y, 479.0f);
}

TEST_F(DrawTest, GoldenFrames) {
  const QuadCorners box = Box(40, 40, 168, 168);
  float rotated = 300;
  QuadCorners turned;
  // Step 0 leaves the angle at 300, so this square is turned by 30 degrees.
  RotatedQuadCorners(400, 120, turned, 0, 90, rotated);
  const float points[8] = {300, 300, 460, 280, 480, 440, 320, 420};
  const Sprite* glyphs = Glyphs();
  // DrawSummonCircle takes no texture argument and uses this global, so it is lent the fixture's
  // texture for the test.
  g_SummonCircleTexture = texture_;

  ExpectGolden("golden_quad", [&] {
    DrawQuad(device_, quad_, texture_, box, 0xFFFFFFFFu, 1);
    DrawQuad(device_, quad_, texture_, Box(200, 40, 328, 168), 0xFFFFFFFFu, 0);
    DrawQuad(device_, quad_, texture_, turned, 0x80FFFFFFu, 1);
    DrawQuadPoints(device_, quad_, texture_, points, 0xFFFFFFFFu, 1);
  });
  ExpectGolden("golden_quad_flips", [&] {
    DrawQuadFlipV(device_, quad_, texture_, box, 0xFFFFFFFFu, 0.0f);
    DrawQuadFlipU(device_, quad_, texture_, Box(200, 40, 328, 168), 0xFFFFFFFFu, 0.0f);
    DrawQuadMirrorV(device_, quad_, texture_, Box(360, 40, 488, 168), 0xFFFFFFFFu, 0);
    g_QuadCorners = Box(40, 240, 168, 368);
    DrawQuadInsetUV(device_, quad_, texture_, 0xFFFFFFFFu);
    DrawSummonCircle(device_, quad_, points);
  });
  ExpectGolden("golden_quad_repeated", [&] {
    DrawQuadRepeated(device_, quad_, texture_, box, 0x40FFFFFFu, 1, 1);
    DrawQuadRepeated(device_, quad_, texture_, Box(200, 40, 328, 168), 0x40FFFFFFu, 1, 3);
    // A count of 0 must draw nothing, so this area stays black in the picture.
    DrawQuadRepeated(device_, quad_, texture_, Box(360, 40, 488, 168), 0x40FFFFFFu, 1, 0);
    DrawQuadRepeatedPlain(device_, quad_, texture_, points, 0x40FFFFFFu, 2);
  });
  ExpectGolden("golden_full_screen", [&] { DrawFullScreenQuad(device_, quad_, texture_, 0xFF808080u); });
  ExpectGolden("golden_squares", [&] {
    DrawSquare128(device_, quad_, texture_, 0);
    DrawSquareQuad(device_, quad_, texture_, 200.0f);
  });
  ExpectGolden("golden_glyphs", [&] {
    DrawGlyphRow(device_, quad_, glyphs, 3, 32, 20, 20, 0xFFFFFFFFu);
    DrawGlyphColumn(device_, quad_, glyphs, 3, 24, 32, 20, 100, 0xFFFF8080u);
    DrawGlyph(device_, quad_, glyphs[0], 48, 300, 20, 0xFF80FF80u);
    DrawRect(device_, quad_, glyphs[2], 48, 400, 20, 0xFF8080FFu);
  });
  // Cleared before TearDown releases the texture, so the global does not keep a dangling pointer.
  g_SummonCircleTexture = nullptr;
}

TEST_F(DrawTest, TheFullScreenQuadLeavesTheLastColumnAndRowOut) {
  device_->BeginScene();
  device_->Clear(0xFF000000u);
  SetDefaultRenderStates(device_);
  DrawFullScreenQuad(device_, quad_, nullptr, 0xFFFFFFFFu);
  device_->EndScene();
  plat::Image image;
  ASSERT_TRUE(device_->ReadBackBuffer(image));
  EXPECT_EQ(image.ArgbAt(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(image.ArgbAt(638, 478), 0xFFFFFFFFu);
  // 639 and 479 are the quad's edges, not covered pixels. Each probe stays well inside on the
  // other axis, so it tests one edge alone.
  EXPECT_EQ(image.ArgbAt(639, 10), 0xFF000000u);
  EXPECT_EQ(image.ArgbAt(10, 479), 0xFF000000u);
}

TEST_F(DrawTest, AGlyphRowSkipsBlankRecordsButKeepsTheirPlace) {
  const Sprite* glyphs = Glyphs();
  // The last quad written is the third record's, at x + 2W.
  DrawGlyphRow(device_, quad_, glyphs, 3, 16, 100, 50, 0xFFFFFFFFu);
  EXPECT_EQ(Vertices()[0].x, 132.0f);
  // The blank record alone writes nothing.
  DrawQuad(device_, quad_, nullptr, Box(0, 0, 1, 1), 0, 1);
  // The quad just drawn at 0 serves as a marker: had the blank record been written, the first x
  // would now be 100.
  DrawGlyphRow(device_, quad_, glyphs + 1, 1, 16, 100, 50, 0xFFFFFFFFu);
  EXPECT_EQ(Vertices()[0].x, 0.0f);
}

TEST_F(DrawTest, AGlyphColumnStepsByFiveSixthsOfTheWidth) {
  const Sprite* glyphs = Glyphs();
  // The second record has no texture, yet its quad is expected in the buffer: unlike a row, a
  // column does not skip blanks.
  DrawGlyphColumn(device_, quad_, glyphs, 2, 24, 30, 100, 50, 0xFFFFFFFFu);
  EXPECT_EQ(Vertices()[0].x, 120.0f);  // 24 / 1.2 = 20: neighbours overlap by 4
  EXPECT_EQ(Vertices()[3].x, 144.0f);
}

// A run's end, as texts are measured against what stands right of them, is
// its last quad's right edge; no glyphs end where they would begin.
TEST_F(DrawTest, AGlyphRunEndsAtItsLastQuadsRightEdge) {
  const Sprite* glyphs = Glyphs();  // the last of one or three has a texture
  struct Case {
    int n;
    float width;
    float x;
  };
  // For three glyphs 15 wide from 44, the row ends at 44 + 3 * 15 = 89 and the column at 44 + 2 *
  // 12.5 + 15 = 84. Equality is exact, so drawing and measuring must round alike.
  for (const Case& c : {Case{1, 16.0f, 100.0f}, Case{3, 15.0f, 44.0f}, Case{3, 8.5f, 350.0f}}) {
    DrawGlyphRow(device_, quad_, glyphs, c.n, c.width, c.x, 50, 0xFFFFFFFFu);
    EXPECT_EQ(Vertices()[3].x, GlyphRowRight(c.n, c.width, c.x)) << c.n << " of " << c.width;
    DrawGlyphColumn(device_, quad_, glyphs, c.n, c.width, 20, c.x, 50, 0xFFFFFFFFu);
    EXPECT_EQ(Vertices()[3].x, GlyphColumnRight(c.n, c.width, c.x)) << c.n << " of " << c.width;
  }
  EXPECT_EQ(GlyphRowRight(0, 15.0f, 44.0f), 44.0f);
  // Zero needs its own case: the last-quad sum would give 44 - 12.5 + 15 = 46.5.
  EXPECT_EQ(GlyphColumnRight(0, 15.0f, 44.0f), 44.0f);
}

}  // namespace
