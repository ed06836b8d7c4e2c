// The heaviest field frame we can make: stage 6's layers, the heroine, 60
// enemies, 2,000 enemy bullets, 300 pieces of rubble and the HUD, one frame
// of the play step and of the drawing (through the state's draw dispatch
// and Present) per iteration. Run from the release build with
// SDL_VIDEODRIVER=offscreen (llvmpipe), pinned with taskset to compare with
// the frame budget (taskset -c 0,1 for two cores); the pack is the build's
// own data.pak.
//
// Each iteration also draws the frame's references, in the same run so that
// their ratios hold on a busy machine:
//   frame_ms      the play step, the drawing and Present, until the picture
//                 is finished (read back); draw_ms is the drawing part;
//   reference_ms  the very triangles the frame drew, at their sizes, in one
//                 upload and one draw with one texture and one blend;
//   frame_x_ref   frame_ms / reference_ms (draw calls and state changes cost
//                 what this has above 1);
//   frame_cpu_ms, reference_cpu_ms  the processor time the two took over
//                 all threads (the renderer's own among them): steadier than
//                 the wall clock when other work shares the cores;
//   filled_px     the pixels the frame filled: every drawn triangle's area
//                 within the screen, each pass counted; screens is that over
//                 the screen's 640 x 480 (what the renderer fills per frame,
//                 in whole screens).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/asset_test_device.h"
#include "flow/draw_dispatch.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/headless_screen.h"
#include "core/heroine_choice.h"
#include "core/pack_services.h"
#include "core/random.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "enemy/enemy_bullet_classes.h"
#include "records/save_data.h"
#include "platform/bench_clock.h"
#include "platform/dialog_host.h"
#include "platform/filled_area.h"
#include "platform/golden_frame.h"
#include "platform/window.h"
#include "world/debris.h"
#include "stage/enemy_spawner.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "stage/play_step.h"
#include "stage/stage_start.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "tools/stage_tables.h"

namespace {

constexpr int kEnemies = 60;
constexpr int kBullets = 2000;
constexpr int kRubble = 300;

double NowMs() { return plat::bench::WallMs(); }
double CpuMs() { return plat::bench::ProcessCpuMs(); }

int Count(std::initializer_list<TaskList*> lists) {
  int n = 0;
  for (TaskList* l : lists) n += l != nullptr ? l->Count() : 0;
  return n;
}

class HeaviestField {
 public:
  HeaviestField() {
    ResetGlobalsToInitialValues();
    g_SoundEffectsOff = g_VoiceOff = g_BgmOff = 1;
    screen_.Open(plat::PathBesideProgram("data"));
    BuildTrigTables();
    CreateGamePools();
    g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
    g_Stage = 6;
    g_Difficulty = 4;
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
    LoadStgTextures();
    std::vector<Enemy> table = packtool::MakeStageTable(6, 4);
    g_EnemyTableLoaded = 0;
    PrepareEnemyTableFromImage(packtool::EncodeEnemyTable(table));
    while (g_EnemyTableLoaded == 0) SpawnNextEnemyRecord();
    for (int i = 0; i < kLayoutSize; ++i) {
      const auto at = static_cast<std::size_t>(i);
      g_FarLayout[at] = static_cast<std::int8_t>(1 + i % 4);
      g_MiddleLayout[at] = static_cast<std::int8_t>(1 + i % 11);
      g_NearLayout[at] = 1;
    }
    g_GameState = GameState::StagePlay;
    g_RunContinues = 0;
    StartStage();
    records_.assign(kEnemies, table.empty() ? Enemy{} : table.front());
    for (int i = 0; i < 120; ++i) RunPlayStep();  // past the fly-in
  }
  ~HeaviestField() {
    ResetStageTasks();
    ReleaseStgTextureSets();
    FreeSoundBlobs();
    DestroyAllPools();
    FreeGameTables();
    FreeTrigTables();
    if (referenceBuffer_ != nullptr) referenceBuffer_->Release();
    if (referenceSprite_ != nullptr) referenceSprite_->Release();
    screen_.Close();
  }

  // Enemies, bullets and rubble back to their numbers where the frame
  // before let some go.
  void TopUp(int crowd) {
    if (crowd == 0) return;
    for (int n = Count({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList});
         n < kEnemies; ++n) {
      Enemy& r = records_[static_cast<std::size_t>(n)];
      r.kind = static_cast<std::int8_t>(n % 5);
      r.startX = 200.0f + static_cast<float>((n * 97) % 400);
      r.startY = 60.0f + static_cast<float>((n * 53) % 360);
      r.inUse = 1;
      MakeEnemyOfKind(r);
    }
    for (int n = Count({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                        g_EBulletTypeEList});
         n < kBullets; ++n) {
      BulletSpec cells[2];
      cells[0].kind = static_cast<std::uint8_t>(n % 5);
      cells[0].originX = 40.0f + static_cast<float>((n * 37) % 560);
      cells[0].originY = 40.0f + static_cast<float>((n * 53) % 400);
      cells[0].speed = 0.3f + 0.1f * static_cast<float>(n % 5);
      cells[0].moveTarget = 1;
      cells[0].targetX = static_cast<float>((n * 7) % 360);
      cells[0].size = 0.5f;
      cells[0].colour = 0xFFFFFFFFu;
      cells[0].vanish = n % 7 == 0 ? 1 : 0;
      MakeEmitterBullet(n % 5, cells[0].originX, cells[0].originY, cells, 0.0f, 0);
    }
    for (int n = g_DebrisList->Count(); crowd == 1 && n < kRubble; ++n) {
      MakeDebris(static_cast<float>(g_Random.Next() % 640u), static_cast<float>(g_Random.Next() % 500u) - 50.0f,
                 n % 2);
    }
  }

  // One frame, its triangles kept in `drawn`; the times of the play step
  // and of the whole frame, until its picture is finished.
  void Frame(std::vector<plat::Vertex>& drawn, double& updateMs, double& frameMs, double& cpuMs) {
    const double cpuStart = CpuMs();
    const double start = NowMs();
    RunPlayStep();
    updateMs = NowMs() - start;
    plat::GraphicsDevice* d = context_.Get();
    drawn.clear();
    plat::RecordTriangles(*d, &drawn);
    d->BeginScene();
    DrawGameState(context_, resources_);
    d->EndScene();
    plat::RecordTriangles(*d, nullptr);
    d->Present();
    d->ReadBackBuffer(sink_);
    frameMs = NowMs() - start;
    cpuMs = CpuMs() - cpuStart;
  }

  // The same triangles in one upload and one draw: one soft round sprite,
  // blended over the cleared screen. Its time until the picture is finished.
  double Reference(const std::vector<plat::Vertex>& drawn, double& cpuMs) {
    plat::GraphicsDevice* d = context_.Get();
    const auto bytes = static_cast<std::uint32_t>(drawn.size() * sizeof(plat::Vertex));
    if (bytes == 0) return 0;
    if (referenceBuffer_ == nullptr || referenceBuffer_->SizeBytes() < bytes) {
      if (referenceBuffer_ != nullptr) referenceBuffer_->Release();
      referenceBuffer_ = d->CreateVertexBuffer(bytes);
    }
    if (referenceSprite_ == nullptr) referenceSprite_ = SoftSprite(d);
    const double cpuStart = CpuMs();
    const double start = NowMs();
    void* data = nullptr;
    referenceBuffer_->Lock(0, bytes, &data);
    std::memcpy(data, drawn.data(), bytes);
    referenceBuffer_->Unlock();
    const plat::RenderStates frameStates = d->States();
    d->BeginScene();
    d->Clear(0xFF000000u);
    SetDefaultRenderStates(d);
    d->SetStreamSource(referenceBuffer_, 0, sizeof(plat::Vertex));
    d->SetFVF(plat::kVertexFormat);
    d->SetTexture(referenceSprite_);
    d->DrawPrimitive(plat::PrimitiveType::TriangleList, 0, static_cast<std::uint32_t>(drawn.size() / 3));
    d->EndScene();
    d->Present();
    d->ReadBackBuffer(sink_);
    const double ms = NowMs() - start;
    cpuMs = CpuMs() - cpuStart;
    ApplyStates(d, frameStates);  // the next frame finds the states its last one left
    return ms;
  }

 private:
  static plat::Texture* SoftSprite(plat::GraphicsDevice* d) {
    plat::Texture* t = d->CreateTexture(64, 64, plat::Usage::Managed);
    plat::LockedRect rect;
    if (t == nullptr || !t->LockRect(rect)) return t;
    for (int y = 0; y < 64; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
      for (int x = 0; x < 64; ++x) {
        const int dx = x - 32, dy = y - 32;
        const int a = std::max(0, 255 - (dx * dx + dy * dy) / 4);
        row[x] = static_cast<std::uint32_t>(a) << 24 | 0xFFFFFFu;
      }
    }
    t->UnlockRect();
    return t;
  }

  HeadlessScreen screen_;
  DeviceContext& context_ = screen_.context;
  RenderResources& resources_ = screen_.resources;
  std::vector<Enemy> records_;
  plat::Image sink_;
  plat::VertexBuffer* referenceBuffer_ = nullptr;
  plat::Texture* referenceSprite_ = nullptr;
};

// Argument 1: the full crowd; 2: the crowd without the rubble; 0: the
// stage's own field alone (its layers, the heroine, what the stage itself
// has spawned, the HUD).
void BM_HeaviestFieldFrame(benchmark::State& state) {
  HeaviestField field;
  int enemies = 0, bullets = 0, rubble = 0;
  std::vector<plat::Vertex> drawn;
  double update = 0, frame = 0, reference = 0, frameCpu = 0, referenceCpu = 0, filled = 0, triangles = 0;
  for (auto _ : state) {
    field.TopUp(static_cast<int>(state.range(0)));
    enemies = Count({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList});
    bullets = Count({g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList, g_EBulletTypeEList});
    rubble = g_DebrisList->Count();
    double u = 0, f = 0, fc = 0, rc = 0;
    field.Frame(drawn, u, f, fc);
    const double r = field.Reference(drawn, rc);
    frameCpu += fc;
    referenceCpu += rc;
    state.SetIterationTime(f / 1e3);
    update += u;
    frame += f;
    reference += r;
    filled += plat::FilledArea(drawn, plat::kScreenWidth, plat::kScreenHeight);
    triangles += static_cast<double>(drawn.size() / 3);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["enemies"] = enemies;
  state.counters["bullets"] = bullets;
  state.counters["rubble"] = rubble;
  state.counters["quads"] = triangles / n / 2;
  state.counters["update_ms"] = update / n;
  state.counters["frame_ms"] = frame / n;
  state.counters["reference_ms"] = reference / n;
  state.counters["frame_x_ref"] = reference > 0 ? frame / reference : 0;
  state.counters["frame_cpu_ms"] = frameCpu / n;
  state.counters["reference_cpu_ms"] = referenceCpu / n;
  state.counters["filled_px"] = filled / n;
  state.counters["screens"] = filled / n / (plat::kScreenWidth * plat::kScreenHeight);
}
BENCHMARK(BM_HeaviestFieldFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace
