// Keys held or pressed while the game's window is away read as they stand
// when the focus comes back, on a real X server: SDL's own x11 window, the
// focus moved to another window and back, keys pressed with XTEST.
//
// The tests start an X server of their own (Xvfb), so that the focus they
// move and the keys they press reach no other window: not the dialog
// tests' running beside them, nor a desktop's when run from one.

// gtest before Xlib, whose macros (None among them) would clash with its names.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/test_x_server.h"

namespace {

plat::test::PrivateXServer g_server;

constexpr int kWaitMs = 5000;

// How the server repeats a held key during a test.
enum class Repeat { Off, Quick };

class FocusReturnTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_server.Start();
    if (g_server.display.empty()) return;
    setenv("DISPLAY", g_server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  static void TearDownTestSuite() { g_server.Stop(); }

  void SetUp() override {
    if (g_server.display.empty()) GTEST_SKIP() << "needs Xvfb (scripts/deps installs it)";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    ASSERT_TRUE(plat::InitInputDevices(800));
    window_ = SDL_CreateWindow("focus", 0, 0, 160, 120, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
    game_ = info.info.x11.window;

    x_ = XOpenDisplay(g_server.display.c_str());
    ASSERT_NE(x_, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(x_, &event, &error, &major, &minor));
    XGetKeyboardControl(x_, &keptControl_);
    XkbGetAutoRepeatRate(x_, XkbUseCoreKbd, &keptDelay_, &keptInterval_);
    elsewhere_ = XCreateSimpleWindow(x_, XDefaultRootWindow(x_), 300, 0, 80, 60, 0, 0, 0);
    XMapWindow(x_, elsewhere_);
    XSync(x_, False);
    // Only a window on screen takes the focus.
    for (Window w : {game_, elsewhere_}) {
      ASSERT_TRUE(Until([&] {
        XWindowAttributes a;
        return XGetWindowAttributes(x_, w, &a) != 0 && a.map_state == IsViewable;
      }));
    }
    ASSERT_NO_FATAL_FAILURE(FocusOn(game_));
    plat::InputState s;
    plat::ReadInput(s);
    lastLookMs_ = plat::TimeMs();
  }

  void TearDown() override {
    if (x_ != nullptr) {
      for (KeyCode code : pressed_) XTestFakeKeyEvent(x_, code, False, 0);
      if (keptControl_.global_auto_repeat == AutoRepeatModeOn) XAutoRepeatOn(x_);
      else XAutoRepeatOff(x_);
      XkbSetAutoRepeatRate(x_, XkbUseCoreKbd, keptDelay_, keptInterval_);
      if (elsewhere_ != 0) XDestroyWindow(x_, elsewhere_);
      XCloseDisplay(x_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    Pump();
    plat::ShutdownInputDevices();
    if (!g_server.display.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Lets SDL take what the server sent, as the game's message loop does.
  static void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
  }
  template <class Done>
  static bool Until(Done done) {
    const std::uint32_t start = SDL_GetTicks();
    for (;;) {
      Pump();
      if (done()) return true;
      if (SDL_GetTicks() - start > kWaitMs) return false;
      SDL_Delay(1);
    }
  }
  // Moves the server's focus and waits until the game has seen it come or go.
  void FocusOn(Window window) {
    XSetInputFocus(x_, window, RevertToParent, CurrentTime);
    XSync(x_, False);
    const bool ours = window == game_;
    ASSERT_TRUE(Until([ours] { return plat::KeyboardFocused() == ours; }))
        << (ours ? "focus not back" : "focus not gone");
  }
  void Key(KeySym sym, bool down) {
    const KeyCode code = XKeysymToKeycode(x_, sym);
    ASSERT_NE(code, 0) << sym;
    XTestFakeKeyEvent(x_, code, down ? True : False, 0);
    XSync(x_, False);
    if (down) pressed_.push_back(code);
  }
  void SetRepeat(Repeat repeat) {
    if (repeat == Repeat::Off) {
      XAutoRepeatOff(x_);
    } else {
      XAutoRepeatOn(x_);
      XkbSetAutoRepeatRate(x_, XkbUseCoreKbd, 60, 20);  // repeats well within a test's hold
    }
    XSync(x_, False);
  }
  // The game's read of this moment, looking again now.
  plat::InputState Read() {
    Pump();
    const std::uint32_t now = plat::TimeMs();
    plat::InputState s;
    plat::ReadInput(s, plat::ReadMoment{now, lastLookMs_});
    lastLookMs_ = now;
    return s;
  }
  bool DownRead() {
    const plat::InputState s = Read();
    EXPECT_TRUE(s.keysRead);
    return s.keys[plat::key::Down] == 0x80;
  }

  SDL_Window* window_ = nullptr;
  Window game_ = 0;
  Display* x_ = nullptr;
  Window elsewhere_ = 0;
  XKeyboardState keptControl_{};
  unsigned keptDelay_ = 0;
  unsigned keptInterval_ = 0;
  std::vector<KeyCode> pressed_;
  std::uint32_t lastLookMs_ = 0;
};

// What Down does around a trip of the focus to another window.
enum class Trip {
  HeldThroughout,      // held before leaving, still held on the return
  PressedWhileAway,    // pressed away, just before the focus returns
  LetGoWhileAway,      // held before leaving, let go away
  TappedWhileAway,     // pressed and let go away
};

struct TripCase {
  const char* name;
  Trip trip;
  Repeat repeat;
};

class FocusTripTest : public FocusReturnTest, public ::testing::WithParamInterface<TripCase> {};

// The first read after the return reads Down as the server holds it; held,
// it stays held through the server's repeats (or their absence) until let
// go, and then reads let go; and Down reads as usual after.
TEST_P(FocusTripTest, DownReadsAsItStandsWhenTheFocusComesBack) {
  const TripCase& c = GetParam();
  SetRepeat(c.repeat);
  const bool heldBefore = c.trip == Trip::HeldThroughout || c.trip == Trip::LetGoWhileAway;
  const bool heldAfter = c.trip == Trip::HeldThroughout || c.trip == Trip::PressedWhileAway;
  if (heldBefore) {
    Key(XK_Down, true);
    ASSERT_TRUE(DownRead());
  }
  ASSERT_NO_FATAL_FAILURE(FocusOn(elsewhere_));
  if (c.trip == Trip::PressedWhileAway || c.trip == Trip::TappedWhileAway) Key(XK_Down, true);
  if (c.trip == Trip::LetGoWhileAway || c.trip == Trip::TappedWhileAway) Key(XK_Down, false);
  ASSERT_NO_FATAL_FAILURE(FocusOn(game_));
  ASSERT_EQ(DownRead(), heldAfter) << "the first read after the return";
  if (heldAfter) {
    const std::uint32_t start = plat::TimeMs();
    while (plat::TimeMs() - start < 200) {
      ASSERT_TRUE(DownRead()) << "read let go while held, " << plat::TimeMs() - start << " ms after the return";
      SDL_Delay(5);
    }
    Key(XK_Down, false);
    EXPECT_TRUE(Until([&] { return !DownRead(); })) << "Down stays held after its let-go";
  }
  Key(XK_Down, true);
  EXPECT_TRUE(Until([&] { return DownRead(); }));
  Key(XK_Down, false);
  EXPECT_TRUE(Until([&] { return !DownRead(); }));
}

INSTANTIATE_TEST_SUITE_P(Trips, FocusTripTest,
                         ::testing::Values(TripCase{"HeldThroughoutNoRepeat", Trip::HeldThroughout, Repeat::Off},
                                           TripCase{"HeldThroughoutRepeating", Trip::HeldThroughout, Repeat::Quick},
                                           TripCase{"PressedAwayNoRepeat", Trip::PressedWhileAway, Repeat::Off},
                                           TripCase{"PressedAwayRepeating", Trip::PressedWhileAway, Repeat::Quick},
                                           TripCase{"LetGoAwayNoRepeat", Trip::LetGoWhileAway, Repeat::Off},
                                           TripCase{"LetGoAwayRepeating", Trip::LetGoWhileAway, Repeat::Quick},
                                           TripCase{"TappedAwayNoRepeat", Trip::TappedWhileAway, Repeat::Off}),
                         [](const ::testing::TestParamInfo<TripCase>& trip) { return trip.param.name; });

// Every key the game and the editor read, pressed while away, reads held as
// the focus comes back under its own number, and let go when let go; no
// other key reads held. The server's keyboard is laid out as a US one.
TEST_F(FocusReturnTest, EveryKeyTheGameReadsIsTakenFromTheServer) {
  struct Named {
    KeySym sym;
    std::uint8_t key;
  };
  namespace k = plat::key;
  const std::vector<Named> keys = {
      {XK_Up, k::Up},         {XK_Down, k::Down},       {XK_Left, k::Left},         {XK_Right, k::Right},
      {XK_z, k::Z},           {XK_s, k::S},             {XK_x, k::X},               {XK_v, k::V},
      {XK_c, k::C},           {XK_d, k::D},             {XK_f, k::F},               {XK_a, k::A},
      {XK_w, k::W},           {XK_e, k::E},             {XK_q, k::Q},               {XK_r, k::R},
      {XK_g, k::G},           {XK_b, k::B},             {XK_space, k::Space},       {XK_Return, k::Return},
      {XK_Tab, k::Tab},       {XK_Delete, k::Delete},   {XK_BackSpace, k::Back},    {XK_Home, k::Home},
      {XK_Insert, k::Insert}, {XK_Shift_L, k::LShift},  {XK_Control_L, k::LControl}, {XK_Control_R, k::RControl},
      {XK_F1, k::F1},         {XK_F2, k::F2},           {XK_F3, k::F3},             {XK_F4, k::F4},
      {XK_F5, k::F5},         {XK_F6, k::F6},           {XK_F7, k::F7},             {XK_F8, k::F8},
      {XK_F9, k::F9},         {XK_0, k::Num0},          {XK_1, k::Num1},            {XK_2, k::Num2},
      {XK_3, k::Num3},        {XK_4, k::Num4},          {XK_5, k::Num5},            {XK_6, k::Num6},
      {XK_7, k::Num7},        {XK_8, k::Num8},          {XK_9, k::Num9},            {XK_KP_0, k::Numpad0},
      {XK_KP_1, k::Numpad1},  {XK_KP_2, k::Numpad2},    {XK_KP_3, k::Numpad3},      {XK_KP_4, k::Numpad4},
      {XK_KP_5, k::Numpad5},  {XK_KP_6, k::Numpad6},    {XK_KP_7, k::Numpad7},      {XK_KP_8, k::Numpad8},
      {XK_KP_9, k::Numpad9},
  };
  SetRepeat(Repeat::Off);
  ASSERT_NO_FATAL_FAILURE(FocusOn(elsewhere_));
  for (const Named& n : keys) Key(n.sym, true);
  ASSERT_NO_FATAL_FAILURE(FocusOn(game_));
  std::vector<bool> expected(plat::kKeyStateSize, false);
  for (const Named& n : keys) expected[n.key] = true;
  const plat::InputState held = Read();
  ASSERT_TRUE(held.keysRead);
  for (int key = 0; key < plat::kKeyStateSize; ++key) {
    EXPECT_EQ(held.keys[key] == 0x80, expected[static_cast<std::size_t>(key)]) << "key " << key;
  }
  for (const Named& n : keys) Key(n.sym, false);
  ASSERT_TRUE(Until([&] {
    const plat::InputState s = Read();
    for (int key = 0; key < plat::kKeyStateSize; ++key) {
      if (s.keys[key] != 0) return false;
    }
    return true;
  })) << "keys still held after their let-go";
}

}  // namespace
