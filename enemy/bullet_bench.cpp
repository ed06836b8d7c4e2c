// Enemy bullets by the thousand: one frame of update and draw (glow pass,
// then the bullets) of 5,000 live bullets of every class, and the update
// alone of 20,000. Run from the release build with SDL_VIDEODRIVER=offscreen
// (llvmpipe); pin the cores with taskset to compare with the frame budget.
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/enemy_bullet_classes.h"
#include "platform/golden_frame.h"
#include "platform/image.h"
#include "world/task_pools.h"

namespace {

// Mixed paths that stay on the field: straight, wavy and circling bullets
// that turn back every 90 frames, some with glows.
BulletSpec Path(int i) {
  BulletSpec s;
  s.kind = 0;
  // 37 shares no factor with 560, nor 53 with 400, so the starts spread over x 40 to 599 and y 40
  // to 439 before a coordinate repeats. Bullet 10 starts at x = 40 + 370 = 410 and y = 40 + 130 =
  // 170.
  s.originX = 40.0f + static_cast<float>((i * 37) % 560);
  s.originY = 40.0f + static_cast<float>((i * 53) % 400);
  s.speed = 0.3f + 0.1f * static_cast<float>(i % 5);
  s.moveTarget = 1;
  s.targetX = static_cast<float>((i * 7) % 360);
  s.size = 0.5f;
  s.colour = 0xFFFFFFFFu;
  s.roam = 90;
  switch (i % 3) {
    case 0:
      s.moveShape = {kShapeMeander, 2};
      break;
    case 1:
      // The same shape as case 0; only the two radii make the path wavy.
      s.moveShape = {kShapeMeander, 2};
      s.longRadius[0] = 60.0f;
      s.shortRadius[0] = 8.0f;
      break;
    default:
      s.moveShape = {kShapeCurve, 2};
      s.longRadius[0] = 30.0f;
      s.shortRadius[0] = 30.0f;
      // Replaces the 0.3 to 0.7 set above for the circling third of the bullets.
      s.speed = 20.0f;
      s.counterClockwise[0] = 1;
      break;
  }
  // 4 and 7 are independent of the 3 of the switch, so each path shape gets bullets with and
  // without these flags, and every 28th bullet has both.
  if (i % 4 == 0) s.reflectCount = 200;
  if (i % 7 == 0) s.vanish = 1;
  return s;
}

// counts of classes A to E
void Fill(const int (&counts)[5]) {
  // i runs on across the classes, so a class carries on the sequence of paths instead of repeating
  // the one before it.
  int i = 0;
  for (int kind = 0; kind < 5; ++kind) {
    for (int n = 0; n < counts[kind]; ++n, ++i) {
      // The second cell stays blank: the bullet has a single real step. The kind from Path is
      // overwritten with the class being filled.
      BulletSpec cells[2] = {Path(i), BulletSpec{}};
      cells[0].kind = static_cast<std::uint8_t>(kind);
      MakeEmitterBullet(kind, cells[0].originX, cells[0].originY, cells, 0.0f, 0);
    }
  }
}

void UpdateBullets() {
  // The lists are named by the address of the global, and the pointer is read only when the loop
  // reaches it.
  for (TaskList** list : {&g_EBulletTypeAList, &g_EBulletTypeBList, &g_EBulletTypeCList, &g_EBulletTypeDList,
                          &g_EBulletTypeEList}) {
    (*list)->UpdateAll();
  }
  // A second pass, after every list has moved, so the wall test sees this frame's positions.
  for (TaskList** list : {&g_EBulletTypeAList, &g_EBulletTypeBList, &g_EBulletTypeCList, &g_EBulletTypeDList,
                          &g_EBulletTypeEList}) {
    for (TaskIter it(*list); it.HasNext();) static_cast<EnemyBullet*>(it.Next())->BounceOnWalls();
  }
}

int LiveBullets() {
  int n = 0;
  for (TaskList** list : {&g_EBulletTypeAList, &g_EBulletTypeBList, &g_EBulletTypeCList, &g_EBulletTypeDList,
                          &g_EBulletTypeEList}) {
    n += (*list)->Count();
  }
  return n;
}

// Google Benchmark may call a benchmark function several times while it settles the iteration
// count. Holding the setup in an object gives each call new pools and tables and frees them on
// every way out, the early return included.
struct World {
  World() {
    // Comes first, so that the settings below it are made on top of the initial values.
    ResetGlobalsToInitialValues();
    g_SoundEffectsOff = 1;
    g_Stage = 1;
    BuildTrigTables();
    CreateGamePools();
  }
  ~World() {
    DestroyAllPools();
    FreeTrigTables();
  }
};

void BM_Update20000(benchmark::State& state) {
  World world;
  Fill({9000, 1000, 1000, 1000, 8000});
  // Only this loop is timed; World and Fill stay outside the measurement.
  for (auto _ : state) UpdateBullets();
  // Counted from the lists after the run, so the figure is the bullets still alive, not the number
  // asked for.
  state.counters["bullets"] = LiveBullets();
}
BENCHMARK(BM_Update20000)->Unit(benchmark::kMillisecond);

plat::Texture* Picture(plat::GraphicsDevice* device) {
  plat::Texture* tex = device->CreateTexture(32, 32, plat::Usage::Managed);
  plat::LockedRect rect;
  tex->LockRect(rect);
  for (int y = 0; y < 32; ++y) {
    // Rows are pitch bytes apart, which may be more than 32 * 4, so the step is made on a byte
    // pointer.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
    for (int x = 0; x < 32; ++x) {
      const float dx = (static_cast<float>(x) - 15.5f) / 16.0f;
      const float dy = (static_cast<float>(y) - 15.5f) / 16.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // White everywhere, with only the alpha falling off in a straight line from the centre.
      // Pixel (15, 15) has d = 0.044 and alpha 243; the corner has d = 1.37 and alpha 0.
      row[x] = static_cast<std::uint32_t>((d >= 1.0f ? 0.0f : 1.0f - d) * 255.0f) << 24 | 0xFFFFFFu;
    }
  }
  tex->UnlockRect();
  return tex;
}

void BM_UpdateAndDraw5000(benchmark::State& state) {
  World world;
  // Has to follow World, whose constructor sets the stage to 1.
  g_Stage = static_cast<int>(state.range(0));
  plat::HeadlessDevice headless = plat::MakeHeadlessDevice(false);
  if (!headless) {
    state.SkipWithError("no device");
    return;
  }
  DeviceContext context;
  context.window = headless.window.get();
  context.device = std::move(headless.device);
  plat::GraphicsDevice* device = context.Get();
  RenderResources resources;
  RenderResources::Create(resources, device);
  plat::Texture* picture = Picture(device);
  // Every slot shares the one picture and no reference is added, which is why the end clears all
  // the slots but releases the picture once.
  for (plat::Texture** slot : {&g_BulletTextureA, &g_BulletTextureC, &g_BulletTextureD, &g_AuraTexture}) *slot = picture;
  for (plat::Texture*& slot : g_BulletTexturesB) slot = picture;
  for (plat::Texture*& slot : g_BossPartTextures1) slot = picture;
  for (plat::Texture*& slot : g_BossPartTextures3) slot = picture;
  g_QualityLevel = static_cast<int>(state.range(1));
  // Mostly small bullets, a few large ones, as a busy stage fires them.
  Fill({3000, 200, 800, 800, 200});
  plat::Image sink;
  auto frame = [&] {
    UpdateBullets();
    device->BeginScene();
    device->Clear(0xFF000000u);
    SetDefaultRenderStates(device);
    device->SetDestBlend(plat::Blend::One);
    for (TaskIter it(g_EBulletTypeAList); it.HasNext();) static_cast<EBulletTypeA*>(it.Next())->DrawGlow(context, resources);
    for (TaskIter it(g_EBulletTypeBList); it.HasNext();) static_cast<EBulletTypeB*>(it.Next())->DrawGlow(context, resources);
    for (TaskIter it(g_EBulletTypeCList); it.HasNext();) static_cast<EBulletTypeC*>(it.Next())->DrawGlow(context, resources);
    for (TaskIter it(g_EBulletTypeDList); it.HasNext();) static_cast<EBulletTypeD*>(it.Next())->DrawGlow(context, resources);
    for (TaskIter it(g_EBulletTypeEList); it.HasNext();) static_cast<EBulletTypeE*>(it.Next())->DrawGlow(context, resources);
    device->SetDestBlend(plat::Blend::InvSrcAlpha);
    for (TaskList** list : {&g_EBulletTypeAList, &g_EBulletTypeBList, &g_EBulletTypeCList, &g_EBulletTypeDList,
                            &g_EBulletTypeEList}) {
      (*list)->DrawAll(context, resources);
    }
    device->EndScene();
    device->Present();
    device->ReadBackBuffer(sink);  // waits for the frame to be drawn
  };
  // Two frames before the timed loop keep the one-time costs of the first draws out of the result.
  frame();
  frame();
  for (auto _ : state) frame();
  state.counters["bullets"] = LiveBullets();
  // The slots are globals and outlive this call, so they are cleared before the picture they point
  // to is released.
  for (plat::Texture** slot : {&g_BulletTextureA, &g_BulletTextureC, &g_BulletTextureD, &g_AuraTexture}) *slot = nullptr;
  for (plat::Texture*& slot : g_BulletTexturesB) slot = nullptr;
  for (plat::Texture*& slot : g_BossPartTextures1) slot = nullptr;
  for (plat::Texture*& slot : g_BossPartTextures3) slot = nullptr;
  picture->Release();
  RenderResources::Release(resources);
}
// Arguments: the stage (1: sword strokes, 6: fire balls) and the quality
// level (0 glows and turns the squares, 2 neither).
BENCHMARK(BM_UpdateAndDraw5000)
    ->Args({1, 0})
    ->Args({6, 0})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
