// Update steps and commands of subsystems that are not built yet: the play
// step, the front-end screens' values, the bosses' tally and the editor. Each has the least body
// that keeps the game flow running; the subsystem that owns it replaces it.
#pragma once

#include <cstdint>

// The heroine choice, the pause values and the editor's digit entry are
// read below the flow: core/heroine_choice.h, core/globals.h and
// core/state_commands.h declare them.
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/state_commands.h"

// g_TitleSpeaker, g_ReplayAvailable, g_ScreenStepFrame, g_CarouselTurn
// and the gallery's values belong to the front-end screens.
#include "frontend/arcana_gallery.h"
#include "frontend/character_select.h"
#include "frontend/difficulty_select.h"
#include "frontend/opening_logo.h"
#include "frontend/title_menu.h"

// The play step, the stage's set-up and timeline, and the shooting field's
// own stand-ins live with the stage framework.
#include "world/pending_stage_calls.h"
#include "stage/play_step.h"
#include "stage/stage_start.h"
#include "world/stage_state.h"
#include "stage/stage_timeline.h"

// The story scenes' page tasks and page arrays.
#include "novel/story_scenes.h"

// The ending's counters and roll texts.
#include "frontend/ending.h"

// --- Editor: its commands, field editing, page operations and files live in
// editor/.
#include "editor/editor_commands.h"
#include "editor/editor_files.h"
#include "editor/editor_state.h"
#include "editor/field_editing.h"
#include "editor/page_operations.h"
