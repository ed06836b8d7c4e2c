// The keys on time whatever the machine does. After a stall (a busy machine,
// a slow frame, a hiccup) the frame loop runs the late updates back to back
// to catch up with the clock; each that reads its due time reads the keys
// and the pad as they stood at its own moment, a tap of 80 ms counting for
// the updates of those 80 ms however late they run. What the loop will not
// make up it gives up, so that no update runs back to back reading the keys
// as they stand and a tap never counts twice: a steady slow machine reads
// each press by the update after it, a catch-up that falls further behind
// by the second.
//
// The game's main loop runs on a fake clock: each frame's drawing takes a
// few milliseconds, some frames stall, and the window's messages push real
// SDL key and focus events, and move a virtual pad, at their times (a change
// is seen by the first pump at or after its time, as the system's queue
// gives it to the game).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/frame_schedule.h"
#include "core/input_devices.h"
#include "core/input_moment.h"
#include "flow/frame_loop.h"
#include "flow/play_menus.h"
#include "flow/whole_run_test_fixture.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/key_codes.h"

namespace {

// What a change moves: a key, a pad button, the pad's stick along X or Y,
// or the keyboard focus.
enum class Device { Key, Button, StickX, StickY, Focus };

struct Change {
  std::uint32_t atMs;
  Device device;
  int code;   // the key's scancode, the button's number
  int value;  // 1 down (the focus: gained), 0 up; the stick: -1, 0 or 1
};

Change Press(std::uint32_t at, SDL_Scancode key) { return {at, Device::Key, key, 1}; }
Change Release(std::uint32_t at, SDL_Scancode key) { return {at, Device::Key, key, 0}; }
Change Stick(std::uint32_t at, Device axis, int direction) { return {at, axis, 0, direction}; }
Change Button(std::uint32_t at, int button, bool down) { return {at, Device::Button, button, down ? 1 : 0}; }
Change Focus(std::uint32_t at, bool gained) { return {at, Device::Focus, 0, gained ? 1 : 0}; }

// A tap: pressed at `at` for `ms`; a direction by a key or by the stick.
std::vector<Change> Tap(std::uint32_t at, std::uint32_t ms, SDL_Scancode key) {
  return {Press(at, key), Release(at + ms, key)};
}
std::vector<Change> StickTap(std::uint32_t at, std::uint32_t ms, Device axis, int direction) {
  return {Stick(at, axis, direction), Stick(at + ms, axis, 0)};
}

bool IsLetGo(const Change& c) { return c.value == 0 && c.device != Device::Focus; }

// Which frames a stall may come on.
enum class InSecond { Any, First, End };

// The frame that first ends at or after `atMs` takes `ms` more; of those,
// only the first of a second, or one ending 950 ms or more into its second,
// when `in` says so. A `late` frame is no stall: it ends `ms` past its due
// time (if it would end before). One `whileWaiting` comes instead between
// two ticks, before the next update: after a tick that waited for its due
// time, as if in that wait, where a quick frame spends most of its time.
// One `slow` is no stall either: its drawing takes `ms` in all. Each comes
// `framesAfter` frames or more after the one before it.
struct Stall {
  Stall(std::uint32_t at, std::uint32_t stallMs, InSecond inSecond = InSecond::Any, bool lateFrame = false,
        bool betweenFrames = false)
      : atMs(at), ms(stallMs), in(inSecond), late(lateFrame), whileWaiting(betweenFrames) {}
  static Stall Slow(std::uint32_t at, std::uint32_t frameMs, std::uint32_t afterFrames = 0) {
    Stall s(at, frameMs);
    s.slow = true;
    s.framesAfter = afterFrames;
    return s;
  }
  static Stall After(std::uint32_t at, std::uint32_t stallMs, std::uint32_t afterFrames) {
    Stall s(at, stallMs);
    s.framesAfter = afterFrames;
    return s;
  }
  std::uint32_t atMs;
  std::uint32_t ms;
  InSecond in;
  bool late;
  bool whileWaiting;
  bool slow = false;
  std::uint32_t framesAfter = 0;
};

// How the clock runs through the loop's ticks: each frame's drawing takes
// `drawMs`, or the next of `drawCycleMs` in turn, and the stalls come on
// top.
struct Pace {
  explicit Pace(std::uint32_t draw = 4, std::vector<Stall> stallsMade = {})
      : drawMs(draw), stalls(std::move(stallsMade)) {}
  std::uint32_t drawMs;
  std::vector<Stall> stalls;
  std::vector<std::uint32_t> drawCycleMs;
};

// The same stalls and changes `t` ms later.
Pace Later(Pace pace, std::uint32_t t) {
  for (Stall& s : pace.stalls) s.atMs += t;
  return pace;
}
std::vector<Change> Later(std::vector<Change> changes, std::uint32_t t) {
  for (Change& c : changes) c.atMs += t;
  return changes;
}

// What the game read in an update, and what it made of it.
struct Read {
  std::uint32_t nowMs;
  std::uint32_t scheduledMs;  // when it was due, before its read moved the schedule up
  bool onTime;        // the tick before it waited
  bool asTheyStood;   // it read the keys as they stood when it ran
  std::uint32_t asOfMs;  // the moment it read them as of: when it was due, once read
  bool opensSecond;   // the first update of a second
  std::array<uint8_t, 8> keys;  // kWatched's
  int32_t stickX, stickY;
  std::array<uint8_t, 16> buttons;
  float heroineX, heroineY;
  int menuCursor;
  bool operator==(const Read&) const = default;
};

constexpr std::array<uint8_t, 8> kWatched = {plat::key::Up, plat::key::Down, plat::key::Left, plat::key::Right,
                                             plat::key::Z,  plat::key::X,    plat::key::A,    plat::key::F};
constexpr int kWatchedRight = 3;
constexpr int kWatchedDown = 1;
constexpr int kWatchedA = 6;

plat::FakeClock* g_Clock = nullptr;
SDL_Joystick* g_Pad = nullptr;
Pace g_Pace;
std::size_t g_NextStall = 0;
std::size_t g_Draws = 0;
std::size_t g_DrawsSinceStall = 0;
// When the loop stood still, from and to, stall by stall.
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_Stood;
int g_Updates = 0;
// The update count when the loop last stood still between two updates.
int g_StoodBetweenAt = -1;
int g_UpdateLimit = 0;
std::vector<Read> g_Reads;          // one an update
std::vector<std::uint32_t> g_Seen;  // when each change was pushed
std::uint32_t g_DueMs = 0;  // when the running update was due, before it read

void PushSdl(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

// What the update read: its read moved the schedule up to the moment it
// read as of, so that is when it was due now.
void Record() {
  Read r{};
  r.nowMs = g_Clock->NowMs();
  r.scheduledMs = g_DueMs;
  r.onTime = g_LastTickWaited != 0;
  r.asOfMs = ScheduledUpdateMs();
  r.asTheyStood = r.asOfMs == r.nowMs;
  r.opensSecond = g_FrameInSecond == 1;
  for (std::size_t i = 0; i < kWatched.size(); ++i) r.keys[i] = g_KeyState[kWatched[i]];
  r.stickX = g_JoyState.lX;
  r.stickY = g_JoyState.lY;
  std::memcpy(r.buttons.data(), g_JoyState.rgbButtons, 16);
  r.heroineX = g_PlayerDate.position[0];
  r.heroineY = g_PlayerDate.position[1];
  r.menuCursor = g_MenuCursor;
  g_Reads.push_back(r);
  ++g_Updates;
}

void Update() {
  g_DueMs = ScheduledUpdateMs();
  whole_run::GameFrame();
  Record();
}

// Only the reads, no game, until the clock reaches g_ReadUntilMs; or the
// game until then.
std::uint32_t g_ReadUntilMs = 0;
void ReadOnly() {
  g_DueMs = ScheduledUpdateMs();
  PollInput();
  Record();
  if (static_cast<std::int32_t>(g_Reads.back().nowMs - g_ReadUntilMs) >= 0) g_UpdateLimit = g_Updates;
}
void UpdateUntil() {
  Update();
  if (static_cast<std::int32_t>(g_Reads.back().nowMs - g_ReadUntilMs) >= 0) g_UpdateLimit = g_Updates;
}

bool StallComes(const Stall& stall) {
  if (g_Clock->NowMs() < stall.atMs || g_DrawsSinceStall < stall.framesAfter) return false;
  switch (stall.in) {
    case InSecond::First:
      return g_FrameInSecond == 1;
    case InSecond::End:
      return g_Clock->NowMs() - g_SecondStart >= 950;
    case InSecond::Any:
      break;
  }
  return true;
}

void Draw(RenderResources*, DeviceContext*) {
  const std::vector<std::uint32_t>& cycle = g_Pace.drawCycleMs;
  const std::uint32_t drawMs = cycle.empty() ? g_Pace.drawMs : cycle[g_Draws % cycle.size()];
  ++g_Draws;
  if (g_NextStall < g_Pace.stalls.size() && g_Pace.stalls[g_NextStall].slow && StallComes(g_Pace.stalls[g_NextStall])) {
    g_Clock->Advance(g_Pace.stalls[g_NextStall++].ms);
    g_DrawsSinceStall = 0;
    return;
  }
  g_Clock->Advance(drawMs);
  ++g_DrawsSinceStall;
  if (g_NextStall < g_Pace.stalls.size() && !g_Pace.stalls[g_NextStall].whileWaiting &&
      !g_Pace.stalls[g_NextStall].slow && StallComes(g_Pace.stalls[g_NextStall])) {
    g_DrawsSinceStall = 0;
    const Stall& stall = g_Pace.stalls[g_NextStall++];
    const std::uint32_t from = g_Clock->NowMs();
    if (stall.late) {
      g_Clock->Set(std::max(from, g_SecondStart + g_FrameDueMs + stall.ms));
    } else {
      g_Clock->Advance(stall.ms);
      g_Stood.push_back({from, g_Clock->NowMs()});
    }
  }
}

int16_t AxisValue(int direction) { return direction > 0 ? 32767 : direction < 0 ? -32768 : 0; }

// The window's message queue as the loop pumps it: a change is seen (and
// stamped by the input watch) at the first pump at or after its time.
class TimedInputWindow final : public FrameWindow {
 public:
  explicit TimedInputWindow(std::vector<Change> changes) : changes_(std::move(changes)) {
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const Change& a, const Change& b) { return a.atMs < b.atMs; });
  }
  const std::vector<Change>& changes() const { return changes_; }
  // A pump makes every change due; the loop then takes the messages it
  // left one by one.
  bool PollEvent(plat::Event& event) override {
    if (unread_ == 0) {
      StandStillBetweenFrames();
      while (next_ < changes_.size() && changes_[next_].atMs <= g_Clock->NowMs()) {
        const Change& c = changes_[next_++];
        Send(c);
        if (c.device == Device::Focus) focused_ = c.value != 0;
        g_Seen.push_back(g_Clock->NowMs());
        ++unread_;
      }
    }
    if (unread_ > 0) {
      --unread_;
      event = plat::Event{plat::EventType::Other, 0};
      return true;
    }
    if (g_Updates >= g_UpdateLimit) {
      event = plat::Event{plat::EventType::Quit, 0};
      return true;
    }
    return false;
  }
  // The focus as the last pump left it: in the background the loop stops
  // the updates.
  bool IsForeground() const override { return focused_; }
  bool IsMinimizedOrHidden() const override { return false; }

 private:
  static void Send(const Change& c) {
    SDL_Event e{};
    switch (c.device) {
      case Device::Key:
        e.type = c.value ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = c.value ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(c.code);
        PushSdl(e);
        break;
      case Device::Focus:
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.value ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = 1;
        PushSdl(e);
        break;
      case Device::Button:
        SDL_JoystickSetVirtualButton(g_Pad, c.code, c.value ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickUpdate();
        break;
      case Device::StickX:
      case Device::StickY:
        SDL_JoystickSetVirtualAxis(g_Pad, c.device == Device::StickX ? 0 : 1, AxisValue(c.value));
        SDL_JoystickUpdate();
        break;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // A stall that comes between frames, before the pump that leads to the
  // next update: after a tick that waited for its due time, as if it came in
  // that wait.
  static void StandStillBetweenFrames() {
    // One between two updates, however many are due: the loop's pumps
    // before a tick follow one another at once.
    if (g_StoodBetweenAt == g_Updates) return;
    if (g_NextStall >= g_Pace.stalls.size() || !g_Pace.stalls[g_NextStall].whileWaiting) return;
    if (!StallComes(g_Pace.stalls[g_NextStall])) return;
    const Stall& stall = g_Pace.stalls[g_NextStall++];
    const std::uint32_t from = g_Clock->NowMs();
    g_Clock->Advance(stall.ms);
    g_Stood.push_back({from, g_Clock->NowMs()});
    g_StoodBetweenAt = g_Updates;
    g_DrawsSinceStall = 0;
  }

  std::vector<Change> changes_;
  std::size_t next_ = 0;
  int unread_ = 0;
  bool focused_ = true;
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
  }
  void TearDown() override {
    ClosePad();
    ReleaseInput();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    g_Clock = nullptr;
    whole_run::ProgramTest::TearDown();
  }

  // The keyboard and a pad opened as the game opens them, the window given
  // the focus.
  void OpenInput() {
    ASSERT_EQ(InitInput(), 0);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = 1;
    PushSdl(focus);
    padIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 0);
    ASSERT_GE(padIndex_, 0) << SDL_GetError();
    g_Pad = SDL_JoystickOpen(padIndex_);
    ASSERT_NE(g_Pad, nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void CloseInput() {
    ClosePad();
    ReleaseInput();
  }
  void ClosePad() {
    if (g_Pad) SDL_JoystickClose(g_Pad);
    g_Pad = nullptr;
    if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
    padIndex_ = -1;
  }

  // The game's main loop for `updates` updates from the clock's time now,
  // as a program starting its loop: the changes made at their times.
  static void RunLoop(int updates, Pace pace, std::vector<Change> changes, void (*update)() = &Update) {
    g_Pace = std::move(pace);
    g_NextStall = 0;
    g_Draws = 0;
    g_DrawsSinceStall = 0;
    g_Stood.clear();
    g_Updates = 0;
    g_StoodBetweenAt = -1;
    g_UpdateLimit = updates;
    g_Reads.clear();
    g_Seen.clear();
    OpenScheduleWindow(g_Clock->NowMs());
    TimedInputWindow window(std::move(changes));
    RunMainLoop(window, nullptr, nullptr, FrameSteps{update, &Draw});
    ASSERT_EQ(g_Updates, g_UpdateLimit);
    ASSERT_EQ(g_NextStall, g_Pace.stalls.size()) << "a stall never came";
    ASSERT_EQ(g_Seen.size(), window.changes().size()) << "a change was never made";
  }

  // Stage 1 begun as the stage title begins it, its enemies seeded.
  static void BeginStage() {
    whole_run::RunSpec spec;
    whole_run::ChooseGame(spec);
    whole_run::ReadStageTable(spec.stage, spec.difficulty);
    StartStage();
    g_EnemyRandom.Seed(whole_run::kRecordingSeed);
    g_Random.Seed(whole_run::kGeneralSeed);
    ChangeState(GameState::StagePlay, 0, 1);
  }

  // The title menu, or stage 1's pause menu once it has faded in.
  static void OpenMenu(bool pause) {
    if (!pause) {
      ChangeState(GameState::TitleMenu, 0, 1);
      return;
    }
    BeginStage();
    for (int f = 0; f < 200; ++f) whole_run::GameFrame();
    g_KeyState[plat::key::F] = 0x80;
    whole_run::GameFrame();
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    for (int f = 0; f < 40; ++f) whole_run::GameFrame();
    ASSERT_NE(g_Paused, 0);
  }

  // Stage 1 played by the main loop for `updates` updates with the stalls
  // and changes `make` gives from the clock's time at the start; what each
  // update read.
  template <class Make>
  std::vector<Read> PlayStage(int updates, const Make& make) {
    BeginStage();
    OpenInput();
    const auto [pace, changes] = make(clock_.NowMs());
    RunLoop(updates, pace, changes);
    std::vector<Read> reads = g_Reads;
    CloseInput();
    whole_run::LeaveGame();
    return reads;
  }

  // She stands, update by update, where she stands in `expected`, and has
  // moved there after update `movedBy`.
  static void ExpectTheSamePath(const std::vector<Read>& got, const std::vector<Read>& expected, std::size_t movedBy) {
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_GT(expected.back().heroineX, expected[movedBy].heroineX) << "she never moved";
    for (std::size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].heroineX, expected[i].heroineX) << "update " << i + 1;
    }
  }

  // The first update that ran at or after `atMs`.
  static std::size_t FirstUpdateAt(std::uint32_t atMs) {
    std::size_t u = 0;
    while (u < g_Reads.size() && static_cast<std::int32_t>(g_Reads[u].nowMs - atMs) < 0) ++u;
    return u;
  }

  plat::FakeClock clock_{10000};
  plat::ScopedClock useClock_{clock_};
  int padIndex_ = -1;
};

// On the title menu, one tap of Down (or of the pad's stick) after a stall
// moves the cursor one row, whatever the stall, in a frame's drawing or in
// its wait for its due time; the next tap one more.
TEST_F(StallCatchUpTest, ATapAfterAStallMovesTheMenuOneRow) {
  for (const bool whileWaiting : {false, true})
  for (const bool stick : {false, true})
  for (const std::uint32_t stallMs : {0u, 100u, 200u, 300u, 500u}) {
    SCOPED_TRACE(stallMs);
    SCOPED_TRACE(stick ? "the stick" : "Down");
    SCOPED_TRACE(whileWaiting ? "while it waits" : "while it draws");
    ChangeState(GameState::TitleMenu, 0, 1);
    OpenInput();
    const std::uint32_t t = clock_.NowMs();
    // The stall comes with the frame due at 200 ms (its drawing ends at
    // 204); Down is tapped for 80 ms as the loop comes out of it, while it
    // runs the late updates back to back, and again half a second later.
    // The loop catches up before its second ends (which would drop what is
    // left behind).
    const std::uint32_t tap = t + 204 + stallMs;
    std::vector<Change> changes;
    for (const std::uint32_t at : {tap, tap + 500}) {
      const auto one = stick ? StickTap(at, 80, Device::StickY, 1) : Tap(at, 80, SDL_SCANCODE_DOWN);
      changes.insert(changes.end(), one.begin(), one.end());
    }
    RunLoop(120, Pace{4, {{t + 200, stallMs, InSecond::Any, false, whileWaiting}}}, changes);
    // Row 2 (the stage select) is locked: the second row down is row 3.
    EXPECT_EQ(g_MenuCursor, 3);
    EXPECT_EQ(g_GameState, GameState::TitleMenu);
    CloseInput();
  }
}

// A tap made wholly during the stall, seen only as the loop comes out of
// it, still moves the menu one row: the key's, and the stick's.
TEST_F(StallCatchUpTest, ATapMadeDuringAStallIsSeenOnce) {
  for (const bool stick : {false, true}) {
    SCOPED_TRACE(stick ? "the stick" : "Down");
    ChangeState(GameState::TitleMenu, 0, 1);
    OpenInput();
    const std::uint32_t t = clock_.NowMs();
    RunLoop(60, Pace{4, {{t + 300, 300}}},
            stick ? StickTap(t + 400, 80, Device::StickY, 1) : Tap(t + 400, 80, SDL_SCANCODE_DOWN));
    EXPECT_EQ(g_MenuCursor, 1);
    CloseInput();
  }
}

// In play, Right held through a stall moves the heroine as far as it was
// held: every update stands where it stands in the same game played
// without the stall.
TEST_F(StallCatchUpTest, ADirectionHeldThroughAStallMovesTheHeroineAsFarAsItWasHeld) {
  // Once she has flown in, Right from 2.5 s to 2.9 s (the due times of
  // ticks 150 and 174); the stall of 250 ms comes in the middle of it, and
  // she is let go while the loop catches up.
  auto game = [](std::uint32_t stallMs) {
    return [stallMs](std::uint32_t t) {
      return std::pair{Pace{4, {{t + 2600, stallMs}}}, Tap(t + 2500, 400, SDL_SCANCODE_RIGHT)};
    };
  };
  const std::vector<Read> without = PlayStage(200, game(0));
  ExpectTheSamePath(PlayStage(200, game(250)), without, 150);
}

// A tap across a stall's start: Down pressed 40 ms before the loop stands
// still, let go during the stall, seen let go only as the loop comes out of
// it. No one can tell when in the stall it was let go, so it counts as let
// go from the moment the loop stood still: the updates that make up the
// stall read it up, and the menu moves one row. The title menu, and the
// game-over menu (RETRY, the title, END: two rows would reach END).
TEST_F(StallCatchUpTest, ATapAcrossAStallsStartMovesTheMenuOneRow) {
  for (const bool gameOver : {false, true})
  for (const bool stick : {false, true})
  for (const std::uint32_t stallMs : {200u, 300u, 500u}) {
    SCOPED_TRACE(stallMs);
    SCOPED_TRACE(stick ? "the stick" : "Down");
    SCOPED_TRACE(gameOver ? "the game-over menu" : "the title menu");
    if (gameOver) {
      // Downed with no continue left, until the game-over menu has faded in.
      whole_run::PlayScripted(whole_run::DownedSoon(), 8000, true);
      ASSERT_EQ(g_PlayerAlive, 0);
      g_ContinuesLeft = 0;
      for (int f = 0; f < 800 && !FallMenuTakesInput(); ++f) whole_run::GameFrame();
      ASSERT_TRUE(FallMenuTakesInput());
    } else {
      ChangeState(GameState::TitleMenu, 0, 1);
    }
    ASSERT_EQ(g_MenuCursor, 0);
    OpenInput();
    const std::uint32_t t = clock_.NowMs();
    // The loop stands still after the update due at 300 ms; Down went down
    // 40 ms before and came up 56 ms into the stall.
    const std::vector<Change> tap =
        stick ? StickTap(t + 260, 96, Device::StickY, 1) : Tap(t + 260, 96, SDL_SCANCODE_DOWN);
    RunLoop(90, Pace{4, {{t + 301, stallMs}}}, tap);
    EXPECT_EQ(g_MenuCursor, 1);
    CloseInput();
    if (gameOver) whole_run::LeaveGame();
  }
}

// Right held 117 ms, the loop standing still from 50 ms in for 300 ms:
// she moves as far as she would had Right been let go as the loop stood
// still, update by update.
TEST_F(StallCatchUpTest, ADirectionLetGoDuringAStallStopsWhereTheLoopStoodStill) {
  // The update due at 2,550 ms is the last before the stall: let go just
  // after it in the game without one.
  const std::vector<Read> without = PlayStage(200, [](std::uint32_t t) {
    return std::pair{Pace{4, {{t + 2550, 0}}}, Tap(t + 2500, 51, SDL_SCANCODE_RIGHT)};
  });
  const std::vector<Read> stalled = PlayStage(200, [](std::uint32_t t) {
    return std::pair{Pace{4, {{t + 2550, 300}}}, Tap(t + 2500, 117, SDL_SCANCODE_RIGHT)};
  });
  ExpectTheSamePath(stalled, without, 140);
}

// The updates that make up a stall read exactly what they would have read
// had they run on time. Random stalls of 100 to 550 ms (each ending before
// its second does), random keys, pad buttons and stick moves, many of them
// made while the loop catches up: every update of the stalled game reads
// the same keys as the same game without the stalls, in which each change
// is made when the stalled loop dated it (a press when it was seen; a
// let-go just after the loop looked before seeing it, the earliest it can
// have been made), and she stands where she stands there. The loop sees a
// change only at its pumps, four milliseconds apart while it catches up:
// this is what it can know of when a change was made.
TEST_F(StallCatchUpTest, TheUpdatesThatMakeUpAStallReadWhatTheyWouldHaveReadOnTime) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto between = [&random](std::uint32_t lo, std::uint32_t hi) {
      return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
    };
    // Times from the loop's start. One stall early in each of seconds 3 to 8.
    Pace pace;
    for (std::uint32_t second = 2; second < 8; ++second) {
      pace.stalls.push_back({second * 1000 + between(20, 100), between(100, 550)});
    }
    // Each key, button and stick axis changes every 20 to 400 ms from 2 s
    // on, none while the loop stands still.
    auto inAStall = [&pace](std::uint32_t at) {
      for (const Stall& s : pace.stalls) {
        if (at + 25 >= s.atMs && at <= s.atMs + s.ms + 25) return true;
      }
      return false;
    };
    std::vector<Change> changes;
    const Change sources[] = {Press(0, SDL_SCANCODE_RIGHT), Press(0, SDL_SCANCODE_LEFT),
                              Press(0, SDL_SCANCODE_UP),    Press(0, SDL_SCANCODE_DOWN),
                              Press(0, SDL_SCANCODE_A),     Button(0, 2, true),
                              Stick(0, Device::StickX, 1),  Stick(0, Device::StickY, -1)};
    for (const Change& source : sources) {
      int value = 0;
      for (std::uint32_t at = 2000 + between(0, 400); at < 8600; at += between(20, 400)) {
        if (inAStall(at)) continue;
        Change c = source;
        c.atMs = at;
        const bool stick = source.device == Device::StickX || source.device == Device::StickY;
        value = stick ? (value != 0 ? 0 : (between(0, 1) ? 1 : -1)) : 1 - value;
        c.value = value;
        changes.push_back(c);
      }
    }
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.atMs < b.atMs; });

    // The stalled game, then the game without stalls with each change when
    // the stalled loop dated it.
    std::uint32_t start[2] = {};
    const std::vector<Read> stalled = PlayStage(560, [&](std::uint32_t t) {
      start[0] = t;
      return std::pair{Later(pace, t), Later(changes, t)};
    });
    std::vector<Change> dated;
    for (std::size_t c = 0; c < changes.size(); ++c) {
      Change d = changes[c];
      d.atMs = g_Seen[c] - start[0];
      if (IsLetGo(d)) {
        // Just after the last update before the pump that saw it.
        std::uint32_t look = start[0];
        for (const Read& r : stalled) {
          if (static_cast<std::int32_t>(r.nowMs - g_Seen[c]) < 0) look = r.nowMs;
        }
        d.atMs = look + 1 - start[0];
      }
      dated.push_back(d);
    }
    const std::vector<Read> onTime = PlayStage(560, [&](std::uint32_t t) {
      start[1] = t;
      return std::pair{Pace{}, Later(dated, t)};
    });

    ASSERT_EQ(stalled.size(), onTime.size());
    int late = 0;
    for (std::size_t u = 0; u < stalled.size(); ++u) {
      if (stalled[u].nowMs != stalled[u].scheduledMs) ++late;
      Read a = stalled[u];
      Read b = onTime[u];
      a.nowMs = b.nowMs = a.asOfMs = b.asOfMs = 0;
      a.onTime = b.onTime = a.opensSecond = b.opensSecond = a.asTheyStood = b.asTheyStood = false;
      a.scheduledMs -= start[0];
      b.scheduledMs -= start[1];
      ASSERT_EQ(a.scheduledMs, b.scheduledMs) << "update " << u << ": the catch-up ran past its second";
      ASSERT_EQ(a, b) << "update " << u << " due at " << a.scheduledMs;
    }
    EXPECT_GT(late, 30) << "the stalls were made up";
  }
}

// Taps of 100 to 132 ms (6 to 8 frames) made 0 to 150 ms after a 300 ms
// stall, while the loop catches up: each moves the title menu, and the
// pause menu, one row, a key's as the stick's.
TEST_F(StallCatchUpTest, TapsMadeWhileTheLoopCatchesUpMoveTheMenusOneRow) {
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "the pause menu" : "the title menu");
    OpenMenu(pause);
    for (const bool stick : {false, true})
    for (const std::uint32_t after : {0u, 30u, 60u, 90u, 120u, 150u})
    for (const std::uint32_t ms : {100u, 108u, 116u, 124u, 132u}) {
      SCOPED_TRACE(testing::Message() << (stick ? "the stick, " : "a key, ") << ms << " ms, " << after
                                      << " ms after the stall");
      ASSERT_EQ(g_MenuCursor, 0);
      OpenInput();
      // Down, then Up, each after a stall of its own.
      for (const int direction : {1, -1}) {
        const std::uint32_t t = clock_.NowMs();
        const SDL_Scancode key = direction > 0 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP;
        const std::uint32_t at = t + 104 + 300 + after;
        RunLoop(45, Pace{4, {{t + 100, 300}}},
                stick ? StickTap(at, ms, Device::StickY, direction) : Tap(at, ms, key));
        EXPECT_EQ(g_MenuCursor, direction > 0 ? 1 : 0);
        if (g_MenuCursor != (direction > 0 ? 1 : 0)) g_MenuCursor = 0;
      }
      CloseInput();
    }
    if (pause) whole_run::LeaveGame();
  }
}

// A hiccup shorter than a tenth of a second, in a frame's drawing or in the
// wait for its due time, and a tap of Down (then of Up) of 60 to 110 ms made
// from 40 ms before it to 100 ms after it: each moves the title menu one
// row. The updates that make the hiccup up read the moments they were due,
// so the tap counts for no more updates than its own time holds, fewer than
// the menu's repeat delay of 8.
TEST_F(StallCatchUpTest, ATapAroundAHiccupMovesTheMenuOneRow) {
  ChangeState(GameState::TitleMenu, 0, 1);
  for (const bool inWait : {false, true})
  for (const std::uint32_t gapMs : {40u, 60u, 85u, 95u, 99u}) {
    // The update after the hiccup comes `gapMs` after the one before: a
    // frame's drawing (4 ms), or the tick that waited (17 ms), comes on top.
    const std::uint32_t ms = gapMs - (inWait ? 17 : 4);
    for (const std::uint32_t tapMs : {60u, 90u, 110u})
    for (const std::int32_t after : {-40, -10, 0, 5, 30, 60, 100}) {
      SCOPED_TRACE(testing::Message() << "a hiccup of " << gapMs << " ms " << (inWait ? "in the wait" : "in a frame")
                                      << ", a tap of " << tapMs << " ms from " << after << " ms after it ends");
      ASSERT_EQ(g_MenuCursor, 0);
      OpenInput();
      for (const int direction : {1, -1}) {
        const std::uint32_t t = clock_.NowMs();
        const std::uint32_t end = t + 100 + (inWait ? 0 : 4) + ms;
        const std::uint32_t at = static_cast<std::uint32_t>(static_cast<std::int32_t>(end) + after);
        RunLoop(45, Pace{4, {{t + 100, ms, InSecond::Any, false, inWait}}},
                Tap(at, tapMs, direction > 0 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP));
        std::uint32_t longest = 0;
        for (std::size_t u = 1; u < g_Reads.size(); ++u) longest = std::max(longest, g_Reads[u].nowMs - g_Reads[u - 1].nowMs);
        ASSERT_EQ(longest, gapMs);
        EXPECT_EQ(g_MenuCursor, direction > 0 ? 1 : 0);
        if (g_MenuCursor != (direction > 0 ? 1 : 0)) g_MenuCursor = 0;
      }
      CloseInput();
    }
  }
}

// Stalls in a row, or a catch-up with slow frames in it, and a tap of Down
// (then of Up) of 60 to 110 ms made from 40 ms before the first stall to
// 100 ms after the last one ends, by a key or by the stick: each moves the
// title menu, and the pause menu, one row. The patterns: a stall of 150 to
// 600 ms, 0 to 4 quick frames, then one of 100 to 200 ms; three of 50 to
// 600 ms with 0 to 4 quick frames between; a hiccup of 40 to 99 ms or a
// stall of 150 to 300 ms whose catch-up holds, 0 to 4 frames in, a frame 1
// to 17 ms slower than the step; and a stall of 150 to 400 ms made up by
// frames of 7 to 12 ms, one in ten of 17 to 25 ms, as the software
// renderer draws them. A frame that does not gain ends the catch-up, and
// the loop gives up what the reads no longer owe, so no update reads the
// tap held as it stands while the loop runs back to back.
TEST_F(StallCatchUpTest, ATapAroundStallsInARowOrASlowCatchUpMovesTheMenusOneRow) {
  std::mt19937 random(5);
  auto between = [&random](std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
  };
  static const char* const kPatterns[] = {"two stalls in a row", "three stalls in a row",
                                          "a slow frame in a catch-up", "7-12 ms frames, one in ten of 17-25"};
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "the pause menu" : "the title menu");
    OpenMenu(pause);
    for (int pattern = 0; pattern < 4; ++pattern)
    for (int round = 0; round < 12; ++round) {
      const bool stick = round % 2 != 0;
      ASSERT_EQ(g_MenuCursor, 0);
      OpenInput();
      for (const int direction : {1, -1}) {
        const std::uint32_t t = clock_.NowMs();
        Pace pace{4};
        std::uint32_t stood = 0;  // the stalls' time, and the catch-up's frames
        switch (pattern) {
          case 0:
            pace.stalls = {Stall(t + 100, between(150, 600)), Stall::After(t + 101, between(100, 200), between(0, 4))};
            break;
          case 1:
            for (std::uint32_t i = 0; i < 3; ++i) {
              pace.stalls.push_back(Stall::After(t + 100 + i, between(50, 600), i == 0 ? 0 : between(0, 4)));
            }
            break;
          case 2:
            pace.stalls = {Stall(t + 100, between(0, 1) ? between(40, 99) : between(150, 300)),
                           Stall::Slow(t + 101, between(18, 34), between(0, 4))};
            break;
          default:
            pace.stalls = {Stall(t + 100, between(150, 400))};
            for (std::uint32_t i = 0; i < 200; ++i) {
              pace.drawCycleMs.push_back(between(0, 9) == 0 ? between(17, 25) : between(7, 12));
            }
            break;
        }
        for (const Stall& s : pace.stalls) stood += s.ms + 40;
        const std::uint32_t tapMs = between(60, 110);
        const std::uint32_t at = t + 60 + between(0, stood + 140);
        SCOPED_TRACE(testing::Message() << kPatterns[pattern] << ", " << (stick ? "the stick" : "a key") << " for "
                                        << tapMs << " ms from " << at - t << " ms");
        const SDL_Scancode key = direction > 0 ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP;
        g_ReadUntilMs = std::max(at + tapMs, t + 100 + stood) + 400;
        RunLoop(1 << 30, pace, stick ? StickTap(at, tapMs, Device::StickY, direction) : Tap(at, tapMs, key),
                &UpdateUntil);
        EXPECT_EQ(g_MenuCursor, direction > 0 ? 1 : 0);
        if (g_MenuCursor != (direction > 0 ? 1 : 0)) g_MenuCursor = 0;
      }
      CloseInput();
    }
    if (pause) whole_run::LeaveGame();
  }
}

// Keys and pad are read together, each change of each on its own: an Up,
// a Right, a tap of pad button 5 and a tap of the stick seen in one pump
// are all read by the update after it, the taps let go by the next.
TEST_F(StallCatchUpTest, KeysAndPadSeenTogetherAreAllRead) {
  BeginStage();
  OpenInput();
  const std::uint32_t t = clock_.NowMs();
  const std::uint32_t at = t + 1000;
  RunLoop(80, Pace{},
          {Press(at, SDL_SCANCODE_UP), Press(at, SDL_SCANCODE_RIGHT), Button(at, 5, true), Button(at, 5, false),
           Stick(at, Device::StickX, -1), Stick(at, Device::StickX, 0)});
  const std::size_t u = FirstUpdateAt(g_Seen[0]);
  ASSERT_LT(u + 1, g_Reads.size());
  const Read& first = g_Reads[u];
  EXPECT_NE(first.keys[0], 0);
  EXPECT_NE(first.keys[kWatchedRight], 0);
  EXPECT_NE(first.buttons[5], 0);
  EXPECT_EQ(first.stickX, -1000);
  const Read& next = g_Reads[u + 1];
  EXPECT_NE(next.keys[0], 0);
  EXPECT_NE(next.keys[kWatchedRight], 0);
  EXPECT_EQ(next.buttons[5], 0);
  EXPECT_EQ(next.stickX, 0);
  CloseInput();
  whole_run::LeaveGame();
}

// Two taps of Down and two of pad button 4 made during one stall are each
// read as a press of their own, one after the other.
TEST_F(StallCatchUpTest, TapsMadeDuringOneStallAreEachRead) {
  ChangeState(GameState::TitleMenu, 0, 1);
  OpenInput();
  const std::uint32_t t = clock_.NowMs();
  std::vector<Change> changes;
  for (const std::uint32_t at : {t + 350u, t + 450u}) {
    for (const Change& c : Tap(at, 60, SDL_SCANCODE_DOWN)) changes.push_back(c);
    changes.push_back(Button(at + 10, 4, true));
    changes.push_back(Button(at + 70, 4, false));
  }
  RunLoop(90, Pace{4, {{t + 300, 300}}}, changes);
  int downPresses = 0;
  int buttonPresses = 0;
  for (std::size_t u = 1; u < g_Reads.size(); ++u) {
    downPresses += g_Reads[u].keys[kWatchedDown] != 0 && g_Reads[u - 1].keys[kWatchedDown] == 0;
    buttonPresses += g_Reads[u].buttons[4] != 0 && g_Reads[u - 1].buttons[4] == 0;
  }
  EXPECT_EQ(downPresses, 2);
  EXPECT_EQ(buttonPresses, 2);
  CloseInput();
}

// Dozens of taps of A made during a 2 s stall hold back no other key: Right,
// pressed after the stall, is read by the first update after it was made
// and held by every update while held. Of the burst, the last 16 taps are
// read, each as a press of its own.
TEST_F(StallCatchUpTest, ABurstOfTapsDuringAStallHoldsNoOtherKeyBack) {
  for (const int taps : {20, 50}) {
    SCOPED_TRACE(taps);
    BeginStage();
    OpenInput();
    const std::uint32_t t = clock_.NowMs();
    std::vector<Change> changes;
    for (int i = 0; i < taps; ++i) {
      for (const Change& c : Tap(t + 1100 + static_cast<std::uint32_t>(i) * 30, 15, SDL_SCANCODE_A)) {
        changes.push_back(c);
      }
    }
    const std::uint32_t right = t + 1000 + 2000 + 300;
    for (const Change& c : Tap(right, 400, SDL_SCANCODE_RIGHT)) changes.push_back(c);
    RunLoop(300, Pace{4, {{t + 1000, 2000}}}, changes);
    const std::size_t pressedAt = FirstUpdateAt(right);
    const std::size_t letGoAt = FirstUpdateAt(right + 400);
    ASSERT_LT(letGoAt, g_Reads.size());
    for (std::size_t u = 0; u < g_Reads.size(); ++u) {
      ASSERT_EQ(g_Reads[u].keys[kWatchedRight] != 0, u >= pressedAt && u < letGoAt) << "update " << u;
    }
    int presses = 0;
    for (std::size_t u = 1; u < g_Reads.size(); ++u) {
      presses += g_Reads[u].keys[kWatchedA] != 0 && g_Reads[u - 1].keys[kWatchedA] == 0;
    }
    EXPECT_EQ(presses, std::min(taps, plat::kMaxWaitingPerSource / 2));
    CloseInput();
    whole_run::LeaveGame();
  }
}

// The focus lost and given back during a stall, Right held through it (SDL
// lets go of it as the focus leaves and finds it held as it comes back):
// the focus change counts at its moment, as a key's, so the updates that
// make up the stall read Right held, and she moves as in the same game
// without the focus change.
TEST_F(StallCatchUpTest, AFocusLostAndRegainedDuringAStallCountsAtItsMoment) {
  auto game = [](bool focusChanges) {
    return [focusChanges](std::uint32_t t) {
      std::vector<Change> changes = Tap(t + 2500, 400, SDL_SCANCODE_RIGHT);
      if (focusChanges) {
        for (const Change& c : {Release(t + 2700, SDL_SCANCODE_RIGHT), Focus(t + 2700, false),
                                Focus(t + 2750, true), Press(t + 2750, SDL_SCANCODE_RIGHT)}) {
          changes.push_back(c);
        }
      }
      return std::pair{Pace{4, {{t + 2600, 250}}}, changes};
    };
  };
  const std::vector<Read> without = PlayStage(200, game(false));
  ExpectTheSamePath(PlayStage(200, game(true)), without, 150);
}

// Back from the background: losing the focus stops the updates, so the
// loss and the focus's return wait together. Stage 1, Right held from
// 2.5 s; SDL lets go of it as the focus leaves at 2.7 s; the focus comes
// back at 3.5 s, Right found held again or not, Up pressed as it comes back
// or not: the first update after reads the keys as they stand, and she
// steps only if Right is held. So it does when the loop stalled in the
// background (a tick of 300 ms just before the focus comes back): the
// updates that stopped lost nothing to make up.
TEST_F(StallCatchUpTest, TheFirstUpdateBackFromTheBackgroundReadsTheKeysAsTheyStand) {
  for (const bool stalled : {false, true})
  for (const bool rightHeld : {false, true})
  for (const bool upPressed : {false, true}) {
    SCOPED_TRACE(testing::Message() << (rightHeld ? "Right held" : "Right let go") << (upPressed ? ", Up pressed" : "")
                                    << (stalled ? ", a stall in the background" : ""));
    std::uint32_t start = 0;
    const std::vector<Read> reads = PlayStage(200, [&](std::uint32_t t) {
      start = t;
      std::vector<Change> changes = {Press(t + 2500, SDL_SCANCODE_RIGHT), Release(t + 2700, SDL_SCANCODE_RIGHT),
                                     Focus(t + 2700, false), Focus(t + 3500, true)};
      if (rightHeld) changes.push_back(Press(t + 3500, SDL_SCANCODE_RIGHT));
      if (upPressed) changes.push_back(Press(t + 3500, SDL_SCANCODE_UP));
      return std::pair{stalled ? Pace{4, {{t + 3300, 300}}} : Pace{}, changes};
    });
    std::size_t back = 0;
    while (back < reads.size() && reads[back].nowMs < start + 3500) ++back;
    ASSERT_LT(back, reads.size());
    ASSERT_GT(back, 0u);
    ASSERT_LT(reads[back - 1].nowMs, start + 2700) << "the updates went on in the background";
    ASSERT_NE(reads[back - 1].keys[kWatchedRight], 0);
    EXPECT_TRUE(reads[back].asTheyStood);
    EXPECT_EQ(reads[back].keys[kWatchedRight] != 0, rightHeld);
    EXPECT_EQ(reads[back].keys[0] != 0, upPressed);
    if (!rightHeld) {
      EXPECT_EQ(reads[back].heroineX, reads[back - 1].heroineX) << "she stepped";
    }
  }
}

// A tap of a key, or of the stick one way, made at `atMs` for `ms`.
struct TapMade {
  Device device;
  int code;       // the key's scancode, the button's number
  int direction;  // the stick's
  std::uint32_t atMs;
  std::uint32_t ms;
};

// Whether update `u` reads the tap's key down, or its stick pushed its way.
bool ReadsDown(std::size_t u, const TapMade& tap) {
  const Read& r = g_Reads[u];
  switch (tap.device) {
    case Device::Button:
      return r.buttons[static_cast<std::size_t>(tap.code)] != 0;
    case Device::StickX:
      return r.stickX * tap.direction > 0;
    case Device::StickY:
      return r.stickY * tap.direction > 0;
    default:
      for (std::size_t k = 0; k < kWatched.size(); ++k) {
        if (kWatched[k] == plat::KeyCodeFromScancode(tap.code)) return r.keys[k] != 0;
      }
      return false;
  }
}

// One game of the randomised test: its frames, its stalls, its focus
// changes and its taps, and what makes it up.
struct RandomGame {
  std::string name;
  Pace pace;
  std::vector<Change> focus;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> quiet;  // no tap around the focus's changes
  std::vector<TapMade> taps;
};

// The frame patterns and the stall patterns the randomised test crosses.
constexpr int kFramePatterns = 17;
constexpr int kStallPatterns = 14;
constexpr std::uint32_t kGameMs = 9000;

RandomGame MakeRandomGame(int framePattern, int stallPattern, std::mt19937& random) {
  auto between = [&random](std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
  };
  RandomGame game;
  std::vector<std::uint32_t>& cycle = game.pace.drawCycleMs;
  // `count` frames from `lo` to `hi` ms at the end of the cycle.
  auto add = [&cycle, &between](std::uint32_t count, std::uint32_t lo, std::uint32_t hi) {
    for (std::uint32_t i = 0; i < count; ++i) cycle.push_back(between(lo, hi));
  };
  // More frames than a game draws: a pattern that changes for good does not
  // come round again.
  constexpr std::size_t kFrames = 4000;
  switch (framePattern) {
    case 0: {
      const std::uint32_t ms = between(5, 40);
      cycle = {ms};
      game.name = "steady " + std::to_string(ms) + " ms";
      break;
    }
    case 1:
      cycle = {between(4, 15), between(25, 35)};
      game.name = "pairs " + std::to_string(cycle[0]) + "/" + std::to_string(cycle[1]);
      break;
    case 2: {
      const std::uint32_t a = between(4, 12);
      const std::uint32_t b = between(25, 35);
      cycle = between(0, 1) ? std::vector<std::uint32_t>{a, a, b} : std::vector<std::uint32_t>{a, b, a};
      game.name = "triples " + std::to_string(cycle[0]) + "/" + std::to_string(cycle[1]) + "/" +
                  std::to_string(cycle[2]);
      break;
    }
    case 3:
      add(1000, 10, 40);
      game.name = "random 10-40 ms";
      break;
    case 4:
      add(1000, 13, 20);
      game.name = "jitter 13-20 ms";
      break;
    case 5:
      add(1000, 80, 86);
      game.name = "12 frames a second";
      break;
    case 6: {  // quick, then slow for good: steady, uneven, or light and heavy frames in turn
      const std::uint32_t fast = between(2, 16);
      add(between(100, 600), fast > 6 ? fast - 2 : fast, fast);
      const std::uint32_t how = between(0, 2);
      const std::uint32_t slow = between(45, 60);
      while (cycle.size() < kFrames) {
        if (how == 0) cycle.push_back(slow);
        if (how == 1) add(1, 45, 90);
        if (how == 2) cycle.insert(cycle.end(), {8, slow});
      }
      game.name = "slowing for good to " + std::string(how == 0 ? std::to_string(slow) + " ms"
                                                        : how == 1 ? "45-90 ms" : "8 and " + std::to_string(slow) + " ms in turn");
      break;
    }
    case 7:  // slow, then quick for good
      add(between(30, 150), 45, 90);
      add(kFrames, 2, 6);
      game.name = "speeding up for good";
      break;
    case 8:  // load in waves
      while (cycle.size() < kFrames) {
        add(between(20, 60), 4, 4);
        add(between(6, 30), 40, 70);
      }
      game.name = "load in waves";
      break;
    case 9:  // slow spells the loop falls behind in, then quick frames that make the time up
      while (cycle.size() < kFrames) {
        add(between(40, 150), 2, 6);
        add(between(20, 50), 25, 40);
      }
      game.name = "slow spells, then fast";
      break;
    case 10:  // runs of hiccups: frames 30 ms longer than the rest
      while (cycle.size() < kFrames) {
        add(between(20, 80), 4, 6);
        add(between(2, 8), 34, 36);
      }
      game.name = "runs of 30 ms hiccups";
      break;
    case 11: {  // quick, a stall of its own, then slow for good: steady, or 30-99 ms
      add(between(60, 200), 2, 6);
      add(1, 101, 300);
      const std::uint32_t how = between(0, 3);
      const std::uint32_t slow = how == 0 ? 40 : how == 1 ? 60 : 90;
      while (cycle.size() < kFrames) {
        if (how < 3) cycle.push_back(slow);
        if (how == 3) add(1, 30, 99);
      }
      game.name = "a stall, then slow for good at " + (how < 3 ? std::to_string(slow) + " ms" : std::string("30-99 ms"));
      break;
    }
    case 12: {  // quick, a stall of its own, then cycles of a hiccup and quick frames for good
      add(between(60, 200), 2, 6);
      add(1, 101, 300);
      static const std::vector<std::uint32_t> kCycles[] = {{90, 4, 4, 4}, {60, 4}, {80, 4, 4}};
      const std::vector<std::uint32_t>& hiccups = kCycles[between(0, 2)];
      while (cycle.size() < kFrames) cycle.insert(cycle.end(), hiccups.begin(), hiccups.end());
      game.name = "a stall, then hiccups in cycles of " + std::to_string(hiccups.size());
      break;
    }
    case 14:  // the software renderer's frames: 7 to 12 ms, one in ten of 17 to 25
      while (cycle.size() < kFrames) {
        if (between(0, 9) == 0) add(1, 17, 25);
        if (between(0, 9) != 0) add(1, 7, 12);
      }
      game.name = "7-12 ms, one in ten of 17-25 ms";
      break;
    case 15: {  // a steady slow machine from the start
      static const std::uint32_t kSteady[] = {25, 33, 50, 100, 200};
      cycle = {kSteady[between(0, 4)]};
      game.name = "steady slow at " + std::to_string(cycle[0]) + " ms";
      break;
    }
    case 16: {  // uneven frames that keep time on the whole
      const std::uint32_t low = between(0, 2) == 0 ? 2 : between(0, 1) ? 3 : 5;
      add(kFrames, low, low == 2 ? 30 : low == 3 ? 27 : 28);
      game.name = "random " + std::to_string(low) + "-" + std::to_string(low == 2 ? 30 : low == 3 ? 27 : 28) + " ms";
      break;
    }
    default: {  // quick, then below 10 frames a second for good: steady or uneven
      add(between(150, 400), 2, 6);
      const std::uint32_t slow = between(100, 200);
      const bool uneven = between(0, 1) != 0;
      while (cycle.size() < kFrames) {
        if (uneven) add(1, 100, 200);
        if (!uneven) cycle.push_back(slow);
      }
      game.name = "below 10 frames a second: " + (uneven ? std::string("100-200 ms") : std::to_string(slow) + " ms");
      break;
    }
  }
  // Stalls from 1 s to 7 s, one group every 1.5 s or so; in the loop's
  // first updates too, where it has few frames to tell its usual one by
  // (never on its first frame, which nothing before it measures).
  std::vector<Stall>& stalls = game.pace.stalls;
  if (stallPattern == 9) {
    for (std::uint32_t i = 0, n = between(1, 3), at = between(100, 400); i < n; ++i) {
      stalls.push_back({at + i, between(20, 400)});
    }
  }
  // Hiccups, each with a tap of up to 110 ms of Left around it: from 40 ms
  // before it to 100 ms after.
  std::vector<TapMade> aroundHiccups;
  // Half a second or more apart: under a quota a slow machine reads a key's
  // press and let-go only a few times a second.
  auto tapAround = [&](std::uint32_t at, std::uint32_t ms) {
    const std::uint32_t tapAt = at - 40 + between(0, 140 + ms);
    if (!aroundHiccups.empty() && tapAt < aroundHiccups.back().atMs + aroundHiccups.back().ms + 500) return;
    aroundHiccups.push_back({Device::Key, SDL_SCANCODE_LEFT, 0, tapAt, between(60, 110)});
  };
  // A quota of the processor: the game runs for 20 to 50 ms, then stands
  // still for 50 to 100 ms, in a frame or in its wait. Not on a machine
  // whose frames are longer than the quota's runs for good or for long.
  const bool focusTooQuick = framePattern == 15 && cycle[0] >= 100;
  const bool quotaFits = framePattern < 5 || framePattern == 8 || framePattern == 9 || framePattern == 10 || framePattern == 16;
  if (stallPattern == 10 && quotaFits) {
    for (std::uint32_t at = 300; at < kGameMs - 500;) {
      const std::uint32_t run = between(20, 50);
      const std::uint32_t stand = between(50, 100);
      stalls.push_back({at + run, stand, InSecond::Any, false, between(0, 1) != 0});
      tapAround(at + run, stand);
      at += run + stand;
    }
  }
  if (stallPattern == 11) {
    // Hiccups of 40 to 99 ms every 0.3 to 2 s, half of them of 85 to 99 ms,
    // in a frame or in its wait.
    for (std::uint32_t at = 300 + between(0, 300); at < kGameMs - 800; at += between(300, 2000)) {
      const bool inWait = between(0, 1) != 0;
      // A frame's drawing, or the step of the tick that waited, comes on top.
      const std::uint32_t draw = std::min<std::uint32_t>(game.pace.drawCycleMs[0], 60);
      const std::uint32_t longest = inWait ? 99 - 17 : 99 - draw;
      const std::uint32_t ms = between(0, 1) ? between(longest - 14, longest) : between(40 - 16, longest);
      stalls.push_back({at, ms, InSecond::Any, false, inWait});
      tapAround(at, ms);
    }
  }
  for (std::uint32_t at = 1000 + between(0, 300); at < 7000; at += 1400 + between(0, 400)) {
    switch (stallPattern) {
      case 0:
        game.name += ", no stalls";
        at = 7000;
        break;
      case 10:
      case 11:
        at = 7000;
        break;
      case 12:  // two or three stalls of 50 to 600 ms in a row, 0 to 4 frames between
        for (std::uint32_t i = 0, n = between(2, 3); i < n; ++i) {
          stalls.push_back(Stall::After(at + i, between(50, 600), i == 0 ? 0 : between(0, 4)));
        }
        break;
      case 13:  // a hiccup or a stall whose catch-up holds a frame 1 to 17 ms slower than the step
        stalls.push_back({at, between(0, 1) ? between(40, 99) : between(150, 300)});
        stalls.push_back(Stall::Slow(at + 1, between(18, 34), between(0, 4)));
        break;
      case 1:
        stalls.push_back({at, between(20, 900)});
        break;
      case 2:  // a frame a few ms late, then a stall
        stalls.push_back({at, between(2, 8), InSecond::Any, true});
        stalls.push_back({at + 1, between(100, 400)});
        break;
      case 3:  // two or three in a row
        for (std::uint32_t i = 0, n = between(2, 3); i < n; ++i) stalls.push_back({at + i, between(20, 400)});
        break;
      case 4:  // one whose making up a second's close cuts, then one on the next second's first frame
        stalls.push_back({at, between(300, 500), InSecond::End});
        stalls.push_back({at + 1, between(50, 300), InSecond::First});
        break;
      case 5:  // across a second's edge
        stalls.push_back({at, between(40, 400), InSecond::End});
        break;
      case 6: {  // the focus lost and regained during a stall, then the window in the background
        const std::uint32_t ms = between(250, 600);
        stalls.push_back({at, ms});
        game.focus.push_back(Focus(at + 100, false));
        game.focus.push_back(Focus(at + 150 + between(0, 50), true));
        game.quiet.push_back({at - 150, at + 100 + ms + 150});
        // A second's time in the background, where a machine whose frames
        // take a tenth of a second or more runs only a few.
        if (at + 1300 < 7000 && !focusTooQuick) {
          const std::uint32_t back = at + 800 + between(200, 500);
          game.focus.push_back(Focus(at + 800, false));
          game.focus.push_back(Focus(back, true));
          game.quiet.push_back({at + 800 - 150, back + 150});
        }
        break;
      }
      case 8:  // while it waits, now and then with one in the next frame
        stalls.push_back({at, between(20, 900), InSecond::Any, false, true});
        if (between(0, 1)) stalls.push_back({at + 1, between(20, 400)});
        break;
      default:  // anywhere, back to back or not
        stalls.push_back({at, between(20, 900)});
        if (between(0, 1)) stalls.push_back({at + between(0, 100), between(20, 900)});
        break;
    }
  }
  static const char* const kStallNames[] = {"",          ", single stalls",  ", stalls after a late frame",
                                            ", in a row", ", after a second's close", ", across a second's edge",
                                            ", the focus lost", ", anywhere", ", while it waits",
                                            ", in the first updates", ", a quota of the processor",
                                            ", hiccups of 40-99 ms", ", two or three of 50-600 ms in a row",
                                            ", a slow frame in a catch-up"};
  game.name += kStallNames[stallPattern];
  if (stallPattern == 10 && !quotaFits) game.name += " (none: frames longer than its runs)";
  if (stallPattern == 6 && focusTooQuick) game.name += " (not in the background: frames too long)";
  // No tap around the focus's changes, nor in a stall they come in (SDL's
  // let-gos as it leaves are tried on their own); one key is pressed as the
  // focus comes back from the background.
  auto nearFocus = [&game](std::uint32_t from, std::uint32_t to) {
    for (const auto& [quietFrom, quietTo] : game.quiet) {
      if (to > quietFrom && from < quietTo) return true;
    }
    return false;
  };
  const TapMade sources[] = {{Device::Key, SDL_SCANCODE_DOWN, 0, 0, 0}, {Device::Key, SDL_SCANCODE_RIGHT, 0, 0, 0},
                             {Device::Key, SDL_SCANCODE_A, 0, 0, 0},    {Device::Key, SDL_SCANCODE_Z, 0, 0, 0},
                             {Device::StickX, 0, 1, 0, 0},              {Device::StickY, 0, 1, 0, 0}};
  for (const TapMade& source : sources) {
    for (std::uint32_t at = 300 + between(0, 300); at < kGameMs - 800;) {
      TapMade tap = source;
      tap.atMs = at;
      tap.ms = between(10, 80);
      if (tap.device != Device::Key) tap.direction = between(0, 1) ? 1 : -1;
      if (!nearFocus(tap.atMs, tap.atMs + tap.ms)) game.taps.push_back(tap);
      // A machine below ten frames a second reads a press and its let-go
      // in two of its frames, a quarter of a second or more.
      at += tap.ms + between(120, 600) + (framePattern == 13 || (framePattern == 15 && cycle[0] >= 100) ? 400 : 0);
    }
  }
  game.taps.insert(game.taps.end(), aroundHiccups.begin(), aroundHiccups.end());
  // Held until the first update back has run, on a steady slow machine
  // too: one let go before was let go while away.
  const std::uint32_t steadyFrameMs = framePattern == 15 ? cycle[0] : 0;
  for (std::size_t f = 3; f < game.focus.size(); f += 4) {
    game.taps.push_back({Device::Key, SDL_SCANCODE_UP, 0, game.focus[f].atMs, between(10, 80) + steadyFrameMs});
  }
  // X tapped for 60 to 110 ms before, during or after each group of
  // stalls, or as its time is made up back to back; each at least 120 ms
  // after the one before, as a hand's taps are (the quota's and the
  // hiccups' stalls have Left's taps of their own).
  std::uint32_t xFree = 0;
  for (std::size_t i = 0; i < stalls.size() && (stallPattern < 10 || stallPattern > 11);) {
    std::uint32_t end = stalls[i].atMs;
    std::size_t j = i;
    for (; j < stalls.size() && stalls[j].atMs < stalls[i].atMs + 200; ++j) {
      if (!stalls[j].late) end += stalls[j].ms;
    }
    const std::uint32_t from = stalls[i].atMs;
    i = j;
    const TapMade tap{Device::Key, SDL_SCANCODE_X, 0, between(0, 2) ? end + between(0, 100) : from - 40 + between(0, end - from + 40),
                      between(60, 110)};
    if (tap.atMs >= xFree && tap.atMs + tap.ms < kGameMs - 800 && !nearFocus(tap.atMs, tap.atMs + tap.ms)) {
      game.taps.push_back(tap);
      xFree = tap.atMs + tap.ms + 120;
    }
  }
  return game;
}

// The first update at or after `atMs`.
std::size_t FirstReadAt(std::uint32_t atMs) {
  std::size_t u = 0;
  while (u < g_Reads.size() && static_cast<std::int32_t>(g_Reads[u].nowMs - atMs) < 0) ++u;
  return u;
}

// The first update from `from` on that was due at or after `atMs`: while a
// stall is made up, the update that stands for that moment, at the latest.
std::size_t FirstDueAt(std::size_t from, std::uint32_t atMs) {
  std::size_t u = from;
  while (u < g_Reads.size() && static_cast<std::int32_t>(g_Reads[u].scheduledMs - atMs) < 0) ++u;
  return u;
}

// Whether update `u`, or one before it since the loop last read the keys
// as they stood, stalled: came more than two steps after the moment the
// update before read as of, its step included.
bool MakingUpAStall(std::size_t u) {
  for (std::size_t v = u; v > 0 && g_Reads[v].asOfMs != g_Reads[v].nowMs; --v) {
    const auto lost = static_cast<std::int32_t>(g_Reads[v].nowMs - g_Reads[v - 1].nowMs) -
                      static_cast<std::int32_t>(g_Reads[v].scheduledMs - g_Reads[v - 1].asOfMs);
    if (lost > static_cast<std::int32_t>(kLongestStepMs)) return true;
  }
  return false;
}

// Whether a change seen by the pump before update `free`'s first look (at
// `seenMs`), its key free to take it from update `free` on, was read on
// time by update `readBy`: by the first or second update free to read it;
// later only while the loop keeps what it is behind to make it up, and
// then by the update due at its moment at the latest, and on the clock
// the updates that passed it over all ran within kUnevenBehindMs of when it
// was seen, or, making up a stall, within a second (a catch-up never
// outlasts the one-second window it ran in, whose close gives up what is
// still behind).
bool ReadOnTime(std::size_t free, std::uint32_t seenMs, std::size_t readBy) {
  if (readBy <= free + 1) return true;
  const std::uint32_t waited = g_Reads[readBy - 1].nowMs - seenMs;
  if (waited >= (MakingUpAStall(readBy - 1) ? 1000 : kUnevenBehindMs)) return false;
  return readBy <= FirstDueAt(free, seenMs);
}

// What the game read of `taps`, against what each must be: the first fault
// found, or "".
// How the taps were read: by which update after the first free to read
// them, and how long after they were made those read in a catch-up were.
struct TapReads {
  int taps = 0;
  int byFirst = 0;
  int bySecond = 0;
  // Later: how long after the pump took them the last update that passed
  // them over ran, while the loop made up a stall, or what uneven frames
  // left it behind.
  std::vector<std::uint32_t> makingUpAStallMs;
  std::vector<std::uint32_t> unevenMs;
  std::size_t mostUpdatesDown = 0;
};

// With `steadyFromMs`, the loop's frames are steady and slow: each press
// and let-go seen from then on is read by the first update free to read it.
std::string FaultIn(std::vector<TapMade> taps, TapReads* reads = nullptr, std::uint32_t steadyFromMs = 0) {
  const std::uint32_t base = g_Reads.front().nowMs;
  std::stable_sort(taps.begin(), taps.end(), [](const TapMade& a, const TapMade& b) { return a.atMs < b.atMs; });
  std::map<std::pair<Device, int>, std::size_t> next;  // each source's first update still to look at
  for (const TapMade& tap : taps) {
    std::ostringstream where;
    where << (tap.device == Device::Key ? "key " + std::to_string(tap.code)
              : tap.device == Device::Button ? "button " + std::to_string(tap.code)
                                             : std::string("the stick"))
          << " tapped at " << tap.atMs - base << " ms for " << tap.ms << " ms: ";
    std::size_t& u = next[{tap.device, tap.code}];
    // A read takes one press or let-go of each key: the first update after
    // the tap that is free to take it, once the last let-go is read.
    const std::size_t firstFree = std::max(FirstReadAt(tap.atMs), u + (u > 0 ? 1 : 0));
    std::size_t down = u;
    while (down < g_Reads.size() && !ReadsDown(down, tap)) ++down;
    if (down == g_Reads.size()) return where.str() + "never read";
    if (g_Reads[down].nowMs < tap.atMs) return where.str() + "read down before it was made";
    std::size_t up = down;
    while (up < g_Reads.size() && ReadsDown(up, tap)) ++up;
    if (up == g_Reads.size()) return where.str() + "left down";
    u = up;
    const std::uint32_t letGo = tap.atMs + tap.ms;
    // (a) Read by the first or second update after it, down and up; later
    // only while a catch-up gains on every update.
    if (!ReadOnTime(firstFree, g_Reads[FirstReadAt(tap.atMs)].nowMs, down)) {
      return where.str() + "first read at " + std::to_string(g_Reads[down].nowMs - base) + " ms, due at " +
             std::to_string(g_Reads[down].scheduledMs - base) + " ms, " + std::to_string(down - firstFree) +
             " updates after the first free to read it";
    }
    if (g_Reads[down].nowMs < letGo) {
      const std::size_t letGoSeen = FirstReadAt(letGo);
      if (letGoSeen == g_Reads.size()) return where.str() + "never seen let go";
      if (!ReadOnTime(std::max(down + 1, letGoSeen), g_Reads[letGoSeen].nowMs, up)) {
        return where.str() + "read let go at " + std::to_string(g_Reads[up].nowMs - base) + " ms";
      }
    }
    // (a') A steady slow machine reads the keys as they stand.
    if (steadyFromMs != 0 && static_cast<std::int32_t>(g_Reads[firstFree].nowMs - steadyFromMs) >= 0) {
      if (down != firstFree) return where.str() + "read " + std::to_string(down - firstFree) + " updates late";
      if (up != std::max(down + 1, FirstReadAt(letGo))) return where.str() + "read let go late";
    }
    // (b) One press, read by fewer than 8 updates: one row in a menu.
    if (up - down >= 8) return where.str() + "read down by " + std::to_string(up - down) + " updates";
    if (reads) {
      ++reads->taps;
      if (down <= firstFree) ++reads->byFirst;
      if (down == firstFree + 1) ++reads->bySecond;
      if (down > firstFree + 1) {
        (MakingUpAStall(down - 1) ? reads->makingUpAStallMs : reads->unevenMs)
            .push_back(g_Reads[down - 1].nowMs - g_Reads[FirstReadAt(tap.atMs)].nowMs);
      }
      reads->mostUpdatesDown = std::max(reads->mostUpdatesDown, up - down);
    }
    // (c) Let go during a stall, read held before it: let go from when the
    // loop stood still, just after its last look before the stall, and so
    // read let go by the update after the stall if that one reads as of a
    // moment after that look.
    for (const auto& [from, to] : g_Stood) {
      const std::size_t after = FirstReadAt(to);
      if (letGo >= from && letGo < to && after > 0 && after < g_Reads.size() &&
          g_Reads[after].asOfMs > g_Reads[after - 1].nowMs && g_Reads[down].nowMs < from && up != after) {
        return where.str() + "let go in a stall, read let go " + std::to_string(up - after) + " updates after it";
      }
    }
  }
  // (d) Nothing else read down: no press but the taps'.
  for (const TapMade& tap : taps) {
    const std::size_t u = next[{tap.device, tap.code}];
    for (std::size_t v = u; v < g_Reads.size(); ++v) {
      if (ReadsDown(v, tap)) return "a press after the last tap read at " + std::to_string(g_Reads[v].nowMs - base);
    }
  }
  return "";
}

// A machine that cannot keep 60 frames a second (each frame's drawing
// takes 20, 25 or 33 ms), one that slows down for good or in waves, one
// whose light and heavy frames come in turn (8 ms and 40, 45 or 60), one
// whose frames of 60 and 120 ms mix after quick ones, one with hiccups of
// 95 ms every 112 to 150 ms, one that hiccups now and then
// (30 to 95 ms, in a frame's drawing or in its wait), one that stalls and
// then runs slow frames or hiccups for good, one that drops below ten frames
// a second, and one held to a quota of the processor: in stage 1, a tap of A
// of 80 ms every 337 ms, and one of a pad button, each read by the first or
// second update after it was made, and let go likewise, or later while the
// loop keeps what it is behind to make it up, by the update due at its
// moment, for seconds on end.
TEST_F(StallCatchUpTest, AMachineThatIsSlowOrSlowsDownReadsEachTapOnTime) {
  std::mt19937 random(11);
  auto between = [&random](std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
  };
  // `count` frames of `ms` at the end of the pace's cycle.
  auto add = [](Pace& pace, std::size_t count, std::uint32_t ms) {
    pace.drawCycleMs.resize(pace.drawCycleMs.size() + count, ms);
  };
  struct Row {
    const char* name;
    Pace pace;
  };
  std::vector<Row> rows = {{"20 ms", Pace{20}}, {"25 ms", Pace{25}}, {"33 ms", Pace{33}}};
  {
    Pace slowing;
    add(slowing, 60, 15);
    add(slowing, 2000, 50);
    rows.push_back({"15 ms, then 50 ms", slowing});
    for (const std::uint32_t heavy : {40u, 45u, 60u}) {
      Pace inTurn;
      add(inTurn, 60, 4);
      for (std::size_t i = 0; i < 1000; ++i) add(inTurn, 1, i % 2 ? heavy : 8);
      rows.push_back({heavy == 40 ? "8 and 40 ms in turn" : heavy == 45 ? "8 and 45 ms in turn" : "8 and 60 ms in turn",
                      inTurn});
    }
    Pace mixed;
    add(mixed, 100, 4);
    while (mixed.drawCycleMs.size() < 2000) add(mixed, 1, between(0, 1) ? 60 : 120);
    rows.push_back({"4 ms, then 60 and 120 ms mixed", mixed});
    Pace hiccupsOften{4};
    for (std::uint32_t at = 150; at < 3400; at += between(112, 150)) hiccupsOften.stalls.push_back({at, 91});
    rows.push_back({"hiccups of 95 ms every 112 to 150 ms", hiccupsOften});
    Pace waves;
    while (waves.drawCycleMs.size() < 2000) {
      add(waves, between(20, 60), 4);
      for (std::uint32_t i = 0, n = between(6, 30); i < n; ++i) add(waves, 1, between(40, 70));
    }
    rows.push_back({"load in waves", waves});
    Pace hiccups;
    for (std::uint32_t at = 150; at < 3400; at += between(150, 250)) {
      const bool inWait = between(0, 1) != 0;
      hiccups.stalls.push_back({at, between(30, inWait ? 80 : 95), InSecond::Any, false, inWait});
    }
    rows.push_back({"hiccups of 30 to 95 ms", hiccups});
  }
  for (const std::uint32_t slow : {40u, 60u, 90u}) {
    Pace stallThenSlow;
    add(stallThenSlow, 60, 4);
    add(stallThenSlow, 1, 150);
    add(stallThenSlow, 2000, slow);
    rows.push_back({slow == 40 ? "a stall, then 40 ms" : slow == 60 ? "a stall, then 60 ms" : "a stall, then 90 ms",
                    stallThenSlow});
  }
  {
    Pace stallThenHiccups;
    add(stallThenHiccups, 60, 4);
    add(stallThenHiccups, 1, 150);
    while (stallThenHiccups.drawCycleMs.size() < 2000) {
      for (const std::uint32_t ms : {90u, 4u, 4u, 4u}) add(stallThenHiccups, 1, ms);
    }
    rows.push_back({"a stall, then 90, 4, 4 and 4 ms", stallThenHiccups});
    Pace belowTen;
    add(belowTen, 60, 4);
    add(belowTen, 2000, 150);
    rows.push_back({"4 ms, then 150 ms", belowTen});
    Pace quota{4};
    for (std::uint32_t at = 150; at < 3400;) {
      const std::uint32_t run = between(20, 50);
      const std::uint32_t stand = between(50, 100);
      quota.stalls.push_back({at + run, stand, InSecond::Any, false, between(0, 1) != 0});
      at += run + stand;
    }
    rows.push_back({"a quota of the processor", quota});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BeginStage();
    OpenInput();
    const std::uint32_t t = clock_.NowMs();
    std::vector<Change> changes;
    std::vector<TapMade> taps;
    for (std::uint32_t at = t + 100; at < t + 3400; at += 337) {
      taps.push_back({Device::Key, SDL_SCANCODE_A, 0, at, 80});
      taps.push_back({Device::Button, 3, 0, at + 150, 80});
      for (const Change& c : Tap(at, 80, SDL_SCANCODE_A)) changes.push_back(c);
      changes.push_back(Button(at + 150, 3, true));
      changes.push_back(Button(at + 230, 3, false));
    }
    g_ReadUntilMs = t + 3700;
    RunLoop(1 << 30, Later(row.pace, t), changes, &UpdateUntil);
    EXPECT_EQ(FaultIn(taps), "");
    int madeUp = 0;
    for (const Read& r : g_Reads) madeUp += !r.onTime;
    EXPECT_GT(madeUp, 10) << "the loop fell behind";
    CloseInput();
    whole_run::LeaveGame();
  }
}

// Every frame pattern (steady 5-40 ms, alternating pairs and triples,
// random 10-40 ms, jitter around 1/60 s, 12 frames a second, slowing down
// for good, speeding up for good, load in waves, slow spells then quick
// frames, runs of 30 ms hiccups, a stall then slow frames for good, a stall
// then cycles of a hiccup and quick frames, quick frames then below ten
// frames a second, frames of 7-12 ms with one in ten of 17-25 ms, a steady
// slow machine at 25, 33, 50, 100 or 200 ms from the start, random 2-30,
// 3-27 or 5-28 ms frames that keep time on the whole) crossed with every
// stall pattern (none; single stalls of 20-900 ms; after a frame a few ms
// late; two or three in a row; on the first frame after a second's close
// cut a catch-up short; across a second's edge; with the focus lost and
// regained in one, then the window in the background; anywhere; while the
// loop waits for a frame's due time, now and then with one in the next
// frame; in the loop's first updates; a quota of the processor; hiccups of
// 40-99 ms; two or three of 50-600 ms in a row with 0-4 frames between; a
// hiccup of 40-99 ms or a stall of 150-300 ms whose catch-up holds a frame
// 1-17 ms slower than the step), keys and the stick tapped for 10 to 80 ms
// at random, X for 60 to 110 ms before, during or after each group of
// stalls and Left for 60 to 110 ms around each hiccup of the quota and of
// the hiccups' pattern. Each tap is first read by the first or second
// update after the pump took it, and so is its let-go, or later while the
// loop keeps what it is behind to make it up: by the update due at its
// moment at the latest, and the updates that passed it over all ran within
// kUnevenBehindMs of when it was taken, or within a second while the loop
// made up a stall. On a steady slow machine without stalls, every press and
// let-go is read by the first update free to read it once the loop has
// told it falls behind for good. Each tap is read as one press by fewer
// than 8 updates, with no exception; one let go during a stall is read let
// go by the update after it when that one reads as of after the loop's last
// look before it; nothing stays down, nothing is lost. It prints how the
// taps were read: by the first update free to read them, by the second, or
// later, and how long the loop kept them waiting.
// Seeds 1 to 4; QUINTARA_STALL_SEED (the first) and QUINTARA_STALL_SEEDS
// (how many) pick others.
TEST_F(StallCatchUpTest, EveryTapIsReadOnTimeWhateverTheFramesAndTheStalls) {
  const char* seedText = std::getenv("QUINTARA_STALL_SEED");
  const char* seedsText = std::getenv("QUINTARA_STALL_SEEDS");
  const std::uint32_t first = seedText ? static_cast<std::uint32_t>(std::stoul(seedText)) : 1;
  const std::uint32_t seeds = seedsText ? static_cast<std::uint32_t>(std::stoul(seedsText)) : 4;
  TapReads reads;
  for (std::uint32_t seed = first; seed < first + seeds; ++seed)
  for (int framePattern = 0; framePattern < kFramePatterns; ++framePattern)
  for (int stallPattern = 0; stallPattern < kStallPatterns; ++stallPattern) {
    std::mt19937 random(seed * 1000 + static_cast<std::uint32_t>(framePattern * kStallPatterns + stallPattern));
    RandomGame game = MakeRandomGame(framePattern, stallPattern, random);
    OpenInput();
    const std::uint32_t t = clock_.NowMs();
    std::vector<Change> changes = Later(game.focus, t);
    for (TapMade& tap : game.taps) {
      tap.atMs += t;
      const auto one = tap.device == Device::Key
                           ? Tap(tap.atMs, tap.ms, static_cast<SDL_Scancode>(tap.code))
                           : StickTap(tap.atMs, tap.ms, tap.device, tap.direction);
      changes.insert(changes.end(), one.begin(), one.end());
    }
    // Time for a slow loop that stood still often to read the taps still waiting.
    g_ReadUntilMs = t + kGameMs + 2000;
    RunLoop(1 << 30, Later(game.pace, t), changes, &ReadOnly);
    CloseInput();
    if (HasFatalFailure()) {
      ADD_FAILURE() << "seed " << seed << ", " << game.name;
      return;
    }
    // A steady slow machine without stalls, once it has run the updates
    // that tell it falls behind for good (a second's opening neither counts
    // nor breaks them).
    std::size_t learnt = 1;
    for (int slow = 0; slow < kFallingBehindAfter; ++learnt) slow += g_Reads[learnt].opensSecond ? 0 : 1;
    const bool steady = framePattern == 15 && stallPattern == 0;
    const std::uint32_t steadyFrom = steady ? g_Reads[learnt - 1].nowMs : 0;
    const std::string fault = FaultIn(game.taps, &reads, steadyFrom);
    if (!fault.empty()) {
      ADD_FAILURE() << "seed " << seed << ", " << game.name << ": " << fault;
      return;
    }
  }
  EXPECT_GT(reads.taps, 1000);
  auto figures = [](std::vector<std::uint32_t> late) {
    std::sort(late.begin(), late.end());
    auto percentile = [&late](std::size_t p) { return late.empty() ? 0u : late[(late.size() - 1) * p / 100]; };
    std::ostringstream out;
    out << late.size() << " (the last update that passed them over ran a median " << percentile(50)
        << " ms, 99th percentile " << percentile(99) << " ms, longest " << percentile(100) << " ms after they were taken)";
    return out.str();
  };
  std::cout << "taps " << reads.taps << ": by the first update free to read them " << reads.byFirst
            << ", by the second " << reads.bySecond << ", later while the loop made up a stall "
            << figures(reads.makingUpAStallMs) << ", later while it made up uneven frames " << figures(reads.unevenMs)
            << "; read down by " << reads.mostUpdatesDown << " updates at most\n";
}

}  // namespace
