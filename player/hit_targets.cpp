/*
 * Chooses what an attack of the heroine may strike and works out what the strike does. A hit
 * routine gets the stage's lists from CircleTargetLists or RibbonTargetLists, each paired with the
 * rule that its targets need. That rule then steers PassedOver, which filters targets, and
 * NumberShows, which picks whose durability is displayed. The choice of lists depends on the stage
 * passed in and, through BossGroupOpen, on the global game state, so it holds only for the moment
 * it is made.
 */
#include "player/hit_targets.h"

#include <cmath>
#include <initializer_list>

#include "boss/sixth_boss.h"
#include "core/game_state.h"
#include "core/globals.h"
#include "enemy/centipede.h"
#include "enemy/enemy_task.h"
#include "enemy/stage_enemies.h"
#include "player/hit_geometry.h"
#include "player/list_walk.h"
#include "world/effects.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

namespace {

// Fills the caller's array in call order and counts the entries. Entries past the count keep their
// old contents, so a caller must walk only as many as the returned count.
class ListBuilder {
 public:
  explicit ListBuilder(TargetLists& out) : out_(out) {}
  ListBuilder& Add(TaskList* list, TargetRule rule = TargetRule::General) {
    // A list beyond the array's 10 places is dropped silently. The longest selection here is the
    // circle's in stage 6 with its boss, 8 lists; raise kMaxTargetLists before a stage outgrows
    // it.
    if (count_ < kMaxTargetLists) out_[static_cast<std::size_t>(count_++)] = {list, rule};
    return *this;
  }
  ListBuilder& AddAll(std::initializer_list<TaskList*> lists, TargetRule rule = TargetRule::General) {
    for (TaskList* l : lists) Add(l, rule);
    return *this;
  }
  int Count() const { return count_; }

 private:
  TargetLists& out_;
  int count_ = 0;
};

// Stages 1 to 4, which the circle, the cone and the ribbon share: the
// stage's own lists, then the boss group.
bool SharedStage(int stage, ListBuilder& b) {
  const bool bosses = BossGroupOpen();
  switch (stage) {
    case 1:
      b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList});
      b.Add(g_EnemyTypeDList, TargetRule::EnemyTypeD).Add(g_EnemyTypeEList);
      if (bosses) b.Add(g_BossList);
      return true;
    case 2:
      b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList});
      b.Add(g_EnemyTypeDList, TargetRule::EnemyTypeD).Add(g_EnemyTypeEList);
      if (bosses) b.AddAll({g_SecondBossList, g_JewelList});
      return true;
    case 3:
      b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList});
      b.Add(g_EnemyTypeDList, TargetRule::EnemyTypeD).Add(g_EnemyTypeEList);
      if (bosses) b.AddAll({g_ThirdBossList, g_AnchorList});
      return true;
    case 4:
      b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList, g_EnemyTypeDList}, TargetRule::Stage4);
      if (bosses) b.Add(g_FourthBossList, TargetRule::Stage4);
      return true;
    default:
      // Nothing has been added at this point, so the caller can go on filling the same builder
      // with its own lists for stages 5 and 6.
      return false;
  }
}

}  // namespace

bool BossGroupOpen() { return g_GameState == GameState::BossBattle && g_BossDefeated == 0; }

int CircleTargetLists(int stage, TargetLists& out) {
  ListBuilder b(out);
  if (SharedStage(stage, b)) return b.Count();
  const bool bosses = BossGroupOpen();
  if (stage == 5) {
    b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList});
    b.Add(g_EnemyTypeDList, TargetRule::EnemyTypeD).Add(g_BitList);
    b.Add(g_CentipedeList, TargetRule::Centipede);
    if (bosses) b.Add(g_FifthBossList);
  } else if (stage == 6) {
    b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList});
    b.Add(g_EnemyTypeDList, TargetRule::EnemyTypeD);
    // g_BossList is struck here outside the boss battle too; only the sixth boss's own list waits
    // for it.
    b.AddAll({g_EnemyTypeEList, g_KnightList, g_BossList});
    if (bosses) b.Add(g_SixthBossList, TargetRule::SixthBoss);
  }
  return b.Count();
}

int RibbonTargetLists(int stage, TargetLists& out) {
  ListBuilder b(out);
  if (SharedStage(stage, b)) return b.Count();
  if (stage == 5) {
    b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList});
    b.Add(g_EnemyTypeDList, TargetRule::EnemyTypeD).Add(g_BitList);
    b.Add(g_CentipedeList, TargetRule::Centipede);
    if (BossGroupOpen()) b.AddAll({g_FifthBossList, g_BitList});
  } else if (stage == 6) {
    b.AddAll({g_EnemyTypeAList, g_EnemyTypeBList, g_EnemyTypeCList});
    b.Add(g_EnemyTypeDList, TargetRule::EnemyTypeD);
    b.AddAll({g_EnemyTypeEList, g_KnightList, g_BossList});
    b.Add(g_SixthBossList, TargetRule::SixthBoss);
  }
  return b.Count();
}

bool CircleTouchesTarget(Point2f centre, float radius, const QuadCorners& box, const EnemyTask& target) {
  // The upright box plays no part for a target that may be turned: its hit quad is measured
  // directly.
  if (target.spriteRadius > 0.5f) return CircleTouchesQuad(centre, radius, target.hitCorners);
  if (!BoxesOverlap(target.hitCorners, box)) return false;
  if (target.boxHitTest == 0) return true;
  const double dx = static_cast<double>(centre.x) - target.x;
  const double dy = static_cast<double>(centre.y) - target.y;
  const double reach = static_cast<double>(target.hitHalfWidth) + radius;
  // Squares are compared, which saves the root. With a half width of 12 and a radius of 30 the
  // reach is 42: a centre 40 across and 10 down gives 1700 against 1764 and touches, 40 across and
  // 15 down gives 1825 and does not.
  return dx * dx + dy * dy <= reach * reach;
}

bool ActionCharges(const EnemyTask& target) {
  const int a = target.action;
  // The range check must come first, because the action is used as an index; an action outside the
  // table counts as not charging.
  return a >= 0 && a < kEnemyActions && target.definition->charge[static_cast<std::size_t>(a)] != 0;
}

double StrikeDamage(const EnemyTask& target, double power) {
  double d = power;
  // A power of 50 against a far defence of 30 gives 20, and against 60 it gives -10, which becomes
  // 0. The 10 for a charging target replaces the power altogether, so a strike of 4 also does 10.
  if (target.action != 6) d = ActionCharges(target) ? 10.0 : power - target.definition->farDefence;
  return d < 0.0 ? 0.0 : d;
}

bool HiddenInStage4(const EnemyTask& target) {
  const Enemy& record = *target.definition;
  // Compared as an unsigned number, the colour is ruled by its top byte: 0xEE or less there stays
  // hidden whatever the lower bytes hold, 0xF0 or more can be hit. Kinds other than 9 are not
  // judged by colour.
  return record.illusory != 0 || (record.kind == 9 && static_cast<std::uint32_t>(record.colour) < 0xEFFFFFFFu);
}

// The casts are unchecked, so a rule may only be paired with a list whose tasks are of the class
// it casts to.
bool PassedOver(TargetRule rule, const EnemyTask& target) {
  switch (rule) {
    case TargetRule::EnemyTypeD: return static_cast<const EnemyTypeD&>(target).intangible != 0;
    case TargetRule::Stage4: return HiddenInStage4(target);
    case TargetRule::SixthBoss: return static_cast<const SixthBoss&>(target).form == 10;
    default: return false;
  }
}

Centipede& ChainHead(Centipede& segment) {
  // Starting from the segment itself means that the result is valid even when the walk finds no
  // match.
  Centipede* head = &segment;
  WalkList<Centipede>(g_CentipedeList, [&](Centipede& c, TaskIter&) {
    if (c.chainId != segment.chainId) return false;
    head = &c;
    return true;
  });
  return *head;
}

// The result can be null, while ShowDamageNumber takes a reference, so a caller has to test it
// before passing it on.
const EnemyTask* NumberShows(TargetRule rule, EnemyTask& target) {
  if (rule == TargetRule::Centipede) return &ChainHead(static_cast<Centipede&>(target));
  if (rule == TargetRule::Stage4 && target.definition->kind == 9) return FirstOf<EnemyTask>(g_FourthBossList);
  return &target;
}

void ShowDamageNumber(int amount, const EnemyTask& at, const EnemyTask& shown) {
  if (g_ShowDamageNumbers == 0) return;
  // Place and size come from the struck target, durability from `shown`: a hit on a rear centipede
  // segment puts the number there with the head's durability. The durability is read now, so
  // subtract the damage before calling.
  MakeDamageEffect(amount, at.x, at.y, shown.definition->durability, shown.maxDurability, at.hitHalfWidth,
                   at.hitHalfHeight);
}
