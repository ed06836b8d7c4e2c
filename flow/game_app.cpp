#include "flow/game_app.h"

#include <cstdlib>

#include "core/asset_loader.h"
#include "core/frontend_assets.h"
#include "core/frame_schedule.h"
#include "core/globals.h"
#include "core/glyph_texture.h"
#include "core/input_devices.h"
#include "core/pack_services.h"
#include "core/renderer.h"
#include "core/trig_table.h"
#include "core/ui_texts.h"
#include "flow/draw_dispatch.h"
#include "flow/frame_loop.h"
#include "flow/transition.h"
#include "frontend/arcana_card_loader.h"
#include "novel/story_scenes.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "records/arcana_collection.h"
#include "records/save_data.h"
#include "setup/environment_file.h"
#include "setup/settings_dialog.h"
#include "sound/sound_manager.h"
#include "stage/game_setup.h"

namespace {

constexpr char kCaptionError[] = "error";
constexpr char kWindowClass[] = "STGPartClass";
constexpr char kWindowCaption[] = "QUINTARA";

// Releases what start-up made, pictures and resources before the device.
void ReleaseRenderer(RenderResources& resources, DeviceContext& context) {
  ReleaseDevicePictures();
  RenderResources::Release(resources);
  g_Device = nullptr;
  g_MainWindow = nullptr;
  context.device.reset();
}

}  // namespace

int InstallPsgpHook() { return 1; }

int InstallFontAndLoadAssets(plat::GraphicsDevice* device) {
  // A quit during the long loading is taken within moments: the rest is
  // skipped and the main loop, which never draws once the quit is taken,
  // ends the program as from any state.
  StopLoadingOnQuit stop;
  // The face is kept in memory; nothing is written or registered. The
  // loading screen has normally read it already.
  InstallUiFont();
  if (StopLoadingOnQuit::QuitWaiting()) return 1;
  BuildUiTextTextures(device);
  if (StopLoadingOnQuit::QuitWaiting()) return 1;
  ParseArcanaPageText();  // the card texts (built on g_Device)
  if (StopLoadingOnQuit::QuitWaiting()) return 1;
  LoadFrontEndAssets();
  // Every screen's pictures ready to draw before the first of them shows.
  if (device != nullptr) device->PrepareTextures();
  return 1;
}

int RunGame(StartupHost& host, bool editor) {
  // The first one-second pacing window starts when the program starts.
  OpenScheduleWindow(plat::TimeMs());

  if (!host.InstallPsgpHook()) {
    host.ShowMessage("PSGP、D3DXPSGPの無効化に失敗しました。処理を終了します", kCaptionError);
    return EXIT_FAILURE;
  }
  // Settings that are there but cannot be read are no first start: the
  // player is told, and the game starts on its starting values without the
  // dialog, whose OK would write over them.
  if (!host.ReadEnvironmentFile()) {
    host.ShowMessage(kEnvironmentUnreadableText, kCaptionError);
  } else if (g_ShowSettingsAtStart != 0) {
    host.RunSettingsDialog();
    if (!host.ReadEnvironmentFile()) host.ShowMessage(kEnvironmentUnreadableText, kCaptionError);
  }
  // Without its pack the game has nothing to show: say so and end, rather
  // than open a black window.
  if (!host.OpenPack()) {
    host.ShowMessage("データファイルを読み込めませんでした。ゲームを終了します", kCaptionError);
    return EXIT_FAILURE;
  }
  // The editor is a mode of its own, asked for on the command line; it
  // starts on its edit page.
  g_GameState = editor ? GameState::EditorEdit : GameState::OpeningLogo;
  g_EditorMode = editor ? 1 : 0;
  host.LoadSystemFile();
  host.InitGame();
  // The update lock is a ready-made global.

  if (!host.IsFirstInstance()) {
    host.ShowMessage("多重起動は禁止されています", nullptr);
    return EXIT_FAILURE;
  }
  if (!host.RegisterWindowClass()) {
    host.ShowMessage("ウィンドウクラスの登録に失敗しました", kCaptionError);
    return EXIT_FAILURE;
  }
  host.CreateMainWindow();

  DeviceContext context;
  RenderResources resources;
  if (!host.CreateGraphicsSystem()) {
    host.ShowMessage("Direct3D9オブジェクトの作成に失敗しました", kCaptionError);
    host.ShowMessage("レンダラーの初期化に失敗しました", kCaptionError);
    return EXIT_FAILURE;
  }
  if (!host.CreateDevice(context)) {
    host.ShowMessage("レンダラーの初期化に失敗しました", kCaptionError);
    ReleaseRenderer(resources, context);
    return EXIT_FAILURE;
  }
  if (!host.CreateRenderResources(resources, context)) {
    host.ShowMessage("シーンの生成に失敗しました", kCaptionError);
    ReleaseRenderer(resources, context);
    return EXIT_FAILURE;
  }
  g_Device = context.Get();
  host.RenderFirstFrame(resources, context);
  host.InitLoadingScreen();
  host.PublishMainWindow();
  host.StartSound();
  host.InitInput();
  host.InstallFontAndLoadAssets();

  const int code = host.RunMainLoop(context, resources);
  // The quit cancelled the loaders; the ones still running end before the
  // device they make textures on goes.
  WaitForLoaderThreads();
  ReleaseRenderer(resources, context);
  return code;
}

// --- The real start-up.

struct GameStartupHost::State {
  std::unique_ptr<plat::SingleInstance> instance;
  std::unique_ptr<plat::Window> window;
};

GameStartupHost::GameStartupHost() : state_(std::make_unique<State>()) {}
GameStartupHost::~GameStartupHost() = default;

bool GameStartupHost::InstallPsgpHook() { return ::InstallPsgpHook() != 0; }

bool GameStartupHost::ReadEnvironmentFile() {
  return g_SaveData.ReadEnvironmentFile(&g_ColourDepth, &g_QualityLevel, &g_VoiceOff, &g_SoundEffectsOff,
                                        &g_BgmOff, &g_Windowed, &g_ShowSettingsAtStart, &g_ReplayCollectSetting,
                                        &g_ShowFps, &g_ShowDamageNumbers, &g_VSync);
}

void GameStartupHost::RunSettingsDialog() { ::RunSettingsDialog(); }

bool GameStartupHost::OpenPack() { return PackReadable(); }

void GameStartupHost::LoadSystemFile() { g_SaveData.LoadSystemFile(); }

void GameStartupHost::InitGame() { ::InitGame(); }

bool GameStartupHost::IsFirstInstance() {
  state_->instance = std::make_unique<plat::SingleInstance>(kWindowClass);
  return state_->instance->IsFirst();
}

// Nothing to register: the platform layer makes its one window itself.
bool GameStartupHost::RegisterWindowClass() { return true; }

void GameStartupHost::CreateMainWindow() {
  plat::WindowSettings settings;
  settings.captionCp932 = kWindowCaption;
  settings.windowed = g_Windowed != 0;
  state_->window = plat::Window::Create(settings);
}

// The graphics system comes with the device on this platform.
bool GameStartupHost::CreateGraphicsSystem() { return true; }

bool GameStartupHost::CreateDevice(DeviceContext& context) {
  if (!state_->window) {
    plat::ShowMessageBox("デバイスオブジェクトの作成に失敗しました", kCaptionError);
    return false;
  }
  return DeviceContext::Create(context, *state_->window);
}

bool GameStartupHost::CreateRenderResources(RenderResources& resources, DeviceContext& context) {
  if (!RenderResources::Create(resources, context.Get())) return false;
  HandOverTransitionResources(context, resources);
  return true;
}

void GameStartupHost::RenderFirstFrame(RenderResources& resources, DeviceContext& context) {
  RenderFrame(&resources, &context);
}

void GameStartupHost::InitLoadingScreen() { ::InitLoadingScreen(); }

void GameStartupHost::PublishMainWindow() { g_MainWindow = state_->window.get(); }

void GameStartupHost::StartSound() {
  g_SoundManager.SetFileReader(&ReadSoundFile);
  CreatePrimarySoundBuffer();
  g_SoundManager.Init();
  g_SoundManager.SetVolume(0, g_BgmVolume);
  g_SoundManager.SetVolume(1, g_VoiceVolume);
  g_SoundManager.SetVolume(2, g_EffectVolume);
}

void GameStartupHost::InitInput() { ::InitInput(); }

void GameStartupHost::InstallFontAndLoadAssets() { ::InstallFontAndLoadAssets(g_Device); }

int GameStartupHost::RunMainLoop(DeviceContext& context, RenderResources& resources) {
  GameFrameWindow window(*state_->window);
  return ::RunMainLoop(window, &context, &resources);
}

void GameStartupHost::ShowMessage(const char* textCp932, const char* captionCp932) {
  plat::ShowMessageBox(textCp932, captionCp932);
}

void ReleaseAllTextures() {
  ReleaseStgTextureSets();
  ReleaseFrontEndTextures();
}

void ReleaseDevicePictures() {
  ReleaseAllTextures();
  ReleaseStageTitleTextures();
  ReleaseArcanaCardTextures();
  ReleaseAdvTextures();
  ReleaseNovelPageGlyphs();
  ReleaseArcanaPageGlyphs();
  ReleaseUiTextTextures();
  ReleaseLoadingCaptionTextures();
  ReleaseGeneralBackgrounds();
  SetTransitionResources(TransitionResources{});
}

void ReleaseSoundBlobs() {
  g_SoundManager.StopAll();
  FreeSoundBlobs();
}

void Shutdown() {
  CancelLoaderThreads();
  ReleaseAllTextures();
  ReleaseGeneralBackgrounds();
  ReleaseArcanaCardTextures();
  ReleaseStageTitleTextures();
  if (g_EditorMode == 0) ReleaseSoundBlobs();
  DeleteAllNovelPages();
  DestroyArcanaCollection();  // the card texts' glyph textures
  FreeGameTables();
  ShutdownPackEngine();
  RemoveUiFont();
}
