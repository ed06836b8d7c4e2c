// The score fold at the end of every play frame: the points collected in
// the frame, multiplied by the Beat, go into the two-part score; the score
// and Beat milestones refill the life and pay bonuses, cards and voices;
// the high score follows; long play earns two cards.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::uint64_t kScoreBillion = 1000000000;
inline constexpr int kMilestoneRandomClip = -1;

// The score milestones, in the order they are reached.
struct ScoreMilestone {
  int billions;  // reached with at least this many billions ...
  int score;     // ... or this score (0: by the billions alone)
  int card;      // -1: none
  std::uint64_t bonus;
  int voice;     // a clip, or kMilestoneRandomClip: 24, 25 or 26
  bool anyFrame; // the voice also early in the stage
};

inline constexpr std::array<ScoreMilestone, 10> kScoreMilestones = {{
    {1, 10000000, -1, 1000000, kMilestoneRandomClip, false},
    {1, 50000000, -1, 5000000, kMilestoneRandomClip, false},
    {1, 100000000, -1, 10000000, kMilestoneRandomClip, false},
    {1, 0, -1, 100000000, kMilestoneRandomClip, false},
    {10, 0, 30, 1 * kScoreBillion, kMilestoneRandomClip, false},
    {50, 0, 51, 5 * kScoreBillion, kMilestoneRandomClip, false},
    {100, 0, 47, 10 * kScoreBillion, kMilestoneRandomClip, false},
    {500, 0, 50, 50 * kScoreBillion, 27, false},
    {1000, 0, 42, 100 * kScoreBillion, 28, true},
    {2000, 0, 26, 200 * kScoreBillion, 29, true},
}};

// The Beat milestones: the chain count reached.
struct BeatMilestone {
  int count;
  int card;   // -1: none
  int voice;  // a clip, or kMilestoneRandomClip: 30, 31 or 32
};

inline constexpr std::array<BeatMilestone, 8> kBeatMilestones = {{
    {50, -1, kMilestoneRandomClip},
    {100, 28, kMilestoneRandomClip},
    {200, 21, kMilestoneRandomClip},
    {300, 49, kMilestoneRandomClip},
    {400, -1, kMilestoneRandomClip},
    {500, 44, kMilestoneRandomClip},
    {700, -1, kMilestoneRandomClip},
    {777, 41, 33},
}};

// The total play time that earns the replay-saving card and then the
// boss-start card, in seconds.
inline constexpr int kReplaySaveSeconds = 3600;
inline constexpr int kBossStartSeconds = 18000;

// What a frame's points are multiplied by and how often they are added,
// for the Beat's chain count and level.
struct ScoreFactor {
  std::int64_t multiplier = 1;
  int repeats = 1;
};
ScoreFactor PendingScoreFactor(int beatCount, int beatLevel);

// Once per play frame while not paused.
void AddPendingScore();
// The same with the Beat's chain count given.
void FoldPendingScore(int beatCount);

// Adds points to the heroine's score, carrying into the billions.
void AddScorePoints(std::uint64_t points);

// Pieces of one card for a milestone, more on harder difficulties; none in
// single-stage play, in a replay that may not collect, or once a continue
// has been used in the run.
void GrantArcanaPieces(int card);
