#include "core/asset_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_test_device.h"
#include "core/frontend_assets.h"
#include "core/pack_prefetch.h"
#include "core/glyph_texture.h"
#include "core/ui_texts.h"
#include "records/arcana_collection.h"
#include "core/globals.h"
#include "flow/game_app.h"
#include "core/heroine_choice.h"
#include "core/renderer.h"
#include "platform/golden_frame.h"
#include "platform/graphics_device.h"
#include "platform/dds.h"
#include "platform/pack.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTestPassword = "test-pack-password";

// An uncompressed A8R8G8B8 DDS of one colour.
std::vector<uint8_t> MakeDds(int w, int h, uint32_t argb) {
  std::vector<uint8_t> out(128 + static_cast<std::size_t>(w) * h * 4);
  auto put = [&out](std::size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  std::memcpy(out.data(), "DDS ", 4);
  put(4, 124);
  put(8, 0x1007);  // caps, height, width, pixel format
  put(12, static_cast<uint32_t>(h));
  put(16, static_cast<uint32_t>(w));
  put(20, static_cast<uint32_t>(w * 4));
  put(28, 1);
  put(76, 32);
  put(80, 0x41);  // RGB with alpha
  put(88, 32);
  put(92, 0x00FF0000);
  put(96, 0x0000FF00);
  put(100, 0x000000FF);
  put(104, 0xFF000000);
  put(108, 0x1000);
  for (std::size_t i = 128; i < out.size(); i += 4) std::memcpy(out.data() + i, &argb, 4);
  return out;
}

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(AssetTestDevice(), nullptr);
    g_Device = AssetTestDevice();
    dir_ = fs::temp_directory_path() /
           ("quintara-assets-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    oldRoot_ = PackRootName();
    SetPackRootName((dir_ / "data").string());
    SetPackPassword(kTestPassword);
    g_ColourDepth = 32;
    g_Stage = 1;
    g_SoundEffectsOff = 1;  // the sound manager is not under test here
    SelectedHeroine() = 1;
    SelectedArsMagnaVariant() = 1;
  }
  void TearDown() override {
    WaitForLoaderThreads();
    ReleaseStgTextureSets();
    ReleaseFrontEndTextures();
    ReleaseGeneralBackgrounds();
    ReleaseStageTitleTextures();
    FreeSoundBlobs();
    g_Device = nullptr;
    SetPackRootName(oldRoot_);
    SetPackPassword("");
    g_SoundEffectsOff = 0;
    g_ColourDepth = 32;
    g_StgLoaded = 0;
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void WritePack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
    plat::PackWriter writer((dir_ / "data.pak").string(), kTestPassword);
    for (const auto& [name, bytes] : entries) writer.Add(name, bytes);
    ASSERT_TRUE(writer.Finish());
  }

  fs::path dir_;
  std::string oldRoot_;
};

}  // namespace

TEST_F(LoaderTest, ATextureLoadsAtTheDepthItIsAskedFor) {
  WritePack({{"other/32_PIC.dds", MakeDds(4, 4, 0xFF00FF00)},
             {"other/16_PIC.dds", MakeDds(8, 8, 0xFFFF0000)}});
  PackSession session;
  session.SetFolder("other");
  plat::Texture* slot = nullptr;
  LoadTexture(session.Manager(), "%d_PIC.dds", &slot);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Width(), 4);
  g_ColourDepth = 16;
  LoadTexture(session.Manager(), "%d_PIC.dds", &slot);  // the old one is released
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Width(), 8);
  LoadTexture(session.Manager(), "%d_PIC.dds", &slot, 32);  // a fixed depth, setting untouched
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->Width(), 4);
  EXPECT_EQ(g_ColourDepth, 16);
  ReleaseTextureSlot(&slot);
}

TEST_F(LoaderTest, AMissingOrBrokenFileLeavesANullSlot) {
  WritePack({{"other/32_PIC.dds", MakeDds(4, 4, 0xFF00FF00)},
             {"other/32_BAD.dds", {'D', 'D', 'S', ' ', 1, 2, 3}}});
  PackSession session;
  session.SetFolder("other");
  plat::Texture* slots[3] = {};
  LoadTextureSeries(session.Manager(), "%d_PIC.dds", slots, 3);
  for (plat::Texture* t : slots) EXPECT_NE(t, nullptr);
  // A reload from a missing or broken file drops the old picture.
  LoadTexture(session.Manager(), "%d_NONE.dds", &slots[0]);
  LoadTexture(session.Manager(), "%d_BAD.dds", &slots[1]);
  EXPECT_EQ(slots[0], nullptr);
  EXPECT_EQ(slots[1], nullptr);
  session.SetFolder("no/such/folder");
  LoadTexture(session.Manager(), "%d_PIC.dds", &slots[2]);
  EXPECT_EQ(slots[2], nullptr);
  // Without a pack at all nothing crashes either.
  SetPackRootName((dir_ / "absent").string());
  LoadStgTextures();
  EXPECT_EQ(g_SmallExplosionTextures[0], nullptr);
}

TEST_F(LoaderTest, StageLoaderThreadCompletesUnderTheLockWhileTheMainThreadTicks) {
  WritePack({{"enemy/stage1/32_STG_Enemy_Bee1.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"enemy/stage1/32_STG_Enemy_Bee2.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"gadget/stg/32_STG_SMALL_EXPLOSION1.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"gadget/stg/32_STG_BONUSPOINT_BG1_2.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"boss1/32_STG_BOSS1_CUTIN4.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"sound/EFFECT/Battle0.ogg", {1, 2, 3}},
             {"sound/EFFECT/Battle2_1.ogg", {4, 5}},
             {"sound/VOICE/siora/siora_54.ogg", {9}}});
  g_StgLoaded = 0;
  int ticks = 0;
  int loaded = 0;
  StartStgLoad();
  // The main thread keeps ticking with the lock held for each tick; the
  // loader gets in between and reports under the same lock.
  for (int i = 0; i < 20000 && loaded == 0; ++i) {
    {
      std::lock_guard<decltype(g_UpdateLock)> tick(g_UpdateLock);
      ++ticks;
      loaded = g_StgLoaded;
    }
    ::usleep(1000);  // the frame's wait for its due time
  }
  WaitForLoaderThreads();
  ASSERT_EQ(loaded, 1);
  EXPECT_GT(ticks, 1);
  EXPECT_NE(g_EnemyTexturesA[1], nullptr);
  EXPECT_NE(g_SmallExplosionTextures[0], nullptr);
  EXPECT_EQ(g_SmallExplosionTextures[1], nullptr);
  EXPECT_NE(g_BonusPointBgTextures[1], nullptr);
  EXPECT_NE(g_BossCutInTextures[3], nullptr);
  EXPECT_EQ(g_EffectBlobs[0].size, 3);
  EXPECT_TRUE(g_EffectBlobs[1].Empty());  // no such file: no blob, the next still loads
  EXPECT_EQ(g_EffectBlobs[2].size, 2);
  // In stage 1 the last voice entry is not read (its file is entry 45's).
  EXPECT_EQ(g_HeroineVoiceBlobs[45].size, 1);
  EXPECT_TRUE(g_HeroineVoiceBlobs[46].Empty());
}

TEST_F(LoaderTest, PerSetLoadersReadTheirStagesFiles) {
  WritePack({{"sound/VOICE/boss4/boss4_12.ogg", {1, 2}},
             {"sound/VOICE/boss3/boss3_12.ogg", {1, 2, 3}},
             {"sound/VOICE/boss3/boss3_9.ogg", {4}},
             {"enemy/stage4/32_STG_Enemy_Stage4_Obstacle2.dds", MakeDds(4, 4, 0xFFFFFFFF)}});
  PackSession session;
  g_Stage = 4;
  LoadBossVoices(session.Manager());
  EXPECT_EQ(g_BossVoiceBlobs[7].size, 2);  // entry 7 is read from stage 4 on
  g_Stage = 3;
  LoadBossVoices(session.Manager());
  EXPECT_EQ(g_BossVoiceBlobs[7].size, 2);  // not a stage-3 voice: left alone
  EXPECT_EQ(g_BossVoiceBlobs[4].size, 1);  // boss3_9
  g_Stage = 4;
  LoadEnemyTextures(session.Manager());
  EXPECT_NE(g_EnemyTexturesF[1], nullptr);
  EXPECT_EQ(g_EnemyTexturesF[0], nullptr);
}

TEST_F(LoaderTest, ACancelledLoaderTouchesNothingMore) {
  WritePack({{"gadget/stg/32_STG_SMALL_EXPLOSION1.dds", MakeDds(4, 4, 0xFFFFFFFF)}});
  g_StgLoaded = 0;
  {
    // Shutdown runs inside the frame, holding the lock.
    std::lock_guard<decltype(g_UpdateLock)> frame(g_UpdateLock);
    StartStgLoad();
    CancelLoaderThreads();
  }
  WaitForLoaderThreads();
  EXPECT_EQ(g_StgLoaded, 0);
  EXPECT_EQ(g_SmallExplosionTextures[0], nullptr);
  // Loading works again afterwards.
  StartStgLoad();
  WaitForLoaderThreads();
  EXPECT_EQ(g_StgLoaded, 1);
  EXPECT_NE(g_SmallExplosionTextures[0], nullptr);
}

// The front end reads only the stands and the text window the heroine
// select draws (the scenes load their own), the stands at 32 bits.
TEST_F(LoaderTest, FrontEndReadsItsStandsAt32AndMenuSoundsWithEffectsOff) {
  WritePack({{"other/16_OTHER_TITLE_BG1.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"other/32_OTHER_TITLE_BG1.dds", MakeDds(8, 8, 0xFFFFFFFF)},
             {"stand/32_ADV_CHARA2_STAND1.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"stand/32_ADV_CHARA2_STAND2.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"stand/32_ADV_CHARA7_STAND6.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"stand/16_ADV_CHARA1_STAND1.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"gadget/adv/16_ADV_POPUP_WINDOW1.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"gadget/adv/16_ADV_POPUP_WINDOW4.dds", MakeDds(4, 4, 0xFFFFFFFF)},
             {"sound/EFFECT/Normal0.ogg", {1, 2, 3, 4}}});
  g_ColourDepth = 16;
  LoadFrontEndAssets();
  ASSERT_NE(g_TitleBgTextures[0], nullptr);
  EXPECT_EQ(g_TitleBgTextures[0]->Width(), 4);
  EXPECT_NE(g_StandTextures[1][0], nullptr);
  EXPECT_EQ(g_StandTextures[1][1], nullptr);  // a scene's picture
  EXPECT_EQ(g_StandTextures[6][5], nullptr);  // a scene's character
  EXPECT_EQ(g_StandTextures[0][0], nullptr);  // no 32-bit file for it
  EXPECT_NE(g_AdvPopupWindowTextures[0], nullptr);
  EXPECT_EQ(g_AdvPopupWindowTextures[3], nullptr);  // a scene's window
  EXPECT_EQ(g_ColourDepth, 16);
  EXPECT_EQ(g_EffectBlobs[0].size, 4);
  EXPECT_TRUE(g_EffectBlobs[1].Empty());
  // A second load replaces, and a release empties, every slot.
  LoadFrontEndAssets();
  EXPECT_NE(g_TitleBgTextures[0], nullptr);
  ReleaseFrontEndTextures();
  EXPECT_EQ(g_TitleBgTextures[0], nullptr);
  EXPECT_EQ(g_StandTextures[1][0], nullptr);
  EXPECT_EQ(g_AdvPopupWindowTextures[0], nullptr);
}

// The general backgrounds are read once and kept: loading them again reads
// nothing, the front end's release and a game's leave them, and only their
// own release lets them go.
TEST_F(LoaderTest, GeneralBackgroundsAreReadOnceAndOutliveTheFrontEnd) {
  WritePack({{"other/32_OTHER_GENERAL_BG1.dds", MakeDds(8, 8, 0xFFFFFFFF)},
             {"other/32_OTHER_GENERAL_BG2.dds", MakeDds(4, 8, 0xFFFFFFFF)},
             {"other/32_OTHER_TITLE_BG1.dds", MakeDds(8, 8, 0xFFFFFFFF)}});
  LoadGeneralBackgrounds();
  ASSERT_NE(g_GeneralBgTextures[0], nullptr);
  ASSERT_NE(g_GeneralBgTextures[1], nullptr);
  EXPECT_EQ(g_GeneralBgTextures[1]->Width(), 4);
  plat::Texture* const kept[2] = {g_GeneralBgTextures[0], g_GeneralBgTextures[1]};
  LoadGeneralBackgrounds();
  LoadFrontEndAssets();
  ASSERT_NE(g_TitleBgTextures[0], nullptr);
  EXPECT_EQ(g_GeneralBgTextures[0], kept[0]);
  EXPECT_EQ(g_GeneralBgTextures[1], kept[1]);
  ReleaseAllTextures();  // as a game starts
  EXPECT_EQ(g_TitleBgTextures[0], nullptr);
  EXPECT_EQ(g_GeneralBgTextures[0], kept[0]);
  EXPECT_EQ(g_GeneralBgTextures[1], kept[1]);
  ReleaseGeneralBackgrounds();
  EXPECT_EQ(g_GeneralBgTextures[0], nullptr);
  EXPECT_EQ(g_GeneralBgTextures[1], nullptr);
}

TEST_F(LoaderTest, PrefetchHandsOutEveryFileInListOrder) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  std::vector<AssetFile> files;
  for (int i = 1; i <= 40; ++i) {
    const std::string folder = i % 2 == 0 ? "a" : "b/c";
    std::string name = "f";
    name += std::to_string(i);
    std::string entry = folder;
    entry += '/';
    entry += name;
    entries.push_back({entry, std::vector<uint8_t>(static_cast<std::size_t>(i), 7)});
    files.push_back({folder, name});
  }
  files.insert(files.begin() + 5, {"a", "missing"});
  files.insert(files.begin() + 9, {"a", ""});  // nothing to read
  WritePack(entries);
  for (std::size_t window : {std::size_t{1}, std::size_t{64}}) {
    PackPrefetch prefetch(files, 3, window);
    ASSERT_EQ(prefetch.Size(), 42u);
    int n = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const PackBlob blob = prefetch.Take(i);
      if (i == 5 || i == 9) {
        EXPECT_TRUE(blob.Empty()) << i;
        continue;
      }
      EXPECT_EQ(blob.size, static_cast<uint32_t>(++n)) << i;
    }
  }
  // Dropped half way: the readers stop and are waited for.
  PackPrefetch early(files, 4, 8);
  EXPECT_FALSE(early.Take(0).Empty());
}

static std::vector<uint8_t> SystemFont() {
  std::ifstream in("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LoaderTest, TextsBuiltBeforeStartUpTakeTheFontFromThePack) {
  const std::vector<uint8_t> font = SystemFont();
  ASSERT_FALSE(font.empty());
  WritePack({{"font/azukiP.ttf", font}});
  RemoveUiFont();
  Sprite s[1];
  ASSERT_EQ(BuildGlyphTextures("A", s, 32, g_Device), 1);
  EXPECT_NE(s[0].texture, nullptr);
  EXPECT_TRUE(UiFontInstalled());
  ReleaseGlyphTextures(s, 1);
  RemoveUiFont();
}

// The loading screen reads the font and every later user shares that face:
// with the font gone from the pack, installing again still has it.
TEST_F(LoaderTest, TheFontIsReadFromThePackOncePerRun) {
  const std::vector<uint8_t> font = SystemFont();
  ASSERT_FALSE(font.empty());
  WritePack({{"font/azukiP.ttf", font}});
  RemoveUiFont();
  ASSERT_TRUE(InstallUiFont());
  WritePack({{"other/unrelated.txt", {'x'}}});
  EXPECT_TRUE(InstallUiFont());
  Sprite s[1];
  ASSERT_EQ(BuildGlyphTextures("A", s, 32, g_Device), 1);
  EXPECT_NE(s[0].texture, nullptr);
  ReleaseGlyphTextures(s, 1);
  RemoveUiFont();
  EXPECT_FALSE(InstallUiFont());  // after shutdown it is looked for again
  RemoveUiFont();
}

// The pack the tool generates: every file a loader can name is in it, and
// a stage loads from it.
TEST_F(LoaderTest, TheGeneratedPackHoldsEveryFileTheLoadersName) {
  const char* bin = std::getenv("QUINTARA_BINARY_DIR");
  const fs::path pak = bin != nullptr ? fs::path(bin) / "data.pak" : fs::path("data.pak");
  if (!fs::exists(pak)) GTEST_SKIP() << "no generated pack at " << pak;
  SetPackRootName((pak.parent_path() / "data").string());
  SetPackPassword("");  // the pack of the build
  std::vector<AssetFile> files = AllTextureFiles(32);
  for (const AssetFile& f : AllTextureFiles(16)) files.push_back(f);
  for (const AssetFile& f : AllSoundBlobFiles()) files.push_back(f);
  files.push_back({"font", "azukiP.ttf"});
  PackSession session;
  int missing = 0;
  for (const AssetFile& f : files) {
    session.SetFolder(f.folder.c_str());
    if (ReadPackFile(session.Manager(), f.name.c_str()).Empty()) {
      if (++missing <= 20) ADD_FAILURE() << "missing " << f.folder << "/" << f.name;
    }
  }
  EXPECT_EQ(missing, 0);

  g_Stage = 6;
  SelectedHeroine() = 2;
  SelectedArsMagnaVariant() = 0;
  LoadStgTextures();
  EXPECT_NE(g_FarBackGroundTextures[3][0], nullptr);
  EXPECT_NE(g_FinalBossCutInTextures[3], nullptr);
  EXPECT_NE(g_SpilitBarrierTextures[10], nullptr);
  EXPECT_NE(g_Boss1NormalTextures[2], nullptr);
  EXPECT_NE(g_DebrisTexture, nullptr);
  EXPECT_FALSE(g_EffectBlobs[35].Empty());
  EXPECT_FALSE(g_BossVoiceBlobs[22].Empty());

  // The 16-bit pictures load as well.
  g_ColourDepth = 16;
  g_Stage = 3;
  LoadStageTitleTextures();
  EXPECT_NE(g_StageTitleTowerTexture, nullptr);
  EXPECT_NE(g_StageTitleBgTextures[1], nullptr);
  g_ColourDepth = 32;

  // Start-up's share: the font from the pack, the texts, the front end.
  g_EditorMode = 0;
  EXPECT_EQ(InstallFontAndLoadAssets(g_Device), 1);
  EXPECT_TRUE(UiFontInstalled());
  EXPECT_NE(g_PushShotKeyGlyphs.glyphs[0].texture, nullptr);
  EXPECT_NE(g_SpeakerNameGlyphs[0].glyphs[2].texture, nullptr);
  EXPECT_NE(g_TitleLogoTextures[1], nullptr);
  // Of the stands only each heroine's first, which the heroine select draws.
  for (int c = 0; c < 7; ++c) {
    for (int p = 0; p < 6; ++p) {
      EXPECT_EQ(g_StandTextures[c][p] != nullptr, c < 3 && p == 0) << "character " << c + 1 << " picture " << p + 1;
    }
  }
  ReleaseUiTextTextures();
  DestroyArcanaCollection();
  RemoveUiFont();
}
