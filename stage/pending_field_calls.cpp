#include "stage/pending_field_calls.h"

void SpawnPhotonBurst(const Move&) {}
