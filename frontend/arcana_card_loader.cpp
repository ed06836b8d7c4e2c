/*
 * Goes through the cards once, emptying the slot of an incomplete card and loading a picture for a
 * complete one, then sets a flag that the pass is over.
 */
#include "frontend/arcana_card_loader.h"

#include <cstdio>
#include <mutex>

#include "core/asset_loader.h"
#include "core/globals.h"

plat::Texture* g_ArcanaCardTextures[kArcanaCardCount] = {};

void ArcanaCardLoadThread() {
  PackSession session;
  session.SetFolder("arcana");
  for (int n = 1; n <= kArcanaCardCount; ++n) {
    plat::Texture** slot = &g_ArcanaCardTextures[n - 1];
    bool complete = false;
    {
      // Held for one card's check and let go before its file is loaded, so the pass does not keep
      // the lock throughout.
      std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
      complete = g_ArcanaCards[static_cast<std::size_t>(n - 1)].complete != 0;
      if (!complete) ReleaseTextureSlot(slot);
    }
    if (!complete) continue;
    // The name carries no colour depth: the cards are always 32-bit.
    char name[64];
    std::snprintf(name, sizeof name, "32_MARCANA_TEXTURE_NUM%d.dds", n);
    LoadTexture(session.Manager(), name, slot);
  }
  std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
  g_ArcanaCardsLoaded = 1;
}

void ReleaseArcanaCardTextures() {
  std::lock_guard<decltype(g_UpdateLock)> hold(g_UpdateLock);
  ReleaseTextureSlots(g_ArcanaCardTextures, kArcanaCardCount);
}
