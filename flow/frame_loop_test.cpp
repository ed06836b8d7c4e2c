#include "flow/frame_loop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "flow/game_state_machine.h"
#include "core/frame_schedule.h"
#include "core/globals.h"
#include "flow/transition.h"
#include "platform/clock.h"
#include "platform/test_files.h"

namespace {

int g_Updates = 0;
int g_Renders = 0;
std::vector<int> g_UpdateEnabledSeen;

void SpyUpdate() {
  ++g_Updates;
  g_UpdateEnabledSeen.push_back(g_UpdateEnabled);
}
void SpyRender(RenderResources*, DeviceContext*) { ++g_Renders; }
const FrameSteps kSpies{&SpyUpdate, &SpyRender};

class ScriptedWindow;
ScriptedWindow* g_Window = nullptr;  // the window the drivers below post to

class ScriptedWindow final : public FrameWindow {
 public:
  bool PollEvent(plat::Event& event) override {
    if (events.empty()) return queue && queue->PollEvent(event);
    event = events.front();
    events.pop_front();
    ++polled;
    return true;
  }
  bool IsForeground() const override { return foreground; }
  bool IsMinimizedOrHidden() const override { return minimized; }

  std::deque<plat::Event> events;
  bool foreground = true;
  bool minimized = false;
  int polled = 0;
  plat::Window* queue = nullptr;  // a real window's messages after the scripted ones
};

plat::Event Ev(plat::EventType type, int code = 0) {
  plat::Event e;
  e.type = type;
  e.quitCode = code;
  return e;
}

void QuitAfterThirdUpdate() {
  SpyUpdate();
  if (g_Updates == 3) g_Window->events.push_back(Ev(plat::EventType::Quit, 7));
}

void QuitAfterThirdRender(RenderResources*, DeviceContext*) {
  SpyRender(nullptr, nullptr);
  if (g_Renders == 3) g_Window->events.push_back(Ev(plat::EventType::Quit, 0));
}

// Renders, with a way out should the quit never come.
void GuardedRender(RenderResources*, DeviceContext*) {
  if (++g_Renders == 600) g_Window->events.push_back(Ev(plat::EventType::Quit, 99));
}

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    g_GameState = GameState::Title;
    g_Updates = g_Renders = 0;
    g_UpdateEnabledSeen.clear();
    g_Transition.phase = 0;
  }
  void TearDown() override {
    ResetGlobalsToInitialValues();
    g_Transition.phase = 0;
  }
};

TEST_F(FrameLoopTest, TicksEndAtTheirDueTimesAndTheSecondRollsOver) {
  plat::FakeClock clock(5000);
  plat::ScopedClock use(clock);
  g_SecondStart = 5000;
  ScriptedWindow window;
  std::vector<std::uint32_t> due;
  std::vector<std::uint32_t> endedAt;
  for (int i = 0; i < 60; ++i) {
    FrameTick(&window, nullptr, nullptr, kSpies);
    due.push_back(g_FrameDueMs);
    endedAt.push_back(clock.NowMs() - 5000);
  }
  for (int i = 0; i < 60; ++i) {
    const std::uint32_t expected = static_cast<std::uint32_t>((i + 1) * 1000 / 60);
    ASSERT_EQ(due[i], expected) << "tick " << i + 1;
    ASSERT_EQ(endedAt[i], expected) << "tick " << i + 1;
  }
  EXPECT_EQ(std::vector<std::uint32_t>(due.begin(), due.begin() + 6),
            (std::vector<std::uint32_t>{16, 33, 50, 66, 83, 100}));
  EXPECT_EQ(due.back(), 1000u);
  EXPECT_EQ(g_PlaySeconds, 1u);
  EXPECT_EQ(g_FrameInSecond, 0u);
  EXPECT_EQ(g_SecondStart, 6000u);
  EXPECT_EQ(g_Updates, 60);
  EXPECT_EQ(g_Renders, 60);
}

TEST_F(FrameLoopTest, ALongStartUpClosesTheFirstWindowAtOnce) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  g_SecondStart = 0;
  clock.Set(2500);  // start-up took two and a half seconds
  FrameTick(nullptr, nullptr, nullptr, kSpies);
  EXPECT_EQ(g_PlaySeconds, 1u);
  EXPECT_EQ(g_SecondStart, 2500u);
  EXPECT_EQ(g_FrameInSecond, 0u);
  EXPECT_EQ(clock.NowMs(), 2500u);  // no wait: the tick was already late
}

// A tick that overruns its due time shortens the waits of the ticks after
// it, which run back to back until the schedule is met again; nothing here
// reads the keys, so nothing is given up.
TEST_F(FrameLoopTest, AnOverrunShortensTheWaitsOfTheTicksAfterIt) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  g_SecondStart = 0;
  FrameTick(nullptr, nullptr, nullptr, kSpies);  // ends at 16
  clock.Advance(40);                             // the next tick's work takes 40 ms
  FrameTick(nullptr, nullptr, nullptr, kSpies);  // due 33, already at 56: no wait
  EXPECT_EQ(clock.NowMs(), 56u);
  FrameTick(nullptr, nullptr, nullptr, kSpies);  // due 50: no wait either
  EXPECT_EQ(clock.NowMs(), 56u);
  FrameTick(nullptr, nullptr, nullptr, kSpies);  // due 66
  EXPECT_EQ(clock.NowMs(), 66u);
}

// An update whose read of the keys gives up time moves the schedule up:
// here the third takes itself to have been due 100 ms later. That tick and
// the ticks after it end 100 ms later than their places in the second, and
// the window still closes a thousand ms after it opened, by the clock: at
// tick 54, whose moved due time is 1000 ms in. The next window starts
// afresh, nothing moved.
void MoveUpAtTheThirdTick() {
  SpyUpdate();
  if (g_Updates == 3) MoveScheduleUpTo(ScheduledUpdateMs() + 100);
}

TEST_F(FrameLoopTest, AReadThatGivesUpTimeMovesTheTicksAfterItUntilTheSecondCloses) {
  plat::FakeClock clock(5000);
  plat::ScopedClock use(clock);
  OpenScheduleWindow(5000);
  const FrameSteps steps{&MoveUpAtTheThirdTick, &SpyRender};
  std::vector<std::uint32_t> endedAt;
  while (g_PlaySeconds == 0) {
    FrameTick(nullptr, nullptr, nullptr, steps);
    endedAt.push_back(clock.NowMs() - 5000);
  }
  ASSERT_EQ(endedAt.size(), 54u);
  for (std::uint32_t tick = 1; tick <= 54; ++tick) {
    ASSERT_EQ(endedAt[tick - 1], FrameDueOffsetMs(tick) + (tick >= 3 ? 100 : 0)) << "tick " << tick;
  }
  EXPECT_EQ(g_SecondStart, 6000u);
  for (std::uint32_t tick = 1; tick <= 3; ++tick) {
    FrameTick(nullptr, nullptr, nullptr, steps);
    EXPECT_EQ(clock.NowMs(), 6000u + FrameDueOffsetMs(tick)) << "tick " << tick << " of the next second";
  }
}

TEST_F(FrameLoopTest, QuittingAndFinishedTicksReturnRightAfterTheUpdate) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  for (GameState s : {GameState::Quitting, GameState::Finished}) {
    g_GameState = s;
    g_Renders = 0;
    FrameTick(nullptr, nullptr, nullptr, kSpies);
    EXPECT_EQ(g_Renders, 0);
    EXPECT_EQ(clock.NowMs(), 0u);  // no wait
  }
  EXPECT_EQ(g_Updates, 2);
}

TEST_F(FrameLoopTest, ALateTickOfARunningTransitionIsNeitherDrawnNorWaited) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  g_GameState = GameState::Transition;
  g_Transition.phase = kPhaseFade;
  clock.Set(20);  // tick 1 is due at 16
  FrameTick(nullptr, nullptr, nullptr, kSpies);
  EXPECT_EQ(g_Renders, 0);
  EXPECT_EQ(clock.NowMs(), 20u);
  // In time it is drawn.
  FrameTick(nullptr, nullptr, nullptr, kSpies);
  EXPECT_EQ(g_Renders, 1);
  EXPECT_EQ(clock.NowMs(), 33u);
  // The page turn (phase 0) is drawn even late.
  g_Transition.phase = kPhasePageTurn;
  clock.Set(60);
  FrameTick(nullptr, nullptr, nullptr, kSpies);
  EXPECT_EQ(g_Renders, 2);
}

TEST_F(FrameLoopTest, AMinimisedWindowSkipsRenderingButKeepsPace) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  ScriptedWindow window;
  window.minimized = true;
  FrameTick(&window, nullptr, nullptr, kSpies);
  EXPECT_EQ(g_Updates, 1);
  EXPECT_EQ(g_Renders, 0);
  EXPECT_EQ(clock.NowMs(), 16u);
}

TEST_F(FrameLoopTest, TheFpsValueIsMeasuredOnlyWhenShown) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  g_FpsValue = 12.5f;
  FrameTick(nullptr, nullptr, nullptr, kSpies);
  EXPECT_EQ(g_FpsValue, 12.5f);
  g_ShowFps = 1;
  FrameTick(nullptr, nullptr, nullptr, kSpies);  // 2 ticks in 33 ms
  EXPECT_FLOAT_EQ(g_FpsValue, 1000.0f / (33.0f / 2.0f));
}

TEST_F(FrameLoopTest, TheForegroundHandlesEveryMessageBeforeATick) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  ScriptedWindow window;
  window.events = {Ev(plat::EventType::Other), Ev(plat::EventType::Other), Ev(plat::EventType::FocusGained)};
  g_Window = &window;
  // After the third tick the quit message arrives.
  EXPECT_EQ(RunMainLoop(window, nullptr, nullptr, FrameSteps{&QuitAfterThirdUpdate, &SpyRender}), 7);
  EXPECT_EQ(g_Updates, 3);
  EXPECT_EQ(window.polled, 4);
  EXPECT_EQ(g_UpdateEnabledSeen, (std::vector<int>{1, 1, 1}));
}

TEST_F(FrameLoopTest, TheBackgroundTicksWithUpdatingOffAfterEachMessage) {
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  ScriptedWindow window;
  window.foreground = false;
  window.events = {Ev(plat::EventType::Other), Ev(plat::EventType::Other)};
  g_Window = &window;
  EXPECT_EQ(RunMainLoop(window, nullptr, nullptr, FrameSteps{&SpyUpdate, &QuitAfterThirdRender}), 0);
  EXPECT_EQ(g_Updates, 0);  // the state stands still
  EXPECT_EQ(g_Renders, 3);  // one tick per message taken, and one with none
  EXPECT_EQ(g_UpdateEnabled, 0);
}

TEST_F(FrameLoopTest, TheQuitMessageEndsTheLoopInTheBackgroundToo) {
  ScriptedWindow window;
  window.foreground = false;
  window.events = {Ev(plat::EventType::Quit, 0)};
  EXPECT_EQ(RunMainLoop(window, nullptr, nullptr, kSpies), 0);
  EXPECT_EQ(g_Renders, 0);
}

// Esc, the close box and SIGTERM (the window layer turns it into the close
// request) all end the program through the quitting state, which saves;
// in the background too, where the state otherwise stands still.
TEST_F(FrameLoopTest, EscTheCloseBoxAndSigtermEndTheProgramThroughTheQuittingState) {
  plat::test::ScratchFolder scratch;  // quitting writes ./system/system.bin
  ASSERT_TRUE(scratch.Entered());
  plat::FakeClock clock(0);
  plat::ScopedClock use(clock);
  plat::WindowSettings settings;
  settings.captionCp932 = "QUINTARA";
  std::unique_ptr<plat::Window> real = plat::Window::Create(settings);
  ASSERT_TRUE(real);
  struct Way {
    const char* name;
    plat::EventType event;  // Other: SIGTERM is raised instead
    bool foreground;
  };
  const Way ways[] = {
      {"Esc", plat::EventType::EscapePressed, true},
      {"close box", plat::EventType::CloseRequested, true},
      {"close box in the background", plat::EventType::CloseRequested, false},
      {"SIGTERM", plat::EventType::Other, true},
      {"SIGTERM in the background", plat::EventType::Other, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ResetGlobalsToInitialValues();
    g_GameState = GameState::Title;
    g_Renders = 0;
    std::filesystem::remove_all("system");
    ScriptedWindow window;
    window.queue = real.get();
    window.foreground = way.foreground;
    if (way.event == plat::EventType::Other) {
      ASSERT_EQ(std::raise(SIGTERM), 0);
    } else {
      window.events = {Ev(way.event)};
    }
    g_Window = &window;
    EXPECT_EQ(RunMainLoop(window, nullptr, nullptr, FrameSteps{&UpdateFrame, &GuardedRender}), 0);
    EXPECT_EQ(g_GameState, GameState::Finished);
    EXPECT_TRUE(std::filesystem::is_regular_file("system/system.bin"));
  }
}

TEST_F(FrameLoopTest, CloseBoxAndEscAskToQuitAndOtherMessagesDoNot) {
  for (plat::EventType t : {plat::EventType::FocusLost, plat::EventType::Minimized, plat::EventType::Other}) {
    HandleWindowEvent(Ev(t));
    EXPECT_EQ(g_QuitRequested, 0);
  }
  HandleWindowEvent(Ev(plat::EventType::CloseRequested));
  EXPECT_EQ(g_QuitRequested, 1);
  g_QuitRequested = 0;
  HandleWindowEvent(Ev(plat::EventType::EscapePressed));
  EXPECT_EQ(g_QuitRequested, 1);
}

}  // namespace
