#include "platform/message_box.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace plat
