/*
 * Spawns, moves and paints the short-lived sprites of the field. A maker takes a raw pool slot and
 * builds the effect in it; after that Update works out the corners and the age, and Draw only
 * reads them to pick a texture and colour. Explosions and hit sparks call their own maker from
 * Update, which is how one spawn becomes a chain. Most classes age by g_TimeStep and so wait while
 * it is 0, but shot sparks and damage numbers count updates instead. g_QuadCorners is scratch
 * space shared by the explosion chain and the damage digits, so its contents hold only until the
 * next use.
 */
#include "world/effects.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/random.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "world/player_date.h"

namespace {

// A texture of a numbered series, or none when the index is outside it.
template <std::size_t N>
plat::Texture* SeriesTexture(plat::Texture* (&series)[N], int index) {
  if (index < 0 || index >= static_cast<int>(N)) return nullptr;
  return series[index];
}

// -1 when the draw is odd, else +1.
float SignOf(std::uint32_t draw) { return (draw & 1u) != 0 ? -1.0f : 1.0f; }

// A signed draw's remainder by 360 with its sign removed (0..359).
int UnsignedDegrees(std::uint32_t draw) {
  // The remainder is taken signed, before the sign goes: a draw of 0xFFFFFFFF is -1 and gives 1,
  // where an unsigned remainder would give 255.
  const int r = static_cast<std::int32_t>(draw) % 360;
  return r < 0 ? -r : r;
}

}  // namespace

// The blend stays set on the device after the call, so a caller that passes true must pass false
// once its quads are drawn. Without a device nothing happens.
void SetAdditiveBlend(DeviceContext& device, bool additive) {
  if (plat::GraphicsDevice* d = device.Get()) d->SetDestBlend(additive ? plat::Blend::One : plat::Blend::InvSrcAlpha);
}

// Giving y + h as the top edge and y - h as the bottom is what turns the square over.
QuadCorners FlippedSquare(float x, float y, float h) { return RectCorners(x - h, x + h, y + h, y - h); }

bool UnitVector(double dx, double dy, float& ux, float& uy) {
  const double length = std::sqrt(dx * dx + dy * dy);
  // Written as a negated test so that a NaN length is refused along with 0.
  if (!(length > 0.0)) return false;
  ux = static_cast<float>(dx / length);
  uy = static_cast<float>(dy / length);
  return true;
}

std::uint32_t ModOrZero(std::uint32_t draw, int n) {
  // The sign is tested before the cast, since a negative n would turn into a huge unsigned
  // divisor.
  return n > 0 ? draw % static_cast<std::uint32_t>(n) : 0u;
}

// --- Explosion ---------------------------------------------------------

Explosion::Explosion(const QuadCorners& source, int chainCount, int kind)
    : Move(g_ExplosionList, source.corner[1].x, source.corner[1].y), type(static_cast<std::uint32_t>(kind)) {
  // The box is rebuilt from corners 0, 1 and 2 alone, so it is always axis-aligned even if the
  // source was not. Types 1 to 3 overwrite it on their first moving update.
  const float left = source.corner[0].x;
  const float right = source.corner[1].x;
  const float top = source.corner[0].y;
  const float bottom = source.corner[2].y;
  corners.corner[0] = {left, top};
  corners.corner[1] = {right, top};
  corners.corner[2] = {right, bottom};
  corners.corner[3] = {left, bottom};
  frame = 0;
  switch (type) {
    case 0:
      // Each link stores one less than it was given and hands that on: a count of 4 stores 3, then
      // 2, 1 and 0, which makes four explosions in all.
      chain = chainCount - 1;
      countdown = static_cast<std::int32_t>(g_Random.Next() % 10u);
      size = corners.corner[2].x - corners.corner[3].x;
      if (size < 1.0f) size = 1.0f;
      break;
    case 1: {
      // Signs and distances are drawn in separate statements to fix the order in which they use up
      // g_Random. The target lies 200 to 399 px off on each axis and serves only to give a
      // direction; it is not kept.
      const float sx = SignOf(g_Random.Next());
      const float sy = SignOf(g_Random.Next());
      const float tx = source.corner[1].x + sx * static_cast<float>(g_Random.Next() % 200u + 200u);
      const float ty = source.corner[1].y + sy * static_cast<float>(g_Random.Next() % 200u + 200u);
      // At least 200 px away on each axis, so never of length 0.
      UnitVector(static_cast<double>(tx) - x, static_cast<double>(ty) - y, dirX, dirY);
      speed = static_cast<float>(g_Random.Next() % 3u + 3u);
      // countdown keeps the full life, 30 to 39, as the divisor for fading, while frame runs down
      // from the same value.
      frame = countdown = static_cast<std::int32_t>(g_Random.Next() % 10u + 30u);
      // Half size from 48 up to 1.9 x 48 = 91.2.
      size = static_cast<float>((static_cast<double>(g_Random.Next() % 10u) * 0.1 + 1.0) * 48.0);
      angle = 0.0f;
      red = green = blue = alpha = 1.0f;
      break;
    }
    default:  // 2 and 3
      speed = 5.0f;
      frame = countdown = 50;
      size = 0.0f;
      red = green = blue = alpha = 1.0f;
      break;
  }
}

int Explosion::Update() {
  if (type == 0) {
    frame += g_TimeStep;
    if (frame >= 16) return 0;
    // The delay is 0 to 9 frames and the parent lives 16, so at one frame a step the child starts
    // before its parent ends.
    if (countdown == 0 && chain > 0) {
      // The offset is below a quarter of the width on each axis: a 64 px box gives g = 16 and a
      // shift of -15 to 15. The floor of 1 keeps the remainder defined for boxes under 4 px.
      int g = static_cast<int>(size) / 4;
      if (g < 1) g = 1;
      float h = static_cast<float>(g_Random.Next() % static_cast<std::uint32_t>(g));
      float v = static_cast<float>(g_Random.Next() % static_cast<std::uint32_t>(g));
      if ((g_Random.Next() & 1u) != 0) h = -h;
      if ((g_Random.Next() & 1u) != 0) v = -v;
      for (int i = 0; i < 4; ++i) {
        g_QuadCorners.corner[i] = {corners.corner[i].x + h, corners.corner[i].y + v};
      }
      // The child takes its box from the shifted one, so a chain wanders from link to link instead
      // of scattering around the first box.
      MakeExplosion(g_QuadCorners, chain, 0);
    }
    countdown -= g_TimeStep;
    return 1;
  }
  frame -= g_TimeStep;
  // Life is checked before any movement, so the update that uses up the last of it changes nothing
  // more.
  if (frame <= 0) return 0;
  // Shards and rings neither move nor age while game time stands.
  const bool step = g_TimeStep != 0;
  const double life = static_cast<double>(countdown);
  if (type == 1) {
    if (step) {
      x += dirX * speed;
      y += dirY * speed;
      // Size shrinks by a fixed share and never reaches 0, while alpha falls in a straight line.
      // With a life of 30 and a step of 1, 48 is down to about 18 after the 29 moves, and alpha to
      // 1/30.
      size = static_cast<float>(size - size / life);
    }
    RotatedQuadCorners(x, y, corners, 70.0f, size, angle);
    if (step) alpha = static_cast<float>(alpha - 1.0 / life);
    return 1;
  }
  if (step) {
    alpha = static_cast<float>(alpha - 1.0 / life);
    // Over a life of 50 at a step of 1 there are 49 growing updates: the half size reaches 245 and
    // alpha drops to about 0.02.
    size += speed;
  }
  corners = BoxAround(x, y, size, size);
  return 1;
}

void Explosion::Draw(DeviceContext& device, RenderResources& resources) {
  plat::GraphicsDevice* d = device.Get();
  const std::uint32_t colour = PackArgb(red, green, blue, alpha);
  switch (type) {
    case 0:
      // Update ends this type at frame 16, so the index is 0 or 1.
      DrawQuad(d, resources.sharedQuad, SeriesTexture(g_SmallExplosionTextures, frame / 8), corners,
               0xFFFFFFFFu, 1);
      break;
    case 1:
      DrawQuadRepeated(d, resources.sharedQuad, g_AfterBossEffectTextures[1], corners, colour, 0, 1);
      break;
    case 2:
      DrawQuadRepeated(d, resources.sharedQuad, g_AfterBossEffectTextures[0], corners, colour, 0, 1);
      break;
    default:
      DrawQuadRepeated(d, resources.sharedQuad, g_AfterBossEffectTextures[2], corners, colour, 0, 1);
      // Type 3 paints the same texture over itself additively, which brightens it; type 2 has the
      // plain pass only.
      SetAdditiveBlend(device, true);
      DrawQuadRepeated(d, resources.sharedQuad, g_AfterBossEffectTextures[2], corners, colour, 0, 2);
      SetAdditiveBlend(device, false);
      break;
  }
}

// --- HitEffect ---------------------------------------------------------

namespace {

struct SparkColour {
  float red, green, blue, alpha;
};
// Indexed by kind. The alpha here is a base to which the constructor adds 0.125 for each spark
// still to come.
constexpr SparkColour kSparkColours[4] = {
    {0.8f, 0.8f, 0.2f, 0.5f}, {0.3f, 0.3f, 0.8f, 0.5f}, {1.0f, 0.0f, 0.0f, 0.8f}, {0.8f, 0.0f, 0.3f, 0.8f}};

}  // namespace

// Counts down like an explosion chain, but every spark also changes with its place in the line.
// From a count of 5, g runs 4, 3, 2, 1, 0: the half size grows 16, 20, 24, 28, 32 while alpha
// falls, for kind 0 from 1.0 to 0.5.
HitEffect::HitEffect(float px, float py, int generationCount, int facingFlag, float spreadValue, int kindValue)
    : Move(g_HitEffectList, px, py),
      generations(generationCount - 1),
      facing(facingFlag),
      spread(spreadValue),
      kind(static_cast<std::uint32_t>(kindValue)) {
  const int g = generations;
  frame = 0;
  countdown = static_cast<std::int32_t>(g_Random.Next() % 5u);
  halfSize = g >= 0 ? static_cast<float>(16 + 4 * (4 - g)) : 16.0f;
  // kind is unsigned, so a negative value becomes a large one and also falls back to the first
  // row.
  const SparkColour& c = kSparkColours[kind < 4 ? kind : 0];
  red = c.red;
  green = c.green;
  blue = c.blue;
  alpha = static_cast<float>(c.alpha + 0.125 * g);
  float h = static_cast<float>(g_Random.Next() % 20u);
  const float v = static_cast<float>(g_Random.Next() % 10u);
  if (h > 0.0f && facing == 0) h = -h;
  // Only the drawn box is shifted, up to 19 px along the facing and 9 px in +y. x and y stay put,
  // and followers are placed from them.
  corners = BoxAround(x + h, y + v, halfSize, halfSize);
}

int HitEffect::Update() {
  // The delay of 0 to 4 frames is well inside the 13 frame life, so at a step of 1 a spark makes
  // its follower before it ends.
  if (countdown == 0 && generations > 0) {
    const int s = static_cast<int>(spread);
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    // Kinds 0 and 1 lay a trail along the facing: a spread of 40 gives 8 to 17 px forward and up
    // to 9 px to either side. Higher kinds scatter both ways on both axes, up to 7 px for the same
    // spread, and ignore the facing.
    if (kind <= 1) {
      dx = static_cast<std::int32_t>(g_Random.Next() % 10u) + s / 5;
      dy = static_cast<std::int32_t>(ModOrZero(g_Random.Next(), s / 4));
      if ((g_Random.Next() & 1u) != 0) dy = -dy;
      if (facing == 0) dx = -dx;
    } else {
      dx = static_cast<std::int32_t>(ModOrZero(g_Random.Next(), s / 5));
      dy = static_cast<std::int32_t>(ModOrZero(g_Random.Next(), s / 5));
      if ((g_Random.Next() & 1u) != 0) dy = -dy;
      if ((g_Random.Next() & 1u) != 0) dx = -dx;
    }
    // Dropping the fraction puts followers on whole pixels.
    const float cx = std::trunc(x + static_cast<float>(dx));
    const float cy = std::trunc(y + static_cast<float>(dy));
    MakeHitEffect(cx, cy, generations, facing, spread, static_cast<int>(kind));
  }
  countdown -= g_TimeStep;
  frame += g_TimeStep;
  // No spark is left alive past frame 12, so Draw asks for pictures 0 to 6.
  return frame >= 13 ? 0 : 1;
}

void HitEffect::Draw(DeviceContext& device, RenderResources& resources) {
  SetAdditiveBlend(device, true);
  DrawQuadRepeated(device.Get(), resources.sharedQuad, SeriesTexture(g_EnemyHitTextures, frame / 2), corners,
                   PackArgb(red, green, blue, alpha), 1, 3);
  SetAdditiveBlend(device, false);
}

// --- PhotonParticle ----------------------------------------------------

PhotonParticle::PhotonParticle(float px, float py, int degrees, float particleSpeed)
    : Move(g_PhotonParticleList, px, py) {
  // The table is indexed in tenths of a degree, hence the factor of 10; the long long keeps the
  // product from overflowing.
  velocityX = TableCos(10LL * degrees) * particleSpeed;
  velocityY = TableSin(10LL * degrees) * particleSpeed;
  corners = FlippedSquare(x, y, 4.0f);
}

int PhotonParticle::Update() {
  if (frame >= 80) return 0;
  if (g_TimeStep != 0) {
    x += velocityX;
    y += velocityY;
  }
  // 0.0125 is 1/80, so this is the share of life left times 4: 4 px at frame 0, 2 px at frame 40.
  const float h = static_cast<float>((80 - frame) * 0.0125 * 4.0);
  corners = FlippedSquare(x, y, h);
  frame += g_TimeStep;
  return 1;
}

void PhotonParticle::Draw(DeviceContext& device, RenderResources& resources) {
  // Reaches 0 at frame 80, just as the life runs out. The field is refreshed only here, so between
  // draws it holds the last drawn value.
  alpha = static_cast<float>(0.8 - 0.01 * frame);
  DrawQuad(device.Get(), resources.sharedQuad, g_BulletTextureA, corners, PackArgb(red, green, blue, alpha), 1);
}

// --- ShotEffect --------------------------------------------------------

ShotEffect::ShotEffect(float px, float py, int degrees, float sparkSpeed) : Move(g_ShotEffectList, px, py) {
  velocityX = TableCos(10LL * degrees) * sparkSpeed;
  velocityY = TableSin(10LL * degrees) * sparkSpeed;
  // A starting box of 6 for every heroine; the first Update replaces it with one from her own
  // halfSize.
  corners = FlippedSquare(x, y, 6.0f);
  alpha = 0.8f;
  switch (SelectedHeroine()) {
    case 2:
      red = 0.5f, green = 0.5f, blue = 1.0f, halfSize = 6.0f;
      break;
    case 3:
      red = 1.0f, green = 0.0f, blue = 1.0f, halfSize = 3.0f;
      break;
    default:
      red = 1.0f, green = 1.0f, blue = 0.0f, halfSize = 3.0f;
      break;
  }
  red2 = red, green2 = green, blue2 = blue, alpha2 = alpha;
}

// Runs 20 updates whatever g_TimeStep is. The half size loses 0.1 a frame, so 6 ends at 4.1 and 3
// at 1.1.
int ShotEffect::Update() {
  if (frame >= 20) return 0;
  x += velocityX;
  y += velocityY;
  const float e = static_cast<float>(halfSize - 0.1 * frame);
  corners = FlippedSquare(x, y, e);
  frame += 1;
  return 1;
}

void ShotEffect::Draw(DeviceContext& device, RenderResources& resources) {
  // Still about 0.6 at frame 20, so the spark vanishes while visible and does not fade out fully.
  alpha = static_cast<float>(0.8 - 0.01 * frame);
  const std::uint32_t colour = PackArgb(red, green, blue, alpha);
  plat::GraphicsDevice* d = device.Get();
  // The heroine is asked for again at each draw, whereas colour and size were fixed when the spark
  // was made.
  switch (SelectedHeroine()) {
    case 2:
      DrawQuad(d, resources.sharedQuad, g_MainShotTexture, corners, colour, 1);
      break;
    case 3:
      DrawQuad(d, resources.sharedQuad, g_AuraTexture, corners, colour, 1);
      break;
    default:
      DrawQuadRepeated(d, resources.sharedQuad, g_BulletTextureA, corners, colour, 1, 2);
      break;
  }
}

// --- DamageEffect ------------------------------------------------------

DamageEffect::DamageEffect(int damage, float px, float py, float numerator, float denominator, float spreadX,
                           float spreadY)
    : Move(g_DamageEffectList, px, py) {
  if (damage <= 50) halfSize = 15.0f;
  else if (damage <= 100) halfSize = 20.0f;
  else if (damage <= 200) halfSize = 25.0f;
  else if (damage <= 500) halfSize = 30.0f;
  else halfSize = 35.0f;
  // A target made with no durability has no ratio to show.
  const double r = denominator != 0.0f ? static_cast<double>(numerator) / denominator : 0.0;
  red = static_cast<float>(1.0 - r);
  green = static_cast<float>(0.3 * r);
  blue = static_cast<float>(r);
  alpha = 0.0f;
  // One zero spread replaces both with 5, even if the other was usable.
  if (spreadX == 0.0f || spreadY == 0.0f) spreadX = spreadY = 5.0f;
  const float ox = static_cast<float>(ModOrZero(g_Random.Next(), static_cast<int>(spreadX)));
  centreX = (g_Random.Next() & 1u) != 0 ? px + ox : px - ox;
  // A spreadY of 9 gives a divisor of 3, so the number starts 7 to 9 px below py. A spreadY under
  // 3 truncates to 0 and leaves no random part.
  const float oy = static_cast<float>(ModOrZero(g_Random.Next(), static_cast<int>(spreadY / 3.0f)));
  centreY = py + spreadY - oy;
  frame = 0.0f;
  phase = 0;
  const int shown = damage % 10000;
  digits[0] = shown / 1000;
  digits[1] = shown / 100 % 10;
  digits[2] = shown / 10 % 10;
  digits[3] = shown % 10;
  // Compared with the centre after its random offset, and decided once: the drift keeps its side
  // even if the heroine crosses under the number.
  driftRight = g_PlayerDate.position[0] < centreX ? 1 : 0;
}

// Draw reads the box, not the centre, so each update that moves the centre must end up here. The
// constructor does not call it; until the first Update the box is empty and alpha is 0.
void DamageEffect::PlaceBox() {
  const float l = centreX - halfSize, r = centreX + halfSize;
  const float t = centreY - halfSize, b = centreY + halfSize;
  const float points[8] = {l, t, r, t, r, b, l, b};
  for (int i = 0; i < 8; ++i) box[i] = points[i];
}

int DamageEffect::Update() {
  switch (phase) {
    case 0:
      centreY -= 2.0f;
      if (alpha < 1.0f) {
        alpha += 0.2f;
        if (alpha > 1.0f) alpha = 1.0f;
      }
      PlaceBox();
      // Frames are whole steps of 1, so the exact comparison is sound. Rising covers frames 0 to
      // 10, that is 11 updates and 22 px.
      if (frame == 10.0f) {
        phase = 1;
        frame = 0.0f;
      }
      break;
    case 1:
      if (frame == 10.0f) {
        phase = 2;
        // The reset comes before the shared increment below, so holding and drifting start at
        // frame 1: holding lasts 10 updates, and drifting ends on its 40th, when alpha has run out
        // too.
        frame = 0.0f;
      }
      break;
    default:
      centreX += driftRight != 0 ? 1.0f : -1.0f;
      if (alpha > 0.0f) {
        alpha -= 0.025f;
        if (alpha < 0.0f) alpha = 0.0f;
      }
      if (frame >= 40.0f) return 0;
      PlaceBox();
      break;
  }
  frame += 1.0f;
  return 1;
}

void DamageEffect::Draw(DeviceContext& device, RenderResources& resources) {
  const float s = halfSize;
  const std::uint32_t colour = PackArgb(red, green, blue, alpha);
  bool leading = true;
  for (int i = 0; i < 4; ++i) {
    // Only zeros before the first other digit are skipped: 205 keeps its middle zero, and a value
    // ending in four zeros shows nothing.
    if (leading && digits[i] == 0) continue;
    leading = false;
    plat::Texture* texture = SeriesTexture(g_PointNumberTextures, digits[i]);
    if (texture == nullptr) continue;
    // Columns are 0.75 s apart though each quad is 2 s wide, so neighbours overlap. For s = 20 the
    // shifts are -30, -15, 0 and 15. Skipped zeros keep their column, so a lone 7 sits at +15.
    const float shift = -1.5f * s + 0.75f * s * static_cast<float>(i);
    const float l = box[0] + shift, r = box[2] + shift;
    g_QuadCorners.corner[0] = {l, box[1]};
    g_QuadCorners.corner[1] = {r, box[1]};
    g_QuadCorners.corner[2] = {r, box[5]};
    g_QuadCorners.corner[3] = {l, box[5]};
    DrawQuad(device.Get(), resources.sharedQuad, texture, g_QuadCorners, colour, 1);
  }
}

// --- CrossGlare --------------------------------------------------------

CrossGlare::CrossGlare(float px, float py, int degrees, float glareSpeed) : Move(g_CrossGlareList, px, py) {
  velocityX = TableCos(10LL * degrees) * glareSpeed;
  velocityY = TableSin(10LL * degrees) * glareSpeed;
  corners = BoxAround(x, y, 16.0f, 16.0f);
}

int CrossGlare::Update() {
  if (frame >= 80) return 0;
  if (g_TimeStep != 0) {
    x += velocityX;
    y += velocityY;
  }
  // Same shrink as the photon particle, but from 16 px, and worked out from the frame before it is
  // advanced.
  RotatedQuadCorners(x, y, corners, 100.0f, static_cast<float>((80 - frame) * 0.0125 * 16.0), angle);
  frame += g_TimeStep;
  return 1;
}

void CrossGlare::Draw(DeviceContext& device, RenderResources& resources) {
  alpha = static_cast<float>(0.8 - 0.01 * frame);
  DrawQuadRepeated(device.Get(), resources.sharedQuad, g_CrossGlareTexture, corners,
                   PackArgb(red, green, blue, alpha), 1, 1);
}

// --- Makers and bursts -------------------------------------------------

void MakeExplosion(const QuadCorners& source, int chainCount, int type) {
  if (g_ExplosionList == nullptr) return;
  // PoolTake hands back raw memory, so the object is built in place. The constructor's random
  // draws happen only when a slot was free.
  if (void* slot = Explosion::PoolTake()) new (slot) Explosion(source, chainCount, type);
}

void MakeHitEffect(float x, float y, int generations, int facing, float spread, int kind) {
  if (g_HitEffectList == nullptr) return;
  if (void* slot = HitEffect::PoolTake()) new (slot) HitEffect(x, y, generations, facing, spread, kind);
}

void MakeDamageEffect(int damage, float x, float y, float numerator, float denominator, float spreadX,
                      float spreadY) {
  if (g_DamageEffectList == nullptr) return;
  if (void* slot = DamageEffect::PoolTake()) {
    new (slot) DamageEffect(damage, x, y, numerator, denominator, spreadX, spreadY);
  }
}

void MakePhotonParticle(float x, float y, int degrees, float speed) {
  if (g_PhotonParticleList == nullptr) return;
  if (void* slot = PhotonParticle::PoolTake()) new (slot) PhotonParticle(x, y, degrees, speed);
}

void MakeShotEffect(float x, float y, int degrees, float speed) {
  if (g_ShotEffectList == nullptr) return;
  if (void* slot = ShotEffect::PoolTake()) new (slot) ShotEffect(x, y, degrees, speed);
}

void MakeCrossGlare(float x, float y, int degrees, float speed) {
  if (g_CrossGlareList == nullptr) return;
  if (void* slot = CrossGlare::PoolTake()) new (slot) CrossGlare(x, y, degrees, speed);
}

void SpawnPhotonBurst(const Move& around) {
  // The count is settled before the loop, so a quality level with no particles leaves g_Random
  // untouched.
  const int count = g_QualityLevel == 0 ? 50 : g_QualityLevel == 1 ? 10 : 0;
  for (int i = 0; i < count; ++i) {
    float a = static_cast<float>(g_Random.Next() % 50u);
    float b = static_cast<float>(g_Random.Next() % 50u);
    if ((g_Random.Next() & 1u) != 0) a = -a;
    if ((g_Random.Next() & 1u) != 0) b = -b;
    // The flight angle has its own draw and no link to the offset, so particles cross the area in
    // any direction and do not all fly outward.
    const int degrees = UnsignedDegrees(g_Random.Next());
    MakePhotonParticle(around.x + a, around.y + b, degrees, 3.0f);
  }
}

void SpawnCutBurst(float x, float y, int count) {
  for (int i = 0; i < count; ++i) {
    float a = static_cast<float>(g_Random.Next() % 50u);
    float b = static_cast<float>(g_Random.Next() % 50u);
    if ((g_Random.Next() & 1u) != 0) a = -a;
    if ((g_Random.Next() & 1u) != 0) b = -b;
    // Two draws are thrown away to keep seven per particle; without them every later user of
    // g_Random would see a shifted sequence. PhotonParticle's constructor draws nothing, so a full
    // pool does not change the count.
    g_Random.Next();
    g_Random.Next();
    const int degrees = UnsignedDegrees(g_Random.Next());
    MakePhotonParticle(x + a, y + b, degrees, 3.0f);
  }
}

// For the most negative draw, -2147483648, the remainder is -128 and the result 128.
int BurstAngle(std::uint32_t draw) {
  // The remainder first: the absolute value of the most negative draw
  // itself would not fit.
  return std::abs(static_cast<std::int32_t>(draw) % 360);
}
