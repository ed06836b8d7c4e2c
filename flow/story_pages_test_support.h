// Test support: the story's pages as a player sees them. A watcher notes
// each page the moment it is shown, with the state and stage it is shown
// in, and any stand it draws whose picture is not loaded; the generated
// pack's script of a scene gives the pages it should be.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/asset_tables.h"
#include "core/game_state.h"
#include "novel/letter.h"
#include "novel/novel_page.h"
#include "novel/novel_scripts.h"
#include "novel/story_scenes.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "tools/story_texts.h"

namespace story_pages {

struct SeenPage {
  int state;
  int stage;
  int index;
  std::string line;
  bool operator==(const SeenPage&) const = default;
  friend void PrintTo(const SeenPage& p, std::ostream* os) {
    *os << "state " << p.state << ", stage " << p.stage << ", page " << p.index << " (" << p.line.size()
        << " bytes)";
  }
};

inline bool SceneState(int s) { return s == 4 || s == 7 || s == 9 || s == 30; }

inline std::string FirstLine(const NovelPage& page) { return page.text[0]; }

// Notes each page as it comes up in a scene's state.
class PageWatcher {
 public:
  void Look() {
    const int s = CurrentState();
    if (!SceneState(s) || !LetterRunning()) return;
    const auto* letter = static_cast<const Letter*>(g_LetterList->First());
    if (letter == last_ && letter->pageIndex == lastIndex_) return;
    pages.push_back({s, g_Stage, letter->pageIndex, FirstLine(*letter->page)});
    for (const StandRow& row : letter->page->stands) {
      if (row.character == 0 || row.picture == 10) continue;
      const bool known = row.character >= 1 && row.character <= 7 && row.picture >= 0 && row.picture <= 5;
      if (!known || g_StandTextures[row.character - 1][row.picture] == nullptr) {
        unloadedStands.push_back("state " + std::to_string(s) + " stage " + std::to_string(g_Stage) + " page " +
                                 std::to_string(letter->pageIndex) + ": character " + std::to_string(row.character) +
                                 " picture " + std::to_string(row.picture));
      }
    }
    last_ = letter;
    lastIndex_ = letter->pageIndex;
  }
  std::vector<SeenPage> pages;
  // Stands a shown page draws whose picture is not loaded at that moment.
  std::vector<std::string> unloadedStands;

 private:
  const Letter* last_ = nullptr;
  int lastIndex_ = -1;
};

// Line 1 of each page of a generated script, as the game's parser reads it.
inline std::vector<std::string> ScriptLines(packtool::SceneKind kind, int heroine, int stage) {
  const std::string text = packtool::MakeNovelScript(kind, heroine, stage);
  int32_t count = 0;
  NovelPage* pages = ParseNovelScript(&count, text.data(), text.size());
  std::vector<std::string> lines;
  for (int p = 0; p < count; ++p) lines.push_back(FirstLine(pages[p]));
  DeleteNovelPages(pages, count);
  return lines;
}

// The pages of a scene as they should be seen: the first `count` of them
// (all when negative), shown in `state` during stage `stage`.
inline void AddScene(std::vector<SeenPage>& out, int state, packtool::SceneKind kind, int heroine, int stage,
                     int count = -1) {
  const std::vector<std::string> lines = ScriptLines(kind, heroine, stage);
  const int n = count >= 0 ? count : static_cast<int>(lines.size());
  for (int i = 0; i < n; ++i) out.push_back({state, stage, i, lines[static_cast<std::size_t>(i)]});
}

}  // namespace story_pages
