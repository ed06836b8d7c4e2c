#include "platform/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/clock.h"
#include "platform/key_codes.h"

namespace {

void PushKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void PushFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = 1;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::InitInputDevices());
    PushFocus(false);  // start unfocused whatever windows other tests left
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    plat::ShutdownInputDevices();
  }
};

TEST_F(InputTest, KeyboardIsReadOnlyWithFocus) {
  std::array<uint8_t, 256> state;
  state.fill(0x55);
  PushKey(SDL_SCANCODE_Z, true);
  EXPECT_FALSE(plat::ReadKeyboard(state.data()));
  EXPECT_EQ(state[plat::key::Z], 0x55) << "an unread keyboard leaves the buffer as it was";

  PushFocus(true);
  PushKey(SDL_SCANCODE_Z, true);
  PushKey(SDL_SCANCODE_UP, true);
  ASSERT_TRUE(plat::ReadKeyboard(state.data()));
  for (int k = 0; k < 256; ++k) {
    const bool held = k == plat::key::Z || k == plat::key::Up;
    EXPECT_EQ(state[k], held ? 0x80 : 0x00) << "key " << k;
  }

  PushKey(SDL_SCANCODE_Z, false);
  ASSERT_TRUE(plat::ReadKeyboard(state.data()));
  EXPECT_EQ(state[plat::key::Z], 0x00);
  EXPECT_EQ(state[plat::key::Up], 0x80);
}

TEST_F(InputTest, LosingFocusKeepsLastStateAndDropsHeldKeys) {
  std::array<uint8_t, 256> state{};
  PushFocus(true);
  PushKey(SDL_SCANCODE_X, true);
  ASSERT_TRUE(plat::ReadKeyboard(state.data()));
  ASSERT_EQ(state[plat::key::X], 0x80);

  PushFocus(false);
  EXPECT_FALSE(plat::KeyboardFocused());
  EXPECT_FALSE(plat::ReadKeyboard(state.data()));
  EXPECT_EQ(state[plat::key::X], 0x80) << "the background frame keeps the previous state";

  // The key was let go elsewhere: coming back must not find it stuck.
  PushFocus(true);
  ASSERT_TRUE(plat::ReadKeyboard(state.data()));
  EXPECT_EQ(state[plat::key::X], 0x00);
}

// Each change is stamped with the clock's time when it is seen; a read for a
// moment takes the changes seen before it, and a press is always read once.
TEST_F(InputTest, AReadForAMomentTakesTheChangesSeenBeforeIt) {
  plat::FakeClock clock(5000);
  plat::ScopedClock use(clock);
  PushFocus(true);
  PushKey(SDL_SCANCODE_DOWN, true);  // seen at 5000
  clock.Set(5080);
  PushKey(SDL_SCANCODE_DOWN, false);
  PushKey(SDL_SCANCODE_DOWN, false);  // no change: nothing queued
  clock.Set(5200);
  PushKey(SDL_SCANCODE_Z, true);  // a tap seen all at once, after a stall
  PushKey(SDL_SCANCODE_Z, false);
  PushKey(SDL_SCANCODE_X, true);
  clock.Set(6000);

  struct Read {
    std::uint32_t asOfMs;
    uint8_t down, z, x;
  } const reads[] = {
      {5000, 0x00, 0x00, 0x00},  // the moment itself is not before it
      {5001, 0x80, 0x00, 0x00}, {5080, 0x80, 0x00, 0x00}, {5081, 0x00, 0x00, 0x00},
      {5050, 0x00, 0x00, 0x00},  // an earlier moment takes nothing back
      {5201, 0x00, 0x80, 0x00},  // Z's press is read once...
      {5201, 0x00, 0x00, 0x80},  // ...its let-go and X's press by the next read
  };
  std::array<uint8_t, 256> state{};
  for (const Read& r : reads) {
    ASSERT_TRUE(plat::ReadKeyboard(state.data(), r.asOfMs));
    EXPECT_EQ(state[plat::key::Down], r.down) << r.asOfMs;
    EXPECT_EQ(state[plat::key::Z], r.z) << r.asOfMs;
    EXPECT_EQ(state[plat::key::X], r.x) << r.asOfMs;
  }
  // Losing the focus forgets what was waiting.
  PushKey(SDL_SCANCODE_C, true);
  PushFocus(false);
  PushFocus(true);
  ASSERT_TRUE(plat::ReadKeyboard(state.data(), clock.NowMs() + 1));
  EXPECT_EQ(state[plat::key::C], 0x00);
  EXPECT_EQ(state[plat::key::X], 0x00);
}

// The clock wraps after some 49 days: a moment just past the wrap still
// takes a change seen just before it.
TEST_F(InputTest, AReadForAMomentAcrossTheClocksWrap) {
  plat::FakeClock clock(0xFFFFFFF0u);
  plat::ScopedClock use(clock);
  PushFocus(true);
  PushKey(SDL_SCANCODE_UP, true);
  std::array<uint8_t, 256> state{};
  ASSERT_TRUE(plat::ReadKeyboard(state.data(), 0xFFFFFFF0u));
  EXPECT_EQ(state[plat::key::Up], 0x00);
  ASSERT_TRUE(plat::ReadKeyboard(state.data(), 0x10u));
  EXPECT_EQ(state[plat::key::Up], 0x80);
}

TEST_F(InputTest, KeysOutsideTheNumberingAreIgnored) {
  std::array<uint8_t, 256> state{};
  PushFocus(true);
  PushKey(SDL_SCANCODE_F24, true);
  ASSERT_TRUE(plat::ReadKeyboard(state.data()));
  for (uint8_t b : state) EXPECT_EQ(b, 0);
}

TEST_F(InputTest, NoJoystickReadsCentredAndReleased) {
  plat::JoystickState js;
  js.x = 77;
  js.buttons[0] = 0x80;
  EXPECT_FALSE(plat::ReadJoystick(js));
  EXPECT_EQ(js.x, 0);
  EXPECT_EQ(js.y, 0);
  for (uint8_t b : js.buttons) EXPECT_EQ(b, 0);
}

TEST_F(InputTest, JoystickPluggedInLaterIsReadScaled) {
  plat::JoystickState js;
  ASSERT_FALSE(plat::ReadJoystick(js));

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 20, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickSetVirtualAxis(pad, 1, 32767);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, 15, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad, 16, SDL_PRESSED);  // beyond the 16 read

  ASSERT_TRUE(plat::ReadJoystick(js));
  EXPECT_EQ(js.x, -1000);
  EXPECT_EQ(js.y, 1000);
  for (int i = 0; i < plat::kJoyButtonCount; ++i) {
    EXPECT_EQ(js.buttons[i], (i == 0 || i == 15) ? 0x80 : 0x00) << "button " << i;
  }

  SDL_JoystickSetVirtualAxis(pad, 0, 0);
  SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
  ASSERT_TRUE(plat::ReadJoystick(js));
  EXPECT_EQ(js.x, 0);
  EXPECT_EQ(js.buttons[0], 0);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  EXPECT_FALSE(plat::ReadJoystick(js));
}

// The pad is read for a moment as the keys are: its changes are stamped as
// SDL's update sees them.
TEST_F(InputTest, AJoystickReadForAMomentTakesTheChangesSeenBeforeIt) {
  plat::FakeClock clock(5000);
  plat::ScopedClock use(clock);
  // SDL drops a pad's events while a window is open without the keyboard
  // focus, which a headless window never has.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 16, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  plat::JoystickState js;
  ASSERT_TRUE(plat::ReadJoystick(js, 5000));  // opens it

  clock.Set(5100);
  SDL_JoystickSetVirtualButton(pad, 2, SDL_PRESSED);
  SDL_JoystickUpdate();
  clock.Set(5180);
  SDL_JoystickSetVirtualButton(pad, 2, SDL_RELEASED);
  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  SDL_JoystickUpdate();
  clock.Set(5400);  // a press and its let-go seen by one update
  SDL_JoystickSetVirtualButton(pad, 5, SDL_PRESSED);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(pad, 5, SDL_RELEASED);
  SDL_JoystickUpdate();
  clock.Set(6000);

  struct Read {
    std::uint32_t asOfMs;
    uint8_t button2, button5;
    int32_t x;
  } const reads[] = {
      {5100, 0x00, 0x00, 0}, {5101, 0x80, 0x00, 0}, {5180, 0x80, 0x00, 0}, {5181, 0x00, 0x00, 1000},
      {5401, 0x00, 0x80, 1000},  // the press is read once...
      {5401, 0x00, 0x00, 1000},  // ...and its let-go by the next read
  };
  for (const Read& r : reads) {
    ASSERT_TRUE(plat::ReadJoystick(js, r.asOfMs));
    EXPECT_EQ(js.buttons[2], r.button2) << r.asOfMs;
    EXPECT_EQ(js.buttons[5], r.button5) << r.asOfMs;
    EXPECT_EQ(js.x, r.x) << r.asOfMs;
  }

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  EXPECT_FALSE(plat::ReadJoystick(js, 7000));
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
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

  plat::JoystickState js;
  ASSERT_TRUE(plat::ReadJoystick(js));
  EXPECT_EQ(js.x, 500);
  EXPECT_EQ(js.buttons[3], 0);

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
