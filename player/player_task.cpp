/*
 * Turns one frame's command flags into changes of the shared g_PlayerDate record. Update runs
 * either the scripted fly-in, which also empties the field, or Control; then it clamps the
 * position and rebuilds the boxes, so they match where she ends the frame. Control works in a
 * fixed order: the shot hold sets the speed mode, the mode drives the sub-shots, then come
 * turning, firing, the swing, the special and movement. A swing holds off later volleys through a
 * countdown kept in the task.
 */
#include "player/player_task.h"

#include <new>

#include "core/command_input.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/trig_table.h"
#include "enemy/feather.h"
#include "enemy/laser_type_a.h"
#include "enemy/stage_enemies.h"
#include "player/ars_magna_spilit.h"
#include "player/list_walk.h"
#include "player/player_shot.h"
#include "player/pss_circle_lapis.h"
#include "player/pss_circle_siora.h"
#include "player/pss_circle_thorez.h"
#include "sound/sound_manager.h"
#include "world/effects.h"
#include "world/items.h"
#include "world/stage_calls.h"
#include "world/stage_state.h"

namespace {

// The axis-aligned box of a quad as its own quad.
QuadCorners BoxOf(const QuadCorners& q) {
  return RectCorners(q.corner[0].x, q.corner[1].x, q.corner[0].y, q.corner[2].y);
}

void DestroyAll(TaskList* list) {
  WalkList<EnemyTask>(list, [](EnemyTask& e, TaskIter&) {
    e.definition->durability = 0.0f;
    return false;
  });
}

template <class Keep>
void DestroyWhere(TaskList* list, Keep condition) {
  WalkList<EnemyTask>(list, [&](EnemyTask& e, TaskIter&) {
    if (condition(e)) e.definition->durability = 0.0f;
    return false;
  });
}

// Ghosts that are neither translucent nor larger than normal.
void DestroySmallGhosts() {
  WalkList<EnemyTypeD>(g_EnemyTypeDList, [](EnemyTypeD& d, TaskIter&) {
    if (d.intangible == 0 && d.definition->size <= 1.0f) d.definition->durability = 0.0f;
    return false;
  });
}

// Every rocket punch bursts where it is.
void BurstRocketPunches() {
  WalkList<EnemyBullet>(g_RocketPunchList, [](EnemyBullet& punch, TaskIter& it) {
    MakeExplosion(punch.corners, 4 - g_QualityLevel, 0);
    it.EraseCurrent();
    return false;
  });
}

}  // namespace

void PlaceBodyBoxes(PlayerDate& player, float x, float y) {
  player.spriteQuad = BoxAround(x, y, 64.0f, 64.0f);
  player.hitCentre[0] = x;
  player.hitCentre[1] = y;
  // hitBox is ordered left, right, top, bottom, unlike the corners of the quads: at (300, 240)
  // with a radius of 0.5 it holds 299.5, 300.5, 239.5, 240.5.
  player.hitBox[0] = x - player.hitRadius;
  player.hitBox[1] = x + player.hitRadius;
  player.hitBox[2] = y - player.hitRadius;
  player.hitBox[3] = y + player.hitRadius;
}

QuadCorners MeleeArea(const PlayerDate& player, float x, float y) {
  const double r = player.meleeReach;
  QuadCorners q;
  if (player.heroine == 2) {
    return BoxAround(x, y, player.meleeReach, player.meleeReach);
  }
  // The opening comes from the parameter table: whole degrees, wrapped
  // into the table.
  const double a = TableSin(static_cast<long long>(player.meleeAngle) * 10);
  // Half heights of the wedge at its far and near edge. With 60 degrees and a reach of 130, outer
  // is about 112.6 and inner a third of that, 37.5; at (300, 240) facing right, the far edge at x
  // 430 runs from about 127.4 to 352.6.
  const float outer = static_cast<float>(a * r);
  const float inner = static_cast<float>(a * r / 3.0);
  const float reach = player.meleeReach;
  if (player.facing == 0) {
    q.corner[0] = {x - reach, y - outer};
    q.corner[1] = {x, y - inner};
    q.corner[2] = {x, y + inner};
    q.corner[3] = {x - reach, y + outer};
  } else {
    q.corner[0] = {x, y - inner};
    q.corner[1] = {x + reach, y - outer};
    q.corner[2] = {x + reach, y + outer};
    q.corner[3] = {x, y + inner};
  }
  return q;
}

std::int32_t SetSubShotState(PlayerSubShot* subShot, std::int8_t state) {
  const std::int8_t current = subShot->state;
  if (current >= 0 && current <= 2) {
    subShot->state = state;
    return 1;
  }
  if (current >= 3 && current <= 5) return 0;
  return current;
}

void ClearHitMarks(TaskList* list) {
  WalkList<EnemyTask>(list, [](EnemyTask& e, TaskIter&) {
    e.meleeMark = 0;
    return false;
  });
}

void ClearStageHitMarks() {
  const auto [a, b, c, d, e, f] = EnemyTypeLists();
  switch (g_Stage) {
    case 1:
      for (TaskList* l : {a, b, c, d, e, g_BossList}) ClearHitMarks(l);
      break;
    case 2:
      for (TaskList* l : {a, b, c, d, e, f, g_SecondBossList, g_JewelList}) ClearHitMarks(l);
      break;
    case 3:
      for (TaskList* l : {a, b, c, d, e, f, g_ThirdBossList, g_AnchorList}) ClearHitMarks(l);
      break;
    case 4:
      for (TaskList* l : {a, b, c, d, e, g_FourthBossList}) ClearHitMarks(l);
      break;
    case 5:
      for (TaskList* l : {a, b, d, g_CentipedeList, f, g_BitList, g_FifthBossList}) ClearHitMarks(l);
      break;
    case 6:
      for (TaskList* l : {a, b, c, d, e, g_KnightList, g_BossList, g_SixthBossList}) ClearHitMarks(l);
      WalkList<Feather>(g_FeatherList, [](Feather& feather, TaskIter&) {
        feather.meleeMark = 0;
        return false;
      });
      break;
    default:
      break;
  }
}

PlayerTask::PlayerTask(float px, float py) : Move(g_PlayerTaskList, px, py) {}

void SinkDownedHeroine(PlayerDate& p) {
  // The first call moves her by 0 and the tenth by 0.45, 2.25 px in all after ten. The step stops
  // growing at 1000 * 0.05 = 50 px a frame.
  p.position[1] += static_cast<float>(p.fallFrame) * 0.05f;
  if (p.fallFrame < 1000) p.fallFrame += 1;
}

int PlayerTask::Update() {
  PlayerDate& p = *player;
  // 1. Afterimages: the newest box goes in front, every entry moves back.
  p.trail[0] = BoxOf(p.spriteQuad);
  // Goes from the oldest entry down so that none is overwritten before it is copied. Entries 0 and
  // 1 then both hold the newest box, which is last frame's, as the boxes are placed further down.
  for (int i = 19; i >= 1; --i) p.trail[static_cast<std::size_t>(i)] = p.trail[static_cast<std::size_t>(i - 1)];
  // The spirits' hit reaction runs down; while it runs, a hit counts as theirs.
  if (p.hitShake > 0) p.hitShake -= 1;

  // 2. A hit freezes the heroine for this frame.
  if (p.wasHit == 0) {
    // 3. to 5.
    if (p.entryTimer != 0 || p.life == 0.0f) {
      FlyIn();
    } else {
      Control();
    }
    // 6. The screen clamp.
    if (g_StageExitPhase == 0 && g_PlayerAlive != 0) {
      // 0 and 639 themselves are allowed, but a step past them lands one pixel inside, at 1 or
      // 638; y stops on the edge itself. The clamp also acts during the fly-in: from -60 the first
      // step gives -58, which becomes 1.
      float& x = p.position[0];
      float& y = p.position[1];
      if (x > 639.0f) x = 638.0f;
      if (x < 0.0f) x = 1.0f;
      if (y > 479.0f) y = 479.0f;
      if (y < 0.0f) y = 0.0f;
    }
  }

  // 7. Boxes.
  PlaceBodyBoxes(p, p.position[0], p.position[1]);
  if (p.wasHit != 0) return 1;

  // 8. The cross-range area.
  if (p.meleeTimer != 0) p.meleeQuad = MeleeArea(p, p.position[0], p.position[1]);
  return 1;
}

void PlayerTask::FlyIn() {
  PlayerDate& p = *player;
  if (g_Stage == 5) {
    p.position[1] -= 1.5f;
  } else {
    p.position[0] += 2.0f;
  }
  p.entryTimer -= 1;

  // Ten frames before control the field is cleared of what would meet her.
  if (p.entryTimer == 10) {
    // The timer is compared after its decrement, so from 60 this block runs on the 50th frame. An
    // entry later than stage frame 100 stays silent.
    if (g_StageFrame <= 100) PostVoiceRequest(kHeroineVoiceChannel, 3, 0);
    DestroyAll(g_EnemyTypeAList);
    DestroyAll(g_EnemyTypeBList);
    switch (g_Stage) {
      case 1:
        DestroySmallGhosts();
        DestroyAll(g_EnemyTypeCList);
        ClearList(g_LMDList);
        break;
      case 2:
        DestroySmallGhosts();
        DestroyAll(g_EnemyTypeCList);
        DestroyAll(g_JewelList);
        BurstRocketPunches();
        break;
      case 3:
        DestroySmallGhosts();
        DestroyAll(g_EnemyTypeCList);
        DestroyAll(g_AnchorList);
        break;
      case 4:
        DestroyAll(g_EnemyTypeDList);
        DestroyAll(g_EnemyTypeCList);
        DestroyWhere(g_EnemyTypeEList, [](const EnemyTask& e) { return e.definition->size < 0.4f; });
        break;
      case 5:
        DestroySmallGhosts();
        DestroyAll(g_BitList);
        DestroyWhere(g_CentipedeList, [](const EnemyTask& e) { return e.definition->size <= 1.6f; });
        break;
      case 6:
        DestroySmallGhosts();
        DestroyAll(g_EnemyTypeCList);
        DestroyAll(g_EnemyTypeEList);
        DestroyAll(g_KnightList);
        ClearList(g_LMDList);
        break;
      default:
        break;
    }
  }

  // Every frame of the fly-in the bullets turn into points.
  for (TaskList* bullets :
       {g_EBulletTypeAList, g_EBulletTypeBList, g_EBulletTypeCList, g_EBulletTypeDList, g_EBulletTypeEList}) {
    // Repeated each frame because only the enemies wait for the timer to reach 10; bullets added
    // in between are caught on the next frame.
    ConvertBulletsToPoints(bullets);
  }
  switch (g_Stage) {
    case 1:
      ClearList(g_LMDList);
      break;
    case 2:
      BurstRocketPunches();
      ConvertBulletsToPoints(g_ButterflyBulletList);
      break;
    case 5:
      ConvertBulletsToPoints(g_MissileList);
      WalkList<LaserTypeA>(g_LaserTypeAList, [](LaserTypeA& laser, TaskIter&) {
        laser.laserState = 3;
        return false;
      });
      break;
    case 6:
      ConvertBulletsToPoints(g_FeatherList);
      ConvertBulletsToPoints(g_LanceList);
      break;
    default:
      break;
  }
}

// A plain toggle: callers check turnLock first. The lock ends the frame at 14 after a turn in step
// 5, whose countdown follows it, but at 15 when firing turns her in step 6.
void PlayerTask::Turn() {
  PlayerDate& p = *player;
  p.facing = p.facing != 0 ? 0 : 1;
  p.turned = 1;
  p.swingFrame = 0;
  turnLock = 15;
}

void PlayerTask::Control() {
  PlayerDate& p = *player;
  const std::int32_t* act = g_ActionFlags->flags;
  const DirectionFlags& dir = *g_DirectionFlags;

  // 1. Without any input the points and mana fly to her.
  if (act[0] == 0 && act[1] == 0 && act[2] == 0 && act[3] == 0 && act[4] == 0 && act[5] == 0 &&
      act[7] == 0 && dir.up == 0 && dir.down == 0 && dir.right == 0 && dir.left == 0) {
    g_ItemPointList->MarkAll(&Item::homing);
    g_ItemManaOneList->MarkAll(&Item::homing);
    g_ItemManaTenList->MarkAll(&Item::homing);
  }

  // 2. Speed mode and shot hold: while a shot button is held the counter
  // rises to 60 and then swings between 10 and 60.
  p.speedMode = 0;
  if (act[0] == 0 && act[1] == 0) {
    if (p.shotHold != 0) {
      if (p.shotHold > 10) p.shotHold = 10;
      p.shotHold -= 1;
    }
  } else {
    p.shotHold += holdStep;
    if (p.shotHold >= 10) p.speedMode = 1;
    // The counter turns round at 60 and at 10. As 10 is also the threshold of speed mode 1, a hold
    // that has reached the mode does not lose it on the way down.
    if ((p.shotHold <= 10 && holdStep == -1) || (p.shotHold == 60 && holdStep == 1)) holdStep = -holdStep;
    if (p.shotHold > 60) {
      p.shotHold = 59;
      holdStep = -1;
    }
    // holdStep outlives a release: a hold begun at 0 with -1 left over gives -1 here, which is put
    // back to 0 and counts up from then on.
    if (p.shotHold < 0) {
      p.shotHold = 0;
      holdStep = 1;
    }
  }

  // 3. Sub-shot engagement follows the shooting mode.
  PlayerSubShot* circles[2] = {nullptr, nullptr};
  if (p.heroine == 1) {
    circles[0] = p.sioraCircles[0];
    circles[1] = p.sioraCircles[1];
  } else if (p.heroine == 2) {
    circles[0] = p.lapisCircle;
  } else if (p.heroine == 3) {
    circles[0] = p.thorezCircle;
  }
  // This runs before step 4, so the slow key or the swing button does not release the sub-shots
  // while a shot button is held.
  if (p.speedMode == 1 && p.subShotEngaged == 0) {
    const std::int8_t engaged = p.heroine == 1 ? 1 : 2;
    for (PlayerSubShot* c : circles) {
      // With two circles the second one's answer stands. A refusal gives 0, so the request is made
      // again next frame until the object is back in states 0 to 2.
      if (c != nullptr) p.subShotEngaged = SetSubShotState(c, engaged);
    }
  } else if (p.speedMode != 1 && p.subShotEngaged != 0) {
    const std::int8_t released = p.heroine == 3 ? 4 : 3;
    for (PlayerSubShot* c : circles) {
      if (c != nullptr) SetSubShotState(c, released);
    }
    p.subShotEngaged = 0;
  }

  // 4.
  if (act[2] != 0 || act[7] != 0) p.speedMode = 2;

  // 5. Turning.
  if (g_ControlType == 1) {
    // Turn only toggles, so the facing is checked first. Action 4 asks for right and action 5 for
    // left; with both held, 4 decides.
    if (act[4] != 0 && turnLock == 0) {
      if (p.facing == 0) Turn();
    } else if (act[5] != 0 && turnLock == 0) {
      if (p.facing != 0) Turn();
    }
  } else if (act[4] != 0 && turnLock == 0) {
    Turn();
  }
  if (turnLock != 0) turnLock -= 1;

  // 6. Firing.
  bool fire = false;
  if (g_ControlType == 2) {
    if (act[0] != 0 || act[1] != 0) {
      const int wanted = act[0] != 0 ? 1 : 0;
      if (p.facing != wanted && turnLock == 0) Turn();
      fire = true;
    }
  } else {
    fire = act[0] != 0;
  }
  if (fire && shotCooldown == 0 && meleeCooldown == 0) FireShot();
  // Counted down in the frame of the volley too, so an interval of 3 goes 2, 1, 0 and the next
  // volley can leave three frames later.
  if (shotCooldown != 0) shotCooldown -= 1;

  // 7. The cross-range attack.
  if (act[2] != 0 && p.meleeGauge >= 100.0f) {
    p.meleeTimer += p.meleeFrames;
    p.meleeStarted = 1;
    // Firing was decided earlier in the frame, so a volley can still leave together with the
    // swing. The countdown below makes this 29 at once, and the next volley can come on the 30th
    // frame after.
    meleeCooldown = 30;
    PostEffectRequest(8, 1);
    p.meleeGauge = 0.0f;
    PostVoiceRequest(kHeroineVoiceChannel, 1, p.counterToggle != 0 ? 2 : 1);
    // Without this, targets hit by the last swing would still be marked and take nothing from this
    // one.
    ClearStageHitMarks();
  } else if (p.meleeGauge < 100.0f && act[2] == 0) {
    p.meleeGauge += p.meleeGaugeRate;
    if (p.meleeGauge > 100.0f) p.meleeGauge = 100.0f;
  }
  if (meleeCooldown != 0) meleeCooldown -= 1;

  // 8. The special's release.
  if (act[3] != 0 && p.arsMagnaGauge >= 100.0f && g_BossDefeated == 0 && g_ArsMagnaTimer == 0) {
    if (p.heroine == 1 && p.arsMagnaVariant == 0) p.meleeGauge = 0.0f;
    if (p.heroine == 2 && p.arsMagnaVariant == 0 && g_ArsMagnaSpilitList != nullptr &&
        !g_ArsMagnaSpilitList->Empty()) {
      g_SpiritFormationRequest = 1;
    } else {
      g_ArsMagnaRequest = 1;
    }
    p.arsMagnaGauge = 0.0f;
    if (g_GameState == GameState::BossBattle) {
      g_NoBossArsMagna = 0;
      g_SpecialInBoss = 1;
    }
  }

  // 9. The special's gauge; a full one calls out.
  if (p.arsMagnaGauge < 100.0f) {
    // Runs after the release, so a special fired this frame leaves the gauge at one refill, not at
    // 0. The voice comes only on the frame that reaches 100, as a full gauge skips this block.
    p.arsMagnaGauge += p.arsMagnaRate;
    if (p.arsMagnaGauge >= 100.0f) {
      p.arsMagnaGauge = 100.0f;
      const std::uint32_t r = g_Random.Next();
      PostVoiceRequest(kHeroineVoiceChannel, 3, 9 + static_cast<int>(r % 3));
    }
  }

  // 10. Movement.
  const std::size_t s = static_cast<std::size_t>(p.speedMode);
  // The diagonal speed is the straight one times cos 45, so she covers the same distance: 7
  // becomes about 4.95 on each axis.
  const float d = p.speedDiagonal[s];
  float& x = p.position[0];
  float& y = p.position[1];
  if (dir.up != 0 && dir.right != 0) {
    x += d;
    y -= d;
  } else if (dir.up != 0 && dir.left != 0) {
    x -= d;
    y -= d;
  } else if (dir.down != 0 && dir.right != 0) {
    x += d;
    y += d;
  } else if (dir.down != 0 && dir.left != 0) {
    x -= d;
    y += d;
  } else if (dir.down != 0) {
    y += p.speedY[s];
  } else if (dir.up != 0) {
    y -= p.speedY[s];
  } else if (dir.right != 0) {
    x += p.speedX[s];
  } else if (dir.left != 0) {
    x -= p.speedX[s];
  }
}

void PlayerTask::FireShot() {
  PlayerDate& p = *player;
  // For a count of 3 the first heroine fires 3 shots (0 to 2), the second 6 (1 to 3 and their
  // negatives) and the third 5, since 1 has no mirrored partner.
  const int n = p.shotCount;
  auto shot = [&p](std::int32_t variant) {
    // An exhausted pool gives null; that shot is dropped and the rest of the volley goes on.
    if (void* slot = PlayerShot::PoolTake()) ::new (slot) PlayerShot(p, variant);
  };
  if (p.heroine == 1) {
    for (int v = 0; v < n; ++v) shot(v);
  } else if (p.heroine == 2) {
    for (int i = 1; i <= n; ++i) {
      shot(i);
      shot(-i);
    }
    // Spirits in wide formation fire with her, from where they are.
    WalkList<ArsMagnaSpilit>(g_ArsMagnaSpilitList, [&p](ArsMagnaSpilit& spirit, TaskIter&) {
      if (spirit.phase != 7) return false;
      // NewSpilitBullet is handed the heroine's record, so her position is set to the spirit's for
      // the two calls and then put back; otherwise she would jump to the spirit.
      const float keptX = p.position[0];
      const float keptY = p.position[1];
      p.position[0] = spirit.x;
      p.position[1] = spirit.y;
      NewSpilitBullet(p, 1, spirit.type);
      NewSpilitBullet(p, -1, spirit.type);
      p.position[0] = keptX;
      p.position[1] = keptY;
      return false;
    });
  } else {
    shot(1);
    for (int i = 2; i <= n; ++i) {
      shot(i);
      shot(-i);
    }
  }
  if (g_QualityLevel < 2) SpawnMuzzleSparks();
  shotCooldown = p.shotInterval;
  PostEffectRequest(3, 1);
}
