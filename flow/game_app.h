// Start-up, the main window's messages and shutdown of the game.
#pragma once

#include <memory>

struct DeviceContext;
struct RenderResources;
namespace plat {
class GraphicsDevice;
}

// The operations start-up performs, one per step, so that the order and
// every failure path can be checked without a window. GameStartupHost is
// the real one.
class StartupHost {
 public:
  virtual ~StartupHost() = default;
  virtual bool InstallPsgpHook() = 0;
  // False when the settings file is there but cannot be read.
  virtual bool ReadEnvironmentFile() = 0;
  virtual void RunSettingsDialog() = 0;  // Cancel ends the process
  // False when the pack cannot be opened or read with the build's password.
  virtual bool OpenPack() = 0;
  virtual void LoadSystemFile() = 0;
  virtual void InitGame() = 0;
  // False when another copy runs (that copy has been asked to show itself).
  virtual bool IsFirstInstance() = 0;
  virtual bool RegisterWindowClass() = 0;
  virtual void CreateMainWindow() = 0;  // a failed window makes the device fail
  virtual bool CreateGraphicsSystem() = 0;
  virtual bool CreateDevice(DeviceContext& context) = 0;
  virtual bool CreateRenderResources(RenderResources& resources, DeviceContext& context) = 0;
  virtual void RenderFirstFrame(RenderResources& resources, DeviceContext& context) = 0;
  virtual void InitLoadingScreen() = 0;
  virtual void PublishMainWindow() = 0;
  virtual void StartSound() = 0;  // pack reader, primary buffer, manager, three volumes
  virtual void InitInput() = 0;
  virtual void InstallFontAndLoadAssets() = 0;
  // Runs until the quit message; returns its code.
  virtual int RunMainLoop(DeviceContext& context, RenderResources& resources) = 0;
  // A message box with an OK button and no owner; a null caption is the
  // system's default caption.
  virtual void ShowMessage(const char* textCp932, const char* captionCp932) = 0;
};

// The real start-up over the platform layer.
class GameStartupHost : public StartupHost {
 public:
  GameStartupHost();
  ~GameStartupHost() override;
  bool InstallPsgpHook() override;
  bool ReadEnvironmentFile() override;
  void RunSettingsDialog() override;
  bool OpenPack() override;
  void LoadSystemFile() override;
  void InitGame() override;
  bool IsFirstInstance() override;
  bool RegisterWindowClass() override;
  void CreateMainWindow() override;
  bool CreateGraphicsSystem() override;
  bool CreateDevice(DeviceContext& context) override;
  bool CreateRenderResources(RenderResources& resources, DeviceContext& context) override;
  void RenderFirstFrame(RenderResources& resources, DeviceContext& context) override;
  void InitLoadingScreen() override;
  void PublishMainWindow() override;
  void StartSound() override;
  void InitInput() override;
  void InstallFontAndLoadAssets() override;
  int RunMainLoop(DeviceContext& context, RenderResources& resources) override;
  void ShowMessage(const char* textCp932, const char* captionCp932) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The entry point's work: start-up in its fixed order, the main loop, then
// the release of the resources and the device. Returns the quit message's
// code after a normal run, EXIT_FAILURE after any start-up failure (once
// its box is closed): a script or launcher that starts the game tells a
// start that failed from a normal end. With `editor` the enemy editor's
// mode is on and the game starts on its edit page.
int RunGame(StartupHost& host, bool editor = false);

// The processor-specific pipeline switch-off of the old graphics helper
// library. Nothing here loads such a library and no code is patched at run
// time, so there is nothing to switch off: it succeeds.
int InstallPsgpHook();

// Start-up: installs the UI font from the pack, builds the fixed texts,
// the card texts, then loads the front-end assets. Returns 1.
int InstallFontAndLoadAssets(plat::GraphicsDevice* device);

// Every per-stage and front-end picture set.
void ReleaseAllTextures();
// Stops every channel and frees the loaded sound blobs.
void ReleaseSoundBlobs();
// The end of a run, while quitting: stops the loader threads (a running one
// touches nothing after this), releases the pictures, sounds and pages,
// frees the shared tables and closes the pack. The font is used from
// memory, so there is no font file to delete.
void Shutdown();
