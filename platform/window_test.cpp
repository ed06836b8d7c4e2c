#include "platform/window.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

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
