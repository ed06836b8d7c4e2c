// Minor Arcana earned by beating boss forms and by clearing the game: the
// pieces of a form's card (fewer after a special or a hit in that form, and
// on easier difficulties) and the whole cards of a clear.
#pragma once

// Progress on `card` for a form beaten (every form but the first, and the
// stage-6 mid-boss). Nothing in practice play, during a replay that may not
// collect, or once a continue has been used; otherwise 512 pieces, 64 after
// a special in the form, an eighth after a hit, then by difficulty.
void GrantArcanaProgress(int card);
// The pieces such a grant gives: difficulty 1..4 and the form's two flags.
int FormArcanaPieces(int difficulty, bool specialUsed, bool hitTaken);

// The whole cards of the game's clear (right after the last form's grant):
// the heroine's card of the difficulty, the difficulty's set card once all
// three heroines hold theirs, then, without a continue, the no-continue card
// and, never hit in the game, the no-hit card.
void GrantStageClearArcana();

// The card each stage's boss earns as its forms 1, 2 and 3 end (form 0
// earns none); each stage's last form (stages 1 to 3 have no form 3).
inline constexpr int kBossFormCards[6][3] = {{14, 52, 0}, {18, 37, 0}, {48, 16, 0},
                                             {34, 22, 8}, {24, 5, 3},  {1, 7, 31}};
inline constexpr int kBossLastForm[6] = {2, 2, 2, 3, 3, 3};
// The stage-6 mid-boss's card.
inline constexpr int kMidBossCard = 4;

// The cards of the game's clear by difficulty 1..4: the heroine cards
// [heroine 1..3], the set card, the no-continue card and the no-hit card.
struct ClearCards {
  int heroine[3];
  int set;
  int noContinue;
  int noHit;
};
inline constexpr ClearCards kClearCards[4] = {
    {{0, 15, 29}, 43, 45, 46},
    {{2, 17, 32}, 11, 13, 40},
    {{9, 19, 35}, 27, 54, 12},
    {{10, 20, 36}, 39, 25, 55},
};
