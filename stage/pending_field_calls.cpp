/*
 * Gives the fifth boss's draw pass an empty body that draws nothing.
 */
#include "stage/pending_field_calls.h"

void DrawFifthBossPass(TaskList*, DeviceContext&, RenderResources&) {}

