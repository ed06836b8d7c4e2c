#include "platform/single_instance.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/event_types.h"

namespace plat {
namespace {

// Each test gets its own runtime folder through XDG_RUNTIME_DIR.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quintara-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (hadOld_) setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  std::string folder_;
  std::string old_;
  bool hadOld_ = false;
};

TEST_F(SingleInstanceTest, SecondCopyLearnsThatTheFirstRuns) {
  auto first = std::make_unique<SingleInstance>("QuintaraTest");
  EXPECT_TRUE(first->IsFirst());
  EXPECT_EQ(first->Directory(), folder_);
  {
    SingleInstance second("QuintaraTest");
    EXPECT_FALSE(second.IsFirst());
  }
  SingleInstance other("AnotherName");
  EXPECT_TRUE(other.IsFirst());
  first.reset();  // the first copy ends: the next one is first again
  SingleInstance third("QuintaraTest");
  EXPECT_TRUE(third.IsFirst());
}

TEST_F(SingleInstanceTest, SharedRuntimeFolderIsNotUsed) {
  chmod(folder_.c_str(), 0777);  // anyone could plant files here
  SingleInstance instance("QuintaraTest");
  EXPECT_TRUE(instance.IsFirst());
  EXPECT_EQ(instance.Directory(), "/tmp/QuintaraTest-" + std::to_string(getuid()));
  struct stat st{};
  ASSERT_EQ(lstat(instance.Directory().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(SingleInstanceTest, NameCannotLeaveTheFolder) {
  SingleInstance instance("../../evil/name");
  EXPECT_TRUE(instance.IsFirst());
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/______evil_name.lock"));
}

TEST_F(SingleInstanceTest, SecondCopyAsksTheFirstToRaiseItsWindow) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SingleInstance first("QuintaraTest");
  SingleInstance second("QuintaraTest");
  ASSERT_FALSE(second.IsFirst());
  bool raised = false;
  SDL_Event e;
  // The request crosses a socket and a listener thread; wait for it, generously.
  for (int tries = 0; tries < 600 && !raised; ++tries) {
    while (!raised && SDL_WaitEventTimeout(&e, 100) != 0) raised = e.type == detail::RaiseEventType();
  }
  EXPECT_TRUE(raised);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace plat
