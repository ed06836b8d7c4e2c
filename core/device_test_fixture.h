// A test with the shared headless device in a context of its own and
// resources to make; the globals start and end at their initial values.
#pragma once

#include <gtest/gtest.h>

#include "core/asset_test_device.h"
#include "core/globals.h"
#include "core/renderer.h"

class SharedDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalsToInitialValues();
    // One device for the whole test program: a context made and dropped
    // per test would leave the others without a current context.
    plat::GraphicsDevice* shared = AssetTestDevice();
    ASSERT_NE(shared, nullptr) << "no headless device";
    context_.device.reset(shared);
  }
  void TearDown() override {
    RenderResources::Release(resources_);
    if (context_.Get()) RestoreInitialStates(context_.Get());
    [[maybe_unused]] plat::GraphicsDevice* shared = context_.device.release();  // not ours to drop
    ResetGlobalsToInitialValues();
  }

  DeviceContext context_;
  RenderResources resources_;
};
