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
