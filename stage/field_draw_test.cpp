// A golden frame of the field's rewards and effects, headless, with test
// pictures: the Beat meter sliding in after a counter, with its
// flames, the items of each kind, explosions, hit sparks of each kind, a
// damage number, glares and particles.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/asset_tables.h"
#include "core/renderer.h"
#include "platform/golden_frame.h"
#include "platform/image.h"
#include "world/beat.h"
#include "world/effects.h"
#include "stage/field_effects_fixture.h"
#include "world/items.h"

namespace {

enum class Look { Disc, Box, Stripes };

// A 32 x 32 picture: a soft disc, a framed box, or a frame with `stripes`
// bars (the digits show their value as bars).
plat::Texture* MakePicture(plat::GraphicsDevice* device, std::uint32_t rgb, Look look, int stripes = 0) {
  plat::Texture* tex = device->CreateTexture(32, 32, plat::Usage::Managed);
  plat::LockedRect rect;
  if (!tex || !tex->LockRect(rect)) return tex;
  for (int y = 0; y < 32; ++y) {
    // Rows are stepped by the pitch in bytes, which may be larger than 32 pixels of 4 bytes.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
    for (int x = 0; x < 32; ++x) {
      float a = 0.0f;
      if (look == Look::Disc) {
        // 15.5 is the middle of pixels 0 to 31, which keeps the disc symmetrical. Alpha falls with
        // the square of the distance, from nearly 1 at the centre to 0 in the corners.
        const float dx = (static_cast<float>(x) - 15.5f) / 16.0f;
        const float dy = (static_cast<float>(y) - 15.5f) / 16.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        a = d >= 1.0f ? 0.0f : 1.0f - d * d;
      } else {
        const bool frame = x < 2 || x > 29 || y < 2 || y > 29;
        // Bars are one pixel wide and three apart, starting at x = 4. Three stripes fill columns
        // 4, 7 and 10; nine end at 28, still clear of the frame at 30. Zero leaves the frame
        // empty.
        const bool bar = look == Look::Stripes && y > 5 && y < 26 && x > 3 && (x - 4) % 3 == 0 && (x - 4) / 3 < stripes;
        a = frame || bar ? 1.0f : (look == Look::Box ? 0.4f : 0.0f);
      }
      // The shift binds tighter than the OR, so alpha fills the top byte. rgb must leave that byte
      // clear or it would mix into the alpha.
      row[x] = static_cast<std::uint32_t>(a * 255.0f) << 24 | rgb;
    }
  }
  tex->UnlockRect();
  return tex;
}

class FieldDrawTest : public FieldEffectsTest {
 protected:
  void SetUp() override {
    // The base fixture resets the globals, builds the pools and seeds both generators, so it has
    // to come before anything made here.
    FieldEffectsTest::SetUp();
    headless_ = plat::MakeHeadlessDevice();
    ASSERT_TRUE(headless_) << "no headless device";
    context_.window = headless_.window.get();
    // The device moves into the context while headless_ keeps the window, which the context only
    // points to.
    context_.device = std::move(headless_.device);
    ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
    for (int i = 0; i < 8; ++i) Slot(g_SmallExplosionTextures[i], 0xFF8020, Look::Disc);
    for (plat::Texture*& t : g_AfterBossEffectTextures) Slot(t, 0xFFC040, Look::Disc);
    for (plat::Texture*& t : g_EnemyHitTextures) Slot(t, 0xFFFFFF, Look::Disc);
    Slot(g_BulletTextureA, 0xFFFFFF, Look::Disc);
    Slot(g_CrossGlareTexture, 0xFFFFFF, Look::Box);
    Slot(g_GeneralFireTexture, 0xFFFFFF, Look::Disc);
    // Digit i gets i bars, so a wrong digit shows up in the image.
    for (int i = 0; i < 10; ++i) Slot(g_BeatNumberTextures[i], 0xFFFF40, Look::Stripes, i);
    for (int i = 0; i < 10; ++i) Slot(g_PointNumberTextures[i], 0xFFFFFF, Look::Stripes, i);
    Slot(g_BeatLetterTexture, 0xFFFF40, Look::Box);
    const std::uint32_t points[4] = {0x4060FF, 0x40FF60, 0xFFFF40, 0xFF4040};
    for (int i = 0; i < 4; ++i) Slot(g_PointTextures[i], points[i], Look::Box);
    Slot(g_ManaATexture, 0x40FFFF, Look::Box);
    Slot(g_ManaBTexture, 0x2080FF, Look::Box);
    Slot(g_ArcanaATexture, 0xC060FF, Look::Box);
    Slot(g_ArcanaBTexture, 0xFF60C0, Look::Box);
  }
  // The order matters: pictures and shared buffers came from the device and are released while it
  // exists, and the window goes last. Setting the slots to null keeps the global tables from
  // pointing at released pictures in later tests.
  void TearDown() override {
    for (plat::Texture* t : made_) t->Release();
    for (plat::Texture** slot : slots_) *slot = nullptr;
    RenderResources::Release(resources_);
    FieldEffectsTest::TearDown();  // the objects go before the device
    context_.device.reset();
    headless_.window.reset();
  }
  // Keeps the slot's address for TearDown, so the slot must outlive the test, as the global tables
  // do.
  void Slot(plat::Texture*& slot, std::uint32_t rgb, Look look, int stripes = 0) {
    slot = MakePicture(context_.Get(), rgb, look, stripes);
    made_.push_back(slot);
    slots_.push_back(&slot);
  }
  plat::Image Frame() {
    plat::GraphicsDevice* device = context_.Get();
    device->BeginScene();
    device->Clear(0xFF101020u);
    SetDefaultRenderStates(device);
    // The order of the lists is the order of drawing, so where objects overlap, damage numbers end
    // up above the rest. Moving a list can change the golden image.
    for (TaskList* list : {g_ExplosionList, g_HitEffectList, g_PhotonParticleList, g_CrossGlareList,
                           g_FireEffectList, g_ItemPointList, g_ItemManaOneList, g_ItemManaTenList,
                           g_ItemArcanaList, g_ItemArcanaPieceList, g_BeatList, g_DamageEffectList}) {
      list->DrawAll(context_, resources_);
    }
    device->EndScene();
    plat::Image image;
    EXPECT_TRUE(device->ReadBackBuffer(image));
    return image;
  }

  plat::HeadlessDevice headless_;
  DeviceContext context_;
  RenderResources resources_;
  // Holds the textures to release, while slots_ holds the addresses of the globals that pointed to
  // them.
  std::vector<plat::Texture*> made_;
  std::vector<plat::Texture**> slots_;
};

TEST_F(FieldDrawTest, TheBeatMeterItemsAndEffects) {
  g_BeatLevel = 1;
  MakeBeat();
  Beat* beat = TheBeat();
  // Starting at 204 and raising once goes through the real counting step, which also sets off
  // whatever the meter does on a hit.
  beat->count = 204;
  RaiseBeat();  // 205: hundreds, a tens picture of 0, units
  for (int i = 0; i < 12; ++i) {
    g_BeatList->UpdateAll();
    g_FireEffectList->UpdateAll();
    DeviceContext none;
    // Draw has to run in every round because the flames are made there and not in an update. The
    // fire list is updated before it, so flames from the twelfth draw have not moved yet.
    beat->Draw(none, resources_);  // throws the flames
  }
  // The items of each kind in a row, standing still.
  MakeItemPoint(80, 400, 10, 1);
  // The item lists are not updated anywhere in this test, so the items are drawn exactly where
  // they are made.
  MakeItemManaOne(160, 400, 1);
  MakeItemManaTen(240, 400, 10);
  MakeItemArcana(320, 400);
  MakeItemArcanaPiece(400, 400);
  // Explosions: a chained one, a ring, shards.
  MakeExplosion(RectCorners(60, 124, 200, 264), 1, 0);
  MakeExplosion(RectCorners(220, 260, 220, 260), 1, 3);
  MakeExplosion(RectCorners(300, 340, 300, 340), 1, 1);
  // The four kinds stand at x = 420, 470, 520 and 570, far enough apart to tell which one changed.
  for (int kind = 0; kind < 4; ++kind) MakeHitEffect(420.0f + 50.0f * kind, 200, 1, 1, 20, kind);
  MakeDamageEffect(250, 560, 320, 1, 2, 10, 9);
  MakeCrossGlare(520, 120, 45, 1.0f);
  MakePhotonParticle(540, 420, 0, 3.0f);
  MakePhotonParticle(540, 420, 180, 3.0f);
  // Ages the short-lived effects by 11 frames so that they are caught in mid-animation. The meter
  // and its flames are left out and stay as the first loop left them.
  for (int i = 0; i < 11; ++i) {
    for (TaskList* list : {g_ExplosionList, g_HitEffectList, g_PhotonParticleList, g_CrossGlareList,
                           g_DamageEffectList}) {
      list->UpdateAll();
    }
  }
  const plat::Image image = Frame();
  // The comparison depends on the fixed seeds: a new call above that draws random numbers can
  // shift the look of everything made after it.
  const plat::GoldenResult golden =
      plat::CompareWithGolden(image, plat::SourcePath("stage/testdata/golden_rewards_and_effects.png"));
  EXPECT_TRUE(golden.ok) << golden.message;
}

}  // namespace
