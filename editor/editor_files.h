// The editor's files: the edit-page file of a stage and difficulty, the
// registered-enemy file, and the stage table exported for normal play.
#pragma once

void SaveEditPage();
void LoadEditPage();
void SaveRegisteredEnemies();
void LoadRegisteredEnemies();
void ExportStageEnemyFile();
