// Whole runs replayed: a scripted run of a stage is recorded through the
// frame update, saved as a replay file, chosen from the replay list and
// played back with no key held. The playback must be the run again, frame
// for frame: the same score and life, and the same fingerprint of the
// clocks, the generators, the heroine and every live object each frame.
//
// The fingerprints are also written under the build folder
// (replay-fingerprints/), where scripts/test compares the release build's
// with the sanitizer build's: both builds must play the same game.
#include "core/flow/whole_run_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/test_files.h"

namespace {

using whole_run::RunSpec;
using whole_run::RunTrace;

// The runs: each heroine through stage 1, and one heroine through each
// later stage, each with her own special, difficulty and control type. A
// run goes until the heroine is downed, play ends, or its cap: twenty
// seconds past the boss's arrival.
struct RunCase {
  int stage;
  int heroine;
};

RunSpec SpecOf(const RunCase& c) {
  RunSpec spec;
  spec.stage = c.stage;
  spec.heroine = c.heroine;
  spec.variant = (c.stage + c.heroine) % 2;
  spec.difficulty = (c.stage + c.heroine - 2) % 4 + 1;
  spec.controlType = c.heroine - 1;
  spec.frameCap = packtool::BossSpawnFrame(c.stage) + 1200;
  return spec;
}

void WriteFingerprints(const RunSpec& spec, const RunTrace& trace) {
  const char* bin = std::getenv("QUINTARA_BINARY_DIR");
  if (bin == nullptr) return;
  const std::filesystem::path folder = std::filesystem::path(bin) / "replay-fingerprints";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ofstream out(folder / ("stage" + std::to_string(spec.stage) + "-heroine" + std::to_string(spec.heroine) + ".txt"));
  out << "frames " << trace.fingerprints.size() << " score " << trace.score << " billions " << trace.scoreBillions
      << " life " << trace.life << " state " << trace.endState << "\n";
  // A running hash of every frame, shown once a second of play.
  whole_run::Fingerprint chain;
  for (std::size_t f = 0; f < trace.fingerprints.size(); ++f) {
    chain.Int(static_cast<std::int64_t>(trace.fingerprints[f]));
    if (f % 60 == 59 || f + 1 == trace.fingerprints.size()) {
      char line[64];
      std::snprintf(line, sizeof line, "%zu %016llx\n", f + 1, static_cast<unsigned long long>(chain.value));
      out << line;
    }
  }
}

class WholeRunReplayTest : public ::testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.Entered()); }
  void TearDown() override {
    whole_run::EndRun();
    g_Replay.headers.clear();
    g_Replay.files.clear();
    g_Replay.headerCount = 0;
    RestartReplayRecorder(0);
    ResetGlobalsToInitialValues();
  }
  plat::test::ScratchFolder scratch_;
};

TEST_P(WholeRunReplayTest, PlaybackIsTheRunAgainFrameForFrame) {
  const RunSpec spec = SpecOf(GetParam());
  const RunTrace recorded = whole_run::RecordRun(spec);
  ASSERT_TRUE(recorded.seedFresh) << "the enemy generator was drawn from before play began";
  ASSERT_FALSE(recorded.fingerprints.empty());
  ASSERT_GT(recorded.framesRecorded, 0u);

  // Saved as at the end of a game, then chosen from the list.
  std::memcpy(g_Replay.header.name, "RUN", 4);
  ASSERT_TRUE(SaveReplay(g_Replay));
  whole_run::EndRun();
  ListReplays(g_Replay);
  ASSERT_EQ(g_Replay.headerCount, 1);
  ASSERT_TRUE(PrepareReplayPlayback(g_Replay, 0));
  EXPECT_EQ(g_Replay.header.heroine, spec.heroine);
  EXPECT_EQ(g_Replay.header.arsMagnaVariant, spec.variant);
  EXPECT_EQ(g_Replay.header.difficulty, spec.difficulty);
  EXPECT_EQ(g_Replay.controlType, spec.controlType);
  EXPECT_EQ(g_Replay.seed, static_cast<std::int32_t>(whole_run::kRecordingSeed));
  EXPECT_EQ(g_Replay.frames.size(), recorded.framesRecorded);
  EXPECT_EQ(g_Replay.score, static_cast<std::uint32_t>(recorded.score));

  std::vector<std::uint64_t> played;
  const RunTrace replayed = whole_run::PlayBack(spec.stage, recorded.fingerprints.size(), &played);
  EXPECT_EQ(replayed.score, recorded.score);
  EXPECT_EQ(replayed.scoreBillions, recorded.scoreBillions);
  EXPECT_EQ(replayed.life, recorded.life);
  EXPECT_EQ(replayed.endState, recorded.endState);
  EXPECT_TRUE(g_Replay.frames.empty()) << g_Replay.frames.size() << " recorded frames were not played";
  ASSERT_EQ(played.size(), recorded.fingerprints.size());
  for (std::size_t f = 0; f < played.size(); ++f) {
    ASSERT_EQ(played[f], recorded.fingerprints[f]) << "the playback leaves the run at frame " << f;
  }
  WriteFingerprints(spec, recorded);
}

INSTANTIATE_TEST_SUITE_P(Runs, WholeRunReplayTest,
                         ::testing::Values(RunCase{1, 1}, RunCase{1, 2}, RunCase{1, 3}, RunCase{2, 2},
                                           RunCase{3, 3}, RunCase{4, 1}, RunCase{5, 2}, RunCase{6, 3}),
                         [](const ::testing::TestParamInfo<RunCase>& run) {
                           return "Stage" + std::to_string(run.param.stage) + "Heroine" +
                                  std::to_string(run.param.heroine);
                         });

}  // namespace
