// One headless device shared by the asset tests, made on first use and
// kept for the whole run (making and dropping a device per test would
// unload the GL driver between tests).
#pragma once

#include "platform/golden_frame.h"

inline plat::GraphicsDevice* AssetTestDevice() {
  static plat::HeadlessDevice* shared = new plat::HeadlessDevice(plat::MakeHeadlessDevice());
  return shared->device.get();
}

// Sets every state of `s` on the device.
inline void ApplyStates(plat::GraphicsDevice* d, const plat::RenderStates& s) {
  d->SetZEnable(s.zEnable);
  d->SetCullMode(s.cullMode);
  d->SetDitherEnable(s.ditherEnable);
  d->SetLighting(s.lighting);
  d->SetAlphaBlendEnable(s.alphaBlendEnable);
  d->SetSrcBlend(s.srcBlend);
  d->SetDestBlend(s.destBlend);
  d->SetAlphaTestEnable(s.alphaTestEnable);
  d->SetAlphaFunc(s.alphaFunc);
  d->SetAlphaRef(s.alphaRef);
  d->SetMinFilter(s.minFilter);
  d->SetMagFilter(s.magFilter);
  d->SetAddressU(s.addressU);
  d->SetAddressV(s.addressV);
  d->SetBorderColour(s.borderColour);
  d->SetColourOp(s.colourOp);
  d->SetColourArg1(s.colourArg1);
  d->SetColourArg2(s.colourArg2);
  d->SetAlphaOp(s.alphaOp);
  d->SetAlphaArg1(s.alphaArg1);
  d->SetAlphaArg2(s.alphaArg2);
}

// The shared test device goes back to the device's initial states, so the
// next test finds it as a fresh one.
inline void RestoreInitialStates(plat::GraphicsDevice* d) {
  ApplyStates(d, plat::RenderStates{});
  d->SetTexture(nullptr);
  d->SetStreamSource(nullptr, 0, 0);
  d->SetIndices(nullptr);
}
