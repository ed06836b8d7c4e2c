// A save file that opens but whose read fails (a disk error) at start-up is
// one that cannot be read, not an empty one: the game takes nothing from
// it, tells the player once, and the saves of the run leave it as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/globals.h"
#include "flow/flow_test_fixture.h"
#include "flow/game_state_machine.h"
#include "platform/cp932.h"
#include "platform/message_box.h"
#include "platform/test_files.h"
#include "records/arcana_collection.h"
#include "records/save_data.h"

namespace {

using flow_test::FlowTest;

constexpr char kUnreadableText[] = "セーブデータを読み込めませんでした。今回のプレイ内容は保存されません";

class UnreadableSaveTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    plat::SetMessageBoxHandler([this](const plat::MessageBoxRecord& box) { boxes_.push_back(box); });
  }
  void TearDown() override {
    plat::SetMessageBoxHandler({});
    FlowTest::TearDown();
  }
  // One box, the one that says nothing will be saved.
  void ExpectToldOnce() {
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, plat::Cp932ToUtf8(kUnreadableText));
    EXPECT_EQ(boxes_[0].caption, "error");
  }
  static void ExpectLeftAsItIs(const std::string& path) {
    EXPECT_TRUE(plat::test::IsFileWhoseReadFails(path)) << path << " was written over";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << path;
  }
  std::vector<plat::MessageBoxRecord> boxes_;
};

// system.bin read at start-up: the built-in settings and progress, not
// those of a file read before; the quit saves nothing over it, and tells
// the player as the game ends that the run's progress was not saved.
TEST_F(UnreadableSaveTest, ASystemFileWhoseReadFailsIsKeptThroughTheQuit) {
  g_SaveData.editorButtonMapStore.fill(9);
  g_SaveData.buttonMapStore.fill(9);
  g_SaveData.settings.fill(9);
  g_SaveData.heroineParams = HeroineParamTable{};
  ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(kSystemFilePath));

  g_SaveData.LoadSystemFile();
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(g_SaveData.editorButtonMapStore[i], i + 1);
    EXPECT_EQ(g_SaveData.buttonMapStore[i], i);
  }
  EXPECT_EQ(g_SaveData.settings, (std::array<std::int32_t, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g_SaveData.heroineParams.GetFloat(16, 1), 7.0f);  // the built-in table
  EXPECT_TRUE(g_UnreadableSaves.system);
  ExpectToldOnce();

  g_HighestStage = 3;  // progress of the run
  g_GameState = GameState::Quitting;
  UpdateFrame();
  EXPECT_EQ(g_GameState, GameState::Finished);
  ExpectLeftAsItIs(kSystemFilePath);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text, plat::Cp932ToUtf8("セーブデータ(system/system.bin)を読み込めなかったため、"
                                              "今回のプレイ内容は保存されていません"));
  EXPECT_EQ(boxes_[1].caption, "error");
}

// The card collection read at start: empty cards, not the file's; entering
// the title, which saves the cards, saves nothing over it.
TEST_F(UnreadableSaveTest, ACardFileWhoseReadFailsIsKeptThroughTheTitle) {
  g_ArcanaCards[3] = ArcanaCard{3, 99, 0, 0};
  ASSERT_TRUE(plat::test::MakeFileWhoseReadFails(kArcanaFilePath));

  LoadArcanaData();
  for (int i = 0; i < kArcanaCardCount; ++i) {
    const ArcanaCard& card = g_ArcanaCards[static_cast<std::size_t>(i)];
    EXPECT_EQ(card.index, i);
    EXPECT_EQ(card.pieces, 0) << i;
    EXPECT_EQ(card.complete, 0) << i;
  }
  EXPECT_TRUE(g_UnreadableSaves.arcana);
  ExpectToldOnce();

  g_ArcanaCards[3].pieces = 40;  // progress of the run
  ChangeState(GameState::Title, 0, 1);
  ChangeState(GameState::TitleMenu, 0, 1);
  ExpectLeftAsItIs(kArcanaFilePath);
  ExpectToldOnce();
  g_ArcanaCards[3] = ArcanaCard{3, 0, 0, 0};
}

}  // namespace
