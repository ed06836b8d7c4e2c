// One headless device shared by the asset tests, made on first use and
// kept for the whole run (making and dropping a device per test would
// unload the GL driver between tests).
#pragma once

#include "platform/golden_frame.h"

inline plat::GraphicsDevice* AssetTestDevice() {
  static plat::HeadlessDevice* shared = new plat::HeadlessDevice(plat::MakeHeadlessDevice());
  return shared->device.get();
}
