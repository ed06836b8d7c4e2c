#include "stage/pending_field_calls.h"

void DrawFifthBossPass(TaskList*, DeviceContext&, RenderResources&) {}
void DrawSixthBossPass(TaskList*, DeviceContext&, RenderResources&) {}
void DrawLanceTrailPass(TaskList*, DeviceContext&, RenderResources&) {}

