#include "world/effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/renderer.h"
#include "stage/field_effects_fixture.h"

namespace {

class EffectsTest : public FieldEffectsTest {};

template <class T>
std::vector<T*> All(TaskList* list) {
  std::vector<T*> out;
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) out.push_back(static_cast<T*>(t));
  return out;
}

QuadCorners Box(float l, float t, float r, float b) { return RectCorners(l, r, t, b); }

TEST_F(EffectsTest, AChainedExplosionMakesALineOfItsChainCountThenEnds) {
  for (int chain : {1, 4}) {
    SCOPED_TRACE(chain);
    g_ExplosionList->Clear();
    MakeExplosion(Box(100, 100, 164, 164), chain, 0);
    // A child made in a walk is updated in the same walk: every explosion
    // shows frame 1 once.
    int made = 0;
    int frames = 0;
    for (; frames < 100 && !g_ExplosionList->Empty(); ++frames) {
      g_ExplosionList->UpdateAll();
      for (Explosion* e : All<Explosion>(g_ExplosionList)) {
        if (e->frame != 1) continue;
        ++made;
        // Within a quarter of the box width of the box it came from.
        EXPECT_NEAR(e->corners.corner[0].x, 100.0f, 16.0f * chain);
      }
    }
    EXPECT_EQ(made, chain);
    // Each child comes 0 to 9 frames after its parent; each lives 16.
    EXPECT_LE(frames, 16 + 10 * (chain - 1));
  }
}

// Explosions are as long as the quality level makes them, which a replay
// does not keep: none of them, nor their chains, draws from the enemies'
// generator.
TEST_F(EffectsTest, NoExplosionDrawsFromTheEnemiesGenerator) {
  for (int type : {0, 1, 2, 3}) {
    for (int chain : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " chain " << chain);
      g_ExplosionList->Clear();
      g_EnemyRandom.Seed(1234);
      MakeExplosion(Box(100, 100, 164, 164), chain, type);
      for (int f = 0; f < 100 && !g_ExplosionList->Empty(); ++f) g_ExplosionList->UpdateAll();
      EXPECT_EQ(g_EnemyRandom.Next(), NextAfter(1234, 0));
    }
  }
}

TEST_F(EffectsTest, AChainedExplosionShowsTheFirstTwoPicturesEightFramesEach) {
  MakeExplosion(Box(0, 0, 8, 8), 1, 0);
  auto* e = static_cast<Explosion*>(g_ExplosionList->First());
  EXPECT_EQ(e->x, 8.0f);  // its top-right corner
  std::vector<int> pictures;
  while (!g_ExplosionList->Empty()) {
    pictures.push_back(e->frame / 8);
    g_ExplosionList->UpdateAll();
  }
  ASSERT_EQ(pictures.size(), 16u);
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), 0), 8);
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), 1), 8);
}

TEST_F(EffectsTest, AShardFliesAtLeast200PixelsAwayAndFades) {
  MakeExplosion(Box(300, 200, 340, 240), 1, 1);
  auto* shard = static_cast<Explosion*>(g_ExplosionList->First());
  const int life = shard->frame;
  EXPECT_GE(life, 30);
  EXPECT_LE(life, 39);
  EXPECT_NEAR(shard->dirX * shard->dirX + shard->dirY * shard->dirY, 1.0f, 1e-5f);
  int updates = 0;
  while (!g_ExplosionList->Empty()) {
    g_ExplosionList->UpdateAll();
    ++updates;
  }
  EXPECT_EQ(updates, life);
}

TEST_F(EffectsTest, AHitSparkOfFiveGenerationsLeavesALineOfGrowingSparksAlongItsFacing) {
  MakeHitEffect(200, 200, 5, 1, 40.0f, 0);
  std::vector<float> sizes;
  for (int frame = 0; frame < 80; ++frame) {
    g_HitEffectList->UpdateAll();
    for (HitEffect* h : All<HitEffect>(g_HitEffectList)) {
      if (h->frame == 1) sizes.push_back(h->halfSize);  // once each
      EXPECT_GE(h->x, 200.0f);  // toward +x
    }
  }
  EXPECT_EQ(sizes, (std::vector<float>{16, 20, 24, 28, 32}));
  MakeHitEffect(200, 200, 1, 1, 40.0f, 0);
  for (int frame = 0; frame < 13; ++frame) g_HitEffectList->UpdateAll();
  EXPECT_TRUE(g_HitEffectList->Empty());
}

// A spread below the divisors' bound places the followers without a
// random offset instead of dividing by zero.
TEST_F(EffectsTest, ASparkOfATinySpreadStillMakesItsFollowers) {
  for (int kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    g_HitEffectList->Clear();
    MakeHitEffect(100, 100, 3, 1, 1.0f, kind);
    for (int frame = 0; frame < 40; ++frame) g_HitEffectList->UpdateAll();
    EXPECT_TRUE(g_HitEffectList->Empty());
  }
  g_HitEffectList->Clear();
  MakeHitEffect(100, 100, 2, 0, 0.0f, 2);
  auto* first = static_cast<HitEffect*>(g_HitEffectList->First());
  first->countdown = 0;
  g_HitEffectList->UpdateAll();
  const std::vector<HitEffect*> sparks = All<HitEffect>(g_HitEffectList);
  ASSERT_EQ(sparks.size(), 2u);
  EXPECT_EQ(sparks[1]->x, 100.0f);
  EXPECT_EQ(sparks[1]->y, 100.0f);
}

TEST_F(EffectsTest, ADamageNumberShowsItsLastFourDigitsRisesHoldsAndDrifts) {
  struct Case {
    int damage;
    std::vector<int> digits;
  };
  for (const Case& c : {Case{7, {0, 0, 0, 7}}, Case{12345, {2, 3, 4, 5}}, Case{10000, {0, 0, 0, 0}}}) {
    g_DamageEffectList->Clear();
    MakeDamageEffect(c.damage, 100, 100, 1, 2, 10, 9);
    auto* d = static_cast<DamageEffect*>(g_DamageEffectList->First());
    EXPECT_EQ(std::vector<int>(d->digits, d->digits + 4), c.digits);
  }
  HeroineAt(0, 0);  // left of it: it drifts right
  const float startY = static_cast<DamageEffect*>(g_DamageEffectList->First())->centreY;
  auto* d = static_cast<DamageEffect*>(g_DamageEffectList->First());
  for (int i = 0; i < 11; ++i) g_DamageEffectList->UpdateAll();
  EXPECT_EQ(d->centreY, startY - 22.0f);
  EXPECT_EQ(d->phase, 1);
  EXPECT_EQ(d->alpha, 1.0f);
  const float heldX = d->centreX;
  for (int i = 0; i < 10; ++i) g_DamageEffectList->UpdateAll();
  EXPECT_EQ(d->phase, 2);
  EXPECT_EQ(d->centreX, heldX);
  int more = 0;
  while (!g_DamageEffectList->Empty()) {
    g_DamageEffectList->UpdateAll();
    ++more;
  }
  EXPECT_EQ(more, 40);
}

// A spread too small for its divisor gives no offset.
TEST_F(EffectsTest, ADamageNumberOfATinyTargetSitsOnIt) {
  MakeDamageEffect(5, 50, 60, 1, 1, 0.5f, 2.0f);
  auto* d = static_cast<DamageEffect*>(g_DamageEffectList->First());
  EXPECT_EQ(d->centreX, 50.0f);
  EXPECT_EQ(d->centreY, 62.0f);
  // A target made without durability shows the colour of no ratio.
  MakeDamageEffect(5, 50, 60, -3, 0, 10, 9);
  d = static_cast<DamageEffect*>(g_DamageEffectList->First()->next);
  EXPECT_EQ(d->red, 1.0f);
  EXPECT_EQ(d->blue, 0.0f);
}

TEST_F(EffectsTest, ColoursPackAtDrawTime) {
  // A component of 1 or more is 255, of 0 or less 0, else value x 255 + 0.5.
  MakeDamageEffect(1, 0, 0, 0, 1, 10, 9);   // ratio 0
  MakeDamageEffect(1, 0, 0, 1, 1, 10, 9);   // ratio 1
  MakeDamageEffect(1, 0, 0, 1, 2, 10, 9);   // ratio 0.5
  std::vector<std::uint32_t> packed;
  for (DamageEffect* d : All<DamageEffect>(g_DamageEffectList)) {
    packed.push_back(PackArgb(d->red, d->green, d->blue, 1.0f));
  }
  EXPECT_EQ(packed, (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF004DFFu, 0xFF802680u}));
  // A flame fades from 0.8 by 0.01 a frame, stored at its draw.
  MakePhotonParticle(0, 0, 0, 0.0f);
  auto* p = static_cast<PhotonParticle*>(g_PhotonParticleList->First());
  DeviceContext none;
  RenderResources resources;
  p->Draw(none, resources);
  EXPECT_EQ(PackArgb(p->red, p->green, p->blue, p->alpha), 0xCCFFFFFFu);
  p->frame = 80;
  p->Draw(none, resources);
  EXPECT_EQ(PackArgb(p->red, p->green, p->blue, p->alpha), 0x00FFFFFFu);
}

TEST_F(EffectsTest, WhileTimeStandsGlaresParticlesAndExplosionsWaitButSparksAndNumbersGoOn) {
  MakeCrossGlare(100, 100, 0, 1.0f);
  MakePhotonParticle(100, 100, 90, 3.0f);
  MakeExplosion(Box(0, 0, 20, 20), 2, 0);
  MakeShotEffect(100, 100, 0, 2.0f);
  MakeDamageEffect(3, 100, 100, 1, 1, 10, 9);
  g_TimeStep = 0;
  for (TaskList* l : {g_CrossGlareList, g_PhotonParticleList, g_ExplosionList, g_ShotEffectList, g_DamageEffectList}) {
    l->UpdateAll();
    l->UpdateAll();
  }
  EXPECT_EQ(static_cast<CrossGlare*>(g_CrossGlareList->First())->x, 100.0f);
  EXPECT_EQ(static_cast<CrossGlare*>(g_CrossGlareList->First())->frame, 0);
  EXPECT_EQ(static_cast<PhotonParticle*>(g_PhotonParticleList->First())->y, 100.0f);
  EXPECT_EQ(static_cast<Explosion*>(g_ExplosionList->First())->frame, 0);
  EXPECT_EQ(static_cast<ShotEffect*>(g_ShotEffectList->First())->x, 104.0f);
  EXPECT_EQ(static_cast<DamageEffect*>(g_DamageEffectList->First())->frame, 2.0f);
}

TEST_F(EffectsTest, APhotonBurstTakesFiveDrawsAParticleAndNoneAboveQualityOne) {
  MakeCrossGlare(50, 60, 0, 0.0f);  // any object with a position
  const Move& around = *static_cast<Move*>(g_CrossGlareList->First());
  struct Case {
    int quality;
    int particles;
  };
  for (const Case& c : {Case{0, 50}, Case{1, 10}, Case{2, 0}, Case{3, 0}}) {
    SCOPED_TRACE(c.quality);
    g_PhotonParticleList->Clear();
    g_QualityLevel = c.quality;
    g_Random.Seed(9);
    SpawnPhotonBurst(around);
    EXPECT_EQ(g_PhotonParticleList->Count(), c.particles);
    EXPECT_EQ(g_Random.Next(), NextAfter(9, 5 * c.particles));
  }
  // The draws are made even when the pool has no room.
  g_QualityLevel = 0;
  while (g_PhotonParticleList->Take() != nullptr) {
  }
  g_Random.Seed(9);
  SpawnCutBurst(0, 0);
  EXPECT_EQ(g_Random.Next(), NextAfter(9, 7 * 5));
}

}  // namespace
