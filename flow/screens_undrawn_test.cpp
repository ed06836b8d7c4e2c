// The screens around the game move on by the update alone: each leaves at
// the same frame whether its frames are drawn or not (a hidden window, or
// a late frame of a wipe, draws nothing), and drawing moves none of them.
#include <gtest/gtest.h>

#include <functional>

#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "flow/whole_run_test_fixture.h"
#include "frontend/character_select.h"
#include "frontend/opening_logo.h"
#include "frontend/stage_result.h"
#include "novel/letter.h"
#include "novel/novel_page.h"
#include "world/task_pools.h"

namespace {

struct ScreenCase {
  const char* name;
  std::function<void()> enter;
  std::function<bool()> left;
};

class ScreensUndrawnTest : public whole_run::DrawnProgramTest {
 protected:
  // Frames until the screen is left, each drawn or not; 0 if it is not
  // left within `limit` frames.
  int FramesToLeave(const ScreenCase& c, bool drawn, int limit = 3000) {
    c.enter();
    for (int f = 1; f <= limit; ++f) {
      UpdateFrame();
      if (c.left()) return f;
      if (drawn) Render();
    }
    return 0;
  }
};

// A one-page scene whose page opens with a flash: its text waits for it.
constexpr char kFlashScene[] =
    "#PageNumber1\r\n#Parameta\r\n"
    "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n"
    "00,00,00,00,00,00,00,00\r\n00,00,00,00,00,00,00,00\r\n01,01,00,00,00,00,00,00\r\n"
    "#Text\r\n" "あ" "\r\n#Ruby\r\n#End\r\n";

NovelPage* g_FlashPages = nullptr;
int32_t g_FlashPageCount = 0;

bool FlashPageTyping() {
  return g_LetterList != nullptr && !g_LetterList->Empty() &&
         static_cast<Letter*>(g_LetterList->First())->typing == 1;
}

TEST_F(ScreensUndrawnTest, EachScreenLeavesAtTheSameFrameDrawnOrNot) {
  const ScreenCase cases[] = {
      {"opening logo",
       [] {
         ChangeState(GameState::OpeningLogo, 0, 1);
         g_LogoStep = 1;
       },
       [] { return g_GameState == GameState::Title; }},
      {"title until its prompt waits", [] { ChangeState(GameState::Title, 0, 1); },
       [] { return g_StateCounter == 300; }},
      {"title's prompt pressed",
       [] {
         ChangeState(GameState::Title, 0, 1);
         g_StateCounter = 310;
       },
       [] { return g_GameState == GameState::TitleMenu; }},
      {"heroine select's opening", [] { ChangeState(GameState::CharacterSelect, 0, 1); },
       [] { return g_ScreenPhase == kSelectChoose; }},
      {"stage result",
       [] {
         g_NoNovelMode = 1;
         g_RunContinues = 0;
         ChangeState(GameState::StageResult, 0, 1);
       },
       [] { return g_GameState != GameState::StageResult; }},
      {"a wipe to the heroine select",
       [] {
         ChangeState(GameState::TitleMenu, 0, 1);
         SetTransition(g_Transition, 13, 17, 0, 1, 0);
         BeginTransition(&g_Transition);
       },
       [] { return g_GameState == GameState::CharacterSelect; }},
      {"a scene's page behind its flash",
       [] {
         ChangeState(GameState::PreStageNovel, 0, 1);
         g_ArcanaCardsLoaded = 1;  // no stage loader behind it
         if (g_LetterList != nullptr) g_LetterList->Clear();
         DeleteNovelPages(g_FlashPages, g_FlashPageCount);
         g_FlashPages = ParseNovelScript(&g_FlashPageCount, kFlashScene, sizeof kFlashScene - 1);
         StartScene(g_FlashPages, g_FlashPageCount);
       },
       &FlashPageTyping},
  };
  for (const ScreenCase& c : cases) {
    const int drawn = FramesToLeave(c, true);
    const int undrawn = FramesToLeave(c, false);
    EXPECT_GT(drawn, 1) << c.name;
    EXPECT_EQ(undrawn, drawn) << c.name;
  }
  if (g_LetterList != nullptr) g_LetterList->Clear();
  DeleteNovelPages(g_FlashPages, g_FlashPageCount);
  g_FlashPages = nullptr;
}

// A frame drawn twice shows the same screen: the draw steps nothing.
TEST_F(ScreensUndrawnTest, DrawingAScreenMovesNothing) {
  const GameState states[] = {GameState::OpeningLogo, GameState::Title,         GameState::TitleMenu,
                              GameState::StageSelect, GameState::ExtraMenu,     GameState::CharacterSelect,
                              GameState::StageTitle,  GameState::StageResult};
  for (GameState state : states) {
    ChangeState(state, 0, 1);
    for (int f = 0; f < 30; ++f) UpdateFrame();
    const int counter = g_StateCounter;
    const float fade = g_MenuFade;
    const int phase = g_ScreenPhase;
    const ResultTimers result = CurrentResultTimers();
    for (int f = 0; f < 3; ++f) Render();
    EXPECT_EQ(g_GameState, state) << static_cast<int>(state);
    EXPECT_EQ(g_StateCounter, counter) << static_cast<int>(state);
    EXPECT_EQ(g_MenuFade, fade) << static_cast<int>(state);
    EXPECT_EQ(g_ScreenPhase, phase) << static_cast<int>(state);
    EXPECT_EQ(CurrentResultTimers().screenStep, result.screenStep) << static_cast<int>(state);
  }
}

}  // namespace
