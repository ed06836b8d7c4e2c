#include "frontend/character_select.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/globals.h"
#include "core/state_commands.h"
#include "frontend/ars_magna_select.h"
#include "frontend/screen_test_fixture.h"
#include "sound/sound_manager.h"

namespace {

void ExpectQuad(const PortraitQuad& actual, const PortraitQuad& expected, const char* what) {
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(actual[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 0.01f) << what << " " << i;
}

TEST(CharacterSelect, PlacesByCarouselIndex) {
  const struct {
    int index, centre, left, right;
  } cases[] = {{0, 1, 2, 3}, {1, 2, 3, 1}, {2, 3, 1, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(HeroineAt(Place::Centre, c.index), c.centre) << c.index;
    EXPECT_EQ(HeroineAt(Place::Left, c.index), c.left) << c.index;
    EXPECT_EQ(HeroineAt(Place::Right, c.index), c.right) << c.index;
  }
  const struct {
    int index, direction, after;
  } turns[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 0}, {0, -1, 2}, {2, -1, 1}, {1, -1, 0}};
  for (const auto& t : turns) EXPECT_EQ(IndexAfterTurn(t.index, t.direction), t.after) << t.index << " " << t.direction;
}

// Twenty frames of a turn bring every portrait onto its next place; the
// per-frame steps add up exactly to the distances between the places.
TEST(CharacterSelect, ATurnLandsOnThePlaces) {
  for (int direction : {1, -1}) {
    std::array<PortraitQuad, 3> quads;
    SetIntroPlaces(quads);
    for (int f = 0; f < 20; ++f) StepTurn(quads, 0, direction);
    const int index = IndexAfterTurn(0, direction);
    ExpectQuad(quads[static_cast<size_t>(HeroineAt(Place::Centre, index) - 1)], PlaceQuad(Place::Centre), "centre");
    ExpectQuad(quads[static_cast<size_t>(HeroineAt(Place::Left, index) - 1)], PlaceQuad(Place::Left), "left");
    ExpectQuad(quads[static_cast<size_t>(HeroineAt(Place::Right, index) - 1)], PlaceQuad(Place::Right), "right");
  }
}

// Phase timeline as the draw moves it: intro 21 frames, a turn 20, the
// chosen heroine 50 (then the special select), back from the special 49.
TEST(CharacterSelect, PhaseTimeline) {
  std::array<PortraitQuad, 3> quads{};
  SelectScreen s;
  int frames = 0;
  while (s.phase == kSelectIntro) {
    AdvanceSelectScreen(s, quads);
    ++frames;
  }
  EXPECT_EQ(frames, 21);
  EXPECT_EQ(s.phase, kSelectChoose);
  EXPECT_EQ(s.counter, 0);
  ExpectQuad(quads[0], PlaceQuad(Place::Centre), "intro");

  // Three turns to the right bring the first heroine back to the centre.
  for (int turn = 0; turn < 3; ++turn) {
    s.phase = kSelectTurn;
    s.direction = 1;
    frames = 0;
    while (s.phase == kSelectTurn) {
      AdvanceSelectScreen(s, quads);
      ++frames;
    }
    EXPECT_EQ(frames, 20);
  }
  EXPECT_EQ(static_cast<int>(s.index), 0);
  ExpectQuad(quads[0], PlaceQuad(Place::Centre), "after three turns");

  s.phase = kSelectChosen;
  frames = 0;
  while (s.phase == kSelectChosen) {
    AdvanceSelectScreen(s, quads);
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(s.phase, kSelectSpecial);
  EXPECT_EQ(s.state, static_cast<int>(GameState::ArsMagnaSelect));

  s.phase = kSelectBack;
  s.counter = 50;
  s.state = static_cast<int>(GameState::CharacterSelect);
  frames = 0;
  while (s.phase == kSelectBack) {
    AdvanceSelectScreen(s, quads);
    ++frames;
  }
  EXPECT_EQ(frames, 49);
  EXPECT_EQ(s.phase, kSelectChoose);
  EXPECT_EQ(s.counter, 0);
}

// While a transition shows the screen nothing moves.
TEST(CharacterSelect, FrozenOutsideItsStates) {
  std::array<PortraitQuad, 3> quads{};
  SetIntroPlaces(quads);
  for (int phase : {kSelectIntro, kSelectTurn, kSelectChosen, kSelectBack}) {
    SelectScreen s{phase, 5, 0.0f, 1, static_cast<int>(GameState::Transition)};
    AdvanceSelectScreen(s, quads);
    EXPECT_EQ(s.phase, phase);
    EXPECT_EQ(s.counter, 5);
  }
  ExpectQuad(quads[1], PlaceQuad(Place::Left), "frozen");
}

TEST(CharacterSelect, PanelFactorsByPhase) {
  const struct {
    int phase, counter;
    float ratings, texts;
  } cases[] = {{kSelectTurn, 7, 1, 0}, {kSelectChoose, 0, 1, 0}, {kSelectChosen, 25, 0.5f, 0.5f},
               {kSelectSpecial, 0, 0, 1}, {kSelectUnderDifficulty, 0, 0, 1}, {kSelectBack, 30, 0, 1}};
  for (const auto& c : cases) {
    const PanelFactors f = PanelFactorsFor(c.phase, c.counter);
    EXPECT_FLOAT_EQ(f.ratings, c.ratings) << c.phase;
    EXPECT_FLOAT_EQ(f.texts, c.texts) << c.phase;
  }
  EXPECT_EQ(RatingsOf(1).speed, 3);
  EXPECT_EQ(RatingsOf(2).shot, 3);
  EXPECT_EQ(RatingsOf(3).cross, 2);
  EXPECT_EQ(ArsMagnaTextsOf(1, 1).latin.text, nullptr);
  EXPECT_NE(ArsMagnaTextsOf(3, 0).latin.text, nullptr);
  EXPECT_FLOAT_EQ(ArsMagnaTextsOf(2, 0).line1.x, 160.0f);
}

// The special's name sits on the ribbon's light bar (196..440) for every
// special: the long ones are moved onto it and made smaller, the others
// stay where they are laid out, give or take a pixel.
TEST(CharacterSelect, EverySpecialsNameFitsTheRibbonsBar) {
  const struct {
    int heroine, column;
    bool moves;
  } cases[] = {{1, 1, true}, {1, 0, true}, {2, 1, false}, {2, 0, false}, {3, 1, true}, {3, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "heroine " << c.heroine << ", column " << c.column);
    const ArsMagnaTexts before = ArsMagnaTextsAsLaidOut(c.heroine, c.column);
    const ArsMagnaTexts t = ArsMagnaTextsOf(c.heroine, c.column);
    const float titleRight = t.title.x + t.title.size * static_cast<float>(t.title.text->Count());
    EXPECT_GE(t.title.x, 196.0f);
    EXPECT_LE(titleRight, 440.01f);
    EXPECT_GE(t.title.size, 12.0f);  // still readable
    if (t.latin.text != nullptr) {
      const float step = t.latin.size / 1.2f;
      const float latinRight = t.latin.x + step * static_cast<float>(t.latin.text->Count() - 1) + t.latin.size;
      EXPECT_GE(t.latin.x, 196.0f);
      EXPECT_LE(latinRight, 440.01f);
      // On one line, the title ends before the Latin name begins.
      if (before.title.y == before.latin.y) {
        EXPECT_LE(titleRight, t.latin.x + 0.01f);
      }
    }
    EXPECT_EQ(t.title.x != before.title.x || t.title.size != before.title.size, c.moves);
    // The white lines under the ribbon are not touched.
    EXPECT_EQ(t.line1.x, before.line1.x);
    EXPECT_EQ(t.line2.size, before.line2.size);
  }
}

// Commands count only in the phases that take them.
TEST(CharacterSelect, CommandsByPhase) {
  ResetGlobalsToInitialValues();
  g_BgmOff = 1;
  g_VoiceOff = 1;
  const struct {
    GameState state;
    int phase;
    std::uint8_t code;
    GameState stateAfter;
    int phaseAfter;
  } cases[] = {
      {GameState::CharacterSelect, kSelectIntro, 0, GameState::CharacterSelect, kSelectIntro},
      {GameState::CharacterSelect, kSelectTurn, 0, GameState::CharacterSelect, kSelectTurn},
      {GameState::CharacterSelect, kSelectChosen, 2, GameState::CharacterSelect, kSelectChosen},
      {GameState::CharacterSelect, kSelectBack, 0, GameState::CharacterSelect, kSelectBack},
      {GameState::CharacterSelect, kSelectChoose, 0, GameState::CharacterSelect, kSelectChosen},
      {GameState::ArsMagnaSelect, kSelectSpecial, 1, GameState::DifficultySelect, kSelectUnderDifficulty},
      {GameState::ArsMagnaSelect, kSelectSpecial, 2, GameState::CharacterSelect, kSelectBack},
  };
  for (const auto& c : cases) {
    ChangeState(GameState::CharacterSelect, 0, 1);
    SetStateDirect(c.state);
    g_ScreenPhase = c.phase;
    std::uint8_t code = c.code;
    OnCommandButton(&code);
    EXPECT_EQ(g_GameState, c.stateAfter) << static_cast<int>(c.state) << " phase " << c.phase;
    EXPECT_EQ(g_ScreenPhase, c.phaseAfter) << static_cast<int>(c.state) << " phase " << c.phase;
  }
  for (int c = 0; c < kSoundChannelCount; ++c) g_SoundRequest[c] = 0;
  ResetGlobalsToInitialValues();
}

using CharacterSelectFrame = frontend_test::ScreenTest;

// The heroine select waiting for a choice: the three portraits with the
// panel block of the heroine in the centre.
TEST_F(CharacterSelectFrame, GoldenChoosing) {
  g_BgmOff = 1;
  ChangeState(GameState::CharacterSelect, 0, 1);
  for (int i = 0; i < 21; ++i) StepCharacterSelectTimers();
  EXPECT_EQ(g_ScreenPhase, kSelectChoose);
  Render();
  EXPECT_EQ(g_ScreenPhase, kSelectChoose);
  ExpectGolden("character_select_choose");
}

}  // namespace
