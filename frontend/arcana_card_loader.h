// The pictures of the complete cards, loaded on a thread of their own when
// the gallery opens and released when it is left.
#pragma once

#include "records/arcana_collection.h"

namespace plat {
class Texture;
}

// Card n's picture in slot n - 1; none for a card that is not complete.
extern plat::Texture* g_ArcanaCardTextures[kArcanaCardCount];

// The loader thread's body: every complete card's picture ("arcana",
// always the 32-bit file), the others' slots emptied; then
// g_ArcanaCardsLoaded.
void ArcanaCardLoadThread();

void ReleaseArcanaCardTextures();
