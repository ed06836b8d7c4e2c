#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/test_files.h"

namespace plat {
namespace {

// Sets (or, with no value, removes) an environment variable for its
// lifetime, then puts back what was there.
class WindowTestVariable {
 public:
  WindowTestVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~WindowTestVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  WindowTestVariable(const WindowTestVariable&) = delete;
  WindowTestVariable& operator=(const WindowTestVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Where no display opens, SDL would carry on with its offscreen driver and
// the game would run with a window nobody sees: only a run that names
// offscreen gets one. The dummy driver, named or not, has no OpenGL to draw
// with. Why there is no window names what failed: the display (SDL passed
// over every driver that shows a window), or the driver named, with SDL's
// reason and the display that driver looked for (x11's DISPLAY, wayland's
// WAYLAND_DISPLAY; none for a driver SDL lacks). Only the want of a display
// leaves no display for a box.
TEST(WindowTest, NoWindowUnlessADisplayOrOffscreenNamedAndWhyNot) {
  const std::string nowhere = test::DisplayWithoutServer();
  ASSERT_FALSE(nowhere.empty());
  const WindowTestVariable runtime("XDG_RUNTIME_DIR", "/nonexistent");  // no Wayland compositor there
  const std::string noDriver = "SDL_VIDEODRIVER=dummy: the dummy video driver has no OpenGL to draw the game with; "
                               "only offscreen runs it without a window";
  const std::string named = "the video driver that SDL_VIDEODRIVER=";
  const std::string passedOver = ": none of SDL's video drivers that show a window started";
  struct Case {
    std::optional<std::string> display;
    std::optional<std::string> waylandDisplay;
    std::optional<std::string> driver;
    std::string why;         // empty: a window opens
    bool noDisplay = false;  // for want of a display
  } const cases[] = {
      {nowhere, std::nullopt, std::nullopt, "no display to open the window on (DISPLAY=" + nowhere + ")" + passedOver,
       true},
      {std::nullopt, std::nullopt, std::nullopt, "no display to open the window on (DISPLAY is not set)" + passedOver,
       true},
      {nowhere, std::nullopt, "offscreen", ""},
      {std::nullopt, std::nullopt, "offscreen", ""},
      {nowhere, std::nullopt, "x11,offscreen", ""},  // a list that names it
      {nowhere, "wayland-nowhere", "x11", named + "x11 names did not start: x11 not available (DISPLAY=" + nowhere + ")"},
      {std::nullopt, std::nullopt, "x11", named + "x11 names did not start: x11 not available (DISPLAY is not set)"},
      {nowhere, "wayland-nowhere", "wayland",
       named + "wayland names did not start: wayland not available (WAYLAND_DISPLAY=wayland-nowhere)"},
      {nowhere, std::nullopt, "wayland",
       named + "wayland names did not start: wayland not available (WAYLAND_DISPLAY is not set)"},
      {nowhere, std::nullopt, "x11,wayland",
       named + "x11,wayland names did not start: x11,wayland not available (DISPLAY=" + nowhere +
           ", WAYLAND_DISPLAY is not set)"},
      {nowhere, std::nullopt, "bogus", named + "bogus names did not start: bogus not available"},
      {nowhere, std::nullopt, "dummy", noDriver},
      {std::nullopt, std::nullopt, "dummy", noDriver},
      // SDL starts dummy only when it is named alone.
      {nowhere, std::nullopt, "x11,dummy",
       named + "x11,dummy names did not start: x11,dummy not available (DISPLAY=" + nowhere + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DISPLAY " + c.display.value_or("unset") + ", WAYLAND_DISPLAY " + c.waylandDisplay.value_or("unset") +
                 ", SDL_VIDEODRIVER " + c.driver.value_or("unset"));
    const WindowTestVariable display("DISPLAY", c.display);
    const WindowTestVariable wayland("WAYLAND_DISPLAY", c.waylandDisplay);
    const WindowTestVariable driver("SDL_VIDEODRIVER", c.driver);
    const NoWindow why = WhyNoWindow();
    EXPECT_EQ(why.why, c.why);
    EXPECT_EQ(why.noDisplay, c.noDisplay);
    WindowSettings settings;
    settings.captionCp932 = "QUINTARA";
    EXPECT_EQ(Window::Create(settings) != nullptr, c.why.empty());
  }
}

TEST(WindowTest, DrawableIs640By480AndQuitMessageComesAfterWaitingOnes) {
  WindowSettings settings;
  settings.captionCp932 = "QUINTARA";
  auto window = Window::Create(settings);
  ASSERT_NE(window, nullptr);
  int w = 0;
  int h = 0;
  window->DrawableSize(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  const Window::Rect picture = window->PictureRect();
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  EXPECT_TRUE(window->IsWindowed());
  EXPECT_TRUE(window->IsForeground());  // headless: nothing else can be in front
  EXPECT_FALSE(window->IsMinimizedOrHidden());

  Window::PostQuit(7);
  Event event;
  int taken = 0;
  bool quit = false;
  while (window->PollEvent(event) && ++taken < 1000) {
    if (event.type == EventType::Quit) {
      quit = true;
      EXPECT_EQ(event.quitCode, 7);
      break;
    }
  }
  EXPECT_TRUE(quit);
  EXPECT_FALSE(window->PollEvent(event));  // one message per call: nothing left
  EXPECT_EQ(event.type, EventType::None);
}

}  // namespace
}  // namespace plat
