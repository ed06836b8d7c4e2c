/*
 * Adds a frame's points to the score, then pays whatever the new total, the chain count and the
 * play time have earned. FoldPendingScore fixes the order: a score milestone's bonus lands before
 * the high score is compared, so it counts there. g_ScoreMilestone and g_BeatMilestone hold the
 * next milestone due, and one call pays at most one from each table, leaving the rest to later
 * frames.
 */
#include "flow/score_fold.h"

#include <array>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/random.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "sound/sound_manager.h"
#include "world/beat.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

constexpr std::uint64_t kBillion = kScoreBillion;
constexpr int kMilestoneChannel = 16;
constexpr int kRandomClip = kMilestoneRandomClip;

// The score part is compared without its billions: 0 billion and 10,000,000 reaches the first
// milestone by score, 1 billion and 5 points by the billions.
bool Reached(const ScoreMilestone& m, const PlayerDate& p) {
  return p.scoreBillions >= m.billions || (m.score != 0 && p.score >= m.score);
}

// Draws from g_Random only when the milestone has no fixed clip, so a silent or fixed one leaves
// the random sequence alone.
int ClipOr(int clip, int firstRandom) {
  return clip != kRandomClip ? clip : firstRandom + static_cast<int>(g_Random.Next() % 3u);
}

bool CardComplete(int card) { return g_ArcanaCards[static_cast<std::size_t>(card)].complete != 0; }

void PayScoreMilestone(PlayerDate& p) {
  // Counts from 1, so milestone 1 reads entry 0; after the tenth payment the value is 11 and
  // nothing more is paid.
  if (g_ScoreMilestone < 1 || g_ScoreMilestone > static_cast<int>(kScoreMilestones.size())) return;
  const ScoreMilestone& m = kScoreMilestones[static_cast<std::size_t>(g_ScoreMilestone - 1)];
  if (!Reached(m, p)) return;
  if (m.card >= 0) GrantArcanaPieces(m.card);
  PostEffectRequest(kMilestoneChannel, 3);
  if (m.anyFrame || g_StageFrame > 300) PostVoiceRequest(kHeroineVoiceChannel, 3, ClipOr(m.voice, 24));
  g_ScoreMilestone += 1;
  // The bonus only with the life full; the life is refilled either way.
  if (static_cast<double>(p.life) >= static_cast<double>(g_LifeCeiling) - 0.1) AddScorePoints(m.bonus);
  // Must follow the bonus test, which would otherwise find the life full each time.
  p.life = g_LifeCeiling;
}

void RaiseHighScore(const PlayerDate& p) {
  const auto billions = static_cast<std::uint32_t>(p.scoreBillions);
  const auto score = static_cast<std::uint32_t>(p.score);
  if (billions > g_HiScoreBillions) {
    g_HiScoreBillions = billions;
    // The lower part is replaced even by a smaller one: 3 billion and 1 beats 2 billion and 6.
    g_HiScore = score;
  } else if (billions == g_HiScoreBillions && score > g_HiScore) {
    g_HiScore = score;
  }
}

void PayBeatMilestone(PlayerDate& p, int beatCount) {
  // Counts from 0, unlike the score milestones; 8 means all are paid.
  if (g_BeatMilestone < 0 || g_BeatMilestone >= static_cast<int>(kBeatMilestones.size())) return;
  const BeatMilestone& m = kBeatMilestones[static_cast<std::size_t>(g_BeatMilestone)];
  if (beatCount < m.count) return;
  PostEffectRequest(kMilestoneChannel, 3);
  PostVoiceRequest(kHeroineVoiceChannel, 3, ClipOr(m.voice, 30));
  if (m.card >= 0) GrantArcanaPieces(m.card);
  g_BeatMilestone += 1;
  g_LifeCeiling += 12.5f;
  p.life = g_LifeCeiling;
}

void GrantPlayTimeCards() {
  // At most one card a call: with both due, the boss-start card waits until the replay-saving card
  // is complete.
  if (g_PlaySeconds >= kReplaySaveSeconds && !CardComplete(kCardReplaySave)) {
    AddArcanaProgress(kArcanaFullPieces, kCardReplaySave, g_ArcanaCards.data());
  } else if (g_PlaySeconds >= kBossStartSeconds && !CardComplete(kCardBossStart)) {
    AddArcanaProgress(kArcanaFullPieces, kCardBossStart, g_ArcanaCards.data());
  }
}

}  // namespace

ScoreFactor PendingScoreFactor(int beatCount, int beatLevel) {
  if (beatCount == 0) return {1, 1};
  switch (beatLevel) {
    case 0:
      return {beatCount, 10};
    case 1:
      return {beatCount, 100};
    case 2:
      return {10 * static_cast<std::int64_t>(beatCount), 100};
    default:
      return {10000, 100};
  }
}

void AddScorePoints(std::uint64_t points) {
  PlayerDate& p = g_PlayerDate;
  p.scoreBillions += static_cast<std::int32_t>(points / kBillion);
  p.score += static_cast<std::int32_t>(points % kBillion);
  // One carry is enough for a score that starts below a billion, as the remainder added is below
  // it too: 999,999,999 + 1 becomes 0 and one more billion.
  if (p.score > 999999999) {
    p.score -= static_cast<std::int32_t>(kBillion);
    p.scoreBillions += 1;
  }
}

void AddPendingScore() { FoldPendingScore(BeatCount()); }

void FoldPendingScore(int beatCount) {
  PlayerDate& p = g_PlayerDate;
  const ScoreFactor f = PendingScoreFactor(beatCount, g_BeatLevel);
  // The product in 64 bits: at the high Beat levels a frame's points times
  // the multiplier no longer fit 32 bits. Adding it `repeats` times is one
  // add of the product times `repeats`.
  const std::uint64_t points =
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.pendingPoints)) * static_cast<std::uint64_t>(f.multiplier);
  AddScorePoints(points * static_cast<std::uint64_t>(f.repeats));
  p.pendingPoints = 0;
  PayScoreMilestone(p);
  RaiseHighScore(p);
  PayBeatMilestone(p, beatCount);
  GrantPlayTimeCards();
}

void GrantArcanaPieces(int card) {
  if (g_PracticeMode != 0) return;
  if (g_ReplayPlaying != 0 && g_ReplayCollects == 0) return;
  if (g_ContinuesLeft != g_ContinueAllowance) return;
  static constexpr int kPieces[4] = {64, 128, 256, 512};
  if (g_Difficulty < 1 || g_Difficulty > 4) return;
  AddArcanaProgress(kPieces[g_Difficulty - 1], card, g_ArcanaCards.data());
}
