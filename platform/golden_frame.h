// Golden frames for tests: compare a read-back picture with a PNG kept beside
// the test, channel by channel with a tolerance that absorbs rounding.
// A missing PNG fails, unless QUINTARA_UPDATE_GOLDEN=1 is set: then it is
// written. On a mismatch the actual picture is saved under
// $QUINTARA_BINARY_DIR/golden-failures/ for a look.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics_device.h"
#include "platform/image.h"
#include "platform/window.h"

namespace plat {

struct GoldenResult {
  bool ok = false;
  std::string message;  // why not, for the test's failure output
};

GoldenResult CompareWithGolden(const Image& actual, const std::string& pngPath, int tolerance = 3);

// $QUINTARA_SOURCE_DIR/relative (or relative itself when the variable is unset).
std::string SourcePath(const std::string& relative);

// A hidden window and a device on it, for headless tests
// (SDL_VIDEODRIVER=offscreen). Both null when no device can be made.
struct HeadlessDevice {
  std::unique_ptr<Window> window;
  std::unique_ptr<GraphicsDevice> device;
  explicit operator bool() const { return window && device; }
};
HeadlessDevice MakeHeadlessDevice(bool vsync = false);

}  // namespace plat
