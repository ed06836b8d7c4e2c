// The renderer: the device, the shared buffers and render targets every
// draw uses, the FPS meter and the default render states. The frame itself,
// drawn by game state, is the flow's (flow/draw_dispatch.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics_device.h"

namespace plat {
class Window;
}

// The device with the settings it was made with and its lost mark.
struct DeviceContext {
  plat::Window* window = nullptr;
  std::unique_ptr<plat::GraphicsDevice> device;
  plat::DeviceSettings presentParameters;
  int lost = 0;  // 1 after a failed Present, until a Reset succeeds

  plat::GraphicsDevice* Get() const { return device.get(); }
  // Fills the settings from g_VSync and makes the device on the window.
  // On failure: "デバイスオブジェクトの作成に失敗しました" ("error"); false.
  static bool Create(DeviceContext& context, plat::Window& window);
};

inline constexpr int kRibbonVertices = 202;
inline constexpr int kRibbonIndices = 600;
inline constexpr int kSmallRibbonCount = 20;
inline constexpr int kSmallRibbonVertices = 42;
inline constexpr int kSmallRibbonIndices = 6 * kSmallRibbonCount;
inline constexpr int kTransitionMeshSide = 101;
inline constexpr int kTransitionMeshVertices = kTransitionMeshSide * kTransitionMeshSide;
inline constexpr int kTransitionMeshIndices = 6 * 100 * 100;
inline constexpr int kGridSide = 11;
inline constexpr int kGridVertices = kGridSide * kGridSide;
inline constexpr int kGridIndices = 6 * 10 * 10;

// The shared buffers and render targets. All null until Create.
struct RenderResources {
  void* scratch = nullptr;                      // a buffer while it is locked
  plat::VertexBuffer* fullScreenQuad = nullptr;  // 4 vertices, (0,0)-(640,480)
  plat::VertexBuffer* sharedQuad = nullptr;      // 4 vertices, every single-quad draw
  plat::VertexBuffer* ribbon = nullptr;          // 202 vertices, white
  plat::IndexBuffer* ribbonIndices = nullptr;    // 100 quads
  plat::Surface* backBuffer = nullptr;
  plat::Texture* target128[2] = {nullptr, nullptr};
  plat::Surface* target128Surface[2] = {nullptr, nullptr};
  // Below quality level 3 only: the transition's capture and page mesh.
  plat::Texture* capture = nullptr;              // 640x480
  plat::Surface* captureSurface = nullptr;
  plat::VertexBuffer* meshVertices = nullptr;    // 101 x 101
  plat::IndexBuffer* meshIndices = nullptr;      // 100 x 100 quads
  plat::VertexBuffer* smallRibbons[kSmallRibbonCount] = {};
  plat::IndexBuffer* smallRibbonIndices = nullptr;
  plat::VertexBuffer* gridVertices = nullptr;    // 11 x 11
  plat::IndexBuffer* gridIndices = nullptr;      // 10 x 10 quads

  // Creates every member. False when the device is missing or any creation
  // fails (what could be made is kept; Release frees it).
  static bool Create(RenderResources& resources, plat::GraphicsDevice* device);
  // Releases every member that exists and nulls it.
  static void Release(RenderResources& resources);
};

// The device and resources of the running game (null outside the run).
extern plat::GraphicsDevice* g_Device;
extern plat::Window* g_MainWindow;

// Lets go of every picture the game holds (textures and glyph textures),
// before the device they were made on goes: none may outlive it, or a later
// device could be handed a picture it cannot draw. The game flow defines it.
void ReleaseDevicePictures();

// The FPS meter: the value's four lowest decimal digits from right to left
// with a point after the second, as glyph quads.
struct FpsGlyph {
  int glyph;  // 0..9, or kFpsPoint
  float x;
};
inline constexpr int kFpsPoint = 10;
inline constexpr int kFpsGlyphCount = 5;
void FpsMeterLayout(int value, float size, float rightX, FpsGlyph (&out)[kFpsGlyphCount]);
void DrawFpsMeter(plat::GraphicsDevice* device, plat::VertexBuffer* quad, int value, float size,
                  float rightX, float topY);

// The shared default render, sampler and texture-stage states, issued in
// the order render, sampler, stage, blending.
void SetDefaultRenderStates(plat::GraphicsDevice* device);
// Sets them when a state change or a reset asked for it, and clears the ask.
void ApplyDefaultRenderStatesIfDue(plat::GraphicsDevice* device);

// Four colour components (0..1) packed as ARGB: 1 or more gives 255,
// 0 or less 0, otherwise truncate(c * 255 + 0.5).
std::uint32_t PackArgb(float r, float g, float b, float a);

// Four colour channels (0..1) that a drawn object keeps and animates; values
// outside 0..1 stay in the record and are clamped only when packed.
struct ColourRecord {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float alpha = 0.0f;

  std::uint32_t Argb() const { return PackArgb(red, green, blue, alpha); }
  void SetRgb(float r, float g, float b) {
    red = r;
    green = g;
    blue = b;
  }
};
