// The editor's three pages: the edit page (state 0), the registration page
// (state 1) and the joystick button page (state 2). They only draw; what
// the cursor and the commands change is the editor's commands' own.
#pragma once

struct DeviceContext;
struct RenderResources;

// One record of the edit page in its field view, the header line and the
// command column; the item under the cursor in red.
void DrawEditorEditPage(DeviceContext& context, RenderResources& resources);
// The live enemies or the heroine's parameters, and the page menu.
void DrawEditorRegisterPage(DeviceContext& context, RenderResources& resources);
// The ten commands a joystick button can carry, each with its button.
void DrawEditorButtonPage(DeviceContext& context, RenderResources& resources);
