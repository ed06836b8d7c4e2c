#include "platform/graphics_device.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <functional>

#include "platform/filled_area.h"
#include "platform/golden_frame.h"
#include "platform/threads.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

class GraphicsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless_ = MakeHeadlessDevice();
    ASSERT_TRUE(headless_) << "no OpenGL 3.3 device (SDL_VIDEODRIVER=offscreen?)";
    device_ = headless_.device.get();
    quad_ = device_->CreateVertexBuffer(4 * sizeof(Vertex));
    ASSERT_NE(quad_, nullptr);
  }

  void TearDown() override {
    if (quad_ != nullptr) quad_->Release();
  }

  // The states every screen of the game starts from: no culling, blending
  // with source alpha, linear clamped sampling, texture x diffuse.
  void GameStates() {
    device_->SetCullMode(Cull::None);
    device_->SetAlphaBlendEnable(true);
    device_->SetSrcBlend(Blend::SrcAlpha);
    device_->SetDestBlend(Blend::InvSrcAlpha);
    device_->SetMinFilter(Filter::Linear);
    device_->SetMagFilter(Filter::Linear);
    device_->SetAddressU(Address::Clamp);
    device_->SetAddressV(Address::Clamp);
    device_->SetColourOp(TextureOp::Modulate);
    device_->SetColourArg1(TextureArg::Texture);
    device_->SetColourArg2(TextureArg::Diffuse);
    device_->SetAlphaOp(TextureOp::Modulate);
    device_->SetAlphaArg1(TextureArg::Texture);
    device_->SetAlphaArg2(TextureArg::Current);
  }

  // One quad as the game draws it: a four-vertex strip top-left, bottom-left,
  // top-right, bottom-right through the shared buffer.
  Result DrawQuad(float x0, float y0, float x1, float y1, std::uint32_t colour, Texture* texture,
                  float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    void* data = nullptr;
    EXPECT_TRUE(quad_->Lock(0, 4 * sizeof(Vertex), &data));
    auto* v = static_cast<Vertex*>(data);
    v[0] = Vertex{x0, y0, 0, 1, colour, u0, v0};
    v[1] = Vertex{x0, y1, 0, 1, colour, u0, v1};
    v[2] = Vertex{x1, y0, 0, 1, colour, u1, v0};
    v[3] = Vertex{x1, y1, 0, 1, colour, u1, v1};
    quad_->Unlock();
    device_->SetStreamSource(quad_, 0, sizeof(Vertex));
    device_->SetFVF(kVertexFormat);
    device_->SetTexture(texture);
    return device_->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
  }

  Texture* MakeTexture(int w, int h, const std::function<std::uint32_t(int, int)>& pixel,
                       Usage usage = Usage::Managed) {
    Texture* texture = device_->CreateTexture(w, h, usage);
    EXPECT_NE(texture, nullptr);
    LockedRect rect;
    EXPECT_TRUE(texture->LockRect(rect));
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(rect.bits) + y * rect.pitch);
      for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
    }
    texture->UnlockRect();
    return texture;
  }

  // Whether a lock of `texture` on another thread than the device's works
  // (it does while the texture keeps its pixels in memory).
  static bool LocksElsewhere(Texture* texture) {
    bool locked = false;
    StartThread([&] {
      LockedRect rect;
      locked = texture->LockRect(rect);
      if (locked) texture->UnlockRect();
    }).Join();
    return locked;
  }

  // A managed texture of one colour, made and filled on another thread, as
  // the game's loaders do.
  Texture* MakeElsewhere(int w, int h, std::uint32_t colour) {
    Texture* texture = nullptr;
    StartThread([&] {
      texture = device_->CreateTexture(w, h, Usage::Managed);
      LockedRect rect;
      if (texture != nullptr && texture->LockRect(rect)) {
        std::fill_n(static_cast<std::uint32_t*>(rect.bits), w * h, colour);
        texture->UnlockRect();
      }
    }).Join();
    return texture;
  }

  Image Frame() {
    Image image;
    EXPECT_TRUE(device_->ReadBackBuffer(image));
    return image;
  }

  HeadlessDevice headless_;
  GraphicsDevice* device_ = nullptr;
  VertexBuffer* quad_ = nullptr;
};

// The pixels of two screen-sized pictures that differ in the `kept` bits.
int DifferingPixels(const Image& a, const Image& b, std::uint32_t kept) {
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if ((a.ArgbAt(x, y) & kept) != (b.ArgbAt(x, y) & kept)) ++differing;
    }
  }
  return differing;
}

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(GraphicsDeviceTest, QuadCoversExactlyItsPixels) {
  GameStates();
  device_->BeginScene();
  device_->Clear(kBlack);
  ASSERT_EQ(DrawQuad(2, 3, 6, 5, kWhite, nullptr), Result::Ok);
  device_->EndScene();
  const Image frame = Frame();
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 480);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(frame.ArgbAt(x, y), inside ? kWhite : kBlack) << x << "," << y;
    }
  }
}

// A device made after this one and dropped again, its context the current
// one as it goes, leaves this one working: the test programs keep one
// device for the whole run while the screens' own come and go.
TEST_F(GraphicsDeviceTest, ADeviceMadeAndDroppedLeavesTheOlderOneWorking) {
  {
    HeadlessDevice later = MakeHeadlessDevice();
    ASSERT_TRUE(later);
  }
  Texture* target = device_->CreateTexture(16, 16, Usage::RenderTarget);
  EXPECT_NE(target, nullptr);
  if (target != nullptr) target->Release();
  device_->BeginScene();
  device_->Clear(kWhite);
  device_->EndScene();
  const Image frame = Frame();
  ASSERT_EQ(frame.width, 640);
  EXPECT_EQ(frame.ArgbAt(320, 240), kWhite);
}

TEST_F(GraphicsDeviceTest, StartsWithDirect3DDefaultsAndCullsCounterClockwise) {
  EXPECT_EQ(device_->States(), RenderStates{});
  device_->BeginScene();
  device_->Clear(kBlack);
  // The game's strip order is counter-clockwise on screen: culled by default.
  DrawQuad(0, 0, 8, 8, kWhite, nullptr);
  EXPECT_EQ(Frame().ArgbAt(4, 4), kBlack);
  device_->SetCullMode(Cull::Clockwise);
  DrawQuad(0, 0, 8, 8, kWhite, nullptr);
  EXPECT_EQ(Frame().ArgbAt(4, 4), kWhite);
  // Mirrored left to right the strip turns clockwise.
  device_->Clear(kBlack);
  DrawQuad(8, 0, 0, 8, kWhite, nullptr);
  EXPECT_EQ(Frame().ArgbAt(4, 4), kBlack);
  device_->SetCullMode(Cull::None);
  DrawQuad(8, 0, 0, 8, kWhite, nullptr);
  EXPECT_EQ(Frame().ArgbAt(4, 4), kWhite);
  device_->EndScene();
}

struct BlendCase {
  const char* name;
  bool enable;
  Blend src;
  Blend dest;
  std::uint32_t expected;  // source 0x80FF4020 over destination 0xFF2060A0
};

TEST_F(GraphicsDeviceTest, BlendFactors) {
  const std::uint32_t dest = 0xFF2060A0;
  const std::uint32_t src = 0x80FF4020;  // alpha 128/255
  const BlendCase cases[] = {
      {"off", false, Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFFFF4020},
      {"alpha", true, Blend::SrcAlpha, Blend::InvSrcAlpha, 0xFF905060},
      {"additive", true, Blend::SrcAlpha, Blend::One, 0xFFA080B0},
      {"one zero", true, Blend::One, Blend::Zero, 0xFFFF4020},
      {"zero one", true, Blend::Zero, Blend::One, 0xFF2060A0},
      {"dest colour", true, Blend::DestColour, Blend::Zero, 0xFF201814},
      {"dest alpha of the back buffer is 1", true, Blend::DestAlpha, Blend::Zero, 0xFFFF4020},
  };
  GameStates();
  device_->BeginScene();
  for (const BlendCase& c : cases) {
    device_->SetAlphaBlendEnable(true);
    device_->SetSrcBlend(Blend::One);
    device_->SetDestBlend(Blend::Zero);
    DrawQuad(0, 0, 4, 4, dest, nullptr);
    device_->SetAlphaBlendEnable(c.enable);
    device_->SetSrcBlend(c.src);
    device_->SetDestBlend(c.dest);
    DrawQuad(0, 0, 4, 4, src, nullptr);
    EXPECT_TRUE(Near(Frame().ArgbAt(1, 1), c.expected)) << c.name;
  }
  device_->EndScene();
}

TEST_F(GraphicsDeviceTest, TextureStageOperations) {
  Texture* texture = MakeTexture(4, 4, [](int, int) { return 0x80408020u; });
  // Drawn without blending into a render target, which keeps the alpha too.
  Texture* target = device_->CreateTexture(128, 128, Usage::RenderTarget);
  Surface* surface = target->GetSurfaceLevel();
  struct Case {
    const char* name;
    TextureOp colourOp, alphaOp;
    std::uint32_t expected;  // texel 0x80408020, diffuse 0xFF808080
  } cases[] = {
      {"modulate", TextureOp::Modulate, TextureOp::Modulate, 0x80204010},
      {"texture only", TextureOp::SelectArg1, TextureOp::SelectArg1, 0x80408020},
      {"diffuse only", TextureOp::SelectArg2, TextureOp::SelectArg2, 0xFF808080},
      {"diffuse colour, texture alpha", TextureOp::SelectArg2, TextureOp::SelectArg1, 0x80808080},
  };
  GameStates();
  device_->SetAlphaBlendEnable(false);
  device_->BeginScene();
  device_->SetRenderTarget(surface);
  for (const Case& c : cases) {
    device_->SetColourOp(c.colourOp);
    device_->SetAlphaOp(c.alphaOp);
    DrawQuad(0, 0, 4, 4, 0xFF808080, texture);
    Image image;
    ASSERT_TRUE(device_->ReadSurface(surface, image));
    EXPECT_TRUE(Near(image.ArgbAt(1, 1), c.expected)) << c.name;
  }
  device_->EndScene();
  surface->Release();
  target->Release();
  texture->Release();
}

TEST_F(GraphicsDeviceTest, NullTextureDrawsTheVertexColour) {
  GameStates();
  device_->BeginScene();
  device_->Clear(kBlack);
  DrawQuad(0, 0, 4, 4, 0xFFD9BF8C, nullptr);
  device_->SetColourOp(TextureOp::SelectArg1);  // "texture only" with no texture: white
  DrawQuad(4, 0, 8, 4, 0xFF102030, nullptr);
  device_->EndScene();
  const Image frame = Frame();
  EXPECT_EQ(frame.ArgbAt(1, 1), 0xFFD9BF8Cu);
  EXPECT_EQ(frame.ArgbAt(5, 1), kWhite);
}

TEST_F(GraphicsDeviceTest, PixelCentresFollowDirect3D) {
  // Four texels red, green, blue, white.
  const std::uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  Texture* texture = MakeTexture(4, 1, [&](int x, int) { return texels[x]; });
  GameStates();
  device_->BeginScene();
  device_->Clear(kBlack);
  // Shifted by half a pixel, each pixel centre meets a texel centre: exact.
  DrawQuad(-0.5f, -0.5f, 3.5f, 0.5f, kWhite, texture);
  // Unshifted, pixel centres fall on texel edges: linear filtering mixes
  // neighbours (pixel 1 is half red, half green); the left edge clamps.
  DrawQuad(0, 2, 4, 3, kWhite, texture);
  device_->EndScene();
  const Image frame = Frame();
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(Near(frame.ArgbAt(x, 0), texels[x])) << x;
  EXPECT_TRUE(Near(frame.ArgbAt(0, 2), 0xFFFF0000));
  EXPECT_TRUE(Near(frame.ArgbAt(1, 2), 0xFF808000));
  EXPECT_TRUE(Near(frame.ArgbAt(2, 2), 0xFF008080));
  EXPECT_TRUE(Near(frame.ArgbAt(3, 2), 0xFF8080FF));
  texture->Release();
}

TEST_F(GraphicsDeviceTest, AlphaTestGreaterThanReference) {
  // Left half alpha 238, right half 239: with "greater than 238" only the right passes.
  Texture* texture = MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0xEEFFFFFFu : 0xEFFFFFFFu; });
  GameStates();
  device_->SetMinFilter(Filter::Point);
  device_->SetMagFilter(Filter::Point);
  device_->SetAlphaBlendEnable(false);
  device_->SetAlphaTestEnable(true);
  device_->SetAlphaFunc(Compare::Greater);
  device_->SetAlphaRef(238);
  device_->BeginScene();
  device_->Clear(kBlack);
  DrawQuad(-0.5f, -0.5f, 7.5f, 3.5f, kWhite, texture);
  device_->SetAlphaTestEnable(false);
  DrawQuad(-0.5f, 3.5f, 7.5f, 7.5f, kWhite, texture);
  device_->EndScene();
  const Image frame = Frame();
  EXPECT_EQ(frame.ArgbAt(1, 1), kBlack);
  EXPECT_EQ(frame.ArgbAt(6, 1), kWhite);
  EXPECT_EQ(frame.ArgbAt(1, 5), kWhite);
  texture->Release();
}

// What the window holds after Present, top row first (the window of a test is
// 640x480, so the picture fills it one to one).
Image WindowPicture() {
  const auto bindFramebuffer =
      reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  GLint bound = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
  bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  Image bottomUp(640, 480);
  glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.rgba.data());
  bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
  Image picture(640, 480);
  const std::size_t row = 640 * 4;
  for (int y = 0; y < 480; ++y) {
    std::memcpy(picture.rgba.data() + y * row, bottomUp.rgba.data() + (479 - y) * row, row);
  }
  return picture;
}

TEST_F(GraphicsDeviceTest, PresentShowsEveryPixelOfTheBackBufferUpright) {
  // Every pixel its own colour: a flip, a shift or a filtered neighbour shows.
  const auto colourOf = [](int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
           static_cast<std::uint32_t>((x >> 8) | (y >> 8) << 2 | ((x + y) & 0xF) << 4);
  };
  Texture* picture = MakeTexture(640, 480, colourOf);
  device_->BeginScene();
  device_->Clear(kBlack);
  device_->SetCullMode(Cull::None);
  DrawQuad(-0.5f, -0.5f, 639.5f, 479.5f, kWhite, picture);
  device_->EndScene();
  const Image frame = Frame();
  ASSERT_EQ(device_->Present(), Result::Ok);
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &w, &h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  const Image shown = WindowPicture();
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (shown.ArgbAt(x, y) != frame.ArgbAt(x, y) && differing++ < 5) {
        ADD_FAILURE() << std::hex << "pixel (" << std::dec << x << ", " << y << ") shows 0x" << std::hex
                      << shown.ArgbAt(x, y) << " for 0x" << frame.ArgbAt(x, y);
      }
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(frame.ArgbAt(639, 0), colourOf(639, 0));  // the back buffer holds the picture
  EXPECT_EQ(frame.ArgbAt(3, 477), colourOf(3, 477));
  picture->Release();
}

TEST_F(GraphicsDeviceTest, RenderTargetHoldsItsPictureTopDown) {
  Texture* target = device_->CreateTexture(128, 128, Usage::RenderTarget);
  ASSERT_NE(target, nullptr);
  Surface* surface = target->GetSurfaceLevel();
  Surface* backBuffer = device_->GetRenderTarget();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Width(), 128);
  GameStates();
  device_->BeginScene();
  ASSERT_EQ(device_->SetRenderTarget(surface), Result::Ok);
  device_->Clear(0x00000000);
  DrawQuad(0, 0, 128, 16, 0xFFFF0000, nullptr);  // a red band at the top
  Image captured;
  ASSERT_TRUE(device_->ReadSurface(surface, captured));
  EXPECT_EQ(captured.width, 128);
  EXPECT_EQ(captured.ArgbAt(5, 5), 0xFFFF0000u);
  EXPECT_EQ(captured.ArgbAt(5, 100), 0x00000000u);  // render targets keep alpha

  ASSERT_EQ(device_->SetRenderTarget(backBuffer), Result::Ok);
  device_->Clear(kBlack);
  device_->SetMinFilter(Filter::Point);
  device_->SetMagFilter(Filter::Point);
  DrawQuad(-0.5f, -0.5f, 127.5f, 127.5f, kWhite, target);  // the capture, 1:1
  device_->EndScene();
  const Image frame = Frame();
  EXPECT_EQ(frame.ArgbAt(5, 5), 0xFFFF0000u);
  EXPECT_EQ(frame.ArgbAt(5, 100), kBlack);  // transparent: the black stays
  EXPECT_EQ(frame.ArgbAt(300, 5), kBlack);
  surface->Release();
  backBuffer->Release();
  target->Release();
}

TEST_F(GraphicsDeviceTest, IndexedTriangleListAndRangeChecks) {
  // A 3x2 vertex grid, two quads in the mesh pattern (b, b+1, b+3 / b+3, b+1, b+4).
  VertexBuffer* grid = device_->CreateVertexBuffer(6 * sizeof(Vertex));
  IndexBuffer* indices = device_->CreateIndexBuffer(12 * sizeof(std::uint16_t));
  void* data = nullptr;
  ASSERT_TRUE(grid->Lock(0, 0, &data));
  auto* v = static_cast<Vertex*>(data);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      v[r * 3 + c] = Vertex{c * 8.0f, r * 8.0f, 0, 1, c == 2 ? 0xFF0000FFu : 0xFF00FF00u, 0, 0};
    }
  }
  grid->Unlock();
  ASSERT_TRUE(indices->Lock(0, 0, &data));
  const std::uint16_t pattern[12] = {0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5};
  std::memcpy(data, pattern, sizeof(pattern));
  indices->Unlock();
  void* outside = nullptr;
  EXPECT_FALSE(indices->Lock(20, 8, &outside));
  EXPECT_EQ(outside, nullptr);

  GameStates();
  device_->BeginScene();
  device_->Clear(kBlack);
  device_->SetStreamSource(grid, 0, sizeof(Vertex));
  device_->SetFVF(kVertexFormat);
  device_->SetIndices(indices);
  device_->SetTexture(nullptr);
  EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 6, 0, 4), Result::Ok);
  // A base that moves indices past the stream, and more triangles than indices: nothing drawn.
  EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 0, 6, 0, 4), Result::Failed);
  EXPECT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 6, 6, 3), Result::Failed);
  EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, 3, 2), Result::Failed);
  device_->SetFVF(0x142);
  EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), Result::Failed);
  device_->EndScene();
  const Image frame = Frame();
  EXPECT_EQ(frame.ArgbAt(1, 1), 0xFF00FF00u);
  EXPECT_EQ(frame.ArgbAt(8, 4), 0xFF00FF00u);
  EXPECT_TRUE(Near(frame.ArgbAt(14, 4), 0xFF0040BF, 2));  // 3/4 of the way to the blue column
  EXPECT_EQ(frame.ArgbAt(20, 4), kBlack);
  grid->Release();
  indices->Release();
}

TEST_F(GraphicsDeviceTest, DrawsKeepTheirOrderAcrossStateAndTextureChanges) {
  Texture* texture = MakeTexture(1, 1, [](int, int) { return 0xFF0000FFu; }, Usage::Dynamic);
  GameStates();
  device_->BeginScene();
  device_->Clear(kBlack);
  DrawQuad(0, 0, 8, 8, 0xFF400000, nullptr);
  device_->SetDestBlend(Blend::One);  // additive on top of the first quad
  DrawQuad(0, 0, 8, 8, kWhite, texture);
  device_->SetDestBlend(Blend::InvSrcAlpha);
  // A dynamic texture changed between two draws of one frame: the first draw
  // keeps the old pixels.
  DrawQuad(8, 0, 16, 8, kWhite, texture);
  LockedRect rect;
  ASSERT_TRUE(texture->LockRect(rect));
  *static_cast<std::uint32_t*>(rect.bits) = 0xFFFF0000;
  texture->UnlockRect();
  DrawQuad(16, 0, 24, 8, kWhite, texture);
  device_->EndScene();
  const Image frame = Frame();
  EXPECT_EQ(frame.ArgbAt(4, 4), 0xFF4000FFu);
  EXPECT_EQ(frame.ArgbAt(12, 4), 0xFF0000FFu);
  EXPECT_EQ(frame.ArgbAt(20, 4), 0xFFFF0000u);
  texture->Release();
}

TEST_F(GraphicsDeviceTest, ReleasingBoundObjectsIsSafe) {
  // A released texture is unbound (the quad shows its vertex colour); a
  // released vertex buffer stays with the device while it is bound.
  Texture* texture = MakeTexture(2, 2, [](int, int) { return 0xFF00FF00u; });
  VertexBuffer* buffer = device_->CreateVertexBuffer(4 * sizeof(Vertex));
  void* data = nullptr;
  ASSERT_TRUE(buffer->Lock(0, 0, &data));
  auto* v = static_cast<Vertex*>(data);
  v[0] = Vertex{0, 0, 0, 1, 0xFF808080, 0, 0};
  v[1] = Vertex{0, 4, 0, 1, 0xFF808080, 0, 1};
  v[2] = Vertex{4, 0, 0, 1, 0xFF808080, 1, 0};
  v[3] = Vertex{4, 4, 0, 1, 0xFF808080, 1, 1};
  buffer->Unlock();
  GameStates();
  device_->BeginScene();
  device_->Clear(kBlack);
  device_->SetTexture(texture);
  device_->SetStreamSource(buffer, 0, sizeof(Vertex));
  device_->SetFVF(kVertexFormat);
  texture->Release();
  buffer->Release();
  EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), Result::Ok);
  device_->SetStreamSource(nullptr, 0, 0);  // now the buffer goes
  EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2), Result::Failed);
  device_->EndScene();
  EXPECT_EQ(Frame().ArgbAt(1, 1), 0xFF808080u);
}

TEST_F(GraphicsDeviceTest, TexturesMadeAndReleasedOnALoaderThread) {
  // As the game's loaders do: textures are made and released on another
  // thread under the frame lock, and drawn by the device's thread.
  RecursiveLock frameLock;
  Texture* made[8] = {};
  Texture* old = MakeTexture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
  GameStates();
  device_->BeginScene();
  DrawQuad(0, 0, 4, 4, kWhite, old);  // uploaded and in use before the loader runs
  device_->EndScene();
  Thread loader = StartThread([&] {
    for (int i = 0; i < 8; ++i) {
      std::lock_guard<RecursiveLock> guard(frameLock);
      made[i] = device_->CreateTexture(8, 8, Usage::Managed);
      LockedRect rect;
      if (made[i] != nullptr && made[i]->LockRect(rect)) {
        std::fill_n(static_cast<std::uint32_t*>(rect.bits), 64, 0xFF000000u | (0x20u * i));
        made[i]->UnlockRect();
      }
      if (i == 3) old->Release();  // its OpenGL name goes later, on the device's thread
    }
  });
  loader.Join();
  std::lock_guard<RecursiveLock> guard(frameLock);
  device_->BeginScene();
  device_->Clear(kBlack);
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(made[i], nullptr);
    DrawQuad(i * 8.0f, 0, i * 8.0f + 8, 8, kWhite, made[i]);
  }
  device_->EndScene();
  EXPECT_EQ(device_->Present(), Result::Ok);
  const Image frame = Frame();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(frame.ArgbAt(i * 8 + 4, 4), 0xFF000000u | (0x20u * i)) << i;
  for (Texture* t : made) t->Release();
}

// Once drawn, a texture's pixels live in OpenGL alone: a lock on the
// device's thread reads them back whole, a lock elsewhere fails, and a
// change made under a lock reaches the next draw (not the ones before).
TEST_F(GraphicsDeviceTest, DrawnTexturesAreReadBackForALock) {
  for (Usage usage : {Usage::Managed, Usage::Dynamic}) {
    Texture* picture = MakeTexture(8, 4, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 8 + x); },
                                   usage);
    GameStates();
    device_->BeginScene();
    device_->Clear(kBlack);
    // Twice the size: odd pixels sample texel centres.
    ASSERT_EQ(DrawQuad(0, 0, 16, 8, kWhite, picture), Result::Ok);

    bool lockedElsewhere = true;
    StartThread([&] {
      LockedRect rect;
      lockedElsewhere = picture->LockRect(rect);
      if (lockedElsewhere) picture->UnlockRect();
    }).Join();
    EXPECT_FALSE(lockedElsewhere);

    LockedRect rect;
    ASSERT_TRUE(picture->LockRect(rect));
    EXPECT_EQ(rect.pitch, 32);
    auto* pixels = static_cast<std::uint32_t*>(rect.bits);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(pixels[i], 0xFF000000u | static_cast<std::uint32_t>(i)) << i;
    pixels[0] = 0xFFFF00FFu;
    picture->UnlockRect();
    ASSERT_EQ(DrawQuad(16, 0, 32, 8, kWhite, picture), Result::Ok);
    device_->EndScene();
    const Image frame = Frame();
    EXPECT_EQ(frame.ArgbAt(1, 1), 0xFF000000u);
    EXPECT_EQ(frame.ArgbAt(17, 1), 0xFFFF00FFu);
    EXPECT_EQ(frame.ArgbAt(19, 1), 0xFF000001u);
    EXPECT_EQ(frame.ArgbAt(31, 7), 0xFF00001Fu);
    picture->Release();
  }
}

// Pictures a loader makes on its own thread wait, their pixels in memory,
// until the device's thread prepares them: then OpenGL alone holds them (a
// lock elsewhere fails), and the preparing leaves the frame and the states
// as they were. One let go before that is not prepared.
TEST_F(GraphicsDeviceTest, PicturesMadeElsewhereArePreparedAndTheirCopyLetGo) {
  GameStates();
  const RenderStates states = device_->States();
  device_->BeginScene();
  device_->Clear(0xFF102030u);
  device_->EndScene();
  Texture* made[2] = {MakeElsewhere(8, 8, 0xFF000040u), MakeElsewhere(8, 8, 0xFF000080u)};
  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  MakeElsewhere(8, 8, kWhite)->Release();  // never seen
  EXPECT_TRUE(LocksElsewhere(made[0]));

  EXPECT_EQ(device_->PrepareTextures(), 2);
  EXPECT_EQ(device_->PrepareTextures(), 0);
  EXPECT_EQ(device_->States(), states);
  EXPECT_EQ(Frame().ArgbAt(3, 3), 0xFF102030u);
  EXPECT_FALSE(LocksElsewhere(made[1]));

  device_->BeginScene();
  DrawQuad(0, 0, 8, 8, kWhite, made[0]);
  DrawQuad(8, 0, 16, 8, kWhite, made[1]);
  device_->EndScene();
  const Image frame = Frame();
  EXPECT_TRUE(Near(frame.ArgbAt(4, 4), 0xFF000040u));
  EXPECT_TRUE(Near(frame.ArgbAt(12, 4), 0xFF000080u));
  EXPECT_EQ(frame.ArgbAt(20, 4), 0xFF102030u);
  made[0]->Release();
  made[1]->Release();
}

// Filled on the device's thread, a new picture goes to OpenGL as it is
// unlocked: its memory copy is gone before it is drawn.
TEST_F(GraphicsDeviceTest, PicturesFilledOnTheDeviceThreadAreSentAtOnce) {
  Texture* picture = MakeTexture(4, 4, [](int, int) { return 0xFF00FF00u; });
  EXPECT_FALSE(LocksElsewhere(picture));
  GameStates();
  device_->BeginScene();
  DrawQuad(0, 0, 4, 4, kWhite, picture);
  device_->EndScene();
  EXPECT_EQ(Frame().ArgbAt(2, 2), 0xFF00FF00u);
  picture->Release();
}

// A picture that only OpenGL holds comes back whole from a lost device's
// reset.
TEST_F(GraphicsDeviceTest, PreparedPicturesDrawAfterALostDeviceIsReset) {
  Texture* picture = MakeElsewhere(4, 4, 0xFFC08040u);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(device_->PrepareTextures(), 1);
  SimulateDeviceLoss(*device_);
  EXPECT_EQ(device_->Present(), Result::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceNotReset);
  ASSERT_EQ(device_->Reset(), Result::Ok);
  GameStates();
  device_->BeginScene();
  DrawQuad(0, 0, 4, 4, kWhite, picture);
  device_->EndScene();
  EXPECT_EQ(device_->Present(), Result::Ok);
  EXPECT_EQ(Frame().ArgbAt(2, 2), 0xFFC08040u);
  picture->Release();
}

TEST_F(GraphicsDeviceTest, LostDeviceIsResetOnceDeviceResourcesAreGone) {
  Texture* glyph = device_->CreateTexture(13, 20, Usage::Dynamic);
  Texture* target = device_->CreateTexture(128, 128, Usage::RenderTarget);
  Texture* picture = device_->CreateTexture(64, 64, Usage::Managed);
  Surface* backBuffer = device_->GetBackBuffer();
  EXPECT_EQ(device_->LiveDeviceResources(), 2);
  device_->SetAlphaBlendEnable(true);

  EXPECT_EQ(device_->Present(), Result::Ok);
  SimulateDeviceLoss(*device_, 1);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::Ok);  // lost at the next Present
  EXPECT_EQ(device_->Present(), Result::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceNotReset);
  EXPECT_EQ(device_->Present(), Result::DeviceLost);

  EXPECT_EQ(device_->Reset(), Result::Failed);  // glyph and target still alive
  glyph->Release();
  target->Release();
  EXPECT_EQ(device_->LiveDeviceResources(), 0);
  EXPECT_EQ(device_->Reset(), Result::Failed);  // the caller still holds the back buffer
  backBuffer->Release();
  EXPECT_EQ(device_->Reset(), Result::Ok);
  EXPECT_EQ(device_->TestCooperativeLevel(), Result::Ok);
  EXPECT_EQ(device_->States(), RenderStates{});  // states back to their defaults
  EXPECT_EQ(device_->Present(), Result::Ok);

  // The managed picture survived and still draws.
  LockedRect rect;
  ASSERT_TRUE(picture->LockRect(rect));
  std::fill_n(static_cast<std::uint32_t*>(rect.bits), 64 * 64, 0xFF00FFFFu);
  picture->UnlockRect();
  device_->SetCullMode(Cull::None);
  device_->BeginScene();
  DrawQuad(0, 0, 8, 8, kWhite, picture);
  device_->EndScene();
  EXPECT_EQ(Frame().ArgbAt(4, 4), 0xFF00FFFFu);
  picture->Release();
}

TEST_F(GraphicsDeviceTest, RenderTargetsCannotBeLockedAndOthersHaveNoSurface) {
  Texture* target = device_->CreateTexture(128, 128, Usage::RenderTarget);
  Texture* picture = device_->CreateTexture(16, 16, Usage::Managed);
  LockedRect rect;
  EXPECT_FALSE(target->LockRect(rect));
  EXPECT_EQ(picture->GetSurfaceLevel(), nullptr);
  EXPECT_EQ(device_->CreateTexture(0, 16, Usage::Managed), nullptr);
  EXPECT_EQ(device_->SetRenderTarget(nullptr), Result::Failed);
  target->Release();
  picture->Release();
}

TEST_F(GraphicsDeviceTest, GoldenSceneOfBlendedQuads) {
  // Checkerboard with a soft-edged disc: linear filtering, modulation, both
  // blend modes and a render-target capture drawn back at half size.
  Texture* disc = MakeTexture(16, 16, [](int x, int y) {
    const int dx = 2 * x - 15;
    const int dy = 2 * y - 15;
    const int d2 = dx * dx + dy * dy;
    const std::uint32_t alpha = d2 >= 225 ? 0 : static_cast<std::uint32_t>(255 - d2 * 255 / 225);
    return (alpha << 24) | 0xFFFFFF;
  });
  Texture* target = device_->CreateTexture(128, 128, Usage::RenderTarget);
  Surface* surface = target->GetSurfaceLevel();
  Surface* backBuffer = device_->GetBackBuffer();
  GameStates();
  device_->BeginScene();
  device_->Clear(0xFF203040);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 6; ++j) {
      if ((i + j) % 2 == 0) DrawQuad(i * 80.0f, j * 80.0f, i * 80.0f + 80, j * 80.0f + 80, 0xFF405060, nullptr);
    }
  }
  for (int k = 0; k < 10; ++k) {
    const float x = 40.0f + k * 56.0f;
    DrawQuad(x, 100, x + 48, 148, 0xFF000000u | (0x1Cu * k) << 16 | 0x80FF, disc);
  }
  device_->SetDestBlend(Blend::One);
  for (int k = 0; k < 10; ++k) {
    const float x = 40.0f + k * 56.0f;
    DrawQuad(x + 8, 180, x + 72, 244, 0x80FF8040, disc);
  }
  device_->SetDestBlend(Blend::InvSrcAlpha);
  device_->SetRenderTarget(surface);
  device_->Clear(0x00000000);
  DrawQuad(0, 0, 128, 128, 0xFF40FF40, disc);
  device_->SetRenderTarget(backBuffer);
  DrawQuad(400, 300, 464, 364, kWhite, target);
  device_->EndScene();
  const Image frame = Frame();
  const GoldenResult result = CompareWithGolden(frame, SourcePath("platform/testdata/golden_scene.png"));
  EXPECT_TRUE(result.ok) << result.message;
  surface->Release();
  backBuffer->Release();
  target->Release();
  disc->Release();
}

// Quads are filled only where their texture can show; what they show stays
// the same. Each quad is drawn once as the game draws it (a strip, trimmed)
// and once as two listed triangles (never trimmed), on its own frame.
TEST_F(GraphicsDeviceTest, TrimmedQuadsShowWhatWholeQuadsShow) {
  // A soft blob in the upper left of a clear texture, and a light on black.
  Texture* blob = MakeTexture(32, 32, [](int x, int y) {
    const int dx = x - 10, dy = y - 8;
    const int d2 = dx * dx + 2 * dy * dy;
    const std::uint32_t alpha = d2 >= 40 ? 0 : static_cast<std::uint32_t>(255 - d2 * 6);
    return (alpha << 24) | 0x80FF40u;
  });
  Texture* light = MakeTexture(32, 32, [](int x, int y) {
    return (x >= 20 && x < 28 && y >= 4 && y < 30) ? 0xFFFFC080u - static_cast<std::uint32_t>(y) : 0xFF000000u;
  });
  Texture* edge = MakeTexture(16, 16, [](int x, int) { return x == 15 ? 0xFFFFFFFFu : 0u; });
  // A turned square piece with a shaded face, as rubble is drawn.
  Texture* piece = MakeTexture(32, 32, [](int x, int y) {
    const bool in = 3 * x + y >= 40 && 3 * x + y <= 80 && x - 3 * y >= -60 && x - 3 * y <= -20;
    return in ? 0xFF000000u | static_cast<std::uint32_t>(0x60 + 4 * x) << 16 | static_cast<std::uint32_t>(0x90 + 3 * y) : 0u;
  });
  VertexBuffer* list = device_->CreateVertexBuffer(6 * sizeof(Vertex));
  struct Case {
    const char* what;
    Texture* texture;
    Blend dest;
    Address address;
    float cx, cy, half, degrees;
    float u0, v0, u1, v1;
    double most;  // of the whole quad's fill, what the trimmed one may fill
  } cases[] = {
      {"blended, upright", blob, Blend::InvSrcAlpha, Address::Clamp, 100, 100, 64, 0, 0, 0, 1, 1, 0.2},
      {"blended, turned", blob, Blend::InvSrcAlpha, Address::Clamp, 300, 120, 70, 33, 0, 0, 1, 1, 0.2},
      {"blended, mirrored", blob, Blend::InvSrcAlpha, Address::Clamp, 500, 100, 50, 0, 1, 0, 0, 1, 0.2},
      {"blended, wrapped inside 0..1", blob, Blend::InvSrcAlpha, Address::Wrap, 100, 300, 40, 10, 0, 0, 1, 1, 0.2},
      {"additive light, turned", light, Blend::One, Address::Clamp, 300, 320, 90, -20, 0, 0, 1, 1, 0.4},
      {"additive light, half off the screen", light, Blend::One, Address::Clamp, 630, 300, 80, 0, 0, 0, 1, 1, 0.4},
      {"a turned piece, upright", piece, Blend::InvSrcAlpha, Address::Clamp, 120, 200, 100, 0, 0, 0, 1, 1, 0.3},
      {"a turned piece, turned", piece, Blend::InvSrcAlpha, Address::Clamp, 400, 200, 90, 57, 0, 0, 1, 1, 0.35},
      {"a turned piece, mirrored", piece, Blend::InvSrcAlpha, Address::Wrap, 520, 330, 60, 0, 1, 0, 0, 1, 0.3},
      {"the edge texel clamped past 1", edge, Blend::InvSrcAlpha, Address::Clamp, 200, 420, 40, 0, 0, 0, 2, 1, 0.6},
      // Filtering at 0 reads the last column too: nothing can go.
      {"the edge texel wrapped", edge, Blend::InvSrcAlpha, Address::Wrap, 450, 420, 40, 0, 0, 0, 1, 1, 1.0},
  };
  for (const Case& c : cases) {
    const float a = c.degrees * 3.14159265f / 180.0f;
    const float ax = c.half * std::cos(a), ay = c.half * std::sin(a);
    // Corners in strip order: top-left, bottom-left, top-right, bottom-right.
    const Vertex strip[4] = {
        {c.cx - ax + ay, c.cy - ay - ax, 0, 1, 0xE0FFFFFFu, c.u0, c.v0},
        {c.cx - ax - ay, c.cy - ay + ax, 0, 1, 0xE0FFFFFFu, c.u0, c.v1},
        {c.cx + ax + ay, c.cy + ay - ax, 0, 1, 0xE0FFFFFFu, c.u1, c.v0},
        {c.cx + ax - ay, c.cy + ay + ax, 0, 1, 0xE0FFFFFFu, c.u1, c.v1},
    };
    Image pictures[2];
    std::vector<Vertex> drawn[2];
    for (int asList = 0; asList < 2; ++asList) {
      GameStates();
      device_->SetDestBlend(c.dest);
      device_->SetAddressU(c.address);
      device_->SetAddressV(c.address);
      RecordTriangles(*device_, &drawn[asList]);
      device_->BeginScene();
      device_->Clear(0xFF304050);
      VertexBuffer* buffer = asList != 0 ? list : quad_;
      void* data = nullptr;
      ASSERT_TRUE(buffer->Lock(0, 0, &data));
      auto* v = static_cast<Vertex*>(data);
      if (asList != 0) {
        for (int k : {0, 1, 2, 2, 1, 3}) *v++ = strip[k];
      } else {
        std::copy(strip, strip + 4, v);
      }
      buffer->Unlock();
      device_->SetStreamSource(buffer, 0, sizeof(Vertex));
      device_->SetFVF(kVertexFormat);
      device_->SetTexture(c.texture);
      ASSERT_EQ(device_->DrawPrimitive(asList != 0 ? PrimitiveType::TriangleList : PrimitiveType::TriangleStrip, 0, 2),
                Result::Ok);
      device_->EndScene();
      RecordTriangles(*device_, nullptr);
      pictures[asList] = Frame();
    }
    int worst = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const std::uint32_t p = pictures[0].ArgbAt(x, y), q = pictures[1].ArgbAt(x, y);
        for (int shift = 0; shift < 24; shift += 8) {
          worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
        }
      }
    }
    EXPECT_LE(worst, 1) << c.what;
    const double trimmed = FilledArea(drawn[0], 640, 480), whole = FilledArea(drawn[1], 640, 480);
    EXPECT_GT(whole, 0) << c.what;
    EXPECT_LE(trimmed, whole * c.most) << c.what;
  }
  list->Release();
  piece->Release();
  edge->Release();
  light->Release();
  blob->Release();
}

// On the back buffer, blended and additive draws go in one run, and a quad
// added again at once is drawn once with its light counted twice; a run of
// one kind only goes to the blender as it came. A render target takes every
// draw as it is. The two pictures are the same to the bit.
TEST_F(GraphicsDeviceTest, BlendedAndAdditiveDrawsInOneRunShowWhatTheyShowApart) {
  Texture* disc = MakeTexture(16, 16, [](int x, int y) {
    const int dx = 2 * x - 15, dy = 2 * y - 15;
    const int d2 = dx * dx + dy * dy;
    const std::uint32_t alpha = d2 >= 225 ? 0 : static_cast<std::uint32_t>(255 - d2 * 255 / 225);
    return (alpha << 24) | static_cast<std::uint32_t>(0x40 + 11 * x) << 16 | static_cast<std::uint32_t>(0xC0 - 7 * y);
  });
  Texture* target = device_->CreateTexture(640, 480, Usage::RenderTarget);
  Surface* surface = target->GetSurfaceLevel();
  Surface* backBuffer = device_->GetBackBuffer();
  struct Case {
    const char* what;
    bool glowsAdd(int k) const { return additiveEvery != 0 && k % additiveEvery == 0; }
    int additiveEvery;  // every so many glows are additive (0: none)
    Blend small;        // how the small quads between them are drawn
    int most;           // a glow drawn up to so many times over
  } cases[] = {
      {"blended and additive, glows drawn again", 3, Blend::InvSrcAlpha, 5},
      {"blended only", 0, Blend::InvSrcAlpha, 1},
      {"additive only", 1, Blend::One, 1},
      {"additive only, glows drawn again", 1, Blend::One, 4},
  };
  for (const Case& c : cases) {
    std::vector<Vertex> drawn[2];
    Image pictures[2];
    for (int onTarget = 0; onTarget < 2; ++onTarget) {
      GameStates();
      device_->BeginScene();
      device_->SetRenderTarget(onTarget != 0 ? surface : backBuffer);
      device_->Clear(0xFF203040);
      RecordTriangles(*device_, &drawn[onTarget]);
      for (int k = 0; k < 24; ++k) {
        const float x = 20.0f + 23.0f * static_cast<float>(k), y = 40.0f + 9.0f * static_cast<float>(k % 7);
        const std::uint32_t colour = static_cast<std::uint32_t>(0x30 + 9 * k) << 24 | ((0xFFC0E0u ^ (0x1F0D07u * static_cast<std::uint32_t>(k))) & 0xFFFFFFu);
        device_->SetDestBlend(c.glowsAdd(k) ? Blend::One : Blend::InvSrcAlpha);
        // Glows drawn over and over saturate where they pile up.
        for (int again = 0; again < 1 + k % c.most; ++again) DrawQuad(x, y, x + 60, y + 60, colour, disc);
        device_->SetDestBlend(c.small);
        DrawQuad(x + 10, y + 200, x + 50, y + 240, colour, k % 2 == 0 ? disc : nullptr);
      }
      RecordTriangles(*device_, nullptr);
      device_->EndScene();
      ASSERT_TRUE(device_->ReadSurface(onTarget != 0 ? surface : backBuffer, pictures[onTarget]));
    }
    device_->SetRenderTarget(backBuffer);
    EXPECT_EQ(DifferingPixels(pictures[0], pictures[1], 0xFFFFFFu), 0) << c.what;
    // Repeated additive glows were drawn once each on the back buffer.
    if (c.most > 1 && c.additiveEvery != 0) {
      EXPECT_LT(drawn[0].size(), drawn[1].size()) << c.what;
    } else {
      EXPECT_EQ(drawn[0].size(), drawn[1].size()) << c.what;
    }
  }
  surface->Release();
  backBuffer->Release();
  target->Release();
  disc->Release();
}

// A picture with full alpha everywhere, drawn blended over the target with
// opaque vertex colours, replaces what lies under it and is sent unblended:
// the picture is the same to the bit as that of the same texels in a texture
// with one see-through texel it never samples (drawn blended), on the back
// buffer and on a render target, among blended and additive draws.
TEST_F(GraphicsDeviceTest, OpaquePicturesDrawnOverShowWhatTheyShowBlended) {
  const auto texel = [](int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(7 * x + 3 * y) << 16 | static_cast<std::uint32_t>(200 - 5 * y) << 8 |
           static_cast<std::uint32_t>(11 * x % 256);
  };
  Texture* opaque = MakeTexture(64, 64, texel);
  Texture* holed = MakeTexture(64, 64, [&](int x, int y) { return x == 63 && y == 63 ? 0x7F000000u : texel(x, y); });
  Texture* glow = MakeTexture(16, 16, [](int x, int y) {
    const int dx = 2 * x - 15, dy = 2 * y - 15;
    const int d2 = dx * dx + dy * dy;
    return static_cast<std::uint32_t>(d2 >= 225 ? 0 : 255 - d2 * 255 / 225) << 24 | 0x80C040u;
  });
  Texture* target = device_->CreateTexture(640, 480, Usage::RenderTarget);
  Surface* surface = target->GetSurfaceLevel();
  Surface* backBuffer = device_->GetBackBuffer();
  for (int onTarget = 0; onTarget < 2; ++onTarget) {
    Image pictures[2];
    for (int k = 0; k < 2; ++k) {
      GameStates();
      device_->BeginScene();
      device_->SetRenderTarget(onTarget != 0 ? surface : backBuffer);
      device_->Clear(0x80203040);
      for (int g = 0; g < 12; ++g) {
        device_->SetDestBlend(g % 3 == 0 ? Blend::One : Blend::InvSrcAlpha);
        const float x = 10.0f + 37.0f * static_cast<float>(g);
        DrawQuad(x, 30.0f, x + 90.0f, 120.0f, 0xC0FFFFFFu, glow);
      }
      device_->SetDestBlend(Blend::InvSrcAlpha);
      Texture* picture = k == 0 ? opaque : holed;
      // Scaled by uneven steps, filtered, its colour modulated; the last
      // texels are never reached.
      DrawQuad(13.3f, 21.7f, 300.6f, 250.2f, 0xFFB0D0F0u, picture, 0.0f, 0.0f, 0.45f, 0.45f);
      DrawQuad(280.0f, 60.0f, 420.0f, 140.0f, 0xFF305070u, nullptr);
      DrawQuad(330.0f, 100.0f, 630.0f, 470.0f, 0xFFFFFFFFu, picture, 0.1f, 0.05f, 0.8f, 0.9f);
      DrawQuad(40.0f, 260.0f, 200.0f, 460.0f, 0x80FFFFFFu, picture, 0.0f, 0.0f, 0.9f, 0.9f);  // faded: blended
      device_->SetDestBlend(Blend::One);
      DrawQuad(200.0f, 90.0f, 400.0f, 290.0f, 0xFFFFFFFFu, glow);
      device_->SetDestBlend(Blend::InvSrcAlpha);
      DrawQuad(150.0f, 300.0f, 250.0f, 400.0f, 0xA0FFFFFFu, glow);
      device_->EndScene();
      ASSERT_TRUE(device_->ReadSurface(onTarget != 0 ? surface : backBuffer, pictures[k]));
    }
    device_->SetRenderTarget(backBuffer);
    const std::uint32_t kept = onTarget != 0 ? 0xFFFFFFFFu : 0xFFFFFFu;  // the back buffer keeps no alpha
    EXPECT_EQ(DifferingPixels(pictures[0], pictures[1], kept), 0) << (onTarget != 0 ? "render target" : "back buffer");
  }
  surface->Release();
  backBuffer->Release();
  target->Release();
  glow->Release();
  holed->Release();
  opaque->Release();
}

TEST(FitPictureTest, KeepsTheFourToThreeShape) {
  struct Case {
    int w, h;
    Window::Rect expected;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},    {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}},
      {1024, 768, {0, 0, 1024, 768}},  {641, 480, {0, 0, 640, 480}},       {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Window::Rect r = FitPicture(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.width, c.expected.width) << c.w << "x" << c.h;
    EXPECT_EQ(r.height, c.expected.height) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace plat
