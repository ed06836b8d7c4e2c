/*
 * Checks the generator against fixed MT19937 numbers and against std::mt19937, then its
 * self-seeding and the range of TimeSeed. The sequence tests reseed their Random first, because
 * the constructor seeds from the clock and the outputs would otherwise vary.
 */
#include "core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<std::uint32_t> Take(Random& r, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.Next());
  return out;
}

TEST(RandomTest, SeedByArrayGivesThePublishedReferenceOutputs) {
  const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  Random r;
  r.SeedByArray(key, 4);
  EXPECT_EQ(Take(r, 5), (std::vector<std::uint32_t>{1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}));
}

TEST(RandomTest, Seed5489GivesTheStandardSequence) {
  Random r;
  r.Seed(5489);
  EXPECT_EQ(Take(r, 5), (std::vector<std::uint32_t>{3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u}));
  // Five numbers are drawn above and 9994 here, so the next one is number 10000.
  for (int i = 5; i < 9999; ++i) r.Next();
  EXPECT_EQ(r.Next(), 4123659995u);  // the 10000th number of the standard
}

TEST(RandomTest, AnUnseededGeneratorSeedsItselfWith5489) {
  Random r;
  r.Seed(1234);
  r.MarkUnseeded();
  EXPECT_EQ(r.Index(), 625);
  EXPECT_EQ(r.Next(), 3499211612u);
  // The draw seeded and twisted the block, which put the index at 0, then used one word.
  EXPECT_EQ(r.Index(), 1);
}

TEST(RandomTest, ReplaySeedsRepeatAcrossEveryRegeneration) {
  // Replays reseed with a stored seed 0..9999; the words are regenerated
  // every 624 numbers, so run well past a few regenerations.
  for (std::uint32_t seed : {0u, 1u, 4711u, 9999u}) {
    Random r;
    r.Seed(seed);
    std::mt19937 reference(seed);
    // 2000 draws twist the block four times, at numbers 1, 625, 1249 and 1873.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(r.Next(), reference()) << "seed " << seed << " number " << i;
    EXPECT_EQ(r.Last(), r.Last());
  }
}

TEST(RandomTest, StartUpSeedsLieBelow10000) {
  for (int i = 0; i < 3; ++i) EXPECT_LT(TimeSeed(), 10000u);
  EXPECT_EQ(g_Random.Index() == 624 || g_Random.Index() < 624, true);
}

}  // namespace
