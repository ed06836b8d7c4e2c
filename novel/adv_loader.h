// The story scenes' pictures and the thread that loads them, with the
// scripts of the scenes to come, while the main thread keeps running
// frames (stage title, result tally, pages and wipes).
#pragma once

#include <vector>

#include "core/asset_tables.h"
#include "novel/novel_scripts.h"

namespace plat {
class Texture;
}

// Stands and text windows are the front end's slots (g_StandTextures,
// character 1..7 at index 0..6, picture 0..5; g_AdvPopupWindowTextures,
// styles 0..3): the heroine select shows each heroine's first stand and
// the first window, the only ones the front end loads; a scene loads every
// one it draws itself.
extern plat::Texture* g_AdvClickIcon;
extern plat::Texture* g_AdvNameWindow;
extern plat::Texture* g_AdvBackdrops[3][2];  // slot 1..3: left 512 pixels, right part

// What one scene load does for a request kind (a game state) and stage.
struct AdvLoadPlan {
  bool textures = false;
  int backdrops[3] = {};      // picture number of slots 1..3, 0 none
  int standFile[7] = {};      // file character of characters 1..7, 0 none
  int standPictures[7] = {};  // pictures of each
  std::vector<NovelScriptKind> scripts;
};
AdvLoadPlan PlanAdvLoad(int kind, int stage, int heroine);

// The thread body (core/asset_loader.h starts it): the request kind, stage
// and heroine are read at its start; the pictures are always the 32-bit
// files. Sets g_AdvLoaded at its end; once the loaders are cancelled it
// stops at its next step and publishes nothing.
void AdvLoadThread();

// Releases every scene picture that is loaded.
void ReleaseAdvTextures();
