/*
 * Runs a short-lived rippling picture that fades something out or in. MakeWarpAnime builds a warp
 * on a pool slot, Update moves its fade, wave and mesh on by one step per call until it returns 0,
 * and DrawWarpAnime copies the finished mesh into the shared vertex buffer and draws it. The
 * picture counter is advanced by WarpPicture, not by Update, so drawing changes the warp as well.
 * While g_TimeStep is 0, drift, fade and wave phase stand still.
 */
#include "world/warp_anime.h"

#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "world/stage_calls.h"
#include "world/effects.h"

namespace {

constexpr float kWarpAmplitude = 60.0f;

// The first picture of the stage's first boss set (the stage-6 mid-boss
// leaves through look 8).
plat::Texture* const* FirstBossPictures(int stage) {
  // A stage outside 1 to 6 gives null, which look 8 passes on as no picture. Look 8 reads entries
  // 0 to 2 of the array returned here.
  switch (stage) {
    case 1:
      return g_Boss1NormalTextures;
    case 2:
      return g_Boss2NormalTextures;
    case 3:
      return g_Boss3NormalTextures;
    case 4:
      return g_Boss4MainTextures;
    case 5:
      return g_Boss5NormalTextures;
    case 6:
      return g_Boss6NormalTextures;
    default:
      return nullptr;
  }
}

}  // namespace

plat::Texture* WarpPicture(WarpAnime& w) {
  switch (w.look) {
    case 0:
      return g_EnemyTexturesA[0];
    case 1:
      return g_EnemyTexturesB[0];
    case 2:
      return g_EnemyTexturesC[0];
    case 3:
      return g_EnemyTexturesD[0];
    case 4:
      return g_EnemyTexturesE[0];
    case 7:
      return g_EnemyTexturesF[0];
    case 5:
    case 6: {
      int picture = 0;
      if (w.mode == 2) {
        // Reset leaves the counter at 0, so the first call of the fade-in loads 119: 119 / 24 = 4,
        // and the pictures then run backwards.
        if (w.animationCounter == 0) w.animationCounter = 119;
        picture = w.animationCounter / 24;
        w.animationCounter -= g_TimeStep;
      } else if (w.mode == 0) {
        picture = w.animationCounter / 5;
        // The counter stops at 24, and 24 / 5 = 4 keeps the last picture up for the rest of the
        // fade-out.
        if (w.animationCounter < 24) w.animationCounter += g_TimeStep;
      }
      return picture >= 0 && picture < 5 ? g_Boss3WarpTextures[picture] : nullptr;
    }
    case 8: {
      w.animationCounter += g_TimeStep;
      // Wrapping at 24 gives an endless loop of three pictures, eight counts each; a counter of 17
      // shows picture 2.
      if (w.animationCounter >= 24) w.animationCounter = 0;
      plat::Texture* const* set = FirstBossPictures(g_Stage);
      return set != nullptr ? set[w.animationCounter / 8] : nullptr;
    }
    default:
      return nullptr;
  }
}

WarpAnime::WarpAnime(float px, float py, int creatorWordIn, float halfWidthIn, float halfHeightIn, int modeIn,
                     int lookIn, float destinationXIn, float destinationYIn)
    : Move(g_WarpAnimeList, px, py),
      destinationX(destinationXIn),
      destinationY(destinationYIn),
      mode(modeIn),
      halfWidth(halfWidthIn),
      halfHeight(halfHeightIn),
      creatorWord(creatorWordIn),
      look(lookIn) {
  // The whole mesh starts collapsed on one point; the first Update spreads it to its real size.
  for (auto& row : mesh) {
    for (Point& p : row) p = {px, py};
  }
  // Must come after the initialisers, because the start values depend on mode and look.
  Reset();
}

void WarpAnime::Reset() {
  animationCounter = 0;
  frame = 0;
  if (mode == 0) {
    red = green = blue = alpha = 1.0f;
    amplitude = 0.0f;
    phase = 0.0f;
  } else if (mode == 2) {
    amplitude = kWarpAmplitude;
    phase = 0.0f;
    if (look == 6) {
      red = green = blue = alpha = 0.5f;
    } else {
      red = green = blue = 1.0f;
      alpha = 0.0f;
    }
  }
}

int WarpAnime::Update() {
  // Tested before anything moves, so each phase gets its full 120 steps. The equality needs
  // g_TimeStep to land frame exactly on 120.
  if (frame == 120) {
    if (mode != 0) {
      if (look == 6) SpawnPhotonBurst(*this);
      return 0;
    }
    // The same object is reused for the fade-in. Mode has to change before Reset, which picks its
    // start values by it, and the rest of this call already does the first fade-in step.
    mode = 2;
    Reset();
    x = destinationX;
    y = destinationY;
  }
  // The warp drifts with the near layer.
  if (g_ScrollActive != 0 && g_TimeStep != 0 && g_NearBackGroundList != nullptr && !g_NearBackGroundList->Empty()) {
    x -= TileSpeedX(g_NearBackGroundList->First());
  }
  if (mode == 0 && g_TimeStep != 0) {
    alpha -= 1.0f / 120.0f;
    // At 0.5 per step the wave reaches its full 60 pixels just as the 120 steps end.
    if (amplitude < kWarpAmplitude) amplitude = amplitude + 0.5f > kWarpAmplitude ? kWarpAmplitude : amplitude + 0.5f;
    phase += 100.0f;
    if (phase >= 3600.0f) phase -= 3600.0f;
  }
  if (mode == 2 && g_TimeStep != 0) {
    // Look 6 starts at alpha 0.5, so half the rate still brings it to 1 after 120 steps.
    alpha += look == 6 ? 1.0f / 240.0f : 1.0f / 120.0f;
    if (amplitude > 0.0f) amplitude = amplitude - 0.5f < 0.0f ? 0.0f : amplitude - 0.5f;
    phase -= 100.0f;
    // Keeps the phase from going negative before it is used as a table angle: 0 - 100 becomes
    // 3500.
    if (phase < 0.0f) phase += 3600.0f;
  }
  // Every row carries the same wave.
  float wave[kWarpMeshSide];
  float a = phase;
  for (int j = 0; j < kWarpMeshSide; ++j) {
    wave[j] = amplitude * TableSin(static_cast<long long>(a));
    // Neighbouring columns lie 10.1 degrees apart. With phase 3500, column 1 gets 3601, which
    // wraps to 1.
    a += 101.0f;
    if (a > 3600.0f) a -= 3600.0f;
    if (a == 1350.0f || a == 2250.0f || a == 3150.0f || a == 450.0f) a += 1.0f;
  }
  for (int i = 0; i < kWarpMeshSide; ++i) {
    for (int j = 0; j < kWarpMeshSide; ++j) {
      // Built from x and y after any jump or drift. Column 0 lies on the left edge and column 10
      // on the right; the wave is indexed by column, so it shifts points only vertically.
      mesh[i][j].x = x - halfWidth + static_cast<float>(j) * 2.0f * halfWidth / 10.0f;
      mesh[i][j].y = y - halfHeight + static_cast<float>(i) * 2.0f * halfHeight / 10.0f + wave[j];
    }
  }
  frame += g_TimeStep;
  return 1;
}

void DrawWarpAnime(WarpAnime& w, DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  // Taken before the early returns, so the animation advances even when nothing can be drawn.
  plat::Texture* texture = WarpPicture(w);
  if (d == nullptr || resources.gridVertices == nullptr || resources.gridIndices == nullptr) return;
  void* data = nullptr;
  if (!resources.gridVertices->Lock(0, 0, &data) || data == nullptr) return;
  auto* v = static_cast<ScreenVertex*>(data);
  const std::uint32_t colour = PackArgb(w.red, w.green, w.blue, w.alpha);
  const float shakeY = static_cast<float>(g_ShakeOffsetY);  // only the vertical shake
  for (int i = 0; i < kWarpMeshSide; ++i) {
    for (int j = 0; j < kWarpMeshSide; ++j) {
      // Row by row, the order the index buffer has to assume.
      ScreenVertex& out = v[kWarpMeshSide * i + j];
      out.x = w.mesh[i][j].x;
      out.y = w.mesh[i][j].y + shakeY;
      out.colour = colour;
      out.u = static_cast<float>(j) / 10.0f;
      out.v = static_cast<float>(i) / 10.0f;
    }
  }
  resources.gridVertices->Unlock();
  d->SetTexture(texture);
  d->SetStreamSource(resources.gridVertices, 0, sizeof(ScreenVertex));
  d->SetFVF(kScreenVertexFormat);
  d->SetIndices(resources.gridIndices);
  // 10 x 10 cells of two triangles each make the 200.
  d->DrawIndexedPrimitive(plat::PrimitiveType::TriangleList, 0, 0, kGridVertices, 0, 200);
}

void MakeWarpAnime(float x, float y, int creatorWord, float halfWidth, float halfHeight, int mode, int look,
                   float destinationX, float destinationY) {
  if (g_WarpAnimeList == nullptr) return;
  if (void* slot = WarpAnime::PoolTake()) {
    // The constructor hands g_WarpAnimeList to its base; the warp is reached through that list
    // from then on, so no pointer is returned.
    new (slot) WarpAnime(x, y, creatorWord, halfWidth, halfHeight, mode, look, destinationX, destinationY);
  }
}
