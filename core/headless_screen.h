// The game's screen without a window on show, for the tests and benchmarks
// that draw as the game does: the headless device with the shared buffers
// and the states a running game has set, the pack of the build, and the
// fixed texts in the UI font.
#pragma once

#include <filesystem>

#include "core/glyph_texture.h"
#include "core/globals.h"
#include "core/pack_services.h"
#include "core/renderer.h"
#include "core/ui_texts.h"
#include "platform/golden_frame.h"

struct HeadlessScreen {
  plat::HeadlessDevice headless;
  DeviceContext context;
  RenderResources resources;

  // Opens the device and reads the pack under `dataFolder` (the build's
  // own, without a password). False when there is no device, its buffers
  // cannot be made or the UI font cannot be read.
  bool Open(const std::filesystem::path& dataFolder) {
    headless = plat::MakeHeadlessDevice();
    if (!headless) return false;
    context.window = headless.window.get();
    context.device = std::move(headless.device);
    if (!RenderResources::Create(resources, context.Get())) return false;
    SetDefaultRenderStates(context.Get());
    g_Device = context.Get();
    SetPackRootName(dataFolder.string());
    SetPackPassword("");
    g_ColourDepth = 32;
    if (!InstallUiFont()) return false;
    BuildUiTextTextures(context.Get());
    return true;
  }

  // Lets go of what Open made, the device last: every picture made on it
  // goes first.
  void Close() {
    ReleaseDevicePictures();
    RemoveUiFont();
    RenderResources::Release(resources);
    g_Device = nullptr;
    context.device.reset();
    headless.window.reset();
  }
};
