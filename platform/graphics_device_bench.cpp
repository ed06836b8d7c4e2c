// 5,000 textured, blended 16x16 quads per frame at 640x480, each drawn the way
// the game draws every sprite: lock the shared four-vertex buffer, write the
// strip, unlock, draw; and whole-screen layers of a picture drawn over each
// other. Run with SDL_VIDEODRIVER=offscreen for llvmpipe.
#include <benchmark/benchmark.h>

#include "platform/golden_frame.h"
#include "platform/graphics_device.h"

namespace plat {
namespace {

// The game's sprite states: no culling, source alpha over the target,
// filtered clamped sampling, texture x diffuse.
void SpriteStates(GraphicsDevice& device) {
  device.SetCullMode(Cull::None);
  device.SetAlphaBlendEnable(true);
  device.SetSrcBlend(Blend::SrcAlpha);
  device.SetDestBlend(Blend::InvSrcAlpha);
  device.SetMinFilter(Filter::Linear);
  device.SetMagFilter(Filter::Linear);
  device.SetAddressU(Address::Clamp);
  device.SetAddressV(Address::Clamp);
  device.SetAlphaOp(TextureOp::Modulate);
}

// One quad as the game draws it through the shared four-vertex buffer.
void DrawStrip(GraphicsDevice& device, VertexBuffer* quad, Texture* texture, const Vertex (&strip)[4]) {
  void* data = nullptr;
  quad->Lock(0, 4 * sizeof(Vertex), &data);
  auto* v = static_cast<Vertex*>(data);
  for (int k = 0; k < 4; ++k) v[k] = strip[k];
  quad->Unlock();
  device.SetStreamSource(quad, 0, sizeof(Vertex));
  device.SetFVF(kVertexFormat);
  device.SetTexture(texture);
  device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2);
}

// Times whole frames of `scene`: cleared, drawn, presented and read back
// (Present only queues the work: the read-back waits for it to be drawn, so
// the time includes one read-back of 640x480).
template <class Scene>
void TimeFrames(benchmark::State& state, GraphicsDevice& device, Scene scene) {
  Image sink;
  auto drawFrame = [&] {
    device.BeginScene();
    device.Clear(0xFF000000);
    scene();
    device.EndScene();
    device.Present();
    device.ReadBackBuffer(sink);
  };
  // The first frames compile the renderer's shader variants: keep them out.
  drawFrame();
  drawFrame();
  for (auto _ : state) drawFrame();
}

void Frame(benchmark::State& state, int textures) {
  const auto quads = static_cast<int>(state.range(0));
  HeadlessDevice headless = MakeHeadlessDevice(false);
  if (!headless) {
    state.SkipWithError("no device");
    return;
  }
  GraphicsDevice& device = *headless.device;
  VertexBuffer* quad = device.CreateVertexBuffer(4 * sizeof(Vertex));
  Texture* sprites[4] = {};
  for (int t = 0; t < textures; ++t) {
    sprites[t] = device.CreateTexture(16, 16, Usage::Managed);
    LockedRect rect;
    sprites[t]->LockRect(rect);
    for (int i = 0; i < 256; ++i) {
      static_cast<std::uint32_t*>(rect.bits)[i] = 0x80000000u | (0x40u << (8 * t)) | static_cast<std::uint32_t>(i);
    }
    sprites[t]->UnlockRect();
  }
  SpriteStates(device);
  TimeFrames(state, device, [&] {
    for (int i = 0; i < quads; ++i) {
      const float x = static_cast<float>((i * 37) % 624);
      const float y = static_cast<float>((i * 53) % 464);
      const std::uint32_t colour = 0xC0FFFFFF;
      const Vertex strip[4] = {{x, y, 0, 1, colour, 0, 0}, {x, y + 16, 0, 1, colour, 0, 1},
                               {x + 16, y, 0, 1, colour, 1, 0}, {x + 16, y + 16, 0, 1, colour, 1, 1}};
      DrawStrip(device, quad, sprites[(i / 8) % textures], strip);
    }
  });
  for (Texture* t : sprites) {
    if (t != nullptr) t->Release();
  }
  quad->Release();
}

// Time per frame. One texture for all quads, and a texture change every eight
// quads. The argument is the number of quads; 0 shows what clear, present and
// read-back cost alone.
void BM_QuadsOneTexture(benchmark::State& state) { Frame(state, 1); }
void BM_QuadsFourTextures(benchmark::State& state) { Frame(state, 4); }
BENCHMARK(BM_QuadsOneTexture)->Arg(5000)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// Time per frame of a scrolling background's four whole-screen layers of
// 256x256 pictures, stretched and filtered, drawn over each other with the
// game's blending (source alpha over the target): the far one and three half
// see-through ones. Argument 1: the far picture has full alpha everywhere
// (the device draws it unblended); 0: the same texels but for one it never
// samples, which lets the target show (drawn blended).
void BM_ScreenLayers(benchmark::State& state) {
  const bool opaque = state.range(0) != 0;
  HeadlessDevice headless = MakeHeadlessDevice(false);
  if (!headless) {
    state.SkipWithError("no device");
    return;
  }
  GraphicsDevice& device = *headless.device;
  VertexBuffer* quad = device.CreateVertexBuffer(4 * sizeof(Vertex));
  Texture* pictures[2] = {device.CreateTexture(256, 256, Usage::Managed),
                          device.CreateTexture(256, 256, Usage::Managed)};
  for (int p = 0; p < 2; ++p) {
    LockedRect rect;
    pictures[p]->LockRect(rect);
    auto* texels = static_cast<std::uint32_t*>(rect.bits);
    const std::uint32_t alpha = p == 0 ? 0xFF000000u : 0x80000000u;
    for (int i = 0; i < 256 * 256; ++i) texels[i] = alpha | (static_cast<std::uint32_t>(i) * 2654435761u >> 8);
    if (p == 0 && !opaque) texels[256 * 256 - 1] &= 0x00FFFFFFu;
    pictures[p]->UnlockRect();
  }
  SpriteStates(device);
  TimeFrames(state, device, [&] {
    for (int layer = 0; layer < 4; ++layer) {
      const float u = 0.01f * static_cast<float>(layer);
      const Vertex strip[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, u, 0},
                               {-0.5f, 479.5f, 0, 1, 0xFFFFFFFFu, u, 0.9f},
                               {639.5f, -0.5f, 0, 1, 0xFFFFFFFFu, u + 0.9f, 0},
                               {639.5f, 479.5f, 0, 1, 0xFFFFFFFFu, u + 0.9f, 0.9f}};
      DrawStrip(device, quad, pictures[layer == 0 ? 0 : 1], strip);
    }
  });
  for (Texture* p : pictures) p->Release();
  quad->Release();
}
BENCHMARK(BM_ScreenLayers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuadsFourTextures)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace plat
