#include "platform/single_instance.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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
    if (!made_.empty()) std::filesystem::remove_all(made_, error);
  }
  std::string folder_;
  std::string made_;  // a folder a test made outside folder_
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

// The fallback folder under /tmp outlives the copy that made it (its lock
// file stays, as a lock file must), so the test names the copy after its
// own process, a folder no other run shares, and removes what it made.
TEST_F(SingleInstanceTest, SharedRuntimeFolderIsNotUsed) {
  chmod(folder_.c_str(), 0777);  // anyone could plant files here
  const std::string name = "QuintaraTest" + std::to_string(getpid());
  const std::string fallback = "/tmp/" + name + "-" + std::to_string(getuid());
  ASSERT_FALSE(std::filesystem::exists(fallback));
  {
    made_ = fallback;
    SingleInstance instance(name);
    EXPECT_TRUE(instance.IsFirst());
    EXPECT_EQ(instance.Directory(), fallback);
    struct stat st{};
    ASSERT_EQ(lstat(instance.Directory().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
  }
  // Once the copy has ended, only its lock file is left there.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(fallback)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{name + ".lock"});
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
