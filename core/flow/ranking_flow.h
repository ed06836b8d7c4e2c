// Where the ranking screens lead: the view goes back to the title menu, the
// name entry on to what the end of the game chose, and saves the table.
#pragma once

// Ends the name entry (state 22) or the view (state 23).
void FinishRankingEntry();
