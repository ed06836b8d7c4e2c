// A pause never changes the game. The same keys, played once without a
// pause and once with pauses, make the same game: after each of the game's
// own updates (those that run the field; a paused one does not) the clocks,
// the heroine, every live object, the scenery change and its flash and both
// generators are the same, wherever a pause begins, however long it lasts
// and whichever way it ends (the pause key again, or the menu's RETURN).
// A game recorded with pauses, saved and chosen from the replay list, plays
// back as that game while its watcher pauses too: a replay holds no paused
// frame, so it is the game only if no pause changed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/input_devices.h"
#include "core/random.h"
#include "flow/whole_run_test_fixture.h"
#include "platform/key_codes.h"
#include "world/player_date.h"
#include "world/stage_state.h"

namespace pause_independence {

using Keys = std::array<std::uint8_t, 256>;

// A pause's fade takes no key: no pause is shorter.
constexpr int kShortestPause = 30;

enum class Resume { PauseKey, Return };

struct Pause {
  int at;      // the game's update the pause comes before
  int frames;  // paused frames (the fewest: kShortestPause)
  Resume by;
};

// Where a row's pauses begin.
enum class Plan {
  // Stage 6 from its boss: a pause begun on every update of the scenery
  // change's flash, from its first to 215, each ended by RETURN at once
  // (the shortest) or after 40 frames; then one on every thirtieth of
  // them ended by the pause key, after 40 frames and at once (the key held).
  TheFlash,
  // At random updates of the stage or its boss, of 30 frames (the shortest
  // a pause can be: its fade takes no key) to 120, with both endings, and
  // on the first updates of each special.
  Random,
};

struct PauseRow {
  const char* name;
  int stage;
  int heroine;
  int variant;
  int difficulty;
  bool atBoss;
  int updates;  // the game's updates played, unless the stage ends or the heroine falls first
  Plan plan;
  bool playBack;  // the game with pauses is saved and watched, its watcher pausing as its player did
};

// The third heroine's second special slows time: the world stands on every
// other update while it runs (rows 3 and 6 below).
const PauseRow kRows[] = {
    {"StageSixFlashHeroineOne", 6, 1, 0, 1, true, 700, Plan::TheFlash, false},
    {"StageSixFlashHeroineTwo", 6, 2, 1, 2, true, 700, Plan::TheFlash, true},
    {"StageSixFlashHeroineThree", 6, 3, 1, 4, true, 700, Plan::TheFlash, false},
    {"StageOne", 1, 1, 0, 1, false, 1500, Plan::Random, false},
    {"StageOneBoss", 1, 2, 1, 2, true, 2000, Plan::Random, false},
    {"StageTwo", 2, 2, 0, 3, false, 1500, Plan::Random, false},
    {"StageTwoBoss", 2, 3, 1, 1, true, 2000, Plan::Random, true},
    {"StageThree", 3, 3, 1, 2, false, 1500, Plan::Random, false},
    {"StageThreeBoss", 3, 1, 1, 4, true, 2000, Plan::Random, false},
    {"StageFour", 4, 1, 1, 2, false, 1500, Plan::Random, false},
    {"StageFourBoss", 4, 2, 0, 3, true, 2000, Plan::Random, false},
    {"StageFive", 5, 2, 1, 1, false, 1500, Plan::Random, false},
    {"StageFiveBoss", 5, 3, 0, 2, true, 2000, Plan::Random, false},
    {"StageSix", 6, 3, 0, 3, false, 1500, Plan::Random, false},
    {"StageSixBoss", 6, 3, 1, 1, true, 2000, Plan::Random, false},
};

whole_run::RunSpec SpecOf(const PauseRow& row) {
  whole_run::RunSpec spec;
  spec.stage = row.stage;
  spec.heroine = row.heroine;
  spec.variant = row.variant;
  spec.difficulty = row.difficulty;
  spec.controlType = row.heroine - 1;
  spec.startAtBoss = row.atBoss ? 1 : 0;
  spec.careful = true;
  spec.wary = row.atBoss;
  spec.specialAt = 200;
  spec.scriptSeed = static_cast<std::uint32_t>(row.stage * 10 + row.heroine);
  return spec;
}

// The general generator is never reseeded by the game: each run of a row
// starts it at the same place, so that it can be compared.
constexpr std::uint32_t kGeneralSeed = 1234;

// Where the general generator stands. It serves the eye and the ear (the
// shake, effects, voices), so a replay, which grants no card pieces, draws
// from it otherwise; a game played again with the same keys must not.
std::uint64_t GeneralGenerator() {
  return (static_cast<std::uint64_t>(g_Random.Index()) << 32) | g_Random.Last();
}

// What a run leaves: the game after each of its updates (the replays'
// frame fingerprint, with the enemies' generator), the general generator
// after each, and what the plans need to know of it.
struct Trace {
  std::vector<std::uint64_t> states;
  std::vector<std::uint64_t> general;
  int flashStart = -1;            // the update that began the first scenery flash
  std::vector<int> specialStarts;  // the updates before which a special begins to run
  std::size_t pausesTaken = 0;     // a pause planned where none can begin (a boss's warning, her fall) is not
};

// The keys of the game's update j: the script's, but where a pause ends by
// the menu's RETURN the shot is held to decide and no direction (the menu
// would move its cursor first). Every run of a row holds them.
class KeyPlayer {
 public:
  KeyPlayer(const whole_run::RunSpec& spec, std::function<bool(int)> returnsAt)
      : script_(spec.scriptSeed, spec.specials, spec.specialAt, spec.careful, spec.wary),
        returnsAt_(std::move(returnsAt)) {}
  Keys KeysOf(int j) {
    script_.Hold(j);
    Keys keys;
    std::memcpy(keys.data(), g_KeyState, keys.size());
    if (returnsAt_(j)) {
      for (int key : {plat::key::Up, plat::key::Down, plat::key::Left, plat::key::Right}) keys[key] = 0;
      keys[plat::key::Z] = 0x80;
    }
    return keys;
  }

 private:
  whole_run::KeyScript script_;
  std::function<bool(int)> returnsAt_;
};

void Hold(const Keys& keys, bool pauseKey = false) {
  std::memcpy(g_KeyState, keys.data(), keys.size());
  if (pauseKey) g_KeyState[plat::key::F] = 0x80;
}

bool Pausable() {
  return (g_GameState == GameState::StagePlay || g_GameState == GameState::BossBattle) && g_PlayerAlive != 0 &&
         g_Paused == 0 && g_PauseFade == 0;
}

// The pause `p`, before the game's update it comes before, whose keys are
// `keys`: F pressed; the paused frames, holding the keys (and F, for the
// shortest) while the pause key ends it, nothing while RETURN does; then
// the frame that ends it, the game's update. A watcher's keys move nothing
// of a replay's game but the pause and its menu.
void PauseBefore(const Keys& keys, const Pause& p, bool watching) {
  const Keys none{};
  const Keys& held = watching || p.by == Resume::Return ? none : keys;
  Hold(watching ? none : keys, true);
  whole_run::GameFrame();
  ASSERT_EQ(g_Paused, 1) << "F did not pause before update " << p.at;
  const int frames = std::max(p.frames, kShortestPause);
  for (int f = 1; f < frames; ++f) {
    Hold(held, p.by == Resume::PauseKey && frames == kShortestPause);
    whole_run::GameFrame();
    ASSERT_EQ(g_Paused, 1) << "the pause before update " << p.at << " ended early";
  }
  // A held direction may keep the menu's repeat delay running: the key
  // that ends the pause is held until it is read.
  Keys last = watching ? none : keys;
  if (watching && p.by == Resume::Return) last[plat::key::Z] = 0x80;
  for (int tries = 0; tries < 10 && g_Paused != 0; ++tries) {
    Hold(last, p.by == Resume::PauseKey);
    whole_run::GameFrame();
  }
  ASSERT_EQ(g_Paused, 0) << "the pause before update " << p.at << " did not end";
}

// Plays `updates` of the game's updates of the started game, each with its
// keys (none while watching), with the pauses of `pauses` (in order) before
// theirs, and stops where the stage ends or the heroine falls.
Trace Play(KeyPlayer* player, int updates, const std::vector<Pause>& pauses) {
  Trace trace;
  bool wasSpecial = false;
  auto next = pauses.begin();
  for (int j = 0; j < updates && whole_run::InPlay() && g_PlayerAlive != 0; ++j) {
    const Keys keys = player != nullptr ? player->KeysOf(j) : Keys{};
    while (next != pauses.end() && next->at < j) ++next;
    if (next != pauses.end() && next->at == j && Pausable()) {
      PauseBefore(keys, *next, player == nullptr);
      if (testing::Test::HasFatalFailure()) return trace;
      ++trace.pausesTaken;
    } else {
      Hold(keys);
      whole_run::GameFrame();
    }
    trace.states.push_back(whole_run::FrameFingerprint());
    trace.general.push_back(GeneralGenerator());
    if (trace.flashStart < 0 && g_SceneryFlash != 0) trace.flashStart = j;
    const bool special = g_ArsMagnaTimer != 0;
    if (special && !wasSpecial) trace.specialStarts.push_back(j + 1);
    wasSpecial = special;
  }
  std::memset(g_KeyState, 0, sizeof g_KeyState);
  return trace;
}

// The pauses of the flash's plan, `first` its first update: on each of its
// updates 0..215 the shortest then a 40-frame pause, both ended by RETURN;
// on every thirtieth from 1, and from 0, by the pause key.
std::vector<std::vector<Pause>> FlashPlans(int first) {
  std::vector<std::vector<Pause>> plans(4);
  for (int o = 0; o <= 215; ++o) {
    plans[0].push_back({first + o, kShortestPause, Resume::Return});
    plans[1].push_back({first + o, 40, Resume::Return});
    if (o % 30 == 1) plans[2].push_back({first + o, 40, Resume::PauseKey});
    if (o % 30 == 0) plans[3].push_back({first + o, kShortestPause, Resume::PauseKey});
  }
  return plans;
}

// Random pauses over `updates`, from a seed of the row's: every 31st to
// 230th update, of 30 to 120 frames, ended by either key.
std::vector<Pause> RandomPlan(std::uint32_t seed, int updates) {
  std::vector<Pause> plan;
  std::uint32_t s = seed * 2654435761u + 7u;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  for (int j = 1 + static_cast<int>(next() % 60u); j < updates; j += 31 + static_cast<int>(next() % 200u)) {
    const std::uint32_t r = next();
    const int frames = r % 3u == 0 ? kShortestPause : (r % 3u == 1 ? 40 : 31 + static_cast<int>(r / 3u % 90u));
    plan.push_back({j, frames, (r & 8u) != 0 ? Resume::PauseKey : Resume::Return});
  }
  return plan;
}

// Pauses ended by the pause key on the first two updates of each special
// (one on an update the slowed world stands, one on one it moves), added to
// `plan` where none is near.
void AddSpecialPauses(std::vector<Pause>& plan, const std::vector<int>& specialStarts) {
  for (int start : specialStarts) {
    for (int at : {start, start + 1 + kShortestPause}) {
      const bool near = std::any_of(plan.begin(), plan.end(), [at](const Pause& p) { return std::abs(p.at - at) < 40; });
      if (!near) plan.push_back({at, 40, Resume::PauseKey});
    }
  }
  std::sort(plan.begin(), plan.end(), [](const Pause& a, const Pause& b) { return a.at < b.at; });
}

// The last pause at or before update `j`, for the message.
std::string PauseBeforeUpdate(const std::vector<Pause>& plan, long j) {
  std::string said = "none";
  for (const Pause& p : plan) {
    if (p.at <= j) {
      said = "the one before update " + std::to_string(p.at) + " (" + std::to_string(p.frames) + " frames, ended by " +
             (p.by == Resume::Return ? "RETURN)" : "the pause key)");
    }
  }
  return said;
}

class PauseIndependenceTest : public whole_run::ProgramTest, public ::testing::WithParamInterface<PauseRow> {
 protected:
  // The row's game, started and recorded, played with its keys and `pauses`.
  Trace PlayRecorded(const std::vector<Pause>& pauses, const std::function<bool(int)>& returnsAt) {
    const PauseRow& row = GetParam();
    const whole_run::RunSpec spec = SpecOf(row);
    g_Random.Seed(kGeneralSeed);
    whole_run::StartRecordedStage(spec);
    KeyPlayer player(spec, returnsAt);
    return Play(&player, row.updates, pauses);
  }

  // The game just recorded, saved, left, chosen from the replay list and
  // watched, its watcher pausing by `pauses`.
  Trace WatchRecorded(const std::vector<Pause>& pauses) {
    const PauseRow& row = GetParam();
    whole_run::SaveAs("PAU");
    whole_run::LeaveGame();
    // A replay keeps no start at the boss (from the stage select, whose
    // games are not saved): the watcher's game starts where this one did.
    g_StartAtBoss = row.atBoss ? 1 : 0;
    g_Random.Seed(kGeneralSeed);
    Trace watched;
    if (!whole_run::StartPlayBack(row.stage, "PAU")) return watched;
    watched = Play(nullptr, row.updates, pauses);
    whole_run::LeavePlayBack();
    return watched;
  }

  // The same game after every update; played with the same keys (not
  // watched), the general generator too.
  static void ExpectTheSameGame(const Trace& without, const Trace& with, const std::vector<Pause>& plan,
                                bool watched) {
    const long at = whole_run::FirstDifference(without.states, with.states);
    EXPECT_EQ(at, -1) << (watched ? "its replay, watched with pauses" : "played with pauses")
                      << ": the game parts from the game without pauses at update " << at << " of "
                      << without.states.size() << "; last pause: " << PauseBeforeUpdate(plan, at);
    if (watched) return;
    const long general = whole_run::FirstDifference(without.general, with.general);
    EXPECT_EQ(general, -1) << "with pauses the general generator parts from the game's without at update " << general
                           << "; last pause: " << PauseBeforeUpdate(plan, general);
  }
};

TEST_P(PauseIndependenceTest, APauseNeverChangesTheGame) {
  const PauseRow& row = GetParam();
  if (row.plan == Plan::TheFlash) {
    // While the scenery change runs the game takes no key, so a pause there
    // may end by RETURN on any of its updates: its keys hold the shot.
    auto inTheChange = [](int) { return g_StageExitPhase != 0; };
    const Trace without = PlayRecorded({}, inTheChange);
    whole_run::LeaveGame();
    ASSERT_GE(without.flashStart, 0) << "no scenery flash in " << without.states.size() << " updates";
    ASSERT_GE(static_cast<int>(without.states.size()), without.flashStart + 260) << "the run ended in the change";
    const auto plans = FlashPlans(without.flashStart);
    for (std::size_t i = 0; i < plans.size(); ++i) {
      SCOPED_TRACE("flash plan " + std::to_string(i));
      const Trace with = PlayRecorded(plans[i], inTheChange);
      if (HasFatalFailure()) return;
      EXPECT_EQ(with.pausesTaken, plans[i].size()) << "a pause in the flash could not begin";
      ExpectTheSameGame(without, with, plans[i], false);
      if (row.playBack && i == 1) {
        ExpectTheSameGame(without, WatchRecorded(plans[0]), plans[0], true);
      } else {
        whole_run::LeaveGame();
      }
    }
    return;
  }
  std::vector<Pause> plan = RandomPlan(static_cast<std::uint32_t>(row.stage * 16 + (row.atBoss ? 1 : 0)), row.updates);
  auto returnsAt = [&plan](int j) {
    return std::any_of(plan.begin(), plan.end(), [j](const Pause& p) { return p.at == j && p.by == Resume::Return; });
  };
  const Trace without = PlayRecorded({}, returnsAt);
  whole_run::LeaveGame();
  ASSERT_GE(without.states.size(), 600u) << "the heroine fell early";
  // Pauses ended by the pause key change no key of the game's updates.
  AddSpecialPauses(plan, without.specialStarts);
  const Trace with = PlayRecorded(plan, returnsAt);
  if (HasFatalFailure()) return;
  ExpectTheSameGame(without, with, plan, false);
  if (row.playBack) {
    ExpectTheSameGame(without, WatchRecorded(plan), plan, true);
  } else {
    whole_run::LeaveGame();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PauseIndependenceTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<PauseRow>& row) { return std::string(row.param.name); });

}  // namespace pause_independence
