/*
 * Carries an anchor from its pool slot through its moves to its picture. MoveAnchor runs one
 * anchor's step and hands back 0 when it is to go; StepLook then turns that move into a heading
 * and corners, which Draw uses. The anchors share g_AnchorList, and a step of one can reach the
 * others: a release restarts their paths, and enough finished anchors ask the rest to leave.
 * Re-entry points are stored per anchor so that AnchorWarpPoint can look them up by lane.
 */
#include "enemy/anchor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/asset_tables.h"
#include "core/globals.h"
#include "core/renderer.h"
#include "enemy/enemy_bullet.h"
#include "world/player_date.h"

namespace {

constexpr float kHalf = 32.0f;
constexpr float kHitHalf = 15.0f;
constexpr std::int8_t kAnchorKind = 7;

// Keeps difficulty - 1 inside the four-entry tables: 0 becomes 1 and 9 becomes 4.
int ClampedDifficulty(int difficulty) { return std::clamp(difficulty, 1, 4); }

// Every anchor of the list, in list order.
template <class Fn>
void ForEachAnchor(Fn fn) {
  if (g_AnchorList == nullptr) return;
  // The next pointer is read after fn returns, so fn may change an anchor but must not delete it.
  for (Task* t = g_AnchorList->First(); t != g_AnchorList->ActiveSentinel(); t = t->next) {
    fn(*static_cast<Anchor*>(t));
  }
}

}  // namespace

int AnchorWarps(int difficulty) {
  static constexpr int kWarps[4] = {1, 2, 2, 3};
  return kWarps[ClampedDifficulty(difficulty) - 1];
}

int AnchorDoneThreshold(int difficulty) {
  static constexpr int kThreshold[4] = {1, 1, 3, 5};
  return kThreshold[ClampedDifficulty(difficulty) - 1];
}

Point2f AnchorReentryPoint(float hx, float hy, float halfWidth, float halfHeight) {
  // The nearer of the two edges of the heroine's quarter of the field; a
  // tie goes to the top or bottom edge.
  bool sideEdge = false;
  // With half sizes of 32, a heroine at (600, 100) is 40 from the right edge and 100 from the top,
  // so the entry is (671, 100). At (500, 100) the top is nearer, 100 against 140, and the entry is
  // (500, -32).
  if (hx >= 320.0f) {
    sideEdge = hy >= 240.0f ? 640.0f - hx < 480.0f - hy : 640.0f - hx < hy;
    if (sideEdge) return {639.0f + halfWidth, hy};
  } else {
    sideEdge = hy >= 240.0f ? hx < 480.0f - hy : hx < hy;
    if (sideEdge) return {-halfWidth, hy};
  }
  return hy >= 240.0f ? Point2f{hx, 479.0f + halfHeight} : Point2f{hx, -halfHeight};
}

// Sets the second step's change frame to the link's own current frame. A link still at frame 0
// gets 1, so 0 is never written.
void ReleaseChainLinks() {
  if (g_EBulletTypeEList == nullptr) return;
  for (Task* t = g_EBulletTypeEList->First(); t != g_EBulletTypeEList->ActiveSentinel(); t = t->next) {
    auto& link = *static_cast<EnemyBullet*>(t);
    link.steps[1].changeFrame = link.frame != 0 ? link.frame : 1;
  }
}

// Warps are counted from the difficulty at creation, whereas the threshold is read from
// g_Difficulty again on each check in MoveWarping.
Anchor::Anchor(Enemy& record, int mode, float angleOffsetIn, int fanIndexIn)
    : EnemyTask(g_AnchorList, record, angleOffsetIn) {
  halfWidth = halfHeight = kHalf;
  hitHalfWidth = hitHalfHeight = kHitHalf;
  boxHitTest = 1;
  heading = 0.0f;
  anchorMode = mode;
  fanIndex = fanIndexIn;
  glowSize = 0.0f;
  glowRed = glowGreen = glowBlue = glowAlpha = 0.5f;
  if (anchorMode == kSummoned) {
    released = 0;
  } else {
    // Its later paths (after each return) head for the heroine.
    record.moveTarget[static_cast<std::size_t>(action)] = static_cast<std::int8_t>(MoveTarget::Player);
    done = 0;
    removeRequest = 0;
    warpsLeft = AnchorWarps(g_Difficulty);
  }
  record.kind = kAnchorKind;
  spriteRadius = 0.0f;
}

// Callers must return this 0 at once: it passes up through Move as the sign to delete the anchor,
// and the record may be reused from here on.
int Anchor::Leave() {
  definition->inUse = 0;
  return 0;
}

int Anchor::Move() { return anchorMode == kSummoned ? MoveSummoned() : MoveWarping(); }

int Anchor::MoveSummoned() {
  if (action == 0) {
    // The limits are the last field pixel plus the half size: 639 + 32 = 671 and 479 + 32 = 511.
    if (x >= 671.0f || x <= -32.0f || y >= 511.0f || y <= -32.0f) return Leave();
    return 1;
  }
  // The released flag makes this a single event per anchor. Without it, an anchor in action 2
  // would set all paths back to frame 1 on every call.
  if (action != 2 || released != 0) return 1;
  // The release: every anchor's path starts again where it stands.
  ForEachAnchor([](Anchor& a) {
    a.action = 2;
    a.definition->startX = a.x;
    a.definition->startY = a.y;
    a.frame = 1;
    a.time = 1.0f;
  });
  ReleaseChainLinks();
  CalmThirdBoss();
  released = 1;
  definition->nearDefence = 50;
  definition->farDefence = 95;
  definition->arsMagnaDefence = 100;
  return 1;
}

int Anchor::MoveWarping() {
  // This margin must stay wider than the half size of 32. A returning anchor is placed at -32, 671
  // or 511, which counts as inside; otherwise it would use up its next warp at once.
  if (x > -50.0f && x < 689.0f && y > -50.0f && y < 529.0f) return 1;
  if (warpsLeft > 0) {
    const Point2f h = HeroinePosition();
    const Point2f p = AnchorReentryPoint(h.x, h.y, halfWidth, halfHeight);
    x = p.x;
    y = p.y;
    // Entries are filled toward the end: three warps write 0, 1 and 2, a single warp writes only
    // 2. The count is lowered further down, after it has picked the entry.
    const auto entry = static_cast<std::size_t>(std::clamp(3 - warpsLeft, 0, 2));
    warpPoints[entry] = p;
    warpPointSet[entry] = true;
    angleOffset = static_cast<float>(fanIndex * 20);
    definition->startX = p.x;
    definition->startY = p.y;
    frame = 1;
    time = 1.0f;
    StartMovement();
    warpsLeft -= 1;
    return 1;
  }
  done = 1;
  int finished = 0;
  ForEachAnchor([&finished](const Anchor& a) { finished += a.done != 0 ? 1 : 0; });
  // An exact match is enough because each anchor sets its own done just before counting, so the
  // number grows by at most one between counts.
  if (finished == AnchorDoneThreshold(g_Difficulty)) {
    ReleaseChainLinks();
    CalmThirdBoss();
    // The loop includes this anchor, so it leaves in this same call. Others notice the request
    // only once they are outside with no warps left.
    ForEachAnchor([](Anchor& a) { a.removeRequest = 1; });
  }
  // A finished anchor waits beyond the field until the request comes.
  return removeRequest != 0 ? Leave() : 1;
}

void Anchor::StepLook() {
  if (action != 2) {
    // Turned along its last move; an anchor that did not move is not drawn.
    const float dx = x - trail[0][0];
    const float dy = y - trail[0][1];
    const float length = std::sqrt(dx * dx + dy * dy);
    shown = length > 0.0f ? 1 : 0;
    // Also keeps the divisions below from a zero length; heading keeps its earlier value.
    if (shown == 0) return;
    // Rounding can push the ratio slightly past 1, where acos gives no number.
    const float ux = std::clamp(dx / length, -1.0f, 1.0f);
    const float uy = dy / length;
    const float degrees = std::acos(ux) * 57.2957763671875f;
    // acos covers only half a turn, so the sign of uy picks the other half. A move of (3, -4)
    // gives 53.13 degrees, turned into 306.87 and stored as 3068. Straight right gives 3600, not
    // 0.
    heading = static_cast<float>(TruncToInt((uy > 0.0f ? degrees : 360.0f - degrees) * 10.0f));
    RotatedQuadCornersOffset(x, y, spriteCorners, heading, 0.0f, halfWidth);
    return;
  }
  // It no longer turns: the heading of its last move.
  shown = 1;
  // Heading and 0 swap places compared with the call above; Draw uses this same order for action
  // 2.
  RotatedQuadCornersOffset(x, y, spriteCorners, 0.0f, heading, halfWidth);
}

void StepAnchorLooks() {
  if (g_AnchorList != nullptr) g_AnchorList->CallAll(&Anchor::StepLook);
}

void Anchor::Draw(DeviceContext& device, RenderResources& resources) {
  if (shown == 0) return;
  plat::GraphicsDevice* d = device.Get();
  plat::VertexBuffer* quad = resources.sharedQuad;
  plat::Texture* picture = g_BossPartTextures3[0];
  const auto colour = static_cast<std::uint32_t>(definition->colour);
  if (action == 2 && g_QualityLevel <= 1) {
    // The glow advances per drawn frame: its size runs up to 14 and falls back to 0, while the
    // four colour parts climb together from 0.5 and restart when alpha reaches 1.
    glowSize += 1.0f;
    if (glowSize >= 15.0f) glowSize = 0.0f;
    glowRed += 0.01f;
    glowGreen += 0.01f;
    glowBlue += 0.01f;
    glowAlpha += 0.01f;
    if (glowAlpha >= 1.0f) glowRed = glowGreen = glowBlue = glowAlpha = 0.5f;
    RotatedQuadCornersOffset(x, y, g_QuadCorners, 0.0f, heading, halfWidth + glowSize);
    if (d) d->SetDestBlend(plat::Blend::One);
    DrawQuadRepeated(d, quad, picture, g_QuadCorners, PackArgb(glowRed, glowGreen, glowBlue, glowAlpha), 1, 2);
    // Blending has to be put back before the anchor itself is drawn below.
    if (d) d->SetDestBlend(plat::Blend::InvSrcAlpha);
  }
  if (action != 2) {
    DrawQuad(d, quad, picture, spriteCorners, colour, 1);
    return;
  }
  // Shown unturned while paused; the quad the game reads stays as it was.
  QuadCorners shownQuad{};
  RotatedQuadCornersOffset(x, y, shownQuad, 0.0f, heading, halfWidth);
  DrawQuad(d, quad, picture, shownQuad, colour, 1);
}

// On false the constructor has not run, so the record is unchanged and still the caller's to deal
// with.
bool MakeAnchor(Enemy& record, int mode, float angleOffset, int fanIndex) {
  if (g_AnchorList == nullptr) return false;
  void* slot = Anchor::PoolTake();
  if (slot == nullptr) return false;
  ::new (slot) Anchor(record, mode, angleOffset, fanIndex);
  return true;
}

int MoveAnchor(Task* anchor) { return static_cast<Anchor*>(anchor)->Move(); }

// Writes to out only when it returns true. Asking with 2 warps left reads entry 1.
bool AnchorWarpPoint(int lane, int warpsLeft, Point2f* out) {
  if (g_AnchorList == nullptr || warpsLeft < 1 || warpsLeft > 3) return false;
  for (Task* t = g_AnchorList->First(); t != g_AnchorList->ActiveSentinel(); t = t->next) {
    const auto& a = *static_cast<const Anchor*>(t);
    if (a.fanIndex != lane) continue;
    // The first anchor of the lane decides, whether or not it has come back
    // in that often.
    const auto entry = static_cast<std::size_t>(3 - warpsLeft);
    if (!a.warpPointSet[entry]) return false;
    *out = a.warpPoints[entry];
    return true;
  }
  return false;
}
