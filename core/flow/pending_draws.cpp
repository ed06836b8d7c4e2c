#include "core/flow/pending_draws.h"

void DrawEditorEditPage(DeviceContext&, RenderResources&) {}
void DrawEditorRegisterPage(DeviceContext&, RenderResources&) {}
void DrawEditorButtonPage(DeviceContext&, RenderResources&) {}

void UpdateDrawEnding(DeviceContext&, RenderResources&) {}

void RebuildNovelPageGlyphs() {}
void RecreateLetter() {}
void ReleaseNovelPageGlyphs() {}
