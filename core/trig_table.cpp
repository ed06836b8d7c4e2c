/*
 * Builds and frees the two heap tables behind the angle lookups; a lookup is valid only between
 * the two calls.
 */
#include "core/trig_table.h"

#include <cmath>

float* g_SinTable = nullptr;
float* g_CosTable = nullptr;

void BuildTrigTables() {
  // Drops the tables of an earlier build, so a second call leaks nothing. On the first call both
  // pointers are null, which delete[] accepts.
  FreeTrigTables();
  g_CosTable = new float[kTrigTableSize];
  g_SinTable = new float[kTrigTableSize];
  const float tenth = 0.1f;
  const float pi = 3.1415927f;
  for (int i = 0; i < kTrigTableSize; ++i) {
    // Formed in extended precision, rounded to single before the functions.
    const long double product = static_cast<long double>(i) * tenth * pi / 180.0L;
    const float radians = static_cast<float>(product);
    g_CosTable[i] = static_cast<float>(std::cos(static_cast<double>(radians)));
    g_SinTable[i] = static_cast<float>(std::sin(static_cast<double>(radians)));
  }
}

void FreeTrigTables() {
  delete[] g_CosTable;
  delete[] g_SinTable;
  g_CosTable = nullptr;
  g_SinTable = nullptr;
}
