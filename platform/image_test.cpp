/*
 * Tests the PNG round trip and the comparison of a picture with a stored golden file. Each test
 * starts from the same small picture and works in a temporary folder that the fixture makes before
 * it and deletes afterwards. Environment variables steer the golden comparison, so the fixture
 * sets them to a known state first.
 */
#include "platform/image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/golden_frame.h"

namespace plat {
namespace {

// Channels differ by position, so swapped rows, columns or channels show up: (2, 1) holds 200,
// 200, 7, 253.
Image Sample() {
  Image image(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      image.Set(x, y, Rgba{static_cast<std::uint8_t>(x * 100), static_cast<std::uint8_t>(y * 200), 7,
                           static_cast<std::uint8_t>(255 - x)});
    }
  }
  return image;
}

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("quintara-image-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    setenv("QUINTARA_BINARY_DIR", folder_.c_str(), 1);
    // A value inherited from the shell would make the missing-golden test write its file too
    // early.
    unsetenv("QUINTARA_UPDATE_GOLDEN");
  }
  void TearDown() override {
    unsetenv("QUINTARA_UPDATE_GOLDEN");
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
};

TEST_F(ImageFiles, PngKeepsEveryByte) {
  const Image image = Sample();
  ASSERT_TRUE(WritePng(Path("a.png"), image));
  Image back;
  ASSERT_TRUE(ReadPng(Path("a.png"), back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, image.rgba);
  // Alpha 253 is FD, red and green 200 are C8, blue is 07.
  EXPECT_EQ(back.ArgbAt(2, 1), 0xFDC8C807u);
  EXPECT_FALSE(ReadPng(Path("missing.png"), back));
  EXPECT_FALSE(WritePng(Path("empty.png"), Image{}));
}

TEST_F(ImageFiles, GoldenComparisonToleratesRoundingOnly) {
  const Image image = Sample();
  ASSERT_TRUE(WritePng(Path("golden.png"), image));
  Image near = image;
  // The sample holds 100, 200, 7, 254 here, so red is 3 above and green 3 below: exactly the
  // tolerance passed.
  near.Set(1, 1, Rgba{103, 197, 7, 254});  // off by 3
  EXPECT_TRUE(CompareWithGolden(near, Path("golden.png"), 3).ok);
  Image wrong = image;
  wrong.Set(2, 0, Rgba{0, 0, 0, 0});
  const GoldenResult result = CompareWithGolden(wrong, Path("golden.png"), 3);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("first at (2, 0)"), std::string::npos) << result.message;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "golden-failures" / "golden.png"));
  EXPECT_FALSE(CompareWithGolden(Image(3, 3), Path("golden.png")).ok);  // other size
}

TEST_F(ImageFiles, MissingGoldenIsWrittenOnlyWhenAsked) {
  const Image image = Sample();
  EXPECT_FALSE(CompareWithGolden(image, Path("new.png")).ok);
  EXPECT_FALSE(std::filesystem::exists(Path("new.png")));
  setenv("QUINTARA_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(CompareWithGolden(image, Path("new.png")).ok);
  Image written;
  ASSERT_TRUE(ReadPng(Path("new.png"), written));
  EXPECT_EQ(written.rgba, image.rgba);
  // An existing golden is never overwritten, even when asked.
  Image other = image;
  other.Set(0, 0, Rgba{9, 9, 9, 9});
  // The update variable is still set here, so the mismatch must fail even in update mode.
  EXPECT_FALSE(CompareWithGolden(other, Path("new.png")).ok);
}

}  // namespace
}  // namespace plat
