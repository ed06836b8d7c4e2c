/*
 * Creates the graphics device and the buffers, textures and surfaces drawn with it, and sets the
 * pipeline state that 2D drawing starts from. RenderResources::Create needs a device that already
 * exists; Release gives the resources back and nulls their pointers. The FPS meter is split into a
 * pure layout step and a drawing step that looks up a texture for each glyph.
 * ApplyDefaultRenderStatesIfDue sets the default states when g_ResetRenderStates asks for it and
 * then clears that flag.
 */
#include "core/renderer.h"

#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/ui_texts.h"
#include "platform/message_box.h"
#include "platform/window.h"

plat::GraphicsDevice* g_Device = nullptr;
plat::Window* g_MainWindow = nullptr;

namespace {

constexpr char kCaptionError[] = "error";

// Nulling the pointer makes a second release of the same field do nothing.
template <class T>
void ReleaseOne(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

ScreenVertex BlankVertex(float x, float y, std::uint32_t colour, float u, float v) {
  return ScreenVertex{x, y, 0.0f, 1.0f, colour, u, v};
}

// With `initial` the buffer gets those vertices, which must number at least `count`; without it
// each vertex sits at (0, 0) in `colour`. Null means the buffer could not be created; a failed
// lock still returns the buffer, with its contents unwritten.
plat::VertexBuffer* MakeVertexBuffer(plat::GraphicsDevice* device, int count, std::uint32_t colour,
                                     const ScreenVertex* initial = nullptr) {
  plat::VertexBuffer* vb = device->CreateVertexBuffer(static_cast<std::uint32_t>(count) * sizeof(ScreenVertex));
  if (!vb) return nullptr;
  void* data = nullptr;
  if (vb->Lock(0, 0, &data) && data) {
    auto* v = static_cast<ScreenVertex*>(data);
    for (int i = 0; i < count; ++i) v[i] = initial ? initial[i] : BlankVertex(0.0f, 0.0f, colour, 0.0f, 0.0f);
    vb->Unlock();
  }
  return vb;
}

plat::IndexBuffer* MakeIndexBuffer(plat::GraphicsDevice* device, int count,
                                   void (*fill)(std::uint16_t*, int)) {
  // Each index is 16 bits wide, hence two bytes per entry.
  plat::IndexBuffer* ib = device->CreateIndexBuffer(static_cast<std::uint32_t>(count) * 2u);
  if (!ib) return nullptr;
  void* data = nullptr;
  if (ib->Lock(0, 0, &data) && data) {
    fill(static_cast<std::uint16_t*>(data), count);
    ib->Unlock();
  }
  return ib;
}

// Quad k of a ribbon: (2k, 2k+1, 2k+2) and (2k+2, 2k+1, 2k+3).
void FillRibbonIndices(std::uint16_t* out, int count) {
  // Neighbouring quads share two vertices, so count 12 gives two quads from six vertices: 0,1,2
  // and 2,1,3, then 2,3,4 and 4,3,5. Only whole groups of six indices are written.
  for (int k = 0; k < count / 6; ++k) {
    const int b = 2 * k;
    const int tri[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
    for (int i = 0; i < 6; ++i) out[6 * k + i] = static_cast<std::uint16_t>(tri[i]);
  }
}

// Quad (r, c) of a mesh with `side` vertices per row: b = side r + c,
// (b, b+1, b+side) and (b+side, b+1, b+side+1).
template <int kSide>
void FillMeshIndices(std::uint16_t* out, int) {
  // The count argument is ignored, so the buffer must hold 6 * (kSide - 1) * (kSide - 1) indices.
  // With kSide 3 that is 24, and the last quad has b = 4: 4,5,7 and 7,5,8.
  int n = 0;
  for (int r = 0; r < kSide - 1; ++r) {
    for (int c = 0; c < kSide - 1; ++c) {
      const int b = kSide * r + c;
      const int tri[6] = {b, b + 1, b + kSide, b + kSide, b + 1, b + kSide + 1};
      for (int i = 0; i < 6; ++i) out[n++] = static_cast<std::uint16_t>(tri[i]);
    }
  }
}

}  // namespace

bool DeviceContext::Create(DeviceContext& context, plat::Window& window) {
  context.window = &window;
  context.presentParameters = plat::DeviceSettings{};
  context.presentParameters.vsync = g_VSync != 0;
  context.device = plat::GraphicsDevice::Create(window, context.presentParameters);
  if (!context.device) {
    plat::ShowMessageBox("デバイスオブジェクトの作成に失敗しました", kCaptionError);
    return false;
  }
  context.lost = 0;
  return true;
}

bool RenderResources::Create(RenderResources& r, plat::GraphicsDevice* device) {
  if (!device) return false;
  const ScreenVertex full[4] = {BlankVertex(0, 0, 0, 0, 0), BlankVertex(0, 480, 0, 0, 1),
                                BlankVertex(640, 0, 0, 1, 0), BlankVertex(640, 480, 0, 1, 1)};
  r.fullScreenQuad = MakeVertexBuffer(device, 4, 0, full);
  // Only this first failure stops the set-up. Later ones clear `ok` and the rest is still made, so
  // a false result can leave resources in `r` for Release to give back.
  if (!r.fullScreenQuad) return false;
  bool ok = true;
  auto check = [&ok](const void* made) {
    if (!made) ok = false;
  };
  // Only the texture corners are useful here: the positions are all zero, so they must be written
  // before the quad can cover anything.
  const ScreenVertex shared[4] = {BlankVertex(0, 0, 0, 0, 0), BlankVertex(0, 0, 0, 0, 1),
                                  BlankVertex(0, 0, 0, 1, 0), BlankVertex(0, 0, 0, 1, 1)};
  check(r.sharedQuad = MakeVertexBuffer(device, 4, 0, shared));
  check(r.ribbon = MakeVertexBuffer(device, kRibbonVertices, 0xFFFFFFFFu));
  check(r.ribbonIndices = MakeIndexBuffer(device, kRibbonIndices, &FillRibbonIndices));
  check(r.backBuffer = device->GetBackBuffer());
  for (int i = 0; i < 2; ++i) {
    check(r.target128[i] = device->CreateTexture(128, 128, plat::Usage::RenderTarget));
    if (r.target128[i]) check(r.target128Surface[i] = r.target128[i]->GetSurfaceLevel());
  }
  // At quality level 3 and above the capture target and the transition mesh are not made, and `ok`
  // is not affected, so their users must cope without them.
  if (g_QualityLevel < 3) {
    check(r.capture = device->CreateTexture(640, 480, plat::Usage::RenderTarget));
    if (r.capture) check(r.captureSurface = r.capture->GetSurfaceLevel());
    check(r.meshVertices = MakeVertexBuffer(device, kTransitionMeshVertices, 0));
    check(r.meshIndices = MakeIndexBuffer(device, kTransitionMeshIndices, &FillMeshIndices<kTransitionMeshSide>));
  }
  for (auto& small : r.smallRibbons) check(small = MakeVertexBuffer(device, kSmallRibbonVertices, 0));
  check(r.smallRibbonIndices = MakeIndexBuffer(device, kSmallRibbonIndices, &FillRibbonIndices));
  check(r.gridVertices = MakeVertexBuffer(device, kGridVertices, 0));
  check(r.gridIndices = MakeIndexBuffer(device, kGridIndices, &FillMeshIndices<kGridSide>));
  return ok;
}

void RenderResources::Release(RenderResources& r) {
  // scratch is only forgotten, because Create makes nothing for it.
  r.scratch = nullptr;
  ReleaseOne(r.fullScreenQuad);
  ReleaseOne(r.sharedQuad);
  ReleaseOne(r.ribbon);
  ReleaseOne(r.ribbonIndices);
  ReleaseOne(r.backBuffer);
  for (int i = 0; i < 2; ++i) {
    // Each surface goes before the texture it was taken from.
    ReleaseOne(r.target128Surface[i]);
    ReleaseOne(r.target128[i]);
  }
  ReleaseOne(r.captureSurface);
  ReleaseOne(r.capture);
  ReleaseOne(r.meshVertices);
  ReleaseOne(r.meshIndices);
  for (auto& small : r.smallRibbons) ReleaseOne(small);
  ReleaseOne(r.smallRibbonIndices);
  ReleaseOne(r.gridVertices);
  ReleaseOne(r.gridIndices);
}

// `value` is in hundredths and is laid out from the right: 5994 with size 16 and rightX 100 puts 4
// at 100, 9 at 84, the point at 65.5, 9 at 52 and 5 at 36, read as 59.94. Four digits are written,
// so 594 shows 05.94, 12345 shows 23.45, and a negative value shows 00.00.
void FpsMeterLayout(int value, float size, float rightX, FpsGlyph (&out)[kFpsGlyphCount]) {
  float x = rightX;
  int n = 0;
  int rest = value < 0 ? 0 : value;
  for (int d = 0; d < 4; ++d) {
    out[n++] = FpsGlyph{rest % 10, x};
    rest /= 10;
    if (d == 1) {
      x = static_cast<float>(x - size);
      x = static_cast<float>(x - 2.5f);
      out[n++] = FpsGlyph{kFpsPoint, x};
      x = static_cast<float>(x - (size - 2.5f));
    } else {
      x = static_cast<float>(x - size);
    }
  }
}

void DrawFpsMeter(plat::GraphicsDevice* device, plat::VertexBuffer* quad, int value, float size,
                  float rightX, float topY) {
  if (!device) return;
  device->SetFVF(kScreenVertexFormat);
  FpsGlyph glyphs[kFpsGlyphCount];
  FpsMeterLayout(value, size, rightX, glyphs);
  for (const FpsGlyph& g : glyphs) {
    // Digits from the full-width digit set; the point is the one of "No.".
    const GlyphText& text = g.glyph == kFpsPoint ? g_NumberMarkGlyphs : g_WideDigitGlyphs;
    const int index = g.glyph == kFpsPoint ? 2 : g.glyph;
    // An index past the set's glyphs gives a null texture instead of a read out of bounds.
    plat::Texture* texture = index < text.Count() ? text.glyphs[static_cast<std::size_t>(index)].texture : nullptr;
    DrawPlainSquare(device, quad, texture, size, g.x, topY, 0xFF5555FFu);
  }
}

std::uint32_t PackArgb(float r, float g, float b, float a) {
  auto byte = [](float c) -> std::uint32_t {
    if (c >= 1.0f) return 255u;
    if (c <= 0.0f) return 0u;
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128, so PackArgb(1, 0.5, 0, 1) gives
    // 0xFFFF8000.
    return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
  };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

void SetDefaultRenderStates(plat::GraphicsDevice* device) {
  if (!device) return;
  // With depth testing off, draw order decides what lies on top.
  device->SetZEnable(false);
  device->SetCullMode(plat::Cull::None);
  device->SetDitherEnable(true);
  device->SetLighting(false);
  device->SetMinFilter(plat::Filter::Linear);
  device->SetMagFilter(plat::Filter::Linear);
  device->SetAddressU(plat::Address::Clamp);
  device->SetAddressV(plat::Address::Clamp);
  device->SetBorderColour(0);
  // Texture colour is multiplied by vertex colour, so a white vertex leaves the texture's colour
  // unchanged.
  device->SetColourOp(plat::TextureOp::Modulate);
  device->SetColourArg1(plat::TextureArg::Texture);
  device->SetColourArg2(plat::TextureArg::Diffuse);
  device->SetAlphaOp(plat::TextureOp::Modulate);
  device->SetAlphaArg1(plat::TextureArg::Texture);
  device->SetAlphaArg2(plat::TextureArg::Current);
  device->SetAlphaBlendEnable(true);
  device->SetSrcBlend(plat::Blend::SrcAlpha);
  device->SetDestBlend(plat::Blend::InvSrcAlpha);
}

void ApplyDefaultRenderStatesIfDue(plat::GraphicsDevice* device) {
  if (g_ResetRenderStates == 0) return;
  SetDefaultRenderStates(device);
  g_ResetRenderStates = 0;
}
