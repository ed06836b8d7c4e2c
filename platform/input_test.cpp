#include "platform/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/key_codes.h"

namespace {

constexpr int32_t kPushed = 800;

void PushKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void TapKey(SDL_Scancode scancode) {
  PushKey(scancode, true);
  PushKey(scancode, false);
}

void PushFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = 1;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

bool Down(const plat::InputState& s, uint8_t key) { return s.keys[key] == 0x80; }

// A read as of `asOfMs` that last looked just now: no let-go is dated back.
plat::InputState ReadAt(std::uint32_t asOfMs) {
  plat::InputState s;
  plat::ReadInput(s, plat::ReadMoment{asOfMs, plat::TimeMs()});
  return s;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL drops a pad's events while a window is open without the keyboard
    // focus, which a headless window never has.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(plat::InitInputDevices(kPushed));
    PushFocus(false);  // start unfocused whatever windows other tests left
    plat::InputState s;
    plat::ReadInput(s);
  }
  void TearDown() override {
    if (pad_) SDL_JoystickClose(pad_);
    if (padIndex_ >= 0) SDL_JoystickDetachVirtual(padIndex_);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    plat::ShutdownInputDevices();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  }

  // A virtual pad, opened by the next read.
  SDL_Joystick* AttachPad() {
    padIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 0);
    EXPECT_GE(padIndex_, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(padIndex_);
    EXPECT_NE(pad_, nullptr);
    return pad_;
  }
  // The pad's button and axis changes, seen now.
  void PadButton(int button, bool down) {
    SDL_JoystickSetVirtualButton(pad_, button, down ? SDL_PRESSED : SDL_RELEASED);
    SDL_JoystickUpdate();
  }
  void PadAxis(int axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(pad_, axis, value);
    SDL_JoystickUpdate();
  }

  SDL_Joystick* pad_ = nullptr;
  int padIndex_ = -1;
};

TEST_F(InputTest, KeyboardIsReadOnlyWithFocus) {
  plat::InputState state;
  state.keys[plat::key::Z] = 0x55;
  PushKey(SDL_SCANCODE_Z, true);
  plat::ReadInput(state);
  EXPECT_FALSE(state.keysRead);
  EXPECT_EQ(state.keys[plat::key::Z], 0x55) << "an unread keyboard leaves the buffer as it was";

  PushFocus(true);
  PushKey(SDL_SCANCODE_UP, true);
  plat::ReadInput(state);
  ASSERT_TRUE(state.keysRead);
  for (int k = 0; k < 256; ++k) {
    const bool held = k == plat::key::Z || k == plat::key::Up;
    EXPECT_EQ(state.keys[k], held ? 0x80 : 0x00) << "key " << k;
  }

  PushKey(SDL_SCANCODE_Z, false);
  plat::ReadInput(state);
  EXPECT_EQ(state.keys[plat::key::Z], 0x00);
  EXPECT_EQ(state.keys[plat::key::Up], 0x80);
}

TEST_F(InputTest, LosingFocusKeepsLastStateAndLetsGoOfHeldKeys) {
  plat::InputState state;
  PushFocus(true);
  PushKey(SDL_SCANCODE_X, true);
  plat::ReadInput(state);
  ASSERT_TRUE(Down(state, plat::key::X));

  PushFocus(false);
  EXPECT_FALSE(plat::KeyboardFocused());
  plat::ReadInput(state);
  EXPECT_FALSE(state.keysRead);
  EXPECT_TRUE(Down(state, plat::key::X)) << "the background frame keeps the previous state";

  // The key was let go elsewhere: coming back must not find it stuck.
  PushFocus(true);
  plat::ReadInput(state);
  ASSERT_TRUE(state.keysRead);
  EXPECT_FALSE(Down(state, plat::key::X));
}

// Each change is stamped with the clock's time when it is seen; a read for a
// moment takes the changes seen up to and at it, and a read for an earlier
// moment takes nothing back.
TEST_F(InputTest, AReadTakesTheChangesSeenUpToItsMoment) {
  plat::FakeClock clock(4900);
  plat::ScopedClock use(clock);
  PushFocus(true);
  clock.Set(5000);
  PushKey(SDL_SCANCODE_DOWN, true);
  clock.Set(5080);
  PushKey(SDL_SCANCODE_DOWN, false);
  PushKey(SDL_SCANCODE_DOWN, false);  // no change: nothing queued
  clock.Set(6000);

  struct Read {
    std::uint32_t asOfMs;
    bool down;
  } const reads[] = {
      {4999, false}, {5000, true}, {5079, true}, {5080, false}, {5050, false},
  };
  for (const Read& r : reads) {
    const plat::InputState s = ReadAt(r.asOfMs);
    ASSERT_TRUE(s.keysRead);
    EXPECT_EQ(Down(s, plat::key::Down), r.down) << r.asOfMs;
  }
}

// The clock wraps after some 49 days: a moment just past the wrap still
// takes a change seen just before it.
TEST_F(InputTest, AReadForAMomentAcrossTheClocksWrap) {
  plat::FakeClock clock(0xFFFFFFF0u);
  plat::ScopedClock use(clock);
  PushFocus(true);
  clock.Set(0xFFFFFFF8u);
  PushKey(SDL_SCANCODE_UP, true);
  EXPECT_FALSE(Down(ReadAt(0xFFFFFFF7u), plat::key::Up));
  EXPECT_TRUE(Down(ReadAt(0x10u), plat::key::Up));
}

// Changes seen together (during a stall) come out one press or let-go of
// each key per read, every key on its own: A's taps are each read down and
// up, none merges with the next, and Right, seen after them, is read at
// once with the first.
TEST_F(InputTest, EachKeyKeepsItsOwnTaps) {
  plat::FakeClock clock(5000);
  plat::ScopedClock use(clock);
  PushFocus(true);
  for (int i = 0; i < 3; ++i) TapKey(SDL_SCANCODE_A);
  PushKey(SDL_SCANCODE_RIGHT, true);
  PushKey(SDL_SCANCODE_Z, true);  // Z: pressed, let go, pressed again
  PushKey(SDL_SCANCODE_Z, false);
  PushKey(SDL_SCANCODE_Z, true);
  clock.Set(5300);
  PushKey(SDL_SCANCODE_C, true);  // seen later: waits for its moment
  const char* const expected[] = {
      // A, Right, Z, C by read
      "1110", "0100", "1110", "0110", "1110", "0110", "0110",
  };
  for (const std::string want : expected) {
    const plat::InputState s = ReadAt(5200);
    const std::string got = {Down(s, plat::key::A) ? '1' : '0', Down(s, plat::key::Right) ? '1' : '0',
                             Down(s, plat::key::Z) ? '1' : '0', Down(s, plat::key::C) ? '1' : '0'};
    EXPECT_EQ(got, want);
  }
  EXPECT_TRUE(Down(ReadAt(5300), plat::key::C));
}

// No one can tell when since the last look a key was let go: the let-go
// counts from just after that look (the shortest hold), so after a stall
// the reads that make up its time see it up. A press seen after the look
// counts from when it was seen, and a tap made wholly since is read down
// once, by the first read at or after that time, and up by the next.
TEST_F(InputTest, ALetGoCountsFromJustAfterTheLastLook) {
  plat::FakeClock clock(1000);
  plat::ScopedClock use(clock);
  PushFocus(true);
  PushKey(SDL_SCANCODE_RIGHT, true);
  PushKey(SDL_SCANCODE_X, true);
  ASSERT_TRUE(Down(ReadAt(1000), plat::key::Right));
  clock.Set(1300);  // the loop stood still from 1000 to 1300
  PushKey(SDL_SCANCODE_RIGHT, false);
  TapKey(SDL_SCANCODE_Z);
  PushKey(SDL_SCANCODE_X, false);  // X let go and pressed again
  PushKey(SDL_SCANCODE_X, true);

  struct Read {
    std::uint32_t asOfMs;
    const char* rightZX;
  } const reads[] = {
      {1016, "000"}, {1033, "000"}, {1283, "000"}, {1300, "011"}, {1316, "001"},
  };
  for (const Read& r : reads) {
    plat::InputState s;
    plat::ReadInput(s, plat::ReadMoment{r.asOfMs, 1000});
    const std::string got = {Down(s, plat::key::Right) ? '1' : '0', Down(s, plat::key::Z) ? '1' : '0',
                             Down(s, plat::key::X) ? '1' : '0'};
    EXPECT_EQ(got, r.rightZX) << r.asOfMs;
  }
}

// Looking every few milliseconds (the loop catching up), a let-go counts
// from just after the look before the one that saw it.
TEST_F(InputTest, ALetGoCountsFromTheLookBeforeTheOneThatSawIt) {
  plat::FakeClock clock(1000);
  plat::ScopedClock use(clock);
  PushFocus(true);
  PushKey(SDL_SCANCODE_RIGHT, true);
  ASSERT_TRUE(Down(ReadAt(1000), plat::key::Right));
  clock.Set(1004);
  PushKey(SDL_SCANCODE_RIGHT, false);
  plat::InputState s;
  plat::ReadInput(s, plat::ReadMoment{1000, 1000});
  EXPECT_TRUE(Down(s, plat::key::Right));
  plat::ReadInput(s, plat::ReadMoment{1001, 1000});
  EXPECT_FALSE(Down(s, plat::key::Right));
}

// The pad's button and stick let go during a stall count from the last
// look as a key does; the pad's taps are read down and up as the keys'.
TEST_F(InputTest, ThePadsLetGosAndTapsCountAsTheKeys) {
  plat::FakeClock clock(1000);
  plat::ScopedClock use(clock);
  AttachPad();
  ReadAt(1000);  // opens it
  PadButton(2, true);
  PadAxis(1, 32767);
  plat::InputState s = ReadAt(1000);
  ASSERT_TRUE(s.padRead);
  ASSERT_EQ(s.pad.buttons[2], 0x80);
  ASSERT_EQ(s.pad.y, 1000);
  clock.Set(1300);
  PadButton(2, false);
  PadAxis(1, 0);
  PadButton(5, true);  // a tap of button 5
  PadButton(5, false);
  PadAxis(0, -32768);  // a tap of the stick to the left
  PadAxis(0, 0);

  plat::ReadInput(s, plat::ReadMoment{1016, 1000});
  EXPECT_EQ(s.pad.buttons[2], 0);
  EXPECT_EQ(s.pad.y, 0);
  EXPECT_EQ(s.pad.buttons[5], 0);
  EXPECT_EQ(s.pad.x, 0);
  s = ReadAt(1300);
  EXPECT_EQ(s.pad.buttons[5], 0x80);
  EXPECT_EQ(s.pad.x, -1000);
  s = ReadAt(1316);
  EXPECT_EQ(s.pad.buttons[5], 0);
  EXPECT_EQ(s.pad.x, 0);
}

// Keys and pad come from one timeline, read together: changes seen in one
// pump are all read, each press by the first read and each let-go by the
// next.
TEST_F(InputTest, KeysAndPadAreReadTogether) {
  plat::FakeClock clock(2000);
  plat::ScopedClock use(clock);
  PushFocus(true);
  AttachPad();
  ReadAt(2000);
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_RIGHT, true);
  PadButton(5, true);
  PadButton(5, false);
  PadAxis(1, 32767);
  PadAxis(1, 0);
  plat::InputState s = ReadAt(2000);
  EXPECT_TRUE(Down(s, plat::key::Up));
  EXPECT_TRUE(Down(s, plat::key::Right));
  EXPECT_EQ(s.pad.buttons[5], 0x80);
  EXPECT_EQ(s.pad.y, 1000);
  s = ReadAt(2000);
  EXPECT_TRUE(Down(s, plat::key::Up));
  EXPECT_TRUE(Down(s, plat::key::Right));
  EXPECT_EQ(s.pad.buttons[5], 0);
  EXPECT_EQ(s.pad.y, 0);
}

// The stick's moves within its zone (pushed one way, the other, neither)
// are no presses: they join the waiting move into the zone, or apply at
// once when none waits; each move across the edge is read on its own.
TEST_F(InputTest, TheStickPressesAtItsEdges) {
  plat::FakeClock clock(3000);
  plat::ScopedClock use(clock);
  AttachPad();
  ReadAt(3000);
  PadAxis(0, 8192);  // 250: no press, taken at once
  EXPECT_EQ(ReadAt(2999).pad.x, 250);
  clock.Set(3010);
  PadAxis(0, 29491);  // 900: pushed right
  PadAxis(0, 32767);  // 1000: still pushed
  PadAxis(0, 3277);   // 100: back in the middle
  PadAxis(0, -32768); // and pushed left
  const int32_t xs[] = {250, 1000, 100, -1000, -1000};
  const std::uint32_t at[] = {3009, 3010, 3010, 3010, 3010};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ReadAt(at[i]).pad.x, xs[i]) << i;
}

// A focus change counts at its moment like a key's, and the let-gos it
// brings (SDL lets go of the held keys as the focus leaves) count with it:
// reads for the moments before it still see the key held. A loss and a gain
// waiting together (nobody read in between: the updates stop in the
// background) are read together, with a key pressed after them: the first
// read after the focus comes back reads the keys as they stand.
TEST_F(InputTest, AFocusChangeCountsAtItsMoment) {
  plat::FakeClock clock(1700);
  plat::ScopedClock use(clock);
  PushFocus(true);
  PushKey(SDL_SCANCODE_RIGHT, true);
  PushKey(SDL_SCANCODE_LEFT, true);
  ASSERT_TRUE(Down(ReadAt(1700), plat::key::Right));
  clock.Set(2000);  // during a stall the focus left and came back
  PushKey(SDL_SCANCODE_RIGHT, false);  // as SDL lets go of it
  PushFocus(false);                    // Left: let go by the loss itself
  PushFocus(true);
  PushKey(SDL_SCANCODE_RIGHT, true);  // still held, as SDL finds it
  PushKey(SDL_SCANCODE_UP, true);     // pressed as the focus came back

  struct Read {
    std::uint32_t asOfMs;
    bool keysRead, right, left, up;
  } const reads[] = {
      {1716, true, true, true, false},
      {1983, true, true, true, false},
      {2000, true, true, false, true},
      {2016, true, true, false, true},
  };
  for (const Read& r : reads) {
    plat::InputState s;
    plat::ReadInput(s, plat::ReadMoment{r.asOfMs, 1700});
    EXPECT_EQ(s.keysRead, r.keysRead) << r.asOfMs;
    if (s.keysRead) {
      EXPECT_EQ(Down(s, plat::key::Right), r.right) << r.asOfMs;
      EXPECT_EQ(Down(s, plat::key::Left), r.left) << r.asOfMs;
      EXPECT_EQ(Down(s, plat::key::Up), r.up) << r.asOfMs;
    }
  }
}

// SDL lets go of the keys it holds just before it tells of a focus loss, and
// the clock may move on while it does (a let-go at t, the loss at t+1): the
// let-gos that come last before the loss, with nothing else between, count
// with it whatever their millisecond, so keys held into a stall read held
// until the loss. A let-go followed by another change (a press) is the
// player's own and counts from just after the last look.
TEST_F(InputTest, TheLetGosRightBeforeALossCountWithItWhateverTheirMillisecond) {
  plat::FakeClock clock(1000);
  plat::ScopedClock use(clock);
  PushFocus(true);
  for (std::uint32_t gap : {0u, 1u, 7u}) {
    SCOPED_TRACE("the clock moves " + std::to_string(gap) + " ms between SDL's let-gos and the loss");
    const std::uint32_t look = clock.NowMs();
    PushKey(SDL_SCANCODE_RIGHT, true);
    PushKey(SDL_SCANCODE_LEFT, true);
    PushKey(SDL_SCANCODE_X, true);
    ASSERT_TRUE(Down(ReadAt(look), plat::key::Right));
    const std::uint32_t stallEnd = look + 300;
    clock.Set(stallEnd);
    PushKey(SDL_SCANCODE_X, false);  // the player's, before a press
    PushKey(SDL_SCANCODE_Z, true);
    PushKey(SDL_SCANCODE_RIGHT, false);  // SDL's, as it tells of the loss
    clock.Advance(gap);
    PushKey(SDL_SCANCODE_Z, false);
    clock.Advance(gap);
    PushKey(SDL_SCANCODE_LEFT, false);
    clock.Advance(gap);
    PushFocus(false);
    PushFocus(true);
    PushKey(SDL_SCANCODE_RIGHT, true);  // held throughout, as SDL finds it

    struct Read {
      std::uint32_t asOfMs;
      const char* rightLeftXZ;
    } const reads[] = {
        {look + 16, "1100"},
        {stallEnd - 17, "1100"},
        // Z's press is read once; its let-go waits for the next read.
        {stallEnd + 3 * gap + 16, "1001"},
    };
    for (const Read& r : reads) {
      plat::InputState s;
      plat::ReadInput(s, plat::ReadMoment{r.asOfMs, look});
      ASSERT_TRUE(s.keysRead) << r.asOfMs;
      const std::string got = {Down(s, plat::key::Right) ? '1' : '0', Down(s, plat::key::Left) ? '1' : '0',
                               Down(s, plat::key::X) ? '1' : '0', Down(s, plat::key::Z) ? '1' : '0'};
      EXPECT_EQ(got, r.rightLeftXZ) << "read as of " << r.asOfMs - look << " ms after the look";
    }
    PushKey(SDL_SCANCODE_RIGHT, false);
    clock.Advance(100);
    const plat::InputState after = ReadAt(clock.NowMs());
    ASSERT_FALSE(Down(after, plat::key::Right));
    ASSERT_FALSE(Down(after, plat::key::Z));
  }
}

// A key pressed and then let go by the focus's loss before a read is still
// read pressed once: the let-go waits for the next read.
TEST_F(InputTest, AKeyLetGoByTheFocusAfterItsPressWaitsForTheNextRead) {
  plat::FakeClock clock(1700);
  plat::ScopedClock use(clock);
  PushFocus(true);
  ASSERT_FALSE(Down(ReadAt(1700), plat::key::Z));
  clock.Set(1710);
  PushKey(SDL_SCANCODE_Z, true);
  clock.Set(1720);
  PushKey(SDL_SCANCODE_Z, false);
  PushFocus(false);
  PushFocus(true);
  plat::InputState first;
  plat::ReadInput(first, plat::ReadMoment{1733, 1700});
  ASSERT_TRUE(first.keysRead);
  EXPECT_TRUE(Down(first, plat::key::Z));
  EXPECT_FALSE(Down(ReadAt(1750), plat::key::Z));
}

// A burst of taps of one key while nobody reads keeps its last 16 taps;
// another key's change seen after it is read at once.
TEST_F(InputTest, ABurstOfTapsKeepsItsLastSixteen) {
  PushFocus(true);
  for (int i = 0; i < 40; ++i) TapKey(SDL_SCANCODE_A);
  PushKey(SDL_SCANCODE_RIGHT, true);
  int presses = 0;
  bool wasDown = false;
  for (int read = 0; read < 100; ++read) {
    plat::InputState s;
    plat::ReadInput(s, plat::ReadMoment{plat::TimeMs(), plat::TimeMs()});
    ASSERT_TRUE(Down(s, plat::key::Right)) << read;
    const bool down = Down(s, plat::key::A);
    if (down && !wasDown) ++presses;
    wasDown = down;
  }
  EXPECT_EQ(presses, plat::kMaxWaitingPerSource / 2);
  EXPECT_FALSE(wasDown);
}

// Beyond 1,024 changes waiting in all, the oldest are taken at once: what
// is read still ends as the keys stand.
TEST_F(InputTest, ChangesBeyondTheWaitingLimitAreTakenAtOnce) {
  PushFocus(true);
  // 40 keys (A to Z, 1 to 0, F1 to F4), each tapped more often than it may
  // keep waiting: 40 times 32 changes wait, beyond the limit.
  std::vector<SDL_Scancode> keys;
  for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_0; ++sc) keys.push_back(static_cast<SDL_Scancode>(sc));
  for (int sc = SDL_SCANCODE_F1; sc <= SDL_SCANCODE_F4; ++sc) keys.push_back(static_cast<SDL_Scancode>(sc));
  ASSERT_EQ(keys.size(), 40u);
  for (int round = 0; round < plat::kMaxWaitingPerSource; ++round) {
    for (const SDL_Scancode k : keys) TapKey(k);
  }
  for (const SDL_Scancode k : keys) PushKey(k, true);
  plat::InputState s;
  for (int read = 0; read < plat::kMaxWaitingPerSource + 1; ++read) {
    plat::ReadInput(s, plat::ReadMoment{plat::TimeMs(), plat::TimeMs()});
  }
  for (const uint8_t key : {plat::key::A, plat::key::Z, plat::key::Num0, plat::key::F4}) {
    EXPECT_TRUE(Down(s, key)) << int{key};
  }
}

TEST_F(InputTest, KeysOutsideTheNumberingAreIgnored) {
  plat::InputState state;
  PushFocus(true);
  PushKey(SDL_SCANCODE_F24, true);
  plat::ReadInput(state);
  for (uint8_t b : state.keys) EXPECT_EQ(b, 0);
}

TEST_F(InputTest, NoJoystickReadsCentredAndReleased) {
  plat::InputState s;
  s.pad.x = 77;
  s.pad.buttons[0] = 0x80;
  plat::ReadInput(s);
  EXPECT_FALSE(s.padRead);
  EXPECT_EQ(s.pad.x, 0);
  EXPECT_EQ(s.pad.y, 0);
  for (uint8_t b : s.pad.buttons) EXPECT_EQ(b, 0);
}

TEST_F(InputTest, JoystickPluggedInLaterIsReadScaled) {
  plat::InputState s;
  plat::ReadInput(s);
  ASSERT_FALSE(s.padRead);

  AttachPad();
  SDL_JoystickSetVirtualAxis(pad_, 0, -32768);
  SDL_JoystickSetVirtualAxis(pad_, 1, 32767);
  SDL_JoystickSetVirtualButton(pad_, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad_, 15, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad_, 16, SDL_PRESSED);  // beyond the 16 read

  plat::ReadInput(s);
  ASSERT_TRUE(s.padRead);
  EXPECT_EQ(s.pad.x, -1000);
  EXPECT_EQ(s.pad.y, 1000);
  for (int i = 0; i < plat::kJoyButtonCount; ++i) {
    EXPECT_EQ(s.pad.buttons[i], (i == 0 || i == 15) ? 0x80 : 0x00) << "button " << i;
  }

  SDL_JoystickSetVirtualAxis(pad_, 0, 0);
  SDL_JoystickSetVirtualButton(pad_, 0, SDL_RELEASED);
  plat::ReadInput(s);
  EXPECT_EQ(s.pad.x, 0);
  EXPECT_EQ(s.pad.buttons[0], 0);

  SDL_JoystickClose(pad_);
  pad_ = nullptr;
  SDL_JoystickDetachVirtual(padIndex_);
  padIndex_ = -1;
  plat::ReadInput(s);
  EXPECT_FALSE(s.padRead);
}

TEST_F(InputTest, OnlyTheFirstJoystickIsRead) {
  const int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 0);
  const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 0);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  SDL_Joystick* a = SDL_JoystickOpen(first);
  SDL_Joystick* b = SDL_JoystickOpen(second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  SDL_JoystickSetVirtualAxis(a, 0, 16384);
  SDL_JoystickSetVirtualAxis(b, 0, -32768);
  SDL_JoystickSetVirtualButton(b, 3, SDL_PRESSED);

  plat::InputState s;
  plat::ReadInput(s);
  EXPECT_EQ(s.pad.x, 500);
  EXPECT_EQ(s.pad.buttons[3], 0);

  SDL_JoystickClose(a);
  SDL_JoystickClose(b);
  SDL_JoystickDetachVirtual(second);
  SDL_JoystickDetachVirtual(first);
}

TEST(JoyAxisScale, EndsCentreAndThresholds) {
  struct Case {
    int16_t in;
    int32_t out;
  } cases[] = {
      {-32768, -1000}, {-26215, -800}, {-26214, -799}, {-16384, -500}, {-1, 0},
      {0, 0},          {1, 0},         {16384, 500},   {26214, 800},   {26247, 801},
      {32767, 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ScaleJoyAxis(c.in), c.out) << c.in;
}

}  // namespace
