/*
 * Leaves the ending undrawn: the step returns without touching its arguments.
 */
#include "core/flow/pending_draws.h"

void UpdateDrawEnding(DeviceContext&, RenderResources&) {}

