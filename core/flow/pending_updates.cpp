/*
 * Keeps the staff roll's frame counter and resets it; clearing letters does nothing.
 */
#include "core/flow/pending_updates.h"

int g_StaffRollFrame = 0;
void ZeroEndingCounters() { g_StaffRollFrame = 0; }
void ClearEndingLetters() {}

