// Test and benchmark support: whole games driven through the frame update,
// headless, as a player plays them. The program starts once (its system
// file, its collection, InitGame); each game is chosen as the menus choose
// it, starts as the stage title starts it (the stage's table read,
// StartStage, the play state) and then takes one UpdateFrame per frame,
// its keys held by a script while it records, or none while it plays a
// replay back; the player leaves it for the title through the pause menu
// (or, downed, the continue menu). Nothing of the game is reset by hand between
// games: what one game leaves, the next one meets.
//
// Each frame gives a fingerprint: a hash of the clocks, the enemies'
// generator, the heroine and every live object that plays a part in the
// game. What only the eye sees (effects, explosions, the falling cards,
// the scenery, the eye's generator) is left out: it may differ with the
// quality level, the collection and the drawing, the game may not.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/asset_loader.h"
#include "core/command_input.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "core/heroine_choice.h"
#include "core/input_devices.h"
#include "core/random.h"
#include "core/task_list.h"
#include "core/trig_table.h"
#include "flow/draw_dispatch.h"
#include "flow/game_state_machine.h"
#include "flow/transition.h"
#include "flow/replay_flow.h"
#include "enemy/enemy_task.h"
#include "records/arcana_collection.h"
#include "records/replay.h"
#include "records/save_data.h"
#include "platform/key_codes.h"
#include "world/player_date.h"
#include "sound/sound_manager.h"
#include "world/enemy_table_file.h"
#include "stage/game_setup.h"
#include "stage/stage_start.h"
#include "world/stage_state.h"
#include "world/task_pools.h"
#include "tools/stage_tables.h"

namespace whole_run {

// What a game is: who plays, where, how hard, at which quality level, and
// for how long at most.
struct RunSpec {
  int stage = 1;
  int heroine = 1;
  int variant = 1;
  int difficulty = 1;
  int controlType = 0;
  int frameCap = 12000;
  int quality = 0;
  int startAtBoss = 0;   // from the boss's approach, as the title menu's stage entry offers
  bool practice = false;  // one stage from the stage select, ended by the end-of-game menu
  bool specials = true;  // the script presses the special now and then
  int specialAt = 0;     // and, when set, once every this many frames
  bool wholeGame = false;  // on through the next stages until the game ends
  bool continues = false;  // downed, the player continues while she can
  bool careful = false;  // the script steers away from what comes close
  bool wary = false;     // and, careful, from the bosses too, and sooner
  std::uint32_t scriptSeed = 0;  // the script's own seed (0: from the heroine and stage)
  // A whole game's player plays each stage by a plan of its own: the
  // script's seed for stages 1 to 6 (0: scriptSeed).
  std::array<std::uint32_t, 6> stageSeeds{};
};

// The stage runs: each heroine through stage 1, and one heroine through
// each later stage, each with her own special, difficulty and control type,
// played by a careful player (the script's seed is one with which she
// lives) through the boss's defeat, or its forms' timeouts, to the result.
// The replay tests play them, and the drawn playback's benchmark times them.
struct RunCase {
  int stage;
  int heroine;
  int difficulty;
  std::uint32_t scriptSeed;
};

inline constexpr std::array<RunCase, 8> kStageRuns = {
    RunCase{1, 1, 1, 1}, RunCase{1, 2, 2, 9}, RunCase{1, 3, 3, 9}, RunCase{2, 2, 3, 6},
    RunCase{3, 3, 1, 3}, RunCase{4, 1, 2, 5}, RunCase{5, 2, 2, 24}, RunCase{6, 3, 4, 43}};

// The first stage from the stage select, from its boss, played by a wary
// player who continues, through the boss's defeat to the result.
inline RunSpec BossClearedFromTheStageSelect(int heroine, int variant) {
  RunSpec spec;
  spec.heroine = heroine;
  spec.variant = variant;
  spec.startAtBoss = 1;
  spec.practice = true;
  spec.careful = true;
  spec.wary = true;
  spec.frameCap = 40000;
  spec.continues = true;
  spec.scriptSeed = 8;
  return spec;
}

inline RunSpec SpecOf(const RunCase& c) {
  RunSpec spec;
  spec.stage = c.stage;
  spec.heroine = c.heroine;
  spec.variant = (c.stage + c.heroine) % 2;
  spec.difficulty = c.difficulty;
  spec.controlType = c.heroine - 1;
  spec.careful = true;
  spec.scriptSeed = c.scriptSeed;
  // The boss's arrival and every form's whole time, and more.
  spec.frameCap = packtool::BossSpawnFrame(c.stage) + 40000;
  return spec;
}

// The seed a fresh recording would have drawn from the clock, fixed so that
// every build plays the same run.
inline constexpr std::uint32_t kRecordingSeed = 4321;

// 64-bit FNV-1a.
struct Fingerprint {
  std::uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
};

inline bool IsEnemyList(TaskList* list) {
  for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList,
                      g_EnemyTypeFList}) {
    if (l == list) return true;
  }
  return false;
}

// The lists of what only the eye sees: their number follows the quality
// level and the collection's grants, their draws the eye's generator; and
// the story's pages, which a game without scenes never shows.
inline bool IsForTheEye(TaskList* list) {
  for (TaskList* l : {g_HitEffectList, g_ExplosionList, g_ItemArcanaList, g_ItemArcanaPieceList, g_PhotonParticleList,
                      g_CrossGlareList, g_FireEffectList, g_ShotEffectList, g_CircleEffectList, g_MagicBackGroundList,
                      g_DebrisList, g_DamageEffectList, g_NearBackGroundList, g_MiddleBackGroundList,
                      g_FarBackGroundList, g_LetterList, g_EndingLetterList}) {
    if (l == list) return true;
  }
  return false;
}

inline void HashList(Fingerprint& fp, TaskList* list) {
  // A pool not made holds nothing, as an empty one does.
  if (list == nullptr) {
    fp.Int(0);
    return;
  }
  fp.Int(list->Count());
  const bool enemies = IsEnemyList(list);
  for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
    const auto* m = static_cast<const Move*>(t);
    fp.Float(m->x);
    fp.Float(m->y);
    if (enemies) {
      const auto* e = static_cast<const EnemyTask*>(t);
      fp.Int(e->action);
      fp.Int(e->frame);
      fp.Float(e->time);
      if (e->definition != nullptr) fp.Float(e->definition->durability);
    }
  }
}

// The state of the game this frame.
inline std::uint64_t FrameFingerprint() {
  Fingerprint fp;
  for (std::int64_t v : {std::int64_t{CurrentState()}, std::int64_t{g_StageFrame}, std::int64_t{g_StageClock},
                         std::int64_t{g_NextSpawnIndex}, std::int64_t{g_PlayerAlive}, std::int64_t{g_TimeStep},
                         std::int64_t{g_ScrollActive}, std::int64_t{g_ArsMagnaTimer}, std::int64_t{g_BossDefeated},
                         std::int64_t{g_MidBossKills}, std::int64_t{g_BeatLevel}, std::int64_t{g_RunMaxBeat},
                         std::int64_t{g_EnemyRandom.Index()}, std::int64_t{g_EnemyRandom.Last()},
                         std::int64_t{g_StageExitPhase}, std::int64_t{g_ScenerySubState},
                         std::int64_t{g_SceneryCounter}, std::int64_t{g_SceneryFlash},
                         std::int64_t{g_SceneryFlashCounter}}) {
    fp.Int(v);
  }
  const PlayerDate& p = g_PlayerDate;
  for (float f : {p.position[0], p.position[1], p.life, p.arsMagnaGauge, p.meleeGauge}) fp.Float(f);
  for (std::int64_t v : {std::int64_t{p.score}, std::int64_t{p.scoreBillions}, std::int64_t{p.pendingPoints},
                         std::int64_t{p.facing}, std::int64_t{p.speedMode}, std::int64_t{p.meleeTimer},
                         std::int64_t{p.invulnerableTimer}, std::int64_t{p.entryTimer}, std::int64_t{p.fallFrame}}) {
    fp.Int(v);
  }
  for (const PoolSpec& pool : kGamePools) {
    if (!IsForTheEye(*pool.list)) HashList(fp, *pool.list);
  }
  for (const PoolSpec& pool : kHeroinePools) HashList(fp, *pool.list);
  return fp.value;
}

// The first frame at which two runs' fingerprints part, or -1.
inline long FirstDifference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t f = 0; f < n; ++f) {
    if (a[f] != b[f]) return static_cast<long>(f);
  }
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// The keys the script holds in frame `frame` of a run: every couple of
// dozen frames it picks a point of the field and steers the heroine there,
// shooting most of the time, now and then with the cross-range attack, a
// turn, the slow key or the special (held two frames and let go: its
// cut-in waits for the release).
class KeyScript {
 public:
  KeyScript(std::uint32_t seed, bool specials, int specialAt = 0, bool careful = false, bool wary = false)
      : state_(seed * 2654435761u + 1u), specials_(specials), specialAt_(specialAt), careful_(careful), wary_(wary) {}

  void Hold(int frame) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    if (frame % 24 == 0) {
      targetX_ = 40.0f + static_cast<float>(Next() % 560u);
      targetY_ = 40.0f + static_cast<float>(Next() % 400u);
      extras_ = Next();
    }
    const float x = g_PlayerDate.position[0];
    const float y = g_PlayerDate.position[1];
    if (careful_) SteerClear(x, y);
    Press(x > targetX_ + 8.0f, plat::key::Left);
    Press(x < targetX_ - 8.0f, plat::key::Right);
    Press(y > targetY_ + 8.0f, plat::key::Up);
    Press(y < targetY_ - 8.0f, plat::key::Down);
    Press((extras_ & 7u) != 0, plat::key::Z);
    Press((extras_ & 0x18u) == 0x18u && frame % 24 < 6, plat::key::X);
    Press((extras_ & 0x60u) == 0x60u, plat::key::A);
    Press((extras_ & 0x380u) == 0x380u && frame % 24 == 3, plat::key::C);
    Press((extras_ & 0xC00u) == 0xC00u && frame % 24 == 5, plat::key::D);
    Press((extras_ & 0x3000u) == 0x3000u && frame % 24 < 4, plat::key::S);
    Press(specials_ && (extras_ & 0x1C000u) == 0x1C000u && frame % 24 >= 10 && frame % 24 < 12, plat::key::V);
    Press(specialAt_ > 0 && frame % specialAt_ < 2, plat::key::V);
    // A wary player answers a close call with the special, and what comes
    // near with the cross-range attack, which gives life back.
    Press(wary_ && closeCall_ && frame % 4 < 2, plat::key::V);
    Press(wary_ && enemyNear_ && frame % 24 < 6, plat::key::X);
  }

 private:
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  static void Press(bool down, int key) {
    if (down) g_KeyState[key] = 0x80;
  }
  // A careful player: what comes within reach pushes the heroine's goal
  // away from it, the nearer the harder; the field's edges push too.
  void SteerClear(float x, float y) {
    float px = 0.0f;
    float py = 0.0f;
    float nearest = 1e9f;
    auto push = [&](TaskList* list, float reach) {
      if (list == nullptr) return;
      for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
        const auto* m = static_cast<const Move*>(t);
        const float dx = x - m->x;
        const float dy = y - m->y;
        const float d2 = dx * dx + dy * dy;
        nearest = std::min(nearest, d2);
        if (d2 < reach * reach && d2 > 1.0f) {
          px += dx / d2;
          py += dy / d2;
        }
      }
    };
    for (TaskList* l : {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList,
                        g_EBulletTypeEList, g_ButterflyBulletList, g_FeatherList, g_LanceList}) {
      push(l, wary_ ? 90.0f : 70.0f);
    }
    closeCall_ = nearest < 24.0f * 24.0f;
    nearest = 1e9f;
    for (TaskList* l : {g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList, g_EnemyTypeEList,
                        g_EnemyTypeFList}) {
      push(l, 110.0f);
    }
    enemyNear_ = nearest < 80.0f * 80.0f;
    if (wary_) {
      for (TaskList* l : {g_BossList, g_SecondBossList, g_ThirdBossList, g_FourthBossList, g_FifthBossList,
                          g_SixthBossList, g_AnchorList, g_BitList}) {
        push(l, 170.0f);
      }
    }
    if (px == 0.0f && py == 0.0f) return;
    const float n = std::sqrt(px * px + py * py);
    targetX_ = std::clamp(x + 60.0f * px / n, 40.0f, 600.0f);
    targetY_ = std::clamp(y + 60.0f * py / n, 40.0f, 440.0f);
  }
  std::uint32_t state_;
  bool specials_;
  int specialAt_;
  bool careful_;
  bool wary_;
  bool closeCall_ = false;
  bool enemyNear_ = false;
  float targetX_ = 320.0f;
  float targetY_ = 240.0f;
  std::uint32_t extras_ = 0;
};

// The program starts, in the current folder: its system file and its
// collection read (or made), then InitGame's tables and pools. There is no
// sound device in a test.
inline void StartProgram() {
  // A program is built watching no replay; a test before may have ended in
  // the replay list, which a program's end leaves behind.
  g_ReplayPlaying = 0;
  g_SaveData.LoadSystemFile();
  InitGame();
  g_VoiceOff = g_SoundEffectsOff = g_BgmOff = 1;
}

// The menus choose a game (the config screen the control type, the
// settings the quality level) and the stage title's loader reads the
// stage's table.
inline void ChooseGame(const RunSpec& spec) {
  g_QualityLevel = spec.quality;
  g_ControlType = spec.controlType;
  SelectedHeroine() = spec.heroine;
  SelectedArsMagnaVariant() = spec.variant;
  g_Difficulty = spec.difficulty;
  g_Stage = spec.stage;
  g_NoNovelMode = 1;
  g_PracticeMode = spec.practice ? 1 : 0;
  g_StartAtBoss = spec.startAtBoss;
}

inline void ReadStageTable(int stage, int difficulty) {
  g_EnemyTableLoaded = 0;
  std::vector<Enemy> records = packtool::MakeStageTable(stage, difficulty);
  PrepareEnemyTableFromImage(packtool::EncodeEnemyTable(records));
  while (g_EnemyTableLoaded == 0) SpawnNextEnemyRecord();
  g_EnemyTableLoaded = 0;
}

// The loose table files that a stage reads at quality level 3, as the
// editor leaves them: the generated table of each stage at `difficulty`.
inline void WriteLooseStageTables(int difficulty, int firstStage = 1, int lastStage = 6) {
  std::filesystem::create_directories("data/enemydata");
  for (int stage = firstStage; stage <= lastStage; ++stage) {
    std::vector<Enemy> records = packtool::MakeStageTable(stage, difficulty);
    const std::vector<std::uint8_t> table = packtool::EncodeEnemyTable(records);
    std::ofstream loose("data/enemydata/" + EnemyTableFileName(stage, difficulty), std::ios::binary);
    loose.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
  }
}

inline bool InPlay() {
  const GameState s = g_GameState;
  return s == GameState::StagePlay || s == GameState::BossBattle || s == GameState::BossWarning;
}

// The game goes on between its stages: the result, the wipes, the stage
// title and loading, and the story's scenes. Its end (the ending, the
// after-game menu, the replay list, the title) is not among them.
inline bool GameGoesOn() {
  switch (g_GameState) {
    case GameState::StagePlay:
    case GameState::BossBattle:
    case GameState::BossWarning:
    case GameState::StageNovel:
    case GameState::BossNovel:
    case GameState::StageResult:
    case GameState::InterStageNovel:
    case GameState::StageTitle:
    case GameState::PreStageNovel:
    case GameState::StageLoading:
      return true;
    case GameState::Transition: {
      const int t = g_Transition.targetState;
      return t == 3 || t == 7 || t == 9 || t == 10 || t == 20;
    }
    default:
      return false;
  }
}

// The screens' part of a frame with no device: off the field, the state's
// draw routines run as the frame's drawing runs them, so that what still
// steps in a draw (the ending) moves as in a drawn game, and nothing is
// drawn. The other screens, the wipes and the field step in the update.
inline void DrawScreensWithoutDevice() {
  if (InPlay()) return;
  static DeviceContext context;
  static RenderResources resources;
  if (g_QualityLevel < 3) {
    for (StateDraw draw : DrawTableFor(CurrentState()).main) {
      if (draw) draw(context, resources);
    }
  } else {
    for (StateDraw draw : DrawTableFor(CurrentState()).quality3) {
      if (draw) draw(context, resources);
    }
  }
}

// The stage title starts its stage: the stage's table read, StartStage,
// the play state.
inline void StartTitledStage() {
  ReadStageTable(g_Stage, g_Difficulty);
  StartStage();
  ChangeState(GameState::StagePlay, 0, 1);
}

// One frame of a game: the update, then the screens' steps (unless the
// frame is drawn by `draw`); a stage title starts its stage.
inline void GameFrame(const std::function<void()>& draw = {}) {
  UpdateFrame();
  if (draw) {
    draw();
  } else {
    DrawScreensWithoutDevice();
  }
  if (g_GameState == GameState::StageTitle) StartTitledStage();
}

// A key held for `frames` frames of the game, then let go for a few.
inline void HoldThenLetGo(int key, int frames) {
  for (int f = 0; f < frames + 10; ++f) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    if (f < frames) g_KeyState[key] = 0x80;
    GameFrame();
  }
}

// This test program run again, in a process of its own, on the disabled
// test `test` alone, with `value` in the environment variable `variable`:
// the fingerprints that test wrote to `out` (hexadecimal, one a line); none
// when it did not end well.
inline std::vector<std::uint64_t> FingerprintsOfAProgramOfItsOwn(const char* test, const char* variable,
                                                                 const std::string& value,
                                                                 const std::filesystem::path& out) {
  const std::string filter = std::string("--gtest_filter=") + test;
  const pid_t child = fork();
  if (child == 0) {
    setenv(variable, value.c_str(), 1);
    // The one test, whichever share of the tests this process runs.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    execl("/proc/self/exe", "program-of-its-own", filter.c_str(), "--gtest_also_run_disabled_tests",
          "--gtest_brief=1", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::vector<std::uint64_t> fingerprints;
  std::ifstream in(out);
  unsigned long long v = 0;
  while (in >> std::hex >> v) fingerprints.push_back(v);
  return fingerprints;
}

// Holds one key through `frames` frames.
inline void PressFor(int key, int frames) {
  for (int f = 0; f < frames; ++f) {
    std::memset(g_KeyState, 0, sizeof g_KeyState);
    g_KeyState[key] = 0x80;
    UpdateFrame();
  }
  std::memset(g_KeyState, 0, sizeof g_KeyState);
}

// A game begun as the stage title begins it (its enemies seeded as when
// recorded); the script plays it until the heroine is downed, or for
// `frames` frames when `untilDowned` is false.
inline void PlayScripted(const RunSpec& spec, int frames, bool untilDowned) {
  ChooseGame(spec);
  ReadStageTable(spec.stage, spec.difficulty);
  StartStage();
  g_EnemyRandom.Seed(kRecordingSeed);
  ChangeState(GameState::StagePlay, 0, 1);
  KeyScript script(spec.scriptSeed, false);
  for (int f = 0; f < frames && (!untilDowned || g_PlayerAlive != 0); ++f) {
    script.Hold(f);
    GameFrame();
  }
  std::memset(g_KeyState, 0, sizeof g_KeyState);
}

// A game in which the script's heroine is downed soon.
inline RunSpec DownedSoon() {
  RunSpec spec;
  spec.stage = 4;
  spec.heroine = 3;
  spec.variant = 0;
  spec.difficulty = 4;
  spec.controlType = 2;
  spec.scriptSeed = 7;
  return spec;
}

// The player leaves the game for the title: from the pause menu's QUIT,
// or, downed, from the continue or game-over menu.
inline void LeaveGame() {
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  // Between stages the player waits for the next one.
  for (int f = 0; f < 3000 && GameGoesOn() && !InPlay(); ++f) GameFrame();
  if (!InPlay()) return;
  if (g_PlayerAlive != 0) {
    PressFor(plat::key::F, 1);  // pause
    for (int f = 0; f < 40; ++f) UpdateFrame();
    g_MenuCursor = 2;
  } else {
    // The menu opens once she has fallen out of the field.
    for (int f = 0; f < 600 && g_PlayerDate.position[1] < 800.0f; ++f) UpdateFrame();
    for (int f = 0; f < 220; ++f) UpdateFrame();
    g_MenuCursor = g_ContinuesLeft > 0 ? 3 : 1;  // to the title
  }
  for (int f = 0; f < 10 && InPlay(); ++f) PressFor(plat::key::Z, 1);
}

struct RunTrace {
  std::vector<std::uint64_t> fingerprints;  // one per frame
  bool seedFresh = false;  // nothing had drawn from the enemy generator before play
  std::int32_t score = 0;
  std::int32_t scoreBillions = 0;
  float life = 0.0f;
  int endState = 0;
  std::size_t framesRecorded = 0;
};

// Frames after the heroine is downed that the run still watches.
inline constexpr int kFramesAfterDowning = 240;

// The downed heroine has fallen to the menu that follows her fall (the
// continue menu, or with none left the game-over menu): a replay ends
// there, a game waits for the player's choice.
inline bool FallMenuOpen() {
  const float y = g_PlayerDate.position[1];
  return g_PlayerAlive == 0 && ((g_ContinuesLeft > 0 && y >= 800.0f) || (g_ContinuesLeft == 0 && y >= 500.0f));
}

inline void EndTrace(RunTrace& trace) {
  trace.score = g_PlayerDate.score;
  trace.scoreBillions = g_PlayerDate.scoreBillions;
  trace.life = g_PlayerDate.life;
  trace.endState = CurrentState();
}

// The script's seed for stage `stage` of a game: the stage's own plan, else
// the game's seed, else one from the heroine and the first stage.
inline std::uint32_t ScriptSeedFor(const RunSpec& spec, int stage) {
  const std::uint32_t planned = stage >= 1 && stage <= 6 ? spec.stageSeeds[static_cast<std::size_t>(stage - 1)] : 0;
  if (planned != 0) return planned;
  return spec.scriptSeed != 0 ? spec.scriptSeed : static_cast<std::uint32_t>(spec.heroine * 10 + spec.stage);
}

// The game `spec` chooses starts and records, its stage's seed replaced by
// the fixed one; true when nothing had drawn from the enemies' generator
// before play began.
inline bool StartRecordedStage(const RunSpec& spec) {
  ChooseGame(spec);
  ReadStageTable(spec.stage, spec.difficulty);
  StartStage();
  const bool seedFresh = g_EnemyRandom.Index() == Random::kWords;
  g_EnemyRandom.Seed(kRecordingSeed);
  g_Replay.seed = static_cast<std::int32_t>(kRecordingSeed);
  ChangeState(GameState::StagePlay, 0, 1);
  return seedFresh;
}

// A game played and recorded: the script plays until the frame cap, the
// end of play, or a while after the heroine is downed (at most until the
// menu after her fall opens); the game stays as it
// ended (LeaveGame leaves it). The seed the stage drew from the clock is
// replaced by the fixed one before anything has drawn from it.
inline RunTrace RecordRun(const RunSpec& spec, const std::function<void()>& afterFrame = {}) {
  RunTrace trace;
  trace.seedFresh = StartRecordedStage(spec);
  auto seedFor = [&spec](int stage) { return ScriptSeedFor(spec, stage); };
  KeyScript script(seedFor(spec.stage), spec.specials, spec.specialAt, spec.careful, spec.wary);
  int scriptStage = spec.stage;
  int downedFor = 0;
  bool menu = false;
  for (int frame = 0; frame < spec.frameCap && downedFor < kFramesAfterDowning; ++frame) {
    // A frame that starts on the field is the game's; a whole game goes on
    // through the screens between its stages.
    const bool field = InPlay();
    if (!field && !(spec.wholeGame && GameGoesOn())) break;
    if (menu) {
      // Up to the continue menu's first entry, then decided: a press a key
      // stroke (the shot held through the fall decides nothing).
      std::memset(g_KeyState, 0, sizeof g_KeyState);
      if (frame % 2 == 0) g_KeyState[g_MenuCursor != 0 ? plat::key::Up : plat::key::Z] = 0x80;
    } else if (g_PlayerAlive == 0 && !spec.continues) {
      // Downed, a player who does not continue lets go of every key: the
      // shot key would decide the continue menu the moment it opens.
      std::memset(g_KeyState, 0, sizeof g_KeyState);
    } else {
      if (field && g_Stage != scriptStage) {
        scriptStage = g_Stage;
        script = KeyScript(seedFor(scriptStage), spec.specials, spec.specialAt, spec.careful, spec.wary);
      }
      script.Hold(frame);
    }
    GameFrame();
    menu = FallMenuOpen();
    if (menu && !(spec.continues && g_ContinuesLeft > 0)) break;
    if (!field) continue;
    if (afterFrame) afterFrame();
    trace.fingerprints.push_back(FrameFingerprint());
    downedFor = g_PlayerAlive == 0 ? downedFor + 1 : 0;
  }
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  EndTrace(trace);
  trace.framesRecorded = g_Replay.frames.size();
  return trace;
}

// The replays folder listed and the replay saved under `name` chosen, as
// the extras menu and the replay list do, and its stage started (`stage`,
// where the recorded game began); false when it did not load.
inline bool StartPlayBack(int stage, const char* name) {
  ListReplays(g_Replay);
  g_MenuCursor = -1;
  for (int i = 0; i < g_Replay.headerCount; ++i) {
    if (std::strcmp(g_Replay.entries[static_cast<std::size_t>(i)].header.name, name) == 0) g_MenuCursor = i;
  }
  StartReplay();
  if (g_ReplayPlaying == 0 || g_Replay.loaded == 0) return false;
  g_Stage = stage;
  StartTitledStage();
  return true;
}

// The replay saved under `name` started (StartPlayBack), then played with
// no key held until `frames` frames have started
// on the field, through the screens between stages; each frame is drawn by
// `afterFrame` when given (else the screens step without a device).
inline RunTrace PlayBack(int stage, std::size_t frames, std::vector<std::uint64_t>* out = nullptr,
                         const std::function<void()>& afterFrame = {}, const char* name = "RUN") {
  RunTrace trace;
  if (!StartPlayBack(stage, name)) return trace;
  // The frames that start on the field, through the screens between the
  // stages; a frame with no field is only stepped (or drawn).
  std::size_t played = 0;
  for (long frame = 0; played < frames && GameGoesOn() && frame < 4 * static_cast<long>(frames) + 20000; ++frame) {
    const bool field = InPlay();
    GameFrame(afterFrame);
    if (!field) continue;
    ++played;
    if (out != nullptr) out->push_back(FrameFingerprint());
  }
  EndTrace(trace);
  return trace;
}

// Leaves a replay as the player does: out of the field, then out of the
// replay list.
inline void LeavePlayBack() {
  LeaveGame();
  LeaveReplaySelect();
}

// The program ends: everything it made is given back.
inline void EndProgram() {
  LeaveGame();
  ResetStageTasks();
  if (g_ReplayPlaying != 0) LeaveReplaySelect();
  // As the program's quit: the loaders stop, and those still running (a
  // screen's pages still being read) end before the device they make
  // textures on goes.
  CancelLoaderThreads();
  WaitForLoaderThreads();
  FreeGameTables();
  g_StageEnemyTable.clear();
  g_StageEnemyCount = 0;
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  g_Replay.entries.clear();
  g_Replay.files.clear();
  g_Replay.headerCount = 0;
  g_Replay.frames.clear();
}

// --- Single runs from a clean slate, for the fuzzers and the soak: each
// input starts as a fresh program would, whatever the last one left. The
// pools are the exception: the program makes them once and every game
// after the first meets them as the last game left them, emptied, so a run
// does the same (making and freeing them took most of a short run's time).

// The general generator's state at the start of such a run.
inline constexpr std::uint32_t kGeneralSeed = 77;

// Everything a run starts from, as a fresh program gives it: pools (made
// once), tables, the heroine's parameters, no cards, silence, and the
// stage's table read from `table` (a table file's bytes).
inline void PrepareGameWithTable(const RunSpec& spec, std::vector<std::uint8_t> table) {
  ResetGlobalsToInitialValues();
  BuildTrigTables();
  if (*kGamePools[0].list == nullptr) CreateGamePools();
  g_ChildEnemyRecords.assign(kChildEnemyRecordCount, Enemy{});
  // Tile 1 everywhere until a stage file says otherwise, as at start-up.
  for (auto* layout : {&g_NearLayout, &g_MiddleLayout, &g_FarLayout}) layout->fill(1);
  g_SaveData.ApplyDefaultHeroineParams();
  for (int i = 0; i < kArcanaCardCount; ++i) g_ArcanaCards[static_cast<std::size_t>(i)] = ArcanaCard{i, 0, 0, 0};
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  std::memset(&g_JoyState, 0, sizeof g_JoyState);
  ClearCommandRecords();
  g_InputRepeatDelay = 0;
  g_VoiceOff = g_SoundEffectsOff = g_BgmOff = 1;
  g_Random.Seed(kGeneralSeed);
  g_ControlType = spec.controlType;
  SelectedHeroine() = spec.heroine;
  SelectedArsMagnaVariant() = spec.variant;
  g_Difficulty = spec.difficulty;
  g_Stage = spec.stage;
  g_NoNovelMode = 1;
  g_PracticeMode = 0;
  g_RunContinues = 0;
  g_StartAtBoss = spec.startAtBoss;
  g_EnemyTableLoaded = 0;
  PrepareEnemyTableFromImage(std::move(table));
  while (g_EnemyTableLoaded == 0) SpawnNextEnemyRecord();
  g_EnemyTableLoaded = 0;
}

// The same with the generated table of the run's stage and difficulty.
inline void PrepareGame(const RunSpec& spec) {
  std::vector<Enemy> records = packtool::MakeStageTable(spec.stage, spec.difficulty);
  PrepareGameWithTable(spec, packtool::EncodeEnemyTable(records));
}

// The stage starts and play begins, as after the stage title.
inline void BeginPlay() {
  StartStage();
  ChangeState(GameState::StagePlay, 0, 1);
}


// Everything the run made, given back, but the emptied pools, which the
// next run takes over as a next game would.
inline void EndRun() {
  ResetStageTasks();
  g_ReplayPlaying = 0;
  FreeTrigTables();
  g_ChildEnemyRecords.clear();
  g_StageEnemyTable.clear();
  g_StageEnemyCount = 0;
  std::memset(g_KeyState, 0, sizeof g_KeyState);
}

}  // namespace whole_run
