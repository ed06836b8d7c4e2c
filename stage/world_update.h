// One frame of the shooting field: the lists of every class in the fixed
// order of the stage, the heroine and her special, then the wall and contact
// passes, the special's hit passes, the hit on the heroine, the destruction
// pass and the boss form handlers. The order decides who sees whose
// movement in the same frame.
#pragma once

class Task;
class TaskList;

void UpdateStgWorld();

// Walks the list calling `move` for each object (a class's own move
// routine); an object for which it returns 0 is deleted at once.
void MoveEach(TaskList* list, int (*move)(Task*));
// For each object W of `walls` and, inside, each object T of `others`,
// test(T, W); T is deleted when it returns 0.
void PairPass(TaskList* walls, TaskList* others, int (*test)(Task* other, Task* wall));

// Observes the world update, step by step (tests): the kind of step
// ("update", "post", "move", "pass", "call") and the list's class or the
// routine's name.
using WorldTraceSink = void (*)(const char* step, const char* what);
extern WorldTraceSink g_WorldTraceSink;
