// Golden frames of the stage enemies' looks, headless, with test
// pictures: a ring per picture, its colour by series and frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/renderer.h"
#include "enemy/centipede.h"
#include "enemy/knight.h"
#include "enemy/stage_enemy_test_support.h"
#include "platform/golden_frame.h"
#include "platform/image.h"

namespace {

// A 32 x 32 picture: a ring of the colour (`bar` a bar fading to its long
// edges instead), with a notch on its right so that mirroring shows.
plat::Texture* MakeRingPicture(plat::GraphicsDevice* device, std::uint32_t rgb, bool bar) {
  plat::Texture* tex = device->CreateTexture(32, 32, plat::Usage::Managed);
  plat::LockedRect rect;
  if (!tex || !tex->LockRect(rect)) return tex;
  for (int y = 0; y < 32; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rect.bits) + y * rect.pitch);
    for (int x = 0; x < 32; ++x) {
      const float dx = (static_cast<float>(x) - 15.5f) / 16.0f;
      const float dy = (static_cast<float>(y) - 15.5f) / 16.0f;
      float a = 0.0f;
      if (bar) {
        a = 1.0f - std::fabs(dy);
      } else {
        const float d = std::sqrt(dx * dx + dy * dy);
        a = d < 1.0f && d > 0.45f ? 1.0f : (d <= 0.45f ? 0.35f : 0.0f);
        if (dx > 0.5f && std::fabs(dy) < 0.15f) a = 0.0f;
      }
      row[x] = static_cast<std::uint32_t>(a * 255.0f) << 24 | rgb;
    }
  }
  tex->UnlockRect();
  return tex;
}

class StageEnemiesDrawTest : public StageEnemyTest {
 protected:
  void SetUp() override {
    fakePictures_ = false;
    StageEnemyTest::SetUp();
    headless_ = plat::MakeHeadlessDevice();
    ASSERT_TRUE(headless_) << "no headless device";
    context_.window = headless_.window.get();
    context_.device = std::move(headless_.device);
    ASSERT_TRUE(RenderResources::Create(resources_, context_.Get()));
    const std::uint32_t colours[] = {0xFF6060, 0x60FF60, 0x6060FF, 0xFFFF60, 0xFF60FF, 0x60FFFF, 0xFFA040,
                                     0xA0A0FF, 0xFFFFFF, 0xC0C0C0, 0x80FF80, 0xFF8080, 0x8080FF, 0xFFC0C0};
    for (const SeriesName& s : Series()) {
      for (int k = 0; k < s.count; ++k) {
        const bool bar = s.slots == &g_GeneralLaserTexture || s.slots == &g_AttackIconTexture;
        s.slots[k] = MakeRingPicture(context_.Get(), colours[k % 14], bar);
        made_.push_back(s.slots[k]);
      }
    }
  }
  void TearDown() override {
    for (plat::Texture* t : made_) t->Release();
    RenderResources::Release(resources_);
    StageEnemyTest::TearDown();  // the objects go before the device; the slots are cleared
    context_.device.reset();
    headless_.window.reset();
  }
  // Every list updated `frames` times, then drawn in the field's order.
  plat::Image Frame(int frames) {
    const std::vector<TaskList*> lists = {g_EnemyTypeFList, g_PartitionList, g_EnemyTypeAList, g_EnemyTypeBList,
                                          g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList, g_MirrorThorezList,
                                          g_WaterList};
    plat::GraphicsDevice* device = context_.Get();
    for (int f = 0; f < frames; ++f) {
      for (TaskList* list : lists) list->UpdateAll();
      // The looks advance once a drawn frame.
      device->BeginScene();
      SetDefaultRenderStates(device);
      for (TaskList* list : lists) list->DrawAll(context_, resources_);
      device->EndScene();
    }
    device->BeginScene();
    device->Clear(0xFF101020u);
    SetDefaultRenderStates(device);
    for (TaskList* list : lists) list->DrawAll(context_, resources_);
    device->EndScene();
    plat::Image image;
    EXPECT_TRUE(device->ReadBackBuffer(image));
    return image;
  }
  // The list moved by the stage loop's routine and drawn `frames` times,
  // then drawn once more on a cleared frame and compared.
  // `stepLooks`: what the frame's update turns after the moves, for the
  // draw to show.
  void ExpectMovedGolden(TaskList* list, int (*move)(Task*), int frames, const std::string& golden,
                         void (*stepLooks)() = nullptr) {
    plat::GraphicsDevice* device = context_.Get();
    for (int f = 0; f <= frames; ++f) {
      if (f < frames) {
        for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) move(t);
      }
      if (stepLooks != nullptr) stepLooks();
      device->BeginScene();
      if (f == frames) device->Clear(0xFF101020u);
      SetDefaultRenderStates(device);
      list->DrawAll(context_, resources_);
      device->EndScene();
    }
    plat::Image image;
    ASSERT_TRUE(device->ReadBackBuffer(image));
    const plat::GoldenResult r = plat::CompareWithGolden(image, plat::SourcePath("enemy/testdata/" + golden + ".png"));
    EXPECT_TRUE(r.ok) << r.message;
  }
  Enemy& Record(float x, float y, int kind, float size) {
    records_.push_back(std::make_unique<Enemy>(StillRecord(x, y)));
    Enemy& e = *records_.back();
    e.kind = static_cast<std::int8_t>(kind);
    e.size = size;
    e.colour = static_cast<std::int32_t>(0xFFFFFFFFu);
    return e;
  }

  plat::HeadlessDevice headless_;
  DeviceContext context_;
  RenderResources resources_;
  std::vector<plat::Texture*> made_;
  std::vector<std::unique_ptr<Enemy>> records_;
};

TEST_F(StageEnemiesDrawTest, StageFourCrystalsObstaclesAChargeAndTheMirrorImage) {
  g_Stage = 4;
  PlaceHeroine(320.0f, 470.0f);
  Make<EnemyTypeF>(Record(120.0f, 60.0f, 5, 1.0f));    // upright along the top
  Make<EnemyTypeF>(Record(120.0f, 400.0f, 5, 0.9f));   // hanging along the bottom
  Make<EnemyTypeE>(Record(300.0f, 150.0f, 4, 1.0f));   // a large crystal glowing
  Enemy& medium = Record(520.0f, 120.0f, 4, 0.7f);     // a medium one half faded in
  medium.colour = static_cast<std::int32_t>(0xFF40FFFFu);
  Make<EnemyTypeE>(medium);
  Enemy& charger = Record(320.0f, 330.0f, 0, 1.0f);    // a matryoshka starting a charge
  charger.charge[0] = 1;
  Make<EnemyTypeA>(charger);
  Enemy& illusory = Record(470.0f, 330.0f, 1, 0.6f);   // an illusory bear
  illusory.illusory = 1;
  Make<EnemyTypeB>(illusory);
  Make<MirrorThorez>(Record(560.0f, 400.0f, 10, 1.0f));
  const plat::Image image = Frame(3);
  const plat::GoldenResult golden =
      plat::CompareWithGolden(image, plat::SourcePath("enemy/testdata/golden_stage_enemies_4.png"));
  EXPECT_TRUE(golden.ok) << golden.message;
}

TEST_F(StageEnemiesDrawTest, StageFiveGimmickBarrierBatteryAndWater) {
  g_Stage = 5;
  g_StageFrame = 0;  // nothing drifts
  PlaceHeroine(320.0f, 470.0f);
  Enemy& gimmick = Record(320.0f, 300.0f, 5, 1.0f);
  gimmick.speedLimit[0] = 8.0f;
  gimmick.durability = 30.0f;
  Make<EnemyTypeF>(gimmick);
  gimmick.durability = 15.0f;  // worn halfway: the overlay turns bluer
  Enemy& battery = Record(120.0f, 420.0f, 2, 1.0f);
  battery.fireTime[0][9] = 50;
  auto* b = Make<EnemyTypeC>(battery);
  b->animCounter = 125;  // firing upwards
  Make<Water>(Record(0.0f, 0.0f, 7, 1.0f));
  g_QualityLevel = 2;  // no flames: they are the effects' own
  const plat::Image image = Frame(1);
  const plat::GoldenResult golden =
      plat::CompareWithGolden(image, plat::SourcePath("enemy/testdata/golden_stage_enemies_5.png"));
  EXPECT_TRUE(golden.ok) << golden.message;
}

// A centipede weaving after the heroine: the head's pictures, the body's
// and the tail's, each square turned to its segment's heading.
TEST_F(StageEnemiesDrawTest, StageFiveCentipedeSnakes) {
  g_Stage = 5;
  g_GameState = GameState::BossBattle;  // no partition wait
  pools_.push_back(std::make_unique<TaskList>(static_cast<int>(sizeof(Centipede)), 12));
  g_CentipedeList = pools_.back().get();
  globals_.push_back(&g_CentipedeList);
  PlaceHeroine(200.0f, 400.0f);
  Enemy& head = g_ChildEnemyRecords[0];
  head = Record(600.0f, 100.0f, 4, 1.0f);
  head.moveTarget[0] = static_cast<std::int8_t>(MoveTarget::Homing);
  head.moveShape[0] = {static_cast<std::int8_t>(MoveShape::Meander), static_cast<std::int8_t>(MoveShape::None)};
  head.speed[0] = 2.0f;
  head.acceleration[0] = 3.0f;  // the turn rate
  head.longRadius[0][0] = 40.0f;  // a wave of 90 frames
  head.shortRadius[0][0] = 40.0f;
  head.inUse = 1;
  ASSERT_TRUE(MakeCentipedeChain(head));
  ExpectMovedGolden(g_CentipedeList, MoveCentipede, 150, "golden_centipede_5", StepCentipedeLooks);
}

// Two knights mid-swing, one facing each way: the body, and the sword 170
// pixels out on its side; a third charging, with its narrowed aura.
TEST_F(StageEnemiesDrawTest, StageSixKnightsSwing) {
  g_Stage = 6;
  pools_.push_back(std::make_unique<TaskList>(static_cast<int>(sizeof(Knight)), 4));
  g_KnightList = pools_.back().get();
  globals_.push_back(&g_KnightList);
  PlaceHeroine(320.0f, 170.0f);
  for (const auto& [x, y] : {std::pair{470.0f, 90.0f}, std::pair{170.0f, 250.0f}}) {
    Enemy& r = Record(x, y, 5, 1.0f);
    r.fireTime[0][kKnightSwordCell] = 1;
    ::new (Knight::PoolTake()) Knight(r);
  }
  Enemy& charger = Record(470.0f, 400.0f, 5, 1.0f);
  charger.charge[0] = 1;
  ::new (Knight::PoolTake()) Knight(charger);
  ExpectMovedGolden(g_KnightList, MoveKnight, 28, "golden_knights_6");
}

}  // namespace
