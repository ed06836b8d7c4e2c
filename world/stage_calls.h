// What the actors and the world's objects ask of the stage and the screens
// above them: declared here, on the floor of the callers, and defined in
// stage/ (and the story scenes' in novel/). Each is a single call into the
// owner's own rules; nothing here holds state.
#pragma once

#include <cstdint>

class EnemyTask;
class Move;
class Task;
class TaskList;

// --- Hit resolution (stage/hit_resolution.cpp).
// A special's damage: 0 from a defence of 9500 up, else attack - defence /
// divisor (integer division), never below 0.
float SpecialDamage(float attack, std::int16_t defence, int divisor);
// A special's hit on an enemy of `list` by the stage's rules, with the
// damage number: stage 4 spares illusory enemies and shows no number for
// its crystals; in stage 5 a centipede's body segment costs its chain's
// first segment 10, and its head takes headAttack - defence / 100 and its
// chain's first segment the same again (twice when it is that segment).
void HurtEnemyBySpecial(TaskList* list, EnemyTask& enemy, float attack, float headAttack, int divisor);
// A boss drawn translucent is out of the specials' reach.
bool OpaqueBoss(const EnemyTask& boss);
// A special's damage on a boss, with the number: one pushed below 0 keeps
// 1, since only its form handlers end it.
void HurtBossBySpecial(EnemyTask& boss, float damage);
// The first fourth boss is in a mode (2 or 3) in which one erased bullet
// erases them all; FourthBossClear does so (every bullet of the list a
// point item) and clears the boss's action flag.
bool FourthBossClearsAll();
void FourthBossClear(TaskList* list);

// Every bullet of the list becomes a homing point item worth 10 and is
// deleted; ByOwner only the bullets whose current step carries the key.
void ConvertBulletsToPoints(TaskList* list);
void ConvertBulletsByOwner(TaskList* list, std::int32_t owner);
// One bullet becomes a point item (the caller deletes the bullet).
void ConvertBulletToPoint(const Move& bullet);
// A 10-point item that scatters.
void DropPointItem(float x, float y);

// `count` glares around (x, y); seven g_Random draws each.
void SpawnCrossGlareBurst(int count, float x, float y, float spread);
// Return fire: one or five class-A bullets of spray `kind` (0..4) from
// (x, y) at the heroine; `serial` is the owner key they carry.
void SprayBullets(int kind, float x, float y, std::int32_t serial);
// A destroyed large crystal of stage 4 splits into smaller ones.
void SplitEnemyTypeE(EnemyTask& task);
// The point and mana items of a destroyed enemy, at its hit centre.
void DropItems(EnemyTask& task);

// --- The scrolling layers (stage/background_tiles.cpp): a tile of any
// layer, told apart by its list; 0 for another object.
float TileSpeedX(Task* tile);
float TileSpeedY(Task* tile);

// --- The stage's end (stage/stage_start.cpp).
// At the end of a stage and at a retry or quit: the lists emptied again, a
// running special ended, the heroine's pools destroyed, the table freed.
void ResetStageTasks();

// --- The story scenes (novel/story_scenes.cpp): the first page of a scene
// the stage shows (a Letter over it, g_NovelActive set); false, with
// g_NovelActive cleared, when the script has no page.
enum class StagePages { BeforeMidBoss, AfterMidBoss, BeforeBoss, AfterBoss };
bool StartStageLetter(StagePages pages);
