// After a stall (a busy machine, a slow frame) the frame loop runs the late
// updates back to back to catch up with the clock. Each must read the keys
// as they stood at its own moment: a tap of 80 ms counts for the updates of
// those 80 ms, however late they run, not for every update that happens to
// run while it is down.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/input_devices.h"
#include "flow/frame_loop.h"
#include "flow/whole_run_test_fixture.h"
#include "platform/clock.h"

namespace {

// A key going down or up at a time of the clock; SDL_SCANCODE_UNKNOWN is
// the pad's stick pushed down or let go.
struct KeyAt {
  std::uint32_t atMs;
  SDL_Scancode key;
  bool down;
};

SDL_Joystick* g_Pad = nullptr;

// How the clock runs through the loop's ticks: each frame's drawing takes
// `drawMs`, and the frame drawn at `stallAtMs` or first after it takes
// `stallMs` more.
struct Pace {
  std::uint32_t drawMs = 4;
  std::uint32_t stallAtMs = 0;
  std::uint32_t stallMs = 0;
};

plat::FakeClock* g_Clock = nullptr;
Pace g_Pace;
bool g_Stalled = false;
int g_Updates = 0;
int g_UpdateLimit = 0;
std::vector<float> g_HeroineX;  // after each update

void PushSdl(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

void Update() {
  whole_run::GameFrame();
  g_HeroineX.push_back(g_PlayerDate.position[0]);
  ++g_Updates;
}

void Draw(RenderResources*, DeviceContext*) {
  g_Clock->Advance(g_Pace.drawMs);
  if (!g_Stalled && g_Clock->NowMs() >= g_Pace.stallAtMs && g_Pace.stallMs > 0) {
    g_Stalled = true;
    g_Clock->Advance(g_Pace.stallMs);
  }
}

// The window's message queue as the loop pumps it: a key change is seen
// (and stamped by the input watch) at the first pump at or after its time.
class TimedKeysWindow final : public FrameWindow {
 public:
  explicit TimedKeysWindow(std::vector<KeyAt> keys) : keys_(std::move(keys)) {}
  bool PollEvent(plat::Event& event) override {
    if (next_ < keys_.size() && keys_[next_].atMs <= g_Clock->NowMs()) {
      const KeyAt& k = keys_[next_++];
      event = plat::Event{plat::EventType::Other, 0};
      if (k.key == SDL_SCANCODE_UNKNOWN) {
        SDL_JoystickSetVirtualAxis(g_Pad, 1, k.down ? 32767 : 0);
        SDL_JoystickUpdate();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return true;
      }
      SDL_Event e{};
      e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = k.key;
      PushSdl(e);
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      return true;
    }
    if (g_Updates >= g_UpdateLimit) {
      event = plat::Event{plat::EventType::Quit, 0};
      return true;
    }
    return false;
  }
  bool IsForeground() const override { return true; }
  bool IsMinimizedOrHidden() const override { return false; }

 private:
  std::vector<KeyAt> keys_;
  std::size_t next_ = 0;
};

class StallCatchUpTest : public whole_run::ProgramTest {
 protected:
  void SetUp() override {
    whole_run::ProgramTest::SetUp();
    // SDL drops a pad's events while a window of ours is open without the
    // keyboard focus, which a headless window never has (an earlier test
    // may leave one open).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    g_Clock = &clock_;
    g_Updates = 0;
    g_HeroineX.clear();
  }
  void TearDown() override {
    ReleaseInput();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    g_Clock = nullptr;
    whole_run::ProgramTest::TearDown();
  }

  // The keyboard opened as the game opens it, its window given the focus.
  static void OpenKeyboard() {
    ASSERT_EQ(InitInput(), 0);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = 1;
    PushSdl(focus);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The game's main loop for `updates` updates from the clock's time now,
  // the keys pressed and let go at their times.
  static void RunLoop(int updates, const Pace& pace, std::vector<KeyAt> keys) {
    g_Pace = pace;
    g_Stalled = false;
    g_Updates = 0;
    g_UpdateLimit = updates;
    g_HeroineX.clear();
    g_SecondStart = g_Clock->NowMs();
    g_FrameInSecond = 0;
    TimedKeysWindow window(std::move(keys));
    RunMainLoop(window, nullptr, nullptr, FrameSteps{&Update, &Draw});
    ASSERT_EQ(g_Updates, updates);
    ASSERT_TRUE(g_Stalled || pace.stallMs == 0) << "the stall never came";
  }

  plat::FakeClock clock_{10000};
  plat::ScopedClock useClock_{clock_};
};

// On the title menu, one tap of Down (or of the pad's stick) after a stall
// moves the cursor one row, whatever the stall; the next tap one more.
TEST_F(StallCatchUpTest, ATapAfterAStallMovesTheMenuOneRow) {
  for (const SDL_Scancode down : {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN})
  for (const std::uint32_t stallMs : {0u, 100u, 200u, 300u, 500u}) {
    SCOPED_TRACE(stallMs);
    SCOPED_TRACE(down == SDL_SCANCODE_DOWN ? "Down" : "the stick");
    ChangeState(GameState::TitleMenu, 0, 1);
    OpenKeyboard();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    g_Pad = SDL_JoystickOpen(index);
    ASSERT_NE(g_Pad, nullptr);
    const std::uint32_t t = clock_.NowMs();
    // The stall comes with the frame due at 200 ms (its drawing ends at
    // 204); Down is tapped for 80 ms as the loop comes out of it, while it
    // runs the late updates back to back, and again half a second later.
    // The loop catches up before its second ends (which would drop what is
    // left behind).
    const std::uint32_t tap = t + 204 + stallMs;
    RunLoop(120, Pace{4, t + 200, stallMs},
            {{tap, down, true}, {tap + 80, down, false}, {tap + 500, down, true}, {tap + 580, down, false}});
    // Row 2 (the stage select) is locked: the second row down is row 3.
    EXPECT_EQ(g_MenuCursor, 3);
    EXPECT_EQ(g_GameState, GameState::TitleMenu);
    SDL_JoystickClose(g_Pad);
    g_Pad = nullptr;
    SDL_JoystickDetachVirtual(index);
    ReleaseInput();
  }
}

// A tap made wholly during the stall, seen only as the loop comes out of
// it, still moves the menu one row.
TEST_F(StallCatchUpTest, ATapMadeDuringAStallIsSeenOnce) {
  ChangeState(GameState::TitleMenu, 0, 1);
  OpenKeyboard();
  const std::uint32_t t = clock_.NowMs();
  RunLoop(60, Pace{4, t + 300, 300},
          {{t + 400, SDL_SCANCODE_DOWN, true}, {t + 480, SDL_SCANCODE_DOWN, false}});
  EXPECT_EQ(g_MenuCursor, 1);
}

// In play, Right held through a stall moves the heroine as far as it was
// held: every update stands where it stands in the same game played
// without the stall.
TEST_F(StallCatchUpTest, ADirectionHeldThroughAStallMovesTheHeroineAsFarAsItWasHeld) {
  std::vector<float> paths[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    whole_run::RunSpec spec;
    whole_run::ChooseGame(spec);
    whole_run::ReadStageTable(spec.stage, spec.difficulty);
    StartStage();
    g_EnemyRandom.Seed(whole_run::kRecordingSeed);
    ChangeState(GameState::StagePlay, 0, 1);
    OpenKeyboard();
    const std::uint32_t t = clock_.NowMs();
    // Once she has flown in, Right from 2.5 s to 2.9 s (the due times of
    // ticks 150 and 174); the stall of 250 ms comes in the middle of it,
    // and she is let go while the loop catches up.
    const std::uint32_t stallMs = run == 0 ? 0 : 250;
    RunLoop(200, Pace{4, t + 2600, stallMs},
            {{t + 2500, SDL_SCANCODE_RIGHT, true}, {t + 2900, SDL_SCANCODE_RIGHT, false}});
    paths[run] = g_HeroineX;
    ReleaseInput();
    whole_run::LeaveGame();
  }
  ASSERT_EQ(paths[0].size(), paths[1].size());
  ASSERT_GT(paths[0].back(), paths[0][150]) << "she never moved";
  for (std::size_t i = 0; i < paths[0].size(); ++i) {
    ASSERT_EQ(paths[1][i], paths[0][i]) << "update " << i + 1;
  }
}

}  // namespace
