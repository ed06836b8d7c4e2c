// Where the replay screens lead: a chosen replay starts as a no-novel game
// from stage 1, leaving the list goes back to the title menu, and the end
// of a playback comes back to the list.
#pragma once

// Plays the replay under the list cursor. A file that cannot be played is
// reported and the list stays; an empty list does nothing.
void StartReplay();
// Back to the title menu (the editor's edit page in editor mode); the list
// is dropped and replay mode ends.
void LeaveReplaySelect();
// The end of a playback: back to the replay list, which is live again.
void ReturnFromReplaySave();
