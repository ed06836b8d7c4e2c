// Where the ranking screens lead: the view goes back to the title menu, the
// name entry on to what the end of the game chose, and saves the table.
#pragma once

// Ends the name entry (state 22) or the view (state 23).
void FinishRankingEntry();

// The end of a game: the table of the game just played is loaded and the
// score tried; 1 when it ranked (the caller enters the name entry).
int InsertRankingScore();
