/*
 * Runs the tally of a finished stage on two timers and draws it. StepResultTimers takes one step
 * on a ResultTimers value: the fade climbs to 50, then the counter runs to 10000, then the fade
 * falls again. StepStageResult writes that step back to the globals, while DrawStageResult takes
 * it on a copy it throws away, so drawing does not advance the tally. The digit functions turn
 * values into picture numbers and x positions.
 */
#include "frontend/stage_result.h"

#include "boss/boss_defeat.h"
#include "core/asset_tables.h"
#include "core/globals.h"
#include "frontend/difficulty_select.h"  // g_ScreenStepFrame
#include "frontend/screen_style.h"
#include "world/beat.h"
#include "world/player_date.h"
#include "world/stage_state.h"

float g_TotalBlink = 0.0f;
// Counter 0 resets the level and the colour but not this step, so its sign carries over from the
// last tally. After 400 the blink falls first either way, as StepBlink turns a positive step at
// level 1.
float g_TotalBlinkStep = 0.01f;
float g_TotalColour[3] = {1.0f, 1.0f, 1.0f};

namespace {

constexpr int kTallyOver = 10000;
constexpr int kOpened = 50;

std::int64_t PowerOfTen(int place) {
  std::int64_t p = 1;
  for (int i = 0; i < place; ++i) p *= 10;
  return p;
}

int DigitAt(std::int64_t value, int place) { return static_cast<int>(value / PowerOfTen(place) % 10); }

// Bonus rows: the place p (0 units .. 6 millions) starts at x 550 - 25p.
float RowX(int place) { return 550.0f - 25.0f * static_cast<float>(place); }

// Places `from` down to `to` of the value, each where the value reaches it.
void AddPresent(std::vector<PlacedDigit>& out, std::int64_t value, int from, int to) {
  for (int p = from; p >= to; --p) {
    // Testing the value and not the digit skips leading zeros but keeps inner ones: 100000 from
    // place 5 gives a 1 and then zeros.
    if (value >= PowerOfTen(p)) out.push_back({DigitAt(value, p), RowX(p)});
  }
}

void AddZeros(std::vector<PlacedDigit>& out, int from, int to) {
  for (int p = from; p >= to; --p) out.push_back({0, RowX(p)});
}

void ClearRowsFrom(ResultRows& rows, int firstRow) {
  for (int r = firstRow; r <= 7; ++r) rows.alpha[r - 1] = 0.0f;
}

void StepBlink(ResultTimers& r) {
  float& step = r.blinkStep;
  // Checking the direction too keeps a level that overshot a limit from turning again on its way
  // back. It also lets a level of 0, as left by a jump to 5000 during the rows, climb by 0.01 a
  // frame.
  if ((r.blink >= 1.0f && step > 0.0f) || (r.blink <= 0.5f && step < 0.0f)) step = -step;
  r.blink += step;
  for (float& c : r.colour) c += step;
}

void StepTally(ResultTimers& r, ResultRows& rows) {
  const int t = r.counter;
  if (t <= 350) {
    // Row k fades in over t = 50(k - 1) + 1 .. 50k (row 1 from t = 0).
    const int row = t <= 50 ? 1 : (t - 1) / 50 + 1;
    // At t = 75 row 2 gets 25 / 50 = 0.5, row 1 keeps the default 1 of ResultRows and rows 3 to 7
    // are cleared.
    rows.alpha[row - 1] = static_cast<float>(t - 50 * (row - 1)) / 50.0f;
    ClearRowsFrom(rows, row + 1);
    r.blink = 0.0f;
  } else if (t <= 400) {
    // The total appears at 0.51 when t is 351 and reaches 1 at 400; from 401 on it blinks.
    r.blink = static_cast<float>(t - 300) / 100.0f;
  } else {
    StepBlink(r);
  }
  int next = t + 1;
  // Both jumps test the next value, so 1000 is followed by 5000, and 5250 by 10000.
  if (next >= 1001 && next <= 4999) next = 5000;
  if (next >= 5251 && next <= 9999) next = kTallyOver;
  r.counter = next;
}

}  // namespace

ResultTimers CurrentResultTimers() {
  return ResultTimers{g_StateCounter,
                      g_ScreenStepFrame,
                      g_TotalBlink,
                      g_TotalBlinkStep,
                      {g_TotalColour[0], g_TotalColour[1], g_TotalColour[2]}};
}

ResultRows StepResultTimers(ResultTimers& r) {
  ResultRows rows;
  int& t = r.counter;
  int& s = r.screenStep;
  if (t == 0) {
    ClearRowsFrom(rows, 1);
    r.blink = 0.0f;
    for (float& c : r.colour) c = 1.0f;
  }
  if (s == kOpened && t < kTallyOver) {
    StepTally(r, rows);
  } else if (t == kTallyOver && s > 0) {
    s -= 1;
  } else {
    // Opens the screen while s is below 50. At 10000 it also turns 0 back into 1, so the fade then
    // alternates between 0 and 1.
    s += 1;
  }
  return rows;
}

ResultRows StepStageResult() {
  ResultTimers r = CurrentResultTimers();
  const ResultRows rows = StepResultTimers(r);
  g_StateCounter = r.counter;
  g_ScreenStepFrame = r.screenStep;
  g_TotalBlink = r.blink;
  g_TotalBlinkStep = r.blinkStep;
  for (int i = 0; i < 3; ++i) g_TotalColour[i] = r.colour[i];
  return rows;
}

std::vector<PlacedDigit> ResultRowDigits(int row, std::int64_t value) {
  std::vector<PlacedDigit> out;
  switch (row) {
    case 1:  // the life bonus to the thousand
      AddPresent(out, value, 5, 4);
      out.push_back({DigitAt(value, 3), RowX(3)});
      AddZeros(out, 2, 0);
      break;
    case 2:
      AddPresent(out, value, 5, 1);
      AddZeros(out, 0, 0);
      break;
    case 3:
    case 6:
      AddPresent(out, value, 6, 1);
      AddZeros(out, 0, 0);
      break;
    case 4:
    case 5:
      // Drawn as all or nothing: a value other than 0 shows as 100000.
      if (value == 0) {
        AddZeros(out, 0, 0);
      } else {
        out.push_back({1, RowX(5)});
        AddZeros(out, 4, 0);
      }
      break;
    case 7:
      AddPresent(out, value, 6, 2);
      // Below 10 the row shows 1; from 10 on its units are drawn as 0, so 50 gives 5 at 525 and 0
      // at 550.
      if (value < 10) {
        out.push_back({1, RowX(0)});
      } else {
        out.push_back({DigitAt(value, 1), RowX(1)});
        AddZeros(out, 0, 0);
      }
      break;
    default:
      break;
  }
  return out;
}

std::vector<PlacedDigit> ResultTotalDigits(std::uint32_t billions, std::uint32_t score) {
  std::vector<PlacedDigit> out;
  for (int p = 8; p >= 1; --p) {
    if (billions >= PowerOfTen(p)) out.push_back({DigitAt(billions, p), 325.0f - 25.0f * static_cast<float>(p)});
  }
  // The units of the billions sit at 325, where RowX would put place 9, so both parts share one
  // grid of 25. The score must stay below 1,000,000,000, as its loop starts at place 8.
  if (billions != 0) out.push_back({DigitAt(billions, 0), 325.0f});
  for (int p = 8; p >= 1; --p) {
    if (score >= PowerOfTen(p) || billions != 0) out.push_back({DigitAt(score, p), RowX(p)});
  }
  out.push_back({DigitAt(score, 0), RowX(0)});
  return out;
}

void DrawStageResult(DeviceContext& context, RenderResources& resources) {
  const ScreenCanvas canvas = CanvasOf(context, resources);
  // The frame shows its step's rows and what the step leaves; the update
  // takes the same step (StepStageResult).
  ResultTimers shown = CurrentResultTimers();
  const ResultRows rows = StepResultTimers(shown);

  canvas.Halves(g_BonusPointBgTextures, kOpaqueWhite);

  plat::Texture* const labels[7] = {g_BonusPointLifeTexture,       g_BonusPointCounterTexture,
                                    g_BonusPointBeatTexture,       g_BonusPointTerminatorTexture,
                                    g_BonusPointArsMagnaTexture,   g_BonusPointTimeTexture,
                                    g_BonusPointBeatRateTexture};
  // Same order as the labels and as the rows of ResultRowDigits, which count from 1.
  const std::int64_t values[7] = {g_LifeBonus,     g_MeleeBonus,      g_BeatBonus,
                                  g_NoEscapeBonus, g_NoArsMagnaBonus, g_TimeBonus,
                                  ResultMultiplier(BeatCount(), g_BeatLevel)};
  for (int r = 0; r < 7; ++r) {
    const float y0 = 30.0f + 55.0f * static_cast<float>(r);
    const float y1 = y0 + 22.0f;
    const std::uint32_t colour = WhiteAt(rows.alpha[r]);
    canvas.Rect(labels[r], -30.0f, 482.0f, y0, y1, colour);
    for (const PlacedDigit& d : ResultRowDigits(r + 1, values[r])) {
      canvas.Rect(g_BonusPointDigitTextures[d.digit], d.x, d.x + 32.0f, y0, y1, colour);
    }
  }

  const std::uint32_t total = FadeAlpha(shown.blink) << 24 | FadeAlpha(shown.colour[0]) << 16 |
                              FadeAlpha(shown.colour[1]) << 8 | FadeAlpha(shown.colour[2]);
  canvas.Rect(g_BonusPointTotalTexture, -130.0f, 382.0f, 405.0f, 427.0f, total);
  for (const PlacedDigit& d : ResultTotalDigits(static_cast<std::uint32_t>(g_PlayerDate.scoreBillions),
                                                static_cast<std::uint32_t>(g_PlayerDate.score))) {
    canvas.Rect(g_BonusPointDigitTextures[d.digit], d.x, d.x + 32.0f, 425.0f, 447.0f, total);
  }

  // The white veil of the opening and closing fades; below quality 3 the
  // screen transition takes over the closing.
  if (g_QualityLevel == 3 || shown.counter < kTallyOver) {
    // A fade of 0 gives full white and 50 none; drawn last, the veil covers the rows and the total
    // too.
    const float veil = static_cast<float>(kOpened - shown.screenStep) / 50.0f;
    canvas.Fill(-150.0f, 789.0f, -150.0f, 629.0f, WhiteAt(veil));
  }
  FinishScreenDraw(canvas);
}
