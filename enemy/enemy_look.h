// What an enemy draws in one frame, as a short list of quads: the classes
// build the list (advancing their animation counters as they go), and the
// draw slot submits it. Tests read the list without a device.
#pragma once

#include <array>
#include <cstdint>

#include "core/draw_primitives.h"

struct DeviceContext;
struct RenderResources;

enum class LookDraw : std::uint8_t {
  Quad,      // DrawQuad: flag 0 mirrors left and right
  Repeated,  // DrawQuadRepeated, `count` times
  MirrorV,   // DrawQuadMirrorV: flag 0 turns the picture upside down
};

struct LookQuad {
  LookDraw how = LookDraw::Quad;
  bool additive = false;  // destination blend one, else inverse source alpha
  plat::Texture* texture = nullptr;
  QuadCorners corners{};
  std::uint32_t colour = 0xFFFFFFFFu;
  int flag = 1;
  int count = 1;
};

class LookList {
 public:
  static constexpr int kCapacity = 16;

  void Add(const LookQuad& quad) {
    if (count_ < kCapacity) quads_[static_cast<std::size_t>(count_++)] = quad;
  }
  void Add(LookDraw how, bool additive, plat::Texture* texture, const QuadCorners& corners,
           std::uint32_t colour, int flag, int count = 1) {
    Add(LookQuad{how, additive, texture, corners, colour, flag, count});
  }
  int Size() const { return count_; }
  const LookQuad& operator[](int i) const { return quads_[static_cast<std::size_t>(i)]; }

 private:
  std::array<LookQuad, kCapacity> quads_{};
  int count_ = 0;
};

// Draws the list in order, switching the destination blend where a quad
// asks for another, and leaves the blend at inverse source alpha. A quad
// without a picture is skipped.
void SubmitLook(const LookList& look, DeviceContext& device, RenderResources& resources);

// The draw slot of a class with a Look: build the list, then submit it.
template <class T>
void DrawLook(T& object, DeviceContext& device, RenderResources& resources) {
  LookList look;
  object.Look(look);
  SubmitLook(look, device, resources);
}

// The picture k of a series whose loader filled `loaded` slots; k is held
// inside the series.
plat::Texture* SeriesFrame(plat::Texture* const* series, int loaded, int k);

// The quad widened by dx on the left and right and by top and bottom
// (the corners of an upright quad).
QuadCorners Widen(const QuadCorners& q, float dx, float top, float bottom);
