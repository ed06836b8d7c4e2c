/*
 * Turns a beaten boss form or a cleared game into progress on the cards of g_ArcanaCards. One gate
 * on practice play and replays stands in front of both grants, while a used continue stops a
 * form's grant entirely but costs a clear just its last two cards. A form's grant uses up the
 * special and hit flags.
 */
#include "boss/arcana_grants.h"

#include "core/game_state.h"
#include "core/globals.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace {

constexpr int kWholeCard = kArcanaFullPieces;

// No grant in practice play, nor while a replay plays that may not collect.
bool MayCollect() { return g_PracticeMode == 0 && !(g_ReplayPlaying != 0 && g_ReplayCollects == 0); }

bool ContinueUsed() { return g_ContinuesLeft != g_ContinueAllowance; }

void Add(int pieces, int card) { AddArcanaProgress(pieces, card, g_ArcanaCards.data()); }

bool Complete(int card) { return g_ArcanaCards[static_cast<std::size_t>(card)].complete != 0; }

}  // namespace

int FormArcanaPieces(int difficulty, bool specialUsed, bool hitTaken) {
  int pieces = kWholeCard;
  if (specialUsed) pieces = 64;
  // The cuts stack: a special and a hit leave 64 / 8 = 8 pieces, which difficulty 1 brings down to
  // 1, so a grant never reaches 0.
  if (hitTaken) pieces /= 8;
  switch (difficulty) {
    case 1: return pieces / 8;
    case 2: return pieces / 4;
    case 3: return pieces / 2;
    default: return pieces;
  }
}

void GrantArcanaProgress(int card) {
  // Leaving before the flags are cleared means that a refused grant does not use them up.
  if (!MayCollect() || ContinueUsed()) return;
  const bool special = g_SpecialInBoss != 0;
  const bool hit = g_HitInBoss != 0;
  // Both form flags start over with the next form.
  g_SpecialInBoss = 0;
  g_HitInBoss = 0;
  Add(FormArcanaPieces(g_Difficulty, special, hit), card);
}

void GrantStageClearArcana() {
  if (!MayCollect()) return;
  const int d = g_Difficulty;
  if (d < 1 || d > 4) return;
  const ClearCards& cards = kClearCards[d - 1];
  const int heroine = g_PlayerDate.heroine;
  if (heroine >= 1 && heroine <= 3) Add(kWholeCard, cards.heroine[heroine - 1]);
  // This has to follow the heroine's own card, so that the clear which fills the third card earns
  // the set card too.
  if (Complete(cards.heroine[0]) && Complete(cards.heroine[1]) && Complete(cards.heroine[2])) {
    Add(kWholeCard, cards.set);
  }
  if (ContinueUsed()) return;
  Add(kWholeCard, cards.noContinue);
  if (g_HitThisRun == 0) Add(kWholeCard, cards.noHit);
}
