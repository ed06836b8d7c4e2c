// STAND-INS: see pending_stage_calls.h. Each body is the least that lets a
// stage run until its owner brings the real thing.
#include "world/pending_stage_calls.h"

