#include "platform/message_box.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace plat {
namespace {

TEST(MessageBoxTest, TextsArriveAsUtf8WithTheDefaultCaption) {
  std::vector<MessageBoxRecord> shown;
  SetMessageBoxHandler([&](const MessageBoxRecord& r) { shown.push_back(r); });
  // "多重起動は禁止されています" in cp932, no caption of its own.
  ShowMessageBox("\x91\xBD\x8F\x64\x8B\x4E\x93\xAE\x82\xCD\x8B\xD6\x8E\x7E\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7");
  ShowMessageBox("\x83\x65\x83\x4C\x83\x58\x83\x67", "error", MessageIcon::Error);
  SetMessageBoxHandler(nullptr);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "多重起動は禁止されています");
  EXPECT_EQ(shown[0].caption, "エラー");
  EXPECT_EQ(shown[0].icon, MessageIcon::None);
  EXPECT_EQ(shown[1].text, "テキスト");
  EXPECT_EQ(shown[1].caption, "error");
  EXPECT_EQ(shown[1].icon, MessageIcon::Error);
}

TEST(MessageBoxTest, HeadlessBoxesDoNotWait) {
  // With SDL_VIDEODRIVER=offscreen the text goes to stderr and the call returns.
  testing::internal::CaptureStderr();
  ShowMessageBox("abc", "error");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] abc\n");
}

// With a display the box is a GTK dialog: its text is the message itself
// (drawn with the desktop's fonts, so Japanese reads), its title the
// caption, and OK closes it.
TEST(MessageBoxTest, OnADisplayTheBoxIsAGtkDialogWithTheText) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (xvfb-run -a)";
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  const std::string driver = SDL_getenv("SDL_VIDEODRIVER") != nullptr ? SDL_getenv("SDL_VIDEODRIVER") : "";
  SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
  struct Seen {
    std::string text, title;
    bool answered = false;
  } seen;
  // Acts as the person in front of the box once it is up.
  const guint person = g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* s = static_cast<Seen*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* it = windows; it != nullptr; it = it->next) {
          if (!GTK_IS_MESSAGE_DIALOG(it->data) || !gtk_widget_get_visible(GTK_WIDGET(it->data))) continue;
          gchar* text = nullptr;
          g_object_get(it->data, "text", &text, nullptr);
          s->text = text != nullptr ? text : "";
          g_free(text);
          s->title = gtk_window_get_title(GTK_WINDOW(it->data));
          gtk_dialog_response(GTK_DIALOG(it->data), GTK_RESPONSE_OK);
          s->answered = true;
          g_list_free(windows);
          return G_SOURCE_REMOVE;
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
      },
      &seen);
  // "エディットデータファイルが存在していません" in cp932.
  ShowMessageBox(
      "\x83\x47\x83\x66\x83\x42\x83\x62\x83\x67\x83\x66\x81\x5B\x83\x5E\x83\x74\x83\x40\x83\x43\x83\x8B"
      "\x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1",
      "error");
  SDL_setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  if (!seen.answered) g_source_remove(person);
  EXPECT_TRUE(seen.answered);
  EXPECT_EQ(seen.text, "エディットデータファイルが存在していません");
  EXPECT_EQ(seen.title, "error");
}

}  // namespace
}  // namespace plat
