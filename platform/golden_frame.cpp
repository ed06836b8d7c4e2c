/*
 * Checks a rendered picture against a stored PNG, and sets up the window and device that tests can
 * render with. CompareWithGolden runs its checks in order (empty picture, unreadable PNG, size,
 * then pixels), and the first one to fail fills the message and returns. A pixel mismatch also
 * goes through SaveFailure, whose path ends up in that message. Environment variables steer the
 * paths and the writing of new PNGs.
 */
#include "platform/golden_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace plat {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from null, so an unset variable reads the same as an empty
  // one.
  return value != nullptr ? std::string(value) : std::string();
}

// Keeps the picture that did not match, for a look at what went wrong.
std::string SaveFailure(const Image& actual, const std::string& pngPath) {
  const std::string binary = Env("QUINTARA_BINARY_DIR");
  const std::filesystem::path folder =
      std::filesystem::path(binary.empty() ? std::string(".") : binary) / "golden-failures";
  // With an error code the call does not throw; if the folder cannot be made, WritePng fails and
  // the empty path returned leaves the note out of the message.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = (folder / std::filesystem::path(pngPath).filename()).string();
  return WritePng(path, actual) ? path : std::string();
}

}  // namespace

GoldenResult CompareWithGolden(const Image& actual, const std::string& pngPath, int tolerance) {
  GoldenResult result;
  if (actual.Empty()) {
    result.message = "the picture to compare is empty";
    return result;
  }
  Image golden;
  if (!ReadPng(pngPath, golden)) {
    // A PNG that exists but cannot be read is not overwritten, even in update mode.
    if (Env("QUINTARA_UPDATE_GOLDEN") == "1" && !std::filesystem::exists(pngPath)) {
      result.ok = WritePng(pngPath, actual);
      result.message = result.ok ? "golden frame written: " + pngPath : "cannot write " + pngPath;
      return result;
    }
    result.message = "no golden frame " + pngPath + " (run with QUINTARA_UPDATE_GOLDEN=1 to write it)";
    return result;
  }
  // The sizes must match before the loop, because one index addresses both pictures.
  if (golden.width != actual.width || golden.height != actual.height) {
    std::ostringstream text;
    text << "size " << actual.width << "x" << actual.height << " differs from the golden " << golden.width << "x"
         << golden.height << " of " << pngPath;
    result.message = text.str();
    return result;
  }
  long long bad = 0;
  int worst = 0;
  int firstX = -1;
  int firstY = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * actual.width + x) * 4;
      int diff = 0;
      // The largest channel difference counts, not the sum: differences of 2, 0, 3 and 1 give 3,
      // which a tolerance of 3 still accepts.
      for (int c = 0; c < 4; ++c) diff = std::max(diff, std::abs(actual.rgba[i + c] - golden.rgba[i + c]));
      if (diff > tolerance) {
        if (bad == 0) {
          firstX = x;
          firstY = y;
        }
        ++bad;
      }
      worst = std::max(worst, diff);
    }
  }
  if (bad == 0) {
    result.ok = true;
    return result;
  }
  std::ostringstream text;
  const Rgba a = actual.At(firstX, firstY);
  const Rgba g = golden.At(firstX, firstY);
  text << bad << " pixels differ from " << pngPath << " by more than " << tolerance << " (worst " << worst
       << "); first at (" << firstX << ", " << firstY << "): rgba " << int(a.r) << "," << int(a.g) << ","
       << int(a.b) << "," << int(a.a) << " instead of " << int(g.r) << "," << int(g.g) << "," << int(g.b) << ","
       << int(g.a);
  const std::string saved = SaveFailure(actual, pngPath);
  if (!saved.empty()) text << "; actual picture saved as " << saved;
  result.message = text.str();
  return result;
}

std::string SourcePath(const std::string& relative) {
  const std::string source = Env("QUINTARA_SOURCE_DIR");
  return source.empty() ? relative : source + "/" + relative;
}

HeadlessDevice MakeHeadlessDevice(bool vsync) {
  HeadlessDevice result;
  WindowSettings settings;
  settings.captionCp932 = "test";
  result.window = Window::Create(settings);
  if (!result.window) return result;
  DeviceSettings deviceSettings;
  deviceSettings.vsync = vsync;
  result.device = GraphicsDevice::Create(*result.window, deviceSettings);
  // A window without its device is dropped, so callers get both or neither.
  if (!result.device) result.window.reset();
  return result;
}

}  // namespace plat
