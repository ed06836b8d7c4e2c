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
// the game would run with a window nobody sees: only a run that names a
// headless driver gets one.
TEST(WindowTest, NoDisplayNoWindowUnlessAHeadlessDriverIsNamed) {
  const std::string nowhere = test::DisplayWithoutServer();
  ASSERT_FALSE(nowhere.empty());
  const WindowTestVariable wayland("WAYLAND_DISPLAY", std::nullopt);
  struct Case {
    std::optional<std::string> display;
    std::optional<std::string> driver;
    bool available;
  } const cases[] = {
      {nowhere, std::nullopt, false},
      {std::nullopt, std::nullopt, false},
      {nowhere, "offscreen", true},
      {std::nullopt, "offscreen", true},
      {nowhere, "x11,offscreen", true},  // a list that names it
      {nowhere, "x11", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("DISPLAY " + c.display.value_or("unset") + ", SDL_VIDEODRIVER " + c.driver.value_or("unset"));
    const WindowTestVariable display("DISPLAY", c.display);
    const WindowTestVariable driver("SDL_VIDEODRIVER", c.driver);
    EXPECT_EQ(DisplayAvailable(), c.available);
    WindowSettings settings;
    settings.captionCp932 = "QUINTARA";
    EXPECT_EQ(Window::Create(settings) != nullptr, c.available);
  }
  // The headless driver asked for by name, without a window of its own.
  const WindowTestVariable display("DISPLAY", nowhere);
  const WindowTestVariable driver("SDL_VIDEODRIVER", "dummy");
  EXPECT_TRUE(DisplayAvailable());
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
