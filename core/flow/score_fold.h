// The score fold at the end of every play frame: the points collected in
// the frame, multiplied by the Beat, go into the two-part score; the score
// and Beat milestones refill the life and pay bonuses, cards and voices;
// the high score follows; long play earns two cards.
#pragma once

#include <cstdint>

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
