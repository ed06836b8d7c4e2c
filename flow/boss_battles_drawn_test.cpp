// Every boss fought to the end of its last form's time, drawn: the battles
// of the stage-1, stage-2, stage-3, stage-5 and stage-6 bosses, each form run to its timer
// through its last actions (the last boss's lances, black holes and
// window among them), recorded undrawn and played back with every frame's
// field drawn. The playback must be the game recorded: the field's drawing
// steps nothing of the game.
//
// The heroine lives through them by her parameters (the editor's heroine
// table, which a game reads at its start): a defence no attack gets past,
// and no power in her shots, her cross-range attack or her special, so
// that no form ends before its time.
//
// Drawing every frame with the software rasteriser would take minutes, so
// most frames run the field's draw steps with no device (each object's
// draw is called as the frame calls it) and every few dozenth frame is
// drawn with the device.
#include "flow/whole_run_test_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "boss/boss.h"
#include "boss/fifth_boss.h"
#include "boss/second_boss.h"
#include "boss/sixth_boss.h"
#include "boss/third_boss.h"
#include "core/asset_loader.h"
#include "enemy/lance.h"
#include "frontend/screen_test_fixture.h"
#include "platform/test_files.h"
#include "stage/stg_scene_draw.h"
#include "world/stage_state.h"

namespace {

using whole_run::RunSpec;
using whole_run::RunTrace;
using whole_run::SaveAs;

// The field's draw steps of the enemies' side, each object's draw called
// with no device (they draw nothing without one and step what they step).
// The scenery and the effects, the heroine's side, the HUD and the overlays
// need a device: they are left to the frames drawn with it.
class DevicelessField final : public FieldDrawSink {
 public:
  void List(const char*, TaskList* list) override {
    if (EnemySide(list)) list->DrawAll(context_, resources_);
  }
  void Pass(const char*, TaskList* list, ListPass pass) override {
    if (EnemySide(list)) pass(list, context_, resources_);
  }
  void Additive(bool) override {}
  void Call(const char*, FieldCall) override {}

 private:
  static bool EnemySide(TaskList* list) {
    if (list == nullptr || whole_run::IsForTheEye(list)) return false;
    for (const PoolSpec& pool : kHeroinePools) {
      if (*pool.list == list) return false;
    }
    return list != g_PlayerTaskList && list != g_PlayerShotList && list != g_MagicCircleList &&
           list != g_BeatList && list != g_ItemPointList && list != g_ItemManaOneList && list != g_ItemManaTenList;
  }

 private:
  DeviceContext context_;
  RenderResources resources_;
};

// What a battle showed: each form's actions, and the last boss's lances,
// black holes and window.
struct BattleLog {
  std::map<int, std::set<int>> actions;  // form -> actions entered
  int lancesOut = 0;     // frames with a lance out of its circle
  int blackHoles = 0;    // frames with a black hole
  int windowOpen = 0;    // frames with form 2's window open
  int windowShut = 0;    // times it shut again
  bool wasOpen = false;
  int waits = 0;         // frames the stage-3 boss waited after its summoning
  int fistPoses = 0;     // times the stage-2 boss took its fist pose
  bool wasFist = false;

  void NoteFists(TaskList* list) {
    bool fist = false;
    for (Task* t = list == nullptr ? nullptr : list->First(); t != nullptr && t != list->ActiveSentinel(); t = t->next) {
      fist = fist || static_cast<SecondBoss*>(t)->rocketMode == 1;
    }
    if (fist && !wasFist) ++fistPoses;
    wasFist = fist;
  }

  template <class T>
  void Note(TaskList* list) {
    if (list == nullptr) return;
    for (Task* t = list->First(); t != list->ActiveSentinel(); t = t->next) {
      auto* b = static_cast<T*>(t);
      if constexpr (std::is_same_v<T, SixthBoss>) {
        if (b->form == 10) continue;
        if (b->windowDraw == 1) ++windowOpen;
        if (wasOpen && b->windowDraw == 0) ++windowShut;
        wasOpen = b->windowDraw == 1;
      }
      if constexpr (std::is_same_v<T, ThirdBoss>) waits += b->pose == ThirdBoss::kWait ? 1 : 0;
      actions[b->form].insert(b->action);
    }
  }
};

// Every form's actions as the log saw them.
std::string Seen(const BattleLog& log) {
  std::ostringstream s;
  for (const auto& [form, actions] : log.actions) {
    s << " form " << form << ":";
    for (int a : actions) s << ' ' << a;
  }
  return s.str();
}

// Each form reached at least the actions `wanted` holds for it.
void ExpectActions(const BattleLog& log, const std::map<int, std::set<int>>& wanted) {
  for (const auto& [form, actions] : wanted) {
    const auto seen = log.actions.find(form);
    ASSERT_NE(seen, log.actions.end()) << "form " << form << " never came;" << Seen(log);
    EXPECT_TRUE(std::includes(seen->second.begin(), seen->second.end(), actions.begin(), actions.end()))
        << "form " << form << " did not reach its last actions;" << Seen(log);
  }
}

// The drawn frames with the device: release builds only (under the
// sanitizers a drawn frame takes a good part of a second).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDeviceEvery = 0;
#else
constexpr int kDeviceEvery = 50;
#endif

class BossBattleDrawnTest : public whole_run::DrawnProgramTest {
 protected:
  // The heroine's table as the editor leaves it: untouchable, powerless.
  static void ShieldHeroine(int heroine) {
    HeroineParamTable& t = g_SaveData.heroineParams;
    t.SetFloat(19, heroine, 1.0e6f);  // defence
    for (int k : {0, 9, 13, 14}) t.SetFloat(k, heroine, 0.0f);  // shot, cross-range and special power
  }

  // The battle recorded undrawn, watched by `log`.
  RunTrace Record(const RunSpec& spec, BattleLog& log) {
    ShieldHeroine(spec.heroine);
    return whole_run::RecordRun(spec, [&log] {
      switch (g_Stage) {
        case 1: log.Note<Boss>(g_BossList); break;
        case 2:
          log.Note<SecondBoss>(g_SecondBossList);
          log.NoteFists(g_SecondBossList);
          break;
        case 3: log.Note<ThirdBoss>(g_ThirdBossList); break;
        case 5: log.Note<FifthBoss>(g_FifthBossList); break;
        case 6: log.Note<SixthBoss>(g_SixthBossList); break;
        default: break;
      }
      if (g_LanceList != nullptr) {
        for (Task* t = g_LanceList->First(); t != g_LanceList->ActiveSentinel(); t = t->next) {
          if (static_cast<Lance*>(t)->lanceState != Lance::kEmerging) {
            ++log.lancesOut;
            break;
          }
        }
      }
      if (g_BlackHoleList != nullptr && !g_BlackHoleList->Empty()) ++log.blackHoles;
    });
  }

  // The replay saved as `name` played back with every field frame's draw
  // steps run, every `deviceEvery`th one with the device: it must be the
  // game recorded.
  void PlayBackDrawn(int stage, const RunTrace& recorded, const char* name, int deviceEvery) {
    bool loaded = false;
    long frame = 0;
    DevicelessField field;
    std::vector<std::uint64_t> played;
    whole_run::PlayBack(stage, recorded.fingerprints.size(), &played,
                        [&] {
                          ++frame;
                          if (deviceEvery > 0 && frame % deviceEvery == 0) {
                            // The stage loader's pictures, there by the first drawn frame.
                            if (!loaded) LoadStgTextures();
                            loaded = true;
                            Render();
                          } else if (whole_run::InPlay()) {
                            WalkStgScene(field);
                          } else {
                            whole_run::DrawScreensWithoutDevice();
                          }
                        },
                        name);
    ASSERT_EQ(played.size(), recorded.fingerprints.size());
    std::size_t first = 0;
    while (first < played.size() && played[first] == recorded.fingerprints[first]) ++first;
    EXPECT_EQ(first, played.size()) << "the drawn playback leaves the game at frame " << first << " of "
                                    << played.size();
    whole_run::LeavePlayBack();
  }

  // `spec`'s battle recorded undrawn to the stage's result, each form
  // reaching at least the actions `wanted` holds for it, saved as `name`
  // and played back drawn.
  BattleLog Fight(const RunSpec& spec, const char* name, const std::map<int, std::set<int>>& wanted) {
    BattleLog log;
    const RunTrace recorded = Record(spec, log);
    EXPECT_EQ(recorded.endState, static_cast<int>(GameState::StageResult))
        << "after " << recorded.fingerprints.size() << " frames, life " << recorded.life;
    ExpectActions(log, wanted);
    SaveAs(name);
    whole_run::LeaveGame();
    PlayBackDrawn(spec.stage, recorded, name, kDeviceEvery);
    return log;
  }
};

TEST_F(BossBattleDrawnTest, TheLastBossesWholeBattleDrawnIsTheBattleRecordedUndrawn) {
  // Every form to its time: the lances come out of their circles and fly,
  // the black holes open, and form 2's window opens and shuts.
  const BattleLog log = Fight({.stage = 6, .heroine = 3, .variant = 1, .difficulty = 4, .controlType = 2,
                               .frameCap = 60000, .startAtBoss = 1, .specials = false, .careful = true,
                               .scriptSeed = 5},
                              "LST", {{0, {1, 2, 3}}, {1, {1, 2, 3, 4}}, {2, {1, 2, 3, 4}}, {3, {1, 2, 3, 4}}});
  EXPECT_GT(log.lancesOut, 0);
  EXPECT_GT(log.blackHoles, 0);
  EXPECT_GT(log.windowOpen, 0);
  EXPECT_GT(log.windowShut, 0);
}

TEST_F(BossBattleDrawnTest, TheStageFiveBossesWholeBattleDrawnIsTheBattleRecordedUndrawn) {
  // Each form's moves to their last (action 6, the counter's, and form 2's
  // action 4 after it, come only by a counter).
  Fight({.stage = 5, .heroine = 2, .variant = 0, .difficulty = 3, .controlType = 1, .frameCap = 60000,
         .startAtBoss = 1, .specials = false, .careful = true, .scriptSeed = 5},
        "FIF", {{1, {1, 2, 3, 4}}, {2, {1, 2, 3}}, {3, {1, 2, 3, 4}}});
}

TEST_F(BossBattleDrawnTest, TheFirstBossesWholeBattleDrawnIsTheBattleRecordedUndrawn) {
  // The pattern, both dashes, the sword and the rest in every form.
  Fight({.stage = 1, .heroine = 1, .variant = 1, .difficulty = 2, .controlType = 0, .frameCap = 60000,
         .startAtBoss = 1, .specials = false, .careful = true, .scriptSeed = 5},
        "FIR", {{0, {0, 1, 2, 3, 4}}, {1, {0, 1, 2, 3, 4}}, {2, {0, 1, 2, 3, 4}}});
}

TEST_F(BossBattleDrawnTest, TheStageTwoBossesWholeBattleDrawnIsTheBattleRecordedUndrawn) {
  // The butterflies, the jewels and form 1's fists, whose pose leans the
  // body and ends by its pictures, more than once.
  const BattleLog log = Fight({.stage = 2, .heroine = 1, .variant = 0, .difficulty = 3, .controlType = 0,
                               .frameCap = 60000, .startAtBoss = 1, .specials = false, .careful = true,
                               .scriptSeed = 5},
                              "SEC", {{0, {1, 2, 3}}, {1, {1, 2, 3}}, {2, {1, 2}}});
  EXPECT_GE(log.fistPoses, 2);
}

TEST_F(BossBattleDrawnTest, TheStageThreeBossesWholeBattleDrawnIsTheBattleRecordedUndrawn) {
  // The warps, the anchors and the later forms' summoning pose.
  const BattleLog log = Fight({.stage = 3, .heroine = 2, .variant = 1, .difficulty = 3, .controlType = 1,
                               .frameCap = 60000, .startAtBoss = 1, .specials = false, .careful = true,
                               .scriptSeed = 5},
                              "THI", {{0, {0, 1, 2}}, {1, {0, 1, 2, 3}}, {2, {0, 1, 2, 3}}});
  EXPECT_GT(log.waits, 0);
}

}  // namespace
