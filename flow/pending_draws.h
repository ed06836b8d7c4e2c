// Least bodies of routines that later parts of the game fill in: the screen
// draws and the shooting-field draws. Each keeps the name and arguments its
// owner will give it; the owner moves it out of here when its code lands.
#pragma once

// The screens already built live in frontend/; their draws are declared there.
#include "frontend/arcana_gallery.h"
#include "frontend/arcana_popups.h"
#include "frontend/character_select.h"
#include "frontend/config_screen.h"
#include "frontend/difficulty_select.h"
#include "frontend/ending.h"
#include "frontend/field_menus.h"
#include "frontend/opening_logo.h"
#include "frontend/ranking_screen.h"
#include "frontend/replay_screens.h"
#include "frontend/stage_result.h"
#include "frontend/stage_title.h"
#include "frontend/title_menu.h"
#include "frontend/title_screen.h"
#include "editor/edit_page.h"

struct DeviceContext;
struct RenderResources;

// Editor pages (states 0..2): editor/edit_page.h.

// Shooting field: stage/stg_scene_draw.h; the overlays over it:
// frontend/field_menus.h.

// Front-end screens (the opening logo, title, title menu, config screen,
// heroine and difficulty selects, stage title, card gallery and its pop-ups,
// stage result, the menus over the field, ranking and replay screens and the
// ending have their own files now).

// Device-reset rebuilds of the story scenes' pages.
#include "novel/story_scenes.h"
