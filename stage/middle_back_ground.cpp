#include "core/globals.h"
#include "core/renderer.h"
#include "records/save_data.h"
#include "stage/background_tiles.h"
#include "world/stage_state.h"

namespace {

int MiddleByte(int index) { return LayoutByte(g_MiddleLayout, index); }

float PositionX(Task* tile) { return tile != nullptr ? static_cast<Move*>(tile)->x : 0.0f; }
float PositionY(Task* tile) { return tile != nullptr ? static_cast<Move*>(tile)->y : 0.0f; }

// A stage-6 tile's box by its layout byte.
void SetStage6TileBox(QuadCorners& box, float x, float y, int byte) {
  if (byte >= 1 && byte <= 11) {
    SetTileBox(box, x, y, 336.0f, 336.0f);  // a 672 x 672 picture
  } else if (byte == 12) {
    SetTileBox(box, x, y, 256.0f, 256.0f);
  } else {
    SetTileBox(box, x, y, 128.0f, 256.0f);
  }
}

// A stage-6 tile has left the field on its way (vx > 0 left, vy > 0 up,
// vy < 0 down); a standing one never leaves.
bool Stage6Leaving(const QuadCorners& box, float vx, float vy) {
  constexpr float kEpsilon = 0.001f;
  if (vx > kEpsilon && vy <= kEpsilon) return RightEdge(box) < 0.0f;
  if (vx <= kEpsilon && vy > kEpsilon) return BottomEdge(box) < 0.0f;
  if (vx <= kEpsilon && vy < 0.0f) return TopEdge(box) > 512.0f;
  return false;
}

}  // namespace

MiddleBackGround::MiddleBackGround(float px, float py, float speedXIn, float speedYIn, int layoutIndexIn,
                                   int pieceIn, float glowAlphaIn, float glowStepIn)
    : Move(g_MiddleBackGroundList, px, py) {
  if (g_Stage >= 1 && g_Stage <= 4) {
    SetTileBox(corners, x, y, pieceIn == 2 ? 128.0f : 256.0f, 256.0f);
  } else if (g_Stage == 5) {
    SetTileBox(corners, x, y, pieceIn == 0 ? 256.0f : 128.0f, 256.0f);
    glowRed = glowGreen = glowBlue = 1.0f;
    glowAlpha = glowAlphaIn;
    glowStep = glowStepIn;
  } else if (g_Stage == 6) {
    SetStage6TileBox(corners, x, y, MiddleByte(layoutIndexIn));
    leaving = 0;
    if (layoutIndexIn == 0) g_MiddleSpawnSide = 0;
  }
  speedX = speedXIn;
  speedY = speedYIn;
  layoutIndex = layoutIndexIn;
  piece = pieceIn;
}

int MiddleBackGround::Update() {
  const bool scrolls = g_ScrollActive != 0 && g_TimeStep != 0;
  auto successorAfterThird = [this]() {
    const float gap = piece == 2 ? 128.0f : 256.0f;
    MakeMiddleBackGround(RightEdge(TileBox(NthTile(g_MiddleBackGroundList, 3))) + gap, y, speedX, speedY,
                         layoutIndex + 1, piece, 0.5f, 0.005f);
  };
  // Stages 1 and 4: the end picture stops the scroll once its last piece
  // is far enough in.
  auto leftScroll = [&](int endByte, float stopEdge) {
    if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
    if (MiddleByte(layoutIndex) == endByte) {
      if (RightEdge(corners) < stopEdge && piece == 2) g_ScrollActive = 0;
      return 1;
    }
    if (RightEdge(corners) < 0.0f) {
      successorAfterThird();
      return 0;
    }
    return 1;
  };

  switch (g_Stage) {
    case 1:
      return leftScroll(5, 666.0f);
    case 4:
      return leftScroll(6, 650.0f);
    case 2: {
      if (g_TimeStep != 0 && g_MidBossKills < 10) ScrollTile(x, y, corners, speedX, speedY);
      if (MiddleByte(layoutIndex) == 7) {
        // The end picture: all three layers stand for the boss.
        if (RightEdge(corners) < 650.0f && piece == 2) g_MidBossKills = 10;
      } else if (RightEdge(corners) < 0.0f) {
        successorAfterThird();
        if (MiddleByte(layoutIndex + 1) == 7 && piece == 0) {
          // The far layer comes back in front of the third middle tile.
          const float right = RightEdge(TileBox(NthTile(g_MiddleBackGroundList, 3)));
          for (int i = 0; i < 3; ++i) {
            const float fx = right + 256.0f + 512.0f * static_cast<float>(i) - (i == 2 ? 128.0f : 0.0f);
            MakeFarBackGround(fx, y, speedX, 0.0f, layoutIndex + 1, i);
          }
        }
        return 0;
      }
      if (g_StageFrame == 8701 && piece == 0) speedX += (400.0f - RightEdge(corners)) / 450.0f;
      if (g_TimeStep != 0) speedX = Stage2MiddleSpeed(speedX, g_StageFrame);
      return 1;
    }
    case 3:
      return RightEdge(corners) < 0.0f ? 0 : 1;
    case 5:
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      if (TopEdge(corners) > 512.0f) {
        // The layer stops after layout index 12.
        if (layoutIndex + 2 < 13) {
          MakeMiddleBackGround(x, TopEdge(TileBox(NthTile(g_MiddleBackGroundList, 3))) - 256.0f, speedX,
                               speedY, layoutIndex + 2, piece, glowAlpha, 0.005f);
        }
        return 0;
      }
      glowAlpha += glowStep;
      if (glowAlpha >= 0.7f) {
        glowAlpha = 0.7f;
        glowStep = -glowStep;
      } else if (glowAlpha < 0.0f) {
        glowAlpha = 0.0f;
        glowStep = -glowStep;
      }
      return 1;
    case 6: {
      if (scrolls) ScrollTile(x, y, corners, speedX, speedY);
      leaving = Stage6Leaving(corners, speedX, speedY) ? 1 : 0;
      if (leaving == 0) return 1;
      const int next = MiddleByte(layoutIndex + 3);
      const float d = next >= 1 && next <= 12 ? 336.0f : 80.0f;
      Task* third = NthTile(g_MiddleBackGroundList, 3);
      const QuadCorners& tc = TileBox(third);
      float nx = PositionX(third), ny = PositionY(third);
      if (g_MiddleSpawnSide == 0) {
        nx = RightEdge(tc) + d;
      } else if (g_MiddleSpawnSide == 1) {
        ny = BottomEdge(tc) + d;
      } else if (g_MiddleSpawnSide == 2) {
        ny = TopEdge(tc) - d;
      }
      // A successor that would already be out of the field on its way (the
      // layout leads the path off where the scroll does not go) is not
      // made: it would leave in this same walk and make another, for ever.
      // The layer shortens, as with a full pool.
      QuadCorners box;
      SetStage6TileBox(box, nx, ny, next);
      if (!Stage6Leaving(box, speedX, speedY)) {
        MakeMiddleBackGround(nx, ny, speedX, speedY, layoutIndex + 3, piece, 0.5f, 0.005f);
      }
      if (next == 3) {
        g_MiddleSpawnSide = 1;
      } else if (next == 4 || next == 6) {
        g_MiddleSpawnSide = 0;
      } else if (next == 5) {
        g_MiddleSpawnSide = 2;
      }
      return 0;
    }
    default:
      return 1;
  }
}

void MiddleBackGround::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  const int b = MiddleByte(layoutIndex);
  plat::Texture* texture = nullptr;
  // Stage 5's set holds the glow of each picture five places further on.
  if (g_Stage == 5 && b != 11 && TilePicture(TileLayer::Middle, b + 4, piece, texture)) {
    d->SetDestBlend(plat::Blend::One);
    DrawQuad(d, resources.sharedQuad, texture, corners, PackArgb(glowRed, glowGreen, glowBlue, glowAlpha), 1);
    d->SetDestBlend(plat::Blend::InvSrcAlpha);
  }
  if (TilePicture(TileLayer::Middle, b - 1, piece, texture)) {
    DrawQuad(d, resources.sharedQuad, texture, corners, 0xFFFFFFFFu, 1);
  }
}

void MiddleBackGround::DrawOffset(DeviceContext& device, RenderResources& resources, float a, float b,
                                  float c) const {
  plat::Texture* texture = nullptr;
  if (TilePicture(TileLayer::Middle, MiddleByte(layoutIndex) - 1, piece, texture)) {
    DrawTileMoved(device, resources, texture, corners, a, b, c);
  }
}
