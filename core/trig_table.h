// Shared sine and cosine tables: 3600 entries, one per tenth of a degree.
#pragma once

#include <cmath>
#include <type_traits>

inline constexpr int kTrigTableSize = 3600;

// Heap arrays built by BuildTrigTables (game set-up) and freed by
// FreeTrigTables (shutdown); null outside that span.
extern float* g_SinTable;
extern float* g_CosTable;

// Entry i holds cos/sin of i * 0.1f * 3.1415927f / 180 radians: the product
// is rounded to single precision before the cosine and sine are taken.
void BuildTrigTables();
void FreeTrigTables();

// Any angle in tenths of a degree wraps into 0..3599: 3600 reads entry 0,
// -10 reads entry 3590. Every table read goes through here, so no index
// outside the tables is ever read, whatever the data or the arithmetic.
constexpr int WrapAngle(long long tenths) {
  long long r = tenths % kTrigTableSize;
  if (r < 0) r += kTrigTableSize;
  return static_cast<int>(r);
}

// The same for an angle that is not a whole number, worked out in the
// precision it comes in: 0 <= result < 3600. What is not a finite number
// becomes 0, and a tiny negative angle that rounds up to a whole turn is 0
// too.
template <class Real>
float WrapTenths(Real tenths) {
  static_assert(std::is_floating_point_v<Real>);
  if (!std::isfinite(tenths)) return 0.0f;
  Real r = std::fmod(tenths, static_cast<Real>(kTrigTableSize));
  if (r < 0) r += static_cast<Real>(kTrigTableSize);
  const float f = static_cast<float>(r);
  return f >= static_cast<float>(kTrigTableSize) ? 0.0f : f;
}

inline float TableSin(long long tenths) { return g_SinTable[WrapAngle(tenths)]; }
inline float TableCos(long long tenths) { return g_CosTable[WrapAngle(tenths)]; }
